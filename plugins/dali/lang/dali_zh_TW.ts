<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>DALIDlg</name>
    <message>
        <source>DALI2 Settings</source>
        <translation>DALI2 設定</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>Short address</source>
        <translation>短位址</translation>
    </message>
    <message>
        <source>Group address</source>
        <translation>群組位址</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>廣播</translation>
    </message>
    <message>
        <source>Special Command</source>
        <translation>特殊命令</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>回應</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>緩衝區起點</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區終點</translation>
    </message>
    <message>
        <source>Cursor Trigger(T)</source>
        <translation>觸發游標(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>游標 A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>游標 B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>游標 C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>游標 D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>游標 E</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設值</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
