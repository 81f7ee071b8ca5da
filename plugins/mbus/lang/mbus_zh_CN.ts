<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ProtocolDlg</name>
    <message>
        <source>MBus Settings</source>
        <translation>MBus 设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation>极性</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Idle high</source>
        <translation>空闲高</translation>
    </message>
    <message>
        <source>Idle low</source>
        <translation>空闲低</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>从机</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶</translation>
    </message>
    <message>
        <source>MSB first</source>
        <translation>高位优先</translation>
    </message>
    <message>
        <source>Adv. report</source>
        <translation>高级报告</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>User can assign color for specific pattern.</source>
        <translation>用户可以为特定模式指定颜色。</translation>
    </message>
    <message>
        <source>Start / Stop</source>
        <translation>起始 / 停止</translation>
    </message>
    <message>
        <source>L Field</source>
        <translation>L 字段</translation>
    </message>
    <message>
        <source>C Field</source>
        <translation>C 字段</translation>
    </message>
    <message>
        <source>A Field</source>
        <translation>A 字段</translation>
    </message>
    <message>
        <source>CI Field</source>
        <translation>CI 字段</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Check Sum</source>
        <translation>校验和</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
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
