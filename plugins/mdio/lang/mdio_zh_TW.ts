<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CMDIODlg</name>
    <message>
        <source>MDIO Settings</source>
        <translation>MDIO 設定</translation>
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
        <source>Management Data Clock (MDC)</source>
        <translation>管理資料時脈 (MDC)</translation>
    </message>
    <message>
        <source>Management Data Input/Output (MDIO)</source>
        <translation>管理資料輸入/輸出 (MDIO)</translation>
    </message>
    <message>
        <source>Preamble</source>
        <translation>前導碼</translation>
    </message>
    <message>
        <source>Enable Bit Count</source>
        <translation>啟用位元數</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>位元</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Data Edge</source>
        <translation>資料邊緣</translation>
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
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Preamble (PRE)</source>
        <translation>前導碼 (PRE)</translation>
    </message>
    <message>
        <source>Start of Frame (ST)</source>
        <translation>訊框起始 (ST)</translation>
    </message>
    <message>
        <source>OP Code (OP)</source>
        <translation>操作碼 (OP)</translation>
    </message>
    <message>
        <source>PHY Address (PHYADR)</source>
        <translation>PHY 位址 (PHYADR)</translation>
    </message>
    <message>
        <source>Register Address (REGADR)</source>
        <translation>暫存器位址 (REGADR)</translation>
    </message>
    <message>
        <source>Turnaround (TA)</source>
        <translation>轉換 (TA)</translation>
    </message>
    <message>
        <source>DeviceType (DEVTYPE)</source>
        <translation>裝置類型 (DEVTYPE)</translation>
    </message>
    <message>
        <source>Address (ADDR)</source>
        <translation>位址 (ADDR)</translation>
    </message>
    <message>
        <source>Data (DATA)</source>
        <translation>資料 (DATA)</translation>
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
