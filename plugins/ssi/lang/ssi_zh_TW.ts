<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>SSIDlg</name>
    <message>
        <source>SSI Settings</source>
        <translation>SSI 設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Select Channel</source>
        <translation>選擇通道</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>網路</translation>
    </message>
    <message>
        <source>Line Of Data</source>
        <translation>資料線</translation>
    </message>
    <message>
        <source>Transmit</source>
        <translation>傳送</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Merge continuous unknown</source>
        <translation>合併連續的未知資料</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Set color of data</source>
        <translation>設定資料的顏色</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>十六進位</translation>
    </message>
    <message>
        <source>Range Options</source>
        <translation>範圍選項</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>選擇要分析的範圍</translation>
    </message>
    <message>
        <source>From</source>
        <translation>從</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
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
        <source>Default</source>
        <translation>預設</translation>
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
