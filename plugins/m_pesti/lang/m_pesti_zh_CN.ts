<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MPESTIDlg</name>
    <message>
        <source>M-PESTI Setting</source>
        <translation>M-PESTI 设置</translation>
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
        <source>Set color of data</source>
        <translation>设置数据颜色</translation>
    </message>
    <message>
        <source>Initiator</source>
        <translation>发起端</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标端</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>标头</translation>
    </message>
    <message>
        <source>End Point</source>
        <translation>端点</translation>
    </message>
    <message>
        <source>Dst. Wire</source>
        <translation>目标线</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Detail Report</source>
        <translation>详细报告</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>缓冲区头</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区尾</translation>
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
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Virtual Wire Startup Setting</source>
        <translation>虚拟线启动设置</translation>
    </message>
    <message>
        <source>Initiator to Target</source>
        <translation>发起端到目标端</translation>
    </message>
    <message>
        <source>Target to Initiator</source>
        <translation>目标端到发起端</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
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
