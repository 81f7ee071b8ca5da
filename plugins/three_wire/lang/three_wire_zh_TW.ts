<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Vq3WireDlg</name>
    <message>
        <source>3-Wire (HOLTEK) Settings</source>
        <translation>3-Wire (HOLTEK) 設定</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>LED Driver IC</source>
        <translation>LED 驅動 IC</translation>
    </message>
    <message>
        <source>LCD Driver IC</source>
        <translation>LCD 驅動 IC</translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>Latch</source>
        <translation>鎖存</translation>
    </message>
    <message>
        <source>Chip Select Edge</source>
        <translation>晶片選擇邊緣</translation>
    </message>
    <message>
        <source>Active High</source>
        <translation>高電位有效</translation>
    </message>
    <message>
        <source>Active Low</source>
        <translation>低電位有效</translation>
    </message>
    <message>
        <source>Data Edge</source>
        <translation>資料邊緣</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升緣</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降緣</translation>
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
