<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CMicrowireDlg</name>
    <message>
        <source>Microwire Settings</source>
        <translation>Microwire 設定</translation>
    </message>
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
        <source>Chip Select Channel (CS)</source>
        <translation>晶片選擇通道 (CS)</translation>
    </message>
    <message>
        <source>Clock Channel (CLK)</source>
        <translation>時脈通道 (CLK)</translation>
    </message>
    <message>
        <source>Data In Channel (DI)</source>
        <translation>資料輸入通道 (DI)</translation>
    </message>
    <message>
        <source>Data Out Channel (DO)</source>
        <translation>資料輸出通道 (DO)</translation>
    </message>
    <message>
        <source>EEPROMs</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>Chip Select Edge</source>
        <translation>晶片選擇準位</translation>
    </message>
    <message>
        <source>Active High</source>
        <translation>高準位有效</translation>
    </message>
    <message>
        <source>Active Low</source>
        <translation>低準位有效</translation>
    </message>
    <message>
        <source>Data Edge(DI)</source>
        <translation>資料邊緣(DI)</translation>
    </message>
    <message>
        <source>Data Edge(DO)</source>
        <translation>資料邊緣(DO)</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升緣</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降緣</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>報表</translation>
    </message>
    <message>
        <source>Show data in report</source>
        <translation>報表中的資料欄</translation>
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
        <source>ERASE/WRITE ENABLE</source>
        <translation>抹除/寫入 啟用</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>寫入</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>讀取</translation>
    </message>
    <message>
        <source>ERASE/WRITE DISABLE</source>
        <translation>抹除/寫入 停用</translation>
    </message>
    <message>
        <source>ERASE</source>
        <translation>抹除</translation>
    </message>
    <message>
        <source>ERASE ALL</source>
        <translation>全部抹除</translation>
    </message>
    <message>
        <source>WRITE ALL</source>
        <translation>全部寫入</translation>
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
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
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
