<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Gen2Dialog</name>
    <message>
        <source>SENT Ver. 2010/2016 Settings</source>
        <translation>SENT Ver. 2010/2016 设置</translation>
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
        <source>Configuration Channel</source>
        <translation>设置通道</translation>
    </message>
    <message>
        <source>SENT Channel</source>
        <translation>SENT 通道</translation>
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
        <source>Idle Low</source>
        <translation>空闲低电平</translation>
    </message>
    <message>
        <source>Idle High</source>
        <translation>空闲高电平</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Fast Channel</source>
        <translation>快速通道</translation>
    </message>
    <message>
        <source>Short Serial</source>
        <translation>短串行消息</translation>
    </message>
    <message>
        <source>Enhanced Serial</source>
        <translation>增强串行消息</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>传统</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>Sync Width</source>
        <translation>同步宽度</translation>
    </message>
    <message>
        <source>S / C</source>
        <translation>S / C</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
</context>
</TS>
