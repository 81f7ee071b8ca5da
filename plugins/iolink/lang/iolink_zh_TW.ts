<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CIOLinkDlg</name>
    <message>
        <source>IOLink Settings</source>
        <translation>IOLink 設定</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Timing Constraints</source>
        <translation>時間限制</translation>
    </message>
    <message>
        <source>Transmission Timeout &gt; </source>
        <translation>傳輸逾時 &gt; </translation>
    </message>
    <message>
        <source>Response Time &lt; </source>
        <translation>回應時間 &lt; </translation>
    </message>
    <message>
        <source>Analysis Mode</source>
        <translation>分析模式</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>總覽</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>訊框</translation>
    </message>
    <message>
        <source>ISDU</source>
        <translation>ISDU</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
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
        <source>Buffer Head</source>
        <translation>緩衝區開頭</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區結尾</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起始位置</translation>
    </message>
    <message>
        <source>To</source>
        <translation>結束位置</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Direct Parameter</source>
        <translation>直接參數</translation>
    </message>
    <message>
        <source>CMD</source>
        <translation>CMD</translation>
    </message>
    <message>
        <source>Data Storage</source>
        <translation>資料儲存</translation>
    </message>
    <message>
        <source>Wakeup / Fallback</source>
        <translation>喚醒 / 回退</translation>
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
