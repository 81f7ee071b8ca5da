<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CI2sDlg</name>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>解碼範圍</translation>
    </message>
    <message>
        <source>From</source>
        <translation>從</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起點</translation>
    </message>
    <message>
        <source>End</source>
        <translation>終點</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>緩衝區開頭</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區結尾</translation>
    </message>
    <message>
        <source>Cursor Trigger(T)</source>
        <translation>觸發游標(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>游標 A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>游標 B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>游標 C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>游標 D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>游標 E</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sound reduction</source>
        <translation>聲音還原</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Save as WAV file</source>
        <translation>儲存為 WAV 檔</translation>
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
        <translation>滿刻度</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>I2S Settings</source>
        <translation>I2S 設定</translation>
    </message>
    <message>
        <source>Clock Channel (SCK)</source>
        <translation>時脈通道 (SCK)</translation>
    </message>
    <message>
        <source>Word Select Channel (WS)</source>
        <translation>字選通道 (WS)</translation>
    </message>
    <message>
        <source>Data Channel (SD)</source>
        <translation>資料通道 (SD)</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>資料位元</translation>
    </message>
    <message>
        <source>Enable meet full scale</source>
        <translation>啟用滿刻度</translation>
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
        <translation>左對齊模式</translation>
    </message>
    <message>
        <source>Right Justified Mode</source>
        <translation>右對齊模式</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>報表</translation>
    </message>
    <message>
        <source>8 Column</source>
        <translation>8 欄</translation>
    </message>
    <message>
        <source>16 Column</source>
        <translation>16 欄</translation>
    </message>
    <message>
        <source>Display the audio waveform</source>
        <translation>顯示音訊波形</translation>
    </message>
    <message>
        <source>Align common sampling rate</source>
        <translation>對齊常用取樣率</translation>
    </message>
    <message>
        <source>User can assign color for specific pattern.</source>
        <translation>使用者可為特定圖樣指定顏色。</translation>
    </message>
    <message>
        <source>R. Channel</source>
        <translation>右聲道</translation>
    </message>
    <message>
        <source>L. Channel</source>
        <translation>左聲道</translation>
    </message>
    <message>
        <source>TDM Settings</source>
        <translation>TDM 設定</translation>
    </message>
    <message>
        <source>Channel Size</source>
        <translation>通道數</translation>
    </message>
    <message>
        <source>Channel Length</source>
        <translation>通道長度</translation>
    </message>
    <message>
        <source>Word Length</source>
        <translation>字長</translation>
    </message>
    <message>
        <source>Channel Offset</source>
        <translation>通道偏移</translation>
    </message>
    <message>
        <source>Latch</source>
        <translation>鎖存</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升緣</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降緣</translation>
    </message>
</context>
</TS>
