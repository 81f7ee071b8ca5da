<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>J1850Dlg</name>
    <message>
        <source>J1850 Settings</source>
        <translation>J1850 設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Bit Order</source>
        <translation>位元順序</translation>
    </message>
    <message>
        <source>LSB First</source>
        <translation>LSB 優先</translation>
    </message>
    <message>
        <source>MSB First</source>
        <translation>MSB 優先</translation>
    </message>
    <message>
        <source>Invert Waveform</source>
        <translation>反相波形</translation>
    </message>
    <message>
        <source>Manufacture</source>
        <translation>製造商</translation>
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
        <source>Transfer Method</source>
        <translation>傳輸方式</translation>
    </message>
    <message>
        <source>PWM Timing</source>
        <translation>PWM 時序</translation>
    </message>
    <message>
        <source>VPW Timing</source>
        <translation>VPW 時序</translation>
    </message>
    <message>
        <source>Active Phase &quot;1&quot;</source>
        <translation>有效相位 &quot;1&quot;</translation>
    </message>
    <message>
        <source>Active Phase &quot;0&quot;</source>
        <translation>有效相位 &quot;0&quot;</translation>
    </message>
    <message>
        <source>Bit Time</source>
        <translation>位元時間</translation>
    </message>
    <message>
        <source>SOF/EOD Time</source>
        <translation>SOF/EOD 時間</translation>
    </message>
    <message>
        <source>EOF Time</source>
        <translation>EOF 時間</translation>
    </message>
    <message>
        <source>IFS Time</source>
        <translation>IFS 時間</translation>
    </message>
    <message>
        <source>Active SOF</source>
        <translation>有效 SOF</translation>
    </message>
    <message>
        <source>Active BRK</source>
        <translation>有效 BRK</translation>
    </message>
    <message>
        <source>BRK To IFS Time</source>
        <translation>BRK 至 IFS 時間</translation>
    </message>
    <message>
        <source>Short Pulse</source>
        <translation>短脈衝</translation>
    </message>
    <message>
        <source>Long Pulse</source>
        <translation>長脈衝</translation>
    </message>
    <message>
        <source>BRK Time</source>
        <translation>BRK 時間</translation>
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
