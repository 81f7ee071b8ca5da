<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cVqHIDoverI2CDlg</name>
    <message>
        <source>HID Over I2C Ver. 1.00 Settings</source>
        <translation>HID Over I2C Ver. 1.00 设置</translation>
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
        <source>ATTN/Interrupt</source>
        <translation>ATTN/中断</translation>
    </message>
    <message>
        <source>Custom Format</source>
        <translation>自定义格式</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Address mode</source>
        <translation>地址模式</translation>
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
        <source>10-bit addressing</source>
        <translation>10 位寻址</translation>
    </message>
    <message>
        <source>Ignore glitch</source>
        <translation>忽略毛刺</translation>
    </message>
    <message>
        <source>Filter pulses with &lt;</source>
        <translation>滤除脉冲宽度 &lt;</translation>
    </message>
    <message>
        <source>sample points</source>
        <translation>采样点</translation>
    </message>
    <message>
        <source>sample points (%3.1fs)</source>
        <translation>采样点 (%3.1fs)</translation>
    </message>
    <message>
        <source>sample points (%3.1fms)</source>
        <translation>采样点 (%3.1fms)</translation>
    </message>
    <message>
        <source>sample points (%3.1fus)</source>
        <translation>采样点 (%3.1fus)</translation>
    </message>
    <message>
        <source>sample points (%3.1fns)</source>
        <translation>采样点 (%3.1fns)</translation>
    </message>
    <message>
        <source>sample points (%3.1fps)</source>
        <translation>采样点 (%3.1fps)</translation>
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
        <source>Re-Start</source>
        <translation>重新起始</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Data Write</source>
        <translation>数据写入</translation>
    </message>
    <message>
        <source>Data Read</source>
        <translation>数据读取</translation>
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
        <translation>缓冲区开头</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区结尾</translation>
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
