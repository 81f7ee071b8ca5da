<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMicrowireDlg</name>
    <message>
        <source>Microwire Settings</source>
        <translation>Microwire 设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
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
        <source>Chip Select Channel (CS)</source>
        <translation>片选通道 (CS)</translation>
    </message>
    <message>
        <source>Clock Channel (CLK)</source>
        <translation>时钟通道 (CLK)</translation>
    </message>
    <message>
        <source>Data In Channel (DI)</source>
        <translation>数据输入通道 (DI)</translation>
    </message>
    <message>
        <source>Data Out Channel (DO)</source>
        <translation>数据输出通道 (DO)</translation>
    </message>
    <message>
        <source>EEPROMs</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>Chip Select Edge</source>
        <translation>片选电平</translation>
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
        <source>Data Edge(DI)</source>
        <translation>数据边沿(DI)</translation>
    </message>
    <message>
        <source>Data Edge(DO)</source>
        <translation>数据边沿(DO)</translation>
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
        <source>Report</source>
        <translation>报表</translation>
    </message>
    <message>
        <source>Show data in report</source>
        <translation>报表中的数据列</translation>
    </message>
    <message>
        <source>8 Column</source>
        <translation>8 列</translation>
    </message>
    <message>
        <source>16 Column</source>
        <translation>16 列</translation>
    </message>
    <message>
        <source>ERASE/WRITE ENABLE</source>
        <translation>擦除/写入 使能</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>ERASE/WRITE DISABLE</source>
        <translation>擦除/写入 禁止</translation>
    </message>
    <message>
        <source>ERASE</source>
        <translation>擦除</translation>
    </message>
    <message>
        <source>ERASE ALL</source>
        <translation>全部擦除</translation>
    </message>
    <message>
        <source>WRITE ALL</source>
        <translation>全部写入</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>解码范围</translation>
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
        <source>Ok</source>
        <translation>确定</translation>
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
