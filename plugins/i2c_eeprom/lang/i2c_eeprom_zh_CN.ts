<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>I2CEEPROMDlg</name>
    <message>
        <source>I2C(EEPROM 24 Series) Settings</source>
        <translation>I2C(EEPROM 24 系列) 设置</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Clock Channel (SCL)</source>
        <translation>时钟通道 (SCL)</translation>
    </message>
    <message>
        <source>Data Channel (SDA)</source>
        <translation>数据通道 (SDA)</translation>
    </message>
    <message>
        <source>Device Address</source>
        <translation>器件地址</translation>
    </message>
    <message>
        <source>Control Code</source>
        <translation>控制码</translation>
    </message>
    <message>
        <source>7-bit addressing</source>
        <translation>7 位寻址</translation>
    </message>
    <message>
        <source>8-bit addressing (Include R/W in Address)</source>
        <translation>8 位寻址 (地址含 R/W)</translation>
    </message>
    <message>
        <source>Word Address </source>
        <translation>字地址 </translation>
    </message>
    <message>
        <source>Address Width</source>
        <translation>地址宽度</translation>
    </message>
    <message>
        <source>Ignore glitch</source>
        <translation>忽略毛刺</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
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
        <translation>地址</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Chip</source>
        <translation>芯片</translation>
    </message>
    <message>
        <source>Output Enable</source>
        <translation>输出使能</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>器件 ID</translation>
    </message>
    <message>
        <source>Command Select</source>
        <translation>命令选择</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>选择要分析的范围</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>记录起点</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>记录终点</translation>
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
        <translation>默认值</translation>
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
