<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CGsensorDlg</name>
    <message>
        <source>AccMeter Settings</source>
        <translation>AccMeter 设置</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Channel Settings</source>
        <translation>通道设置</translation>
    </message>
    <message>
        <source>Edge Select</source>
        <translation>边沿选择</translation>
    </message>
    <message>
        <source>Active Low</source>
        <translation>低电平有效</translation>
    </message>
    <message>
        <source>Active High</source>
        <translation>高电平有效</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Initial Full-Scale </source>
        <translation>初始满量程 </translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>Plot: Time (X) - Data (Y)</source>
        <translation>绘图: 时间 (X) - 数据 (Y)</translation>
    </message>
    <message>
        <source>Advanced Decode</source>
        <translation>高级解码</translation>
    </message>
    <message>
        <source>Calculate Average:</source>
        <translation>计算平均值:</translation>
    </message>
    <message>
        <source>(N -</source>
        <translation>(N -</translation>
    </message>
    <message>
        <source>) to (N +</source>
        <translation>) 至 (N +</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>R/W</source>
        <translation>R/W</translation>
    </message>
    <message>
        <source>M/S</source>
        <translation>M/S</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>解码范围</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>To</source>
        <translation>终点</translation>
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
        <source>Cursor Trigger (T)</source>
        <translation>触发光标 (T)</translation>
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
