<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Demo::Inner::Panel</name>
    <message><source>Panel title</source><translation>Tafeltitel</translation></message>
</context>
<context>
    <name>LibTexts</name>
    <message><source>Function text</source><translation>Funktionstext</translation></message>
    <message><source>Editor text</source><translation>Editortext</translation></message>
</context>
<context>
    <name>PanelForm</name>
    <message><source>Lambda text</source><translation>Lambdatext</translation></message>
</context>
<context>
    <name>TwoStep</name>
    <message><source>Two-step text</source><translation>Zweistufiger Text</translation></message>
</context>
<context>
    <name>Names</name>
    <message><source>Second</source><translation>Zweiter</translation></message>
</context>
<context>
    <name>DemoFormClass</name>
    <message><source>Form label</source><translation>Formularbeschriftung</translation></message>
</context>
<context>
    <name>Editor</name>
    <message><source>Plain call</source><translation type="vanished">Einfacher Aufruf</translation></message>
</context>
</TS>
