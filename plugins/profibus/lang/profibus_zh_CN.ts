<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cVqProfiBusDlg</name>
    <message>
        <source>ProfiBus Ver. 1.0 Settings</source>
        <translation>ProfiBus Ver. 1.0 设置</translation>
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
        <source>ProfiBus Channel</source>
        <translation>ProfiBus 通道</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Start bit Low</source>
        <translation>起始位低电平</translation>
    </message>
    <message>
        <source>Start bit High</source>
        <translation>起始位高电平</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>自动侦测</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>MSB first</source>
        <translation>高位在前</translation>
    </message>
    <message>
        <source>Show scale in the waveform</source>
        <translation>在波形中显示刻度</translation>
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
        <translation>缓冲区开头</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区结尾</translation>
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
