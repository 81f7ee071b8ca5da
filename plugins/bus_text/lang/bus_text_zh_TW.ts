<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CvtTxtTabDlg</name>
    <message>
        <source>CvtTxtTab Settings</source>
        <translation>CvtTxtTab 參數設定</translation>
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
        <source>Color</source>
        <translation>波形顏色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍選擇</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始位置</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束位置</translation>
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
    <message>
        <source>Select the range to analyse</source>
        <translation>選擇要分析的範圍</translation>
    </message>
    <message>
        <source>Set the colours of the data</source>
        <translation>設定資料的顏色</translation>
    </message>
</context>
</TS>
