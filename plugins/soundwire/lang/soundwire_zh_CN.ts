<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SoundWireDlg</name>
    <message>
        <source>SoundWire Settings</source>
        <translation>SoundWire 设置</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>时钟</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Startup Setting</source>
        <translation>启动设置</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>延迟:</translation>
    </message>
    <message>
        <source>Frame Shape</source>
        <translation>帧形状</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>报表设置</translation>
    </message>
    <message>
        <source>Hide all Ping OpCode</source>
        <translation>隐藏所有 Ping OpCode</translation>
    </message>
    <message>
        <source>Show Packet Table</source>
        <translation>显示数据包表</translation>
    </message>
    <message>
        <source>Ignore SCP Frame Ctrl CMD</source>
        <translation>忽略 SCP Frame Ctrl 命令</translation>
    </message>
    <message>
        <source>Enable Payload Data</source>
        <translation>启用有效载荷数据</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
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
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>设备:</translation>
    </message>
    <message>
        <source>Audio Sample Rate:</source>
        <translation>音频采样率:</translation>
    </message>
    <message>
        <source>PDM Sample Rate:</source>
        <translation>PDM 采样率:</translation>
    </message>
    <message>
        <source>Sample Interval:</source>
        <translation>采样间隔:</translation>
    </message>
    <message>
        <source>Word Length:</source>
        <translation>字长:</translation>
    </message>
    <message>
        <source>Save as .wav</source>
        <translation>保存为 .wav</translation>
    </message>
    <message>
        <source>Save as Txt file</source>
        <translation>保存为文本文件</translation>
    </message>
    <message>
        <source>Full Scale</source>
        <translation>满刻度</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Display Audio</source>
        <translation>显示音频</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 秒</translation>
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
