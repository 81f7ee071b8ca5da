<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cVqDlgFlexRaySet</name>
    <message>
        <source>FlexRay Settings</source>
        <translation>FlexRay 设置</translation>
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
        <source>Communication Data (TxD)</source>
        <translation>通信数据 (TxD)</translation>
    </message>
    <message>
        <source>Communication Data (RxD)</source>
        <translation>通信数据 (RxD)</translation>
    </message>
    <message>
        <source>Use RxEN</source>
        <translation>使用 RxEN</translation>
    </message>
    <message>
        <source>The Data source from DSO</source>
        <translation>数据来源为示波器</translation>
    </message>
    <message>
        <source>Auto detect Data Rate</source>
        <translation>自动检测传输速率</translation>
    </message>
    <message>
        <source>(1 Mbps ~ 20 Mbps)</source>
        <translation>(1 Mbps ~ 20 Mbps)</translation>
    </message>
    <message>
        <source>FlexRay Channel</source>
        <translation>FlexRay 通道</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>通道 A</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>通道 B</translation>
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
        <source>Indicator Bits</source>
        <translation>指示位</translation>
    </message>
    <message>
        <source>Frame ID</source>
        <translation>帧 ID</translation>
    </message>
    <message>
        <source>Payload Length</source>
        <translation>数据长度</translation>
    </message>
    <message>
        <source>Header CRC</source>
        <translation>帧头 CRC</translation>
    </message>
    <message>
        <source>Cycle count</source>
        <translation>周期计数</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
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
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
