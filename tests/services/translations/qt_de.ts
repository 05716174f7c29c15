<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Test</name>
    <message>
        <source>Shared</source>
        <translation>Qt-Text</translation>
    </message>
    <message>
        <source>LibraryAndQt</source>
        <translation>Qt-Text</translation>
    </message>
    <message>
        <source>QtOnly</source>
        <translation>Qt-Text</translation>
    </message>
</context>
</TS>
