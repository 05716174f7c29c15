<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>Window</name>
    <message><source>Open</source><translation>Open</translation></message>
    <message><source>Old</source><translation>Old</translation></message>
    <message><source>Save</source><translation>Save</translation></message>
    <message><source>Print</source><translation>Print</translation></message>
    <message><source>HINT_Run</source><translation>Run the covering</translation></message>
    <message><source>%1 of %2</source><translation>%1 of %2</translation></message>
    <message><source>HINT_Save</source><translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saves.</translation></message>
    <message><source>Fine</source><translation>Fine</translation></message>
</context>
<context>
    <name>Other</name>
    <message><source>Quit</source><translation>Quit</translation></message>
</context>
</TS>
