<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>SoundWireDlg</name>
    <message>
        <source>SoundWire Settings</source>
        <translation>SoundWire 設定</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時脈</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Startup Setting</source>
        <translation>啟動設定</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>延遲:</translation>
    </message>
    <message>
        <source>Frame Shape</source>
        <translation>訊框形狀</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>報表設定</translation>
    </message>
    <message>
        <source>Hide all Ping OpCode</source>
        <translation>隱藏所有 Ping OpCode</translation>
    </message>
    <message>
        <source>Show Packet Table</source>
        <translation>顯示封包表</translation>
    </message>
    <message>
        <source>Ignore SCP Frame Ctrl CMD</source>
        <translation>忽略 SCP Frame Ctrl 命令</translation>
    </message>
    <message>
        <source>Enable Payload Data</source>
        <translation>啟用酬載資料</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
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
        <source>Type:</source>
        <translation>類型:</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>裝置:</translation>
    </message>
    <message>
        <source>Audio Sample Rate:</source>
        <translation>音訊取樣率:</translation>
    </message>
    <message>
        <source>PDM Sample Rate:</source>
        <translation>PDM 取樣率:</translation>
    </message>
    <message>
        <source>Sample Interval:</source>
        <translation>取樣間隔:</translation>
    </message>
    <message>
        <source>Word Length:</source>
        <translation>字長:</translation>
    </message>
    <message>
        <source>Save as .wav</source>
        <translation>存為 .wav</translation>
    </message>
    <message>
        <source>Save as Txt file</source>
        <translation>存為文字檔</translation>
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
        <source>Display Audio</source>
        <translation>顯示音訊</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 秒</translation>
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
</context>
</TS>
