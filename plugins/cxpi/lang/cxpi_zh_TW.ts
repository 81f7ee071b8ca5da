<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Gen2Dialog</name>
    <message>
        <source>CXPI Settings</source>
        <translation>CXPI 設定</translation>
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
        <source>Startup</source>
        <translation>啟始設定</translation>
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
        <translation>起始位置</translation>
    </message>
    <message>
        <source>To</source>
        <translation>結束位置</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>報表</translation>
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
    <message>
        <source>Buffer Start</source>
        <translation>緩衝區開頭</translation>
    </message>
    <message>
        <source>Buffer End</source>
        <translation>緩衝區結尾</translation>
    </message>
</context>
</TS>
