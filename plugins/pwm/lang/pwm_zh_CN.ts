<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPWMDlg</name>
    <message>
        <source>PWM Settings</source>
        <translation>PWM 参数设置</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道设置</translation>
    </message>
    <message>
        <source>PWM Channel</source>
        <translation>PWM 通道</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他设置</translation>
    </message>
    <message>
        <source>RPM Conversion(cycles/1 revolution )</source>
        <translation>转速换算(周期数/1转 )</translation>
    </message>
    <message>
        <source>Show 0%/100% Duty Cycle</source>
        <translation>显示 0%/100% 占空比</translation>
    </message>
    <message>
        <source>Unit of period frame</source>
        <translation>周期单位</translation>
    </message>
    <message>
        <source>Start Pulse:</source>
        <translation>起始脉冲:</translation>
    </message>
    <message>
        <source>Duty Calculation:</source>
        <translation>占空比计算:</translation>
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
        <translation>绘制 PWM 曲线</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>原始信号</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Trail</source>
        <translation>靠后</translation>
    </message>
    <message>
        <source>Lead</source>
        <translation>靠前</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Time(X) - Duty(Y)</source>
        <translation>时间(X) - 占空比(Y)</translation>
    </message>
    <message>
        <source>Time(X) - Freq.(Y)</source>
        <translation>时间(X) - 频率(Y)</translation>
    </message>
    <message>
        <source>Time(X) - RPM(Y)</source>
        <translation>时间(X) - 转速(Y)</translation>
    </message>
    <message>
        <source>Draw 0 Hz</source>
        <translation>绘制 0 Hz</translation>
    </message>
    <message>
        <source>Speed Curve</source>
        <translation>速度曲线</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>Duty Cycle</source>
        <translation>占空比</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>结束位置</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>选择要分析的范围</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>分析范围</translation>
    </message>
    <message>
        <source>Buffer Head</source>
        <translation>缓冲区开头</translation>
    </message>
    <message>
        <source>Buffer Tail</source>
        <translation>缓冲区结尾</translation>
    </message>
    <message>
        <source>Cursor Trigger(T)</source>
        <translation>触发光标(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>光标A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>光标B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>光标C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>光标D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>光标E</translation>
    </message>
</context>
<context>
    <name>cSpeedSetDlg</name>
    <message>
        <source>Speed Curve</source>
        <translation>速度曲线</translation>
    </message>
    <message>
        <source>Curve1</source>
        <translation>曲线1</translation>
    </message>
    <message>
        <source>Curve2</source>
        <translation>曲线2</translation>
    </message>
    <message>
        <source>Curve3</source>
        <translation>曲线3</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Direction Message</source>
        <translation>方向信号</translation>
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
        <translation>绘制合成曲线 </translation>
    </message>
    <message>
        <source>Red line to draw 0 speed axis</source>
        <translation>以红线绘制 0 速度轴</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>编码器</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>线数</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
