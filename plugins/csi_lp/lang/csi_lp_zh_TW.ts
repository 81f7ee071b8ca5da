<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>cMipiCSIDlg</name>
    <message>
        <source>MIPI CSI Settings</source>
        <translation>MIPI CSI 設定</translation>
    </message>
    <message>
        <source>Channel </source>
        <translation>通道 </translation>
    </message>
    <message>
        <source>LP Mode Channel</source>
        <translation>LP 模式通道</translation>
    </message>
    <message>
        <source>HS Mode Channel</source>
        <translation>HS 模式通道</translation>
    </message>
    <message>
        <source>Data Lane</source>
        <translation>資料通道數</translation>
    </message>
    <message>
        <source>HS Signal Source:
	Kelvarn D-PHY Probe
	External DSO</source>
        <translation>HS 訊號來源:
	Kelvarn D-PHY 探棒
	外部示波器</translation>
    </message>
    <message>
        <source>Advanced Decode</source>
        <translation>進階解碼</translation>
    </message>
    <message>
        <source>Show DCS Command</source>
        <translation>顯示 DCS 命令</translation>
    </message>
    <message>
        <source>Always goes to HS Mode</source>
        <translation>總是進入 HS 模式</translation>
    </message>
    <message>
        <source>Invert Waveform</source>
        <translation>反相波形</translation>
    </message>
    <message>
        <source>Initial Bus Direction</source>
        <translation>初始匯流排方向</translation>
    </message>
    <message>
        <source>Master -&gt; Slave</source>
        <translation>主機 -&gt; 從機</translation>
    </message>
    <message>
        <source>Slave -&gt; Master</source>
        <translation>從機 -&gt; 主機</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Start of Transmission</source>
        <translation>傳輸開始</translation>
    </message>
    <message>
        <source>Transmission Mode</source>
        <translation>傳輸模式</translation>
    </message>
    <message>
        <source>Escape Mode Action</source>
        <translation>Escape 模式動作</translation>
    </message>
    <message>
        <source>Data Identifier</source>
        <translation>資料識別碼</translation>
    </message>
    <message>
        <source>Word Count</source>
        <translation>字數</translation>
    </message>
    <message>
        <source>Data Frame</source>
        <translation>資料框</translation>
    </message>
    <message>
        <source>End of Transmittion</source>
        <translation>傳輸結束</translation>
    </message>
    <message>
        <source>DCS Command</source>
        <translation>DCS 命令</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>選擇要分析的範圍</translation>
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
        <source>Buffer Head</source>
        <translation>記錄起點</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>記錄終點</translation>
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
        <translation>預設值</translation>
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
