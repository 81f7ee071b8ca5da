<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>cVqDlgFlexRaySet</name>
    <message>
        <source>FlexRay Settings</source>
        <translation>FlexRay 設定</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Communication Data (TxD)</source>
        <translation>通訊資料 (TxD)</translation>
    </message>
    <message>
        <source>Communication Data (RxD)</source>
        <translation>通訊資料 (RxD)</translation>
    </message>
    <message>
        <source>Use RxEN</source>
        <translation>使用 RxEN</translation>
    </message>
    <message>
        <source>The Data source from DSO</source>
        <translation>資料來源為示波器</translation>
    </message>
    <message>
        <source>Auto detect Data Rate</source>
        <translation>自動偵測傳輸速率</translation>
    </message>
    <message>
        <source>(1 Mbps ~ 20 Mbps)</source>
        <translation>(1 Mbps ~ 20 Mbps)</translation>
    </message>
    <message>
        <source>FlexRay Channel</source>
        <translation>FlexRay 通道</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>通道 A</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>通道 B</translation>
    </message>
    <message>
        <source>Show scale in the waveform</source>
        <translation>在波形中顯示刻度</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Indicator Bits</source>
        <translation>指示位元</translation>
    </message>
    <message>
        <source>Frame ID</source>
        <translation>訊框 ID</translation>
    </message>
    <message>
        <source>Payload Length</source>
        <translation>資料長度</translation>
    </message>
    <message>
        <source>Header CRC</source>
        <translation>標頭 CRC</translation>
    </message>
    <message>
        <source>Cycle count</source>
        <translation>週期計數</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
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
        <translation>緩衝區起點</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區終點</translation>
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
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
