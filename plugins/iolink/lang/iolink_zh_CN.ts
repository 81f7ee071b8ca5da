<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CIOLinkDlg</name>
    <message>
        <source>IOLink Settings</source>
        <translation>IOLink 设置</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Timing Constraints</source>
        <translation>时间限制</translation>
    </message>
    <message>
        <source>Transmission Timeout &gt; </source>
        <translation>传输超时 &gt; </translation>
    </message>
    <message>
        <source>Response Time &lt; </source>
        <translation>响应时间 &lt; </translation>
    </message>
    <message>
        <source>Analysis Mode</source>
        <translation>分析模式</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>总览</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>ISDU</source>
        <translation>ISDU</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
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
        <source>Buffer Head</source>
        <translation>缓冲区开头</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区结尾</translation>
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
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Direct Parameter</source>
        <translation>直接参数</translation>
    </message>
    <message>
        <source>CMD</source>
        <translation>CMD</translation>
    </message>
    <message>
        <source>Data Storage</source>
        <translation>数据存储</translation>
    </message>
    <message>
        <source>Wakeup / Fallback</source>
        <translation>唤醒 / 回退</translation>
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
