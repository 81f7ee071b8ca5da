<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>PDMDlg</name>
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
        <source>PDM Settings</source>
        <translation>PDM 設定</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>Clk Channel</source>
        <translation>時脈通道</translation>
    </message>
    <message>
        <source>Data Channel</source>
        <translation>資料通道</translation>
    </message>
    <message>
        <source>L.Channel</source>
        <translation>左聲道</translation>
    </message>
    <message>
        <source>R.Channel</source>
        <translation>右聲道</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>細節</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>單聲道</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>立體聲</translation>
    </message>
    <message>
        <source>Latch on Rising</source>
        <translation>上升緣鎖存</translation>
    </message>
    <message>
        <source>Latch on Falling</source>
        <translation>下降緣鎖存</translation>
    </message>
    <message>
        <source>LCH: Rising RCH: Falling</source>
        <translation>左聲道: 上升緣 右聲道: 下降緣</translation>
    </message>
    <message>
        <source>LCH: Falling RCH: Rising</source>
        <translation>左聲道: 下降緣 右聲道: 上升緣</translation>
    </message>
    <message>
        <source>Show bit stream only</source>
        <translation>僅顯示位元流</translation>
    </message>
    <message>
        <source>Auto Detect Sample Rate</source>
        <translation>自動偵測取樣率</translation>
    </message>
    <message>
        <source>PDM Sample Rate:</source>
        <translation>PDM 取樣率:</translation>
    </message>
    <message>
        <source>Audio Information</source>
        <translation>音訊資訊</translation>
    </message>
    <message>
        <source>Decimation Parameter:</source>
        <translation>抽取參數:</translation>
    </message>
    <message>
        <source>Audio Frequence:</source>
        <translation>音訊頻率:</translation>
    </message>
    <message>
        <source>Display audio waveform</source>
        <translation>顯示音訊波形</translation>
    </message>
</context>
</TS>
