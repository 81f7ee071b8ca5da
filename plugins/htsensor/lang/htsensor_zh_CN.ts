<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>HTSensorDlg</name>
    <message>
        <source>HTSensor Settings</source>
        <translation>HTSensor 设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Check Digits</source>
        <translation>校验码</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>响应</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Chip setting</source>
        <translation>芯片设置</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>型号:</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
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
        <translation>响应低:</translation>
    </message>
    <message>
        <source>Echo High:</source>
        <translation>响应高:</translation>
    </message>
    <message>
        <source>Logic 0 High:</source>
        <translation>逻辑 0 高:</translation>
    </message>
    <message>
        <source>Logic 1 High:</source>
        <translation>逻辑 1 高:</translation>
    </message>
    <message>
        <source>Logic 0&amp;1 Low:</source>
        <translation>逻辑 0&amp;1 低:</translation>
    </message>
    <message>
        <source>End Low:</source>
        <translation>结束低:</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>显示:</translation>
    </message>
    <message>
        <source>Celsius(°C)</source>
        <translation>摄氏(°C)</translation>
    </message>
    <message>
        <source>Fahrenheit(°F)</source>
        <translation>华氏(°F)</translation>
    </message>
    <message>
        <source>Kelvin(K)</source>
        <translation>开氏(K)</translation>
    </message>
    <message>
        <source>Calculate Type:</source>
        <translation>计算方式:</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>解码范围</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>To</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>缓冲区起点</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区终点</translation>
    </message>
    <message>
        <source>Cursor Trigger(T)</source>
        <translation>触发光标(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>光标 A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>光标 B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>光标 C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>光标 D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>光标 E</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
