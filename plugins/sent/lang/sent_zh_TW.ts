<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Gen2Dialog</name>
    <message>
        <source>SENT Ver. 2010/2016 Settings</source>
        <translation>SENT Ver. 2010/2016 設定</translation>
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
        <source>Configuration Channel</source>
        <translation>設定通道</translation>
    </message>
    <message>
        <source>SENT Channel</source>
        <translation>SENT 通道</translation>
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
        <source>Idle Low</source>
        <translation>閒置低電位</translation>
    </message>
    <message>
        <source>Idle High</source>
        <translation>閒置高電位</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Fast Channel</source>
        <translation>快速通道</translation>
    </message>
    <message>
        <source>Short Serial</source>
        <translation>短序列訊息</translation>
    </message>
    <message>
        <source>Enhanced Serial</source>
        <translation>增強序列訊息</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>傳統</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>建議</translation>
    </message>
    <message>
        <source>Sync Width</source>
        <translation>同步寬度</translation>
    </message>
    <message>
        <source>S / C</source>
        <translation>S / C</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
</context>
</TS>
