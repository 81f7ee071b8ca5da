<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cVqCANDlgSet</name>
    <message>
        <source>CAN Settings</source>
        <translation>CAN 设置</translation>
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
        <source>The data source from DSO</source>
        <translation>数据来源为示波器</translation>
    </message>
    <message>
        <source>Auto detect Data Rate</source>
        <translation>自动检测传输速率</translation>
    </message>
    <message>
        <source>(5 Kbps ~ 1 Mbps)</source>
        <translation>(5 Kbps ~ 1 Mbps)</translation>
    </message>
    <message>
        <source>Show scale in the waveform</source>
        <translation>在波形中显示刻度</translation>
    </message>
    <message>
        <source>Non ISO-CRC</source>
        <translation>非 ISO-CRC</translation>
    </message>
    <message>
        <source>Data phase</source>
        <translation>数据段</translation>
    </message>
    <message>
        <source>Sample Point [00%]</source>
        <translation>采样点 [00%]</translation>
    </message>
    <message>
        <source>Sample Point [%1%]</source>
        <translation>采样点 [%1%]</translation>
    </message>
    <message>
        <source>Data Filter</source>
        <translation>数据过滤</translation>
    </message>
    <message>
        <source>Report Data</source>
        <translation>报表数据</translation>
    </message>
    <message>
        <source>8-Byte</source>
        <translation>8 字节</translation>
    </message>
    <message>
        <source>16-Byte</source>
        <translation>16 字节</translation>
    </message>
    <message>
        <source>32-Byte</source>
        <translation>32 字节</translation>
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
        <source>Start of Frame</source>
        <translation>帧起始</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>标识符</translation>
    </message>
    <message>
        <source>Data length code</source>
        <translation>数据长度码</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>ACK Slot</source>
        <translation>ACK 位</translation>
    </message>
    <message>
        <source>End of Frame</source>
        <translation>帧结束</translation>
    </message>
    <message>
        <source>RTR bit</source>
        <translation>RTR 位</translation>
    </message>
    <message>
        <source>SRR bit</source>
        <translation>SRR 位</translation>
    </message>
    <message>
        <source>IDE bit</source>
        <translation>IDE 位</translation>
    </message>
    <message>
        <source>Reserved bit</source>
        <translation>保留位</translation>
    </message>
    <message>
        <source>Delimiter bit</source>
        <translation>界定位</translation>
    </message>
    <message>
        <source>Error Frame</source>
        <translation>错误帧</translation>
    </message>
    <message>
        <source>Error State</source>
        <translation>错误状态</translation>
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
