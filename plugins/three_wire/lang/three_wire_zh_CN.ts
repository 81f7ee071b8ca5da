<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Vq3WireDlg</name>
    <message>
        <source>3-Wire (HOLTEK) Settings</source>
        <translation>3-Wire (HOLTEK) 设置</translation>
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
        <source>Application</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>LED Driver IC</source>
        <translation>LED 驱动 IC</translation>
    </message>
    <message>
        <source>LCD Driver IC</source>
        <translation>LCD 驱动 IC</translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>Latch</source>
        <translation>锁存</translation>
    </message>
    <message>
        <source>Chip Select Edge</source>
        <translation>片选边沿</translation>
    </message>
    <message>
        <source>Active High</source>
        <translation>高电平有效</translation>
    </message>
    <message>
        <source>Active Low</source>
        <translation>低电平有效</translation>
    </message>
    <message>
        <source>Data Edge</source>
        <translation>数据边沿</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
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
        <translation>触发游标(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>游标 A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>游标 B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>游标 C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>游标 D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>游标 E</translation>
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
