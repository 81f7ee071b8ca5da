<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>J1850Dlg</name>
    <message>
        <source>J1850 Settings</source>
        <translation>J1850 设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Bit Order</source>
        <translation>位顺序</translation>
    </message>
    <message>
        <source>LSB First</source>
        <translation>LSB 优先</translation>
    </message>
    <message>
        <source>MSB First</source>
        <translation>MSB 优先</translation>
    </message>
    <message>
        <source>Invert Waveform</source>
        <translation>反相波形</translation>
    </message>
    <message>
        <source>Manufacture</source>
        <translation>制造商</translation>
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
        <source>Transfer Method</source>
        <translation>传输方式</translation>
    </message>
    <message>
        <source>PWM Timing</source>
        <translation>PWM 时序</translation>
    </message>
    <message>
        <source>VPW Timing</source>
        <translation>VPW 时序</translation>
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
        <translation>位时间</translation>
    </message>
    <message>
        <source>SOF/EOD Time</source>
        <translation>SOF/EOD 时间</translation>
    </message>
    <message>
        <source>EOF Time</source>
        <translation>EOF 时间</translation>
    </message>
    <message>
        <source>IFS Time</source>
        <translation>IFS 时间</translation>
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
        <translation>BRK 至 IFS 时间</translation>
    </message>
    <message>
        <source>Short Pulse</source>
        <translation>短脉冲</translation>
    </message>
    <message>
        <source>Long Pulse</source>
        <translation>长脉冲</translation>
    </message>
    <message>
        <source>BRK Time</source>
        <translation>BRK 时间</translation>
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
