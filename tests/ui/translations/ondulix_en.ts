<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TBackGround</name>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Picture</translation>
    </message>
    <message>
        <source>&amp;Charger</source>
        <translation>&amp;Load</translation>
    </message>
</context>
<context>
    <name>FractalKind</name>
    <message>
        <source>&amp;Lyapounov</source>
        <translation>&amp;Lyapunov</translation>
    </message>
</context>
</TS>
