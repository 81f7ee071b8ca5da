<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CVqADCDlg</name>
    <message>
        <source>A/D Converter Settings</source>
        <translation>A/D Converter 參數設定</translation>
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
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>Data Width</source>
        <translation>資料寬度</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道設定</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料設定</translation>
    </message>
    <message>
        <source>Curve:Time(X)-Data(Y)</source>
        <translation>曲線圖:時間(X)-資料(Y)</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>繪圖設定</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>波形顏色</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>curve</comment>
        <translation>顏色</translation>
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
        <source>Decode Range</source>
        <translation>選擇要分析的範圍</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>分析範圍</translation>
    </message>
    <message>
        <source>Use the maximum and minimum as the bound of Y axis</source>
        <translation>使用資料最大和最小值為Y軸上下界</translation>
    </message>
    <message>
        <source>Insert Y axis bound(Save it in the LA work directory)</source>
        <translation>輸入上下界(數值將儲存到LA工作目錄下的ADC.txt)</translation>
    </message>
    <message>
        <source>Top(Decimal)</source>
        <translation>上界(10進制)</translation>
    </message>
    <message>
        <source>Bottom(Decimal)</source>
        <translation>下界(10進制)</translation>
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
        <source>Cursor Trigger(T)</source>
        <translation>觸發游標(Ｔ)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>游標Ａ</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>游標Ｂ</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>游標Ｃ</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>游標Ｄ</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>游標Ｅ</translation>
    </message>
</context>
</TS>
