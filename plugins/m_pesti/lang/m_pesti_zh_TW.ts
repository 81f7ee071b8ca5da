<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>MPESTIDlg</name>
    <message>
        <source>M-PESTI Setting</source>
        <translation>M-PESTI 設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Set color of data</source>
        <translation>設定資料顏色</translation>
    </message>
    <message>
        <source>Initiator</source>
        <translation>發起端</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目標端</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>標頭</translation>
    </message>
    <message>
        <source>End Point</source>
        <translation>端點</translation>
    </message>
    <message>
        <source>Dst. Wire</source>
        <translation>目標線</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Detail Report</source>
        <translation>詳細報告</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>緩衝區頭</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區尾</translation>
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
        <source>From</source>
        <translation>從</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Virtual Wire Startup Setting</source>
        <translation>虛擬線啟動設定</translation>
    </message>
    <message>
        <source>Initiator to Target</source>
        <translation>發起端到目標端</translation>
    </message>
    <message>
        <source>Target to Initiator</source>
        <translation>目標端到發起端</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>位元組</translation>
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
