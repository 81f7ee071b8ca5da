<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VqITU656Dlg</name>
    <message>
        <source>ITU-R BT.656 (CCIR656) Settings</source>
        <translation>ITU-R BT.656 (CCIR656) 设置</translation>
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
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Data 0</source>
        <translation>数据 0</translation>
    </message>
    <message>
        <source>Data 1</source>
        <translation>数据 1</translation>
    </message>
    <message>
        <source>Data 2</source>
        <translation>数据 2</translation>
    </message>
    <message>
        <source>Data 3</source>
        <translation>数据 3</translation>
    </message>
    <message>
        <source>Data 4</source>
        <translation>数据 4</translation>
    </message>
    <message>
        <source>Data 5</source>
        <translation>数据 5</translation>
    </message>
    <message>
        <source>Data 6</source>
        <translation>数据 6</translation>
    </message>
    <message>
        <source>Data 7</source>
        <translation>数据 7</translation>
    </message>
    <message>
        <source>Data 8</source>
        <translation>数据 8</translation>
    </message>
    <message>
        <source>Data 9</source>
        <translation>数据 9</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>位</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>通道数</translation>
    </message>
    <message>
        <source>Blanking</source>
        <translation>消隐</translation>
    </message>
    <message>
        <source>Save RAW Data</source>
        <translation>保存原始数据</translation>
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
