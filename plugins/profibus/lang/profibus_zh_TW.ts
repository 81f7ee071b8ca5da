<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>cVqProfiBusDlg</name>
    <message>
        <source>ProfiBus Ver. 1.0 Settings</source>
        <translation>ProfiBus Ver. 1.0 設定</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>ProfiBus Channel</source>
        <translation>ProfiBus 通道</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Start bit Low</source>
        <translation>起始位元低電位</translation>
    </message>
    <message>
        <source>Start bit High</source>
        <translation>起始位元高電位</translation>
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
        <source>MSB first</source>
        <translation>高位元在前</translation>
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
        <translation>緩衝區開頭</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>緩衝區結尾</translation>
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
