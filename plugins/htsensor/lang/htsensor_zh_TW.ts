<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>HTSensorDlg</name>
    <message>
        <source>HTSensor Settings</source>
        <translation>HTSensor 設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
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
        <source>Humidity</source>
        <translation>濕度</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>溫度</translation>
    </message>
    <message>
        <source>Check Digits</source>
        <translation>校驗碼</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>回應</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Chip setting</source>
        <translation>晶片設定</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>型號:</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>容差:</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Start Low:</source>
        <translation>起始低:</translation>
    </message>
    <message>
        <source>Start High:</source>
        <translation>起始高:</translation>
    </message>
    <message>
        <source>Echo Low:</source>
        <translation>回應低:</translation>
    </message>
    <message>
        <source>Echo High:</source>
        <translation>回應高:</translation>
    </message>
    <message>
        <source>Logic 0 High:</source>
        <translation>邏輯 0 高:</translation>
    </message>
    <message>
        <source>Logic 1 High:</source>
        <translation>邏輯 1 高:</translation>
    </message>
    <message>
        <source>Logic 0&amp;1 Low:</source>
        <translation>邏輯 0&amp;1 低:</translation>
    </message>
    <message>
        <source>End Low:</source>
        <translation>結束低:</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>顯示:</translation>
    </message>
    <message>
        <source>Celsius(°C)</source>
        <translation>攝氏(°C)</translation>
    </message>
    <message>
        <source>Fahrenheit(°F)</source>
        <translation>華氏(°F)</translation>
    </message>
    <message>
        <source>Kelvin(K)</source>
        <translation>克氏(K)</translation>
    </message>
    <message>
        <source>Calculate Type:</source>
        <translation>計算方式:</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>解碼範圍</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起點</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終點</translation>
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
