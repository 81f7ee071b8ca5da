<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>cVqCANDlgSet</name>
    <message>
        <source>CAN Settings</source>
        <translation>CAN 設定</translation>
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
        <source>The data source from DSO</source>
        <translation>資料來源為示波器</translation>
    </message>
    <message>
        <source>Auto detect Data Rate</source>
        <translation>自動偵測傳輸速率</translation>
    </message>
    <message>
        <source>(5 Kbps ~ 1 Mbps)</source>
        <translation>(5 Kbps ~ 1 Mbps)</translation>
    </message>
    <message>
        <source>Show scale in the waveform</source>
        <translation>在波形中顯示刻度</translation>
    </message>
    <message>
        <source>Non ISO-CRC</source>
        <translation>非 ISO-CRC</translation>
    </message>
    <message>
        <source>Data phase</source>
        <translation>資料段</translation>
    </message>
    <message>
        <source>Sample Point [00%]</source>
        <translation>取樣點 [00%]</translation>
    </message>
    <message>
        <source>Sample Point [%1%]</source>
        <translation>取樣點 [%1%]</translation>
    </message>
    <message>
        <source>Data Filter</source>
        <translation>資料過濾</translation>
    </message>
    <message>
        <source>Report Data</source>
        <translation>報表資料</translation>
    </message>
    <message>
        <source>8-Byte</source>
        <translation>8 位元組</translation>
    </message>
    <message>
        <source>16-Byte</source>
        <translation>16 位元組</translation>
    </message>
    <message>
        <source>32-Byte</source>
        <translation>32 位元組</translation>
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
        <source>Start of Frame</source>
        <translation>訊框起始</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>識別碼</translation>
    </message>
    <message>
        <source>Data length code</source>
        <translation>資料長度碼</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>ACK Slot</source>
        <translation>ACK 位</translation>
    </message>
    <message>
        <source>End of Frame</source>
        <translation>訊框結束</translation>
    </message>
    <message>
        <source>RTR bit</source>
        <translation>RTR 位</translation>
    </message>
    <message>
        <source>SRR bit</source>
        <translation>SRR 位</translation>
    </message>
    <message>
        <source>IDE bit</source>
        <translation>IDE 位</translation>
    </message>
    <message>
        <source>Reserved bit</source>
        <translation>保留位</translation>
    </message>
    <message>
        <source>Delimiter bit</source>
        <translation>界定位</translation>
    </message>
    <message>
        <source>Error Frame</source>
        <translation>錯誤訊框</translation>
    </message>
    <message>
        <source>Error State</source>
        <translation>錯誤狀態</translation>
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
