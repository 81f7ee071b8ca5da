<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VqDPAuxChDlg</name>
    <message>
        <source>DP AUX CH Settings</source>
        <translation>DP AUX CH 设置</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Channel setting</source>
        <translation>通道设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Show DPCD</source>
        <translation>显示 DPCD</translation>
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
        <translation>显示 EDID</translation>
    </message>
    <message>
        <source>Startup transaction</source>
        <translation>起始传输</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>请求</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message>
        <source>Reply Timeout</source>
        <translation>回复超时</translation>
    </message>
    <message>
        <source>CMD</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Decode Range</source>
        <translation>选择要分析的范围</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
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
        <source>Default</source>
        <translation>默认值</translation>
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
