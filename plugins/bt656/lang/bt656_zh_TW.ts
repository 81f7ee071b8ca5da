<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>VqITU656Dlg</name>
    <message>
        <source>ITU-R BT.656 (CCIR656) Settings</source>
        <translation>ITU-R BT.656 (CCIR656) 設定</translation>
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
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Data 0</source>
        <translation>資料 0</translation>
    </message>
    <message>
        <source>Data 1</source>
        <translation>資料 1</translation>
    </message>
    <message>
        <source>Data 2</source>
        <translation>資料 2</translation>
    </message>
    <message>
        <source>Data 3</source>
        <translation>資料 3</translation>
    </message>
    <message>
        <source>Data 4</source>
        <translation>資料 4</translation>
    </message>
    <message>
        <source>Data 5</source>
        <translation>資料 5</translation>
    </message>
    <message>
        <source>Data 6</source>
        <translation>資料 6</translation>
    </message>
    <message>
        <source>Data 7</source>
        <translation>資料 7</translation>
    </message>
    <message>
        <source>Data 8</source>
        <translation>資料 8</translation>
    </message>
    <message>
        <source>Data 9</source>
        <translation>資料 9</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>資料位元</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>位元</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>通道數</translation>
    </message>
    <message>
        <source>Blanking</source>
        <translation>消隱</translation>
    </message>
    <message>
        <source>Save RAW Data</source>
        <translation>儲存原始資料</translation>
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
        <translation>記錄起點</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>記錄終點</translation>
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
