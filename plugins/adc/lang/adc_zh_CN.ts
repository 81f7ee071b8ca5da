<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CVqADCDlg</name>
    <message>
        <source>A/D Converter Settings</source>
        <translation>A/D Converter 参数设置</translation>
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
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Data Width</source>
        <translation>数据宽度</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道设置</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据设置</translation>
    </message>
    <message>
        <source>Curve:Time(X)-Data(Y)</source>
        <translation>曲线图:时间(X)-数据(Y)</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>绘图设置</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>波形颜色</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>curve</comment>
        <translation>颜色</translation>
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
        <source>Decode Range</source>
        <translation>选择要分析的范围</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>分析范围</translation>
    </message>
    <message>
        <source>Use the maximum and minimum as the bound of Y axis</source>
        <translation>使用数据最大和最小值为Y轴上下界</translation>
    </message>
    <message>
        <source>Insert Y axis bound(Save it in the LA work directory)</source>
        <translation>输入上下界(数值将储存到LA工作目录下的ADC.txt)</translation>
    </message>
    <message>
        <source>Top(Decimal)</source>
        <translation>上界(10进制)</translation>
    </message>
    <message>
        <source>Bottom(Decimal)</source>
        <translation>下界(10进制)</translation>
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
        <source>Cursor Trigger(T)</source>
        <translation>触发光标(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>光标A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>光标B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>光标C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>光标D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>光标E</translation>
    </message>
</context>
</TS>
