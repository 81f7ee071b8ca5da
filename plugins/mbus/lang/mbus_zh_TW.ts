<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ProtocolDlg</name>
    <message>
        <source>MBus Settings</source>
        <translation>MBus 設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主機</translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation>極性</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Idle high</source>
        <translation>閒置高</translation>
    </message>
    <message>
        <source>Idle low</source>
        <translation>閒置低</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>從機</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>自動偵測</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>鮑率</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>同位</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶</translation>
    </message>
    <message>
        <source>MSB first</source>
        <translation>高位元優先</translation>
    </message>
    <message>
        <source>Adv. report</source>
        <translation>進階報告</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>User can assign color for specific pattern.</source>
        <translation>使用者可以為特定模式指定顏色。</translation>
    </message>
    <message>
        <source>Start / Stop</source>
        <translation>起始 / 停止</translation>
    </message>
    <message>
        <source>L Field</source>
        <translation>L 欄位</translation>
    </message>
    <message>
        <source>C Field</source>
        <translation>C 欄位</translation>
    </message>
    <message>
        <source>A Field</source>
        <translation>A 欄位</translation>
    </message>
    <message>
        <source>CI Field</source>
        <translation>CI 欄位</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Check Sum</source>
        <translation>檢查碼</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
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
