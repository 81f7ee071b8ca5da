<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cMipiCSIDlg</name>
    <message>
        <source>MIPI CSI Settings</source>
        <translation>MIPI CSI 设置</translation>
    </message>
    <message>
        <source>Channel </source>
        <translation>通道 </translation>
    </message>
    <message>
        <source>LP Mode Channel</source>
        <translation>LP 模式通道</translation>
    </message>
    <message>
        <source>HS Mode Channel</source>
        <translation>HS 模式通道</translation>
    </message>
    <message>
        <source>Data Lane</source>
        <translation>数据通道数</translation>
    </message>
    <message>
        <source>HS Signal Source:
	Kelvarn D-PHY Probe
	External DSO</source>
        <translation>HS 信号来源:
	Kelvarn D-PHY 探头
	外部示波器</translation>
    </message>
    <message>
        <source>Advanced Decode</source>
        <translation>高级解码</translation>
    </message>
    <message>
        <source>Show DCS Command</source>
        <translation>显示 DCS 命令</translation>
    </message>
    <message>
        <source>Always goes to HS Mode</source>
        <translation>总是进入 HS 模式</translation>
    </message>
    <message>
        <source>Invert Waveform</source>
        <translation>反相波形</translation>
    </message>
    <message>
        <source>Initial Bus Direction</source>
        <translation>初始总线方向</translation>
    </message>
    <message>
        <source>Master -&gt; Slave</source>
        <translation>主机 -&gt; 从机</translation>
    </message>
    <message>
        <source>Slave -&gt; Master</source>
        <translation>从机 -&gt; 主机</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Start of Transmission</source>
        <translation>传输开始</translation>
    </message>
    <message>
        <source>Transmission Mode</source>
        <translation>传输模式</translation>
    </message>
    <message>
        <source>Escape Mode Action</source>
        <translation>Escape 模式动作</translation>
    </message>
    <message>
        <source>Data Identifier</source>
        <translation>数据标识符</translation>
    </message>
    <message>
        <source>Word Count</source>
        <translation>字数</translation>
    </message>
    <message>
        <source>Data Frame</source>
        <translation>数据帧</translation>
    </message>
    <message>
        <source>End of Transmittion</source>
        <translation>传输结束</translation>
    </message>
    <message>
        <source>DCS Command</source>
        <translation>DCS 命令</translation>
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
