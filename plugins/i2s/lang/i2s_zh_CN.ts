<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CI2sDlg</name>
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
        <source>Decode Range</source>
        <translation>解码范围</translation>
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
        <source>Start</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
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
        <source>Sound reduction</source>
        <translation>声音还原</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Save as WAV file</source>
        <translation>保存为 WAV 文件</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation>3 秒</translation>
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
        <source>I2S Settings</source>
        <translation>I2S 设置</translation>
    </message>
    <message>
        <source>Clock Channel (SCK)</source>
        <translation>时钟通道 (SCK)</translation>
    </message>
    <message>
        <source>Word Select Channel (WS)</source>
        <translation>字选通道 (WS)</translation>
    </message>
    <message>
        <source>Data Channel (SD)</source>
        <translation>数据通道 (SD)</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Enable meet full scale</source>
        <translation>启用满刻度</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>I2S Mode</source>
        <translation>I2S 模式</translation>
    </message>
    <message>
        <source>Left Justified Mode</source>
        <translation>左对齐模式</translation>
    </message>
    <message>
        <source>Right Justified Mode</source>
        <translation>右对齐模式</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>报表</translation>
    </message>
    <message>
        <source>8 Column</source>
        <translation>8 列</translation>
    </message>
    <message>
        <source>16 Column</source>
        <translation>16 列</translation>
    </message>
    <message>
        <source>Display the audio waveform</source>
        <translation>显示音频波形</translation>
    </message>
    <message>
        <source>Align common sampling rate</source>
        <translation>对齐常用采样率</translation>
    </message>
    <message>
        <source>User can assign color for specific pattern.</source>
        <translation>用户可为特定图样指定颜色。</translation>
    </message>
    <message>
        <source>R. Channel</source>
        <translation>右声道</translation>
    </message>
    <message>
        <source>L. Channel</source>
        <translation>左声道</translation>
    </message>
    <message>
        <source>TDM Settings</source>
        <translation>TDM 设置</translation>
    </message>
    <message>
        <source>Channel Size</source>
        <translation>通道数</translation>
    </message>
    <message>
        <source>Channel Length</source>
        <translation>通道长度</translation>
    </message>
    <message>
        <source>Word Length</source>
        <translation>字长</translation>
    </message>
    <message>
        <source>Channel Offset</source>
        <translation>通道偏移</translation>
    </message>
    <message>
        <source>Latch</source>
        <translation>锁存</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
</context>
</TS>
