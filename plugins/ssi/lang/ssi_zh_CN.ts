<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SSIDlg</name>
    <message>
        <source>SSI Settings</source>
        <translation>SSI 设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Select Channel</source>
        <translation>选择通道</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Line Of Data</source>
        <translation>数据线</translation>
    </message>
    <message>
        <source>Transmit</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Merge continuous unknown</source>
        <translation>合并连续的未知数据</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Set color of data</source>
        <translation>设置数据的颜色</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Range Options</source>
        <translation>范围选项</translation>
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
        <translation>缓冲区起点</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区终点</translation>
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
