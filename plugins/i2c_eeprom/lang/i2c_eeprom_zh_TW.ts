<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>I2CEEPROMDlg</name>
    <message>
        <source>I2C(EEPROM 24 Series) Settings</source>
        <translation>I2C(EEPROM 24 系列) 設定</translation>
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
        <source>Clock Channel (SCL)</source>
        <translation>時脈通道 (SCL)</translation>
    </message>
    <message>
        <source>Data Channel (SDA)</source>
        <translation>資料通道 (SDA)</translation>
    </message>
    <message>
        <source>Device Address</source>
        <translation>裝置位址</translation>
    </message>
    <message>
        <source>Control Code</source>
        <translation>控制碼</translation>
    </message>
    <message>
        <source>7-bit addressing</source>
        <translation>7 位元定址</translation>
    </message>
    <message>
        <source>8-bit addressing (Include R/W in Address)</source>
        <translation>8 位元定址 (位址含 R/W)</translation>
    </message>
    <message>
        <source>Word Address </source>
        <translation>字組位址 </translation>
    </message>
    <message>
        <source>Address Width</source>
        <translation>位址寬度</translation>
    </message>
    <message>
        <source>Ignore glitch</source>
        <translation>忽略突波</translation>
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
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>讀取</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>寫入</translation>
    </message>
    <message>
        <source>Chip</source>
        <translation>晶片</translation>
    </message>
    <message>
        <source>Output Enable</source>
        <translation>輸出致能</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>裝置 ID</translation>
    </message>
    <message>
        <source>Command Select</source>
        <translation>命令選擇</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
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
