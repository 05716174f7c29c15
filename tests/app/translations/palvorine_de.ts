<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>ZipViewUiClass</name>
    <message><source>Texture Library</source><translation>Texturbibliothek</translation></message>
    <message><source>Library</source><translation>Bibliothek</translation></message>
    <message><source>Return to parameter panel</source><translation>Zurück zu den Parametern</translation></message>
    <message><source>Load user texture</source><translation>Eigene Textur laden</translation></message>
</context>
<context>
    <name>ZipLibrary</name>
    <message><source>Animals</source><translation>Tiere</translation></message>
    <message><source>Fabric</source><translation>Stoff</translation></message>
    <message><source>Metal</source><translation>Metall</translation></message>
    <message><source>Paper</source><translation>Papier</translation></message>
    <message><source>Stone</source><translation>Stein</translation></message>
    <message><source>Pebbles</source><translation>Kiesel</translation></message>
    <message><source>Wood</source><translation>Holz</translation></message>
</context>
</TS>
