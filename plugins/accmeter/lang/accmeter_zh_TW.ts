<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CGsensorDlg</name>
    <message>
        <source>AccMeter Settings</source>
        <translation>AccMeter 設定</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>Channel Settings</source>
        <translation>通道設定</translation>
    </message>
    <message>
        <source>Edge Select</source>
        <translation>邊沿選擇</translation>
    </message>
    <message>
        <source>Active Low</source>
        <translation>低電位有效</translation>
    </message>
    <message>
        <source>Active High</source>
        <translation>高電位有效</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>Initial Full-Scale </source>
        <translation>初始滿量程 </translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>顯示設定</translation>
    </message>
    <message>
        <source>Plot: Time (X) - Data (Y)</source>
        <translation>繪圖: 時間 (X) - 資料 (Y)</translation>
    </message>
    <message>
        <source>Advanced Decode</source>
        <translation>進階解碼</translation>
    </message>
    <message>
        <source>Calculate Average:</source>
        <translation>計算平均值:</translation>
    </message>
    <message>
        <source>(N -</source>
        <translation>(N -</translation>
    </message>
    <message>
        <source>) to (N +</source>
        <translation>) 至 (N +</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>R/W</source>
        <translation>R/W</translation>
    </message>
    <message>
        <source>M/S</source>
        <translation>M/S</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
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
        <translation>起點</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終點</translation>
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
        <source>Cursor Trigger (T)</source>
        <translation>觸發游標 (T)</translation>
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
</context>
</TS>
