<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>VqDPAuxChDlg</name>
    <message>
        <source>DP AUX CH Settings</source>
        <translation>DP AUX CH 設定</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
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
        <source>Channel setting</source>
        <translation>通道設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Show DPCD</source>
        <translation>顯示 DPCD</translation>
    </message>
    <message>
        <source>DP Version</source>
        <translation>DP 版本</translation>
    </message>
    <message>
        <source>eDP Version</source>
        <translation>eDP 版本</translation>
    </message>
    <message>
        <source>Show EDID</source>
        <translation>顯示 EDID</translation>
    </message>
    <message>
        <source>Startup transaction</source>
        <translation>起始傳輸</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>請求</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>回覆</translation>
    </message>
    <message>
        <source>Reply Timeout</source>
        <translation>回覆逾時</translation>
    </message>
    <message>
        <source>CMD</source>
        <translation>命令</translation>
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
        <source>Stop</source>
        <translation>停止</translation>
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
