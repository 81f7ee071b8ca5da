<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>cVqHIDoverI2CDlg</name>
    <message>
        <source>HID Over I2C Ver. 1.00 Settings</source>
        <translation>HID Over I2C Ver. 1.00 設定</translation>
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
        <source>ATTN/Interrupt</source>
        <translation>ATTN/中斷</translation>
    </message>
    <message>
        <source>Custom Format</source>
        <translation>自訂格式</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Address mode</source>
        <translation>位址模式</translation>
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
        <source>10-bit addressing</source>
        <translation>10 位元定址</translation>
    </message>
    <message>
        <source>Ignore glitch</source>
        <translation>忽略突波</translation>
    </message>
    <message>
        <source>Filter pulses with &lt;</source>
        <translation>濾除脈衝寬度 &lt;</translation>
    </message>
    <message>
        <source>sample points</source>
        <translation>取樣點</translation>
    </message>
    <message>
        <source>sample points (%3.1fs)</source>
        <translation>取樣點 (%3.1fs)</translation>
    </message>
    <message>
        <source>sample points (%3.1fms)</source>
        <translation>取樣點 (%3.1fms)</translation>
    </message>
    <message>
        <source>sample points (%3.1fus)</source>
        <translation>取樣點 (%3.1fus)</translation>
    </message>
    <message>
        <source>sample points (%3.1fns)</source>
        <translation>取樣點 (%3.1fns)</translation>
    </message>
    <message>
        <source>sample points (%3.1fps)</source>
        <translation>取樣點 (%3.1fps)</translation>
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
        <source>Re-Start</source>
        <translation>重新起始</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Data Write</source>
        <translation>資料寫入</translation>
    </message>
    <message>
        <source>Data Read</source>
        <translation>資料讀取</translation>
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
        <translation>緩衝區開頭</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區結尾</translation>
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
