<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMDIODlg</name>
    <message>
        <source>MDIO Settings</source>
        <translation>MDIO 设置</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Management Data Clock (MDC)</source>
        <translation>管理数据时钟 (MDC)</translation>
    </message>
    <message>
        <source>Management Data Input/Output (MDIO)</source>
        <translation>管理数据输入/输出 (MDIO)</translation>
    </message>
    <message>
        <source>Preamble</source>
        <translation>前导码</translation>
    </message>
    <message>
        <source>Enable Bit Count</source>
        <translation>启用位数</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>位</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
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
        <source>Preamble (PRE)</source>
        <translation>前导码 (PRE)</translation>
    </message>
    <message>
        <source>Start of Frame (ST)</source>
        <translation>帧起始 (ST)</translation>
    </message>
    <message>
        <source>OP Code (OP)</source>
        <translation>操作码 (OP)</translation>
    </message>
    <message>
        <source>PHY Address (PHYADR)</source>
        <translation>PHY 地址 (PHYADR)</translation>
    </message>
    <message>
        <source>Register Address (REGADR)</source>
        <translation>寄存器地址 (REGADR)</translation>
    </message>
    <message>
        <source>Turnaround (TA)</source>
        <translation>转换 (TA)</translation>
    </message>
    <message>
        <source>DeviceType (DEVTYPE)</source>
        <translation>设备类型 (DEVTYPE)</translation>
    </message>
    <message>
        <source>Address (ADDR)</source>
        <translation>地址 (ADDR)</translation>
    </message>
    <message>
        <source>Data (DATA)</source>
        <translation>数据 (DATA)</translation>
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
