<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CPWMDlg</name>
    <message>
        <source>PWM Settings</source>
        <translation>PWM 參數設定</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道設定</translation>
    </message>
    <message>
        <source>PWM Channel</source>
        <translation>PWM 通道</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他設定</translation>
    </message>
    <message>
        <source>RPM Conversion(cycles/1 revolution )</source>
        <translation>轉速換算(週期數/1轉 )</translation>
    </message>
    <message>
        <source>Show 0%/100% Duty Cycle</source>
        <translation>顯示 0%/100% 工作週期</translation>
    </message>
    <message>
        <source>Unit of period frame</source>
        <translation>週期單位</translation>
    </message>
    <message>
        <source>Start Pulse:</source>
        <translation>起始脈波:</translation>
    </message>
    <message>
        <source>Duty Calculation:</source>
        <translation>工作週期計算:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Draw PWM curve</source>
        <translation>繪製 PWM 曲線</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>原始訊號</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>置中</translation>
    </message>
    <message>
        <source>Trail</source>
        <translation>置後</translation>
    </message>
    <message>
        <source>Lead</source>
        <translation>置前</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Time(X) - Duty(Y)</source>
        <translation>時間(X) - 工作週期(Y)</translation>
    </message>
    <message>
        <source>Time(X) - Freq.(Y)</source>
        <translation>時間(X) - 頻率(Y)</translation>
    </message>
    <message>
        <source>Time(X) - RPM(Y)</source>
        <translation>時間(X) - 轉速(Y)</translation>
    </message>
    <message>
        <source>Draw 0 Hz</source>
        <translation>繪製 0 Hz</translation>
    </message>
    <message>
        <source>Speed Curve</source>
        <translation>速度曲線</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>編碼器</translation>
    </message>
    <message>
        <source>Duty Cycle</source>
        <translation>工作週期</translation>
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
<context>
    <name>cSpeedSetDlg</name>
    <message>
        <source>Speed Curve</source>
        <translation>速度曲線</translation>
    </message>
    <message>
        <source>Curve1</source>
        <translation>曲線1</translation>
    </message>
    <message>
        <source>Curve2</source>
        <translation>曲線2</translation>
    </message>
    <message>
        <source>Curve3</source>
        <translation>曲線3</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脈波</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Direction Message</source>
        <translation>方向訊號</translation>
    </message>
    <message>
        <source>H(1):Positive</source>
        <translation>H(1):正向</translation>
    </message>
    <message>
        <source>L(0):Positive</source>
        <translation>L(0):正向</translation>
    </message>
    <message>
        <source>Draw Composed Curve </source>
        <translation>繪製合成曲線 </translation>
    </message>
    <message>
        <source>Red line to draw 0 speed axis</source>
        <translation>以紅線繪製 0 速度軸</translation>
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
<context>
    <name>cEncoderSetDlg</name>
    <message>
        <source>Encoder</source>
        <translation>編碼器</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>線數</translation>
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
