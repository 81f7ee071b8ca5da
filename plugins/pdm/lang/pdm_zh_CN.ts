<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PDMDlg</name>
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
        <source>PDM Settings</source>
        <translation>PDM 设置</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Clk Channel</source>
        <translation>时钟通道</translation>
    </message>
    <message>
        <source>Data Channel</source>
        <translation>数据通道</translation>
    </message>
    <message>
        <source>L.Channel</source>
        <translation>左声道</translation>
    </message>
    <message>
        <source>R.Channel</source>
        <translation>右声道</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>细节</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>单声道</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>立体声</translation>
    </message>
    <message>
        <source>Latch on Rising</source>
        <translation>上升沿锁存</translation>
    </message>
    <message>
        <source>Latch on Falling</source>
        <translation>下降沿锁存</translation>
    </message>
    <message>
        <source>LCH: Rising RCH: Falling</source>
        <translation>左声道: 上升沿 右声道: 下降沿</translation>
    </message>
    <message>
        <source>LCH: Falling RCH: Rising</source>
        <translation>左声道: 下降沿 右声道: 上升沿</translation>
    </message>
    <message>
        <source>Show bit stream only</source>
        <translation>仅显示位流</translation>
    </message>
    <message>
        <source>Auto Detect Sample Rate</source>
        <translation>自动检测采样率</translation>
    </message>
    <message>
        <source>PDM Sample Rate:</source>
        <translation>PDM 采样率:</translation>
    </message>
    <message>
        <source>Audio Information</source>
        <translation>音频信息</translation>
    </message>
    <message>
        <source>Decimation Parameter:</source>
        <translation>抽取参数:</translation>
    </message>
    <message>
        <source>Audio Frequence:</source>
        <translation>音频频率:</translation>
    </message>
    <message>
        <source>Display audio waveform</source>
        <translation>显示音频波形</translation>
    </message>
</context>
</TS>
