<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DALIDlg</name>
    <message>
        <source>DALI2 Settings</source>
        <translation>DALI2 设置</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>Short address</source>
        <translation>短地址</translation>
    </message>
    <message>
        <source>Group address</source>
        <translation>组地址</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>广播</translation>
    </message>
    <message>
        <source>Special Command</source>
        <translation>特殊命令</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>响应</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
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
        <source>End</source>
        <translation>结束</translation>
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
