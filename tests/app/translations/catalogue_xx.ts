<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Window</name>
    <message><source>Open</source><translation type="unfinished">Öffnen</translation></message>
    <message><source>Old</source><translation type="vanished">Alt</translation></message>
    <message><source>Save</source><translation> </translation></message>
    <message><source>HINT_Run</source><translation>HINT_Run</translation></message>
    <message><source>%1 of %2</source><translation>%1 von</translation></message>
    <message><source>HINT_Save</source><translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sichern&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sichert.</translation></message>
    <message><source>Fine</source><translation>Gut</translation></message>
</context>
</TS>
