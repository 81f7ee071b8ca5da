<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CvtTxtTabDlg</name>
    <message>
        <source>CvtTxtTab Settings</source>
        <translation>CvtTxtTab 参数设置</translation>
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
        <source>Color</source>
        <translation>波形颜色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围选择</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始位置</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束位置</translation>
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
    <message>
        <source>Select the range to analyse</source>
        <translation>选择要分析的范围</translation>
    </message>
    <message>
        <source>Set the colours of the data</source>
        <translation>设置数据的颜色</translation>
    </message>
</context>
</TS>
