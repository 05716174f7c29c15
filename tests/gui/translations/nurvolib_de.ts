<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Bild aus Datei laden</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;Bild öffnen&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>%1-Homepage...</translation>
    </message>
</context>
<context>
    <name>Nurvo::Publish</name>
    <message>
        <source>Share on %1</source>
        <translation>Auf %1 teilen</translation>
    </message>
</context>
</TS>
