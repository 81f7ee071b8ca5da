<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Gen2Dialog</name>
    <message>
        <source>CXPI Settings</source>
        <translation>CXPI 设置</translation>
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
        <source>Startup</source>
        <translation>启动设置</translation>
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
        <translation>起始位置</translation>
    </message>
    <message>
        <source>To</source>
        <translation>结束位置</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>报表</translation>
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
    <message>
        <source>Buffer Start</source>
        <translation>缓冲区开头</translation>
    </message>
    <message>
        <source>Buffer End</source>
        <translation>缓冲区结尾</translation>
    </message>
</context>
</TS>
