<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMathDlg</name>
    <message>
        <source>Math Settings</source>
        <translation>数学运算设置</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Operand 1:</source>
        <translation>操作数 1:</translation>
    </message>
    <message>
        <source>Operand 2:</source>
        <translation>操作数 2:</translation>
    </message>
    <message>
        <source>Math List:</source>
        <translation>运算列表:</translation>
    </message>
    <message>
        <source>Add list Item to Operand</source>
        <translation>将列表项添加到操作数</translation>
    </message>
    <message>
        <source>Delete List Item</source>
        <translation>删除列表项</translation>
    </message>
    <message>
        <source>Invert Bit Order</source>
        <translation>反转位顺序</translation>
    </message>
    <message>
        <source>Arithmetic Shift</source>
        <translation>算术移位</translation>
    </message>
    <message>
        <source>Logic Shift</source>
        <translation>逻辑移位</translation>
    </message>
    <message>
        <source>Rotate Circular Shift</source>
        <translation>循环移位</translation>
    </message>
    <message>
        <source>Rotate through Carry Shift</source>
        <translation>带进位循环移位</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十进制</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>二进制</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Result Colot</source>
        <translation>结果颜色</translation>
    </message>
    <message>
        <source>Condition Color</source>
        <translation>条件颜色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Calculation Tange</source>
        <translation>计算范围</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>To</source>
        <translation>结束</translation>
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
        <translation>触发游标(T)</translation>
    </message>
    <message>
        <source>Cursor A</source>
        <translation>游标 A</translation>
    </message>
    <message>
        <source>Cursor B</source>
        <translation>游标 B</translation>
    </message>
    <message>
        <source>Cursor C</source>
        <translation>游标 C</translation>
    </message>
    <message>
        <source>Cursor D</source>
        <translation>游标 D</translation>
    </message>
    <message>
        <source>Cursor E</source>
        <translation>游标 E</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Configure List</source>
        <translation>配置列表</translation>
    </message>
    <message>
        <source>Configure Name</source>
        <translation>配置名称</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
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
