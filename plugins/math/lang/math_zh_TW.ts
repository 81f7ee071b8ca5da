<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CMathDlg</name>
    <message>
        <source>Math Settings</source>
        <translation>數學運算設定</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Operand 1:</source>
        <translation>運算元 1:</translation>
    </message>
    <message>
        <source>Operand 2:</source>
        <translation>運算元 2:</translation>
    </message>
    <message>
        <source>Math List:</source>
        <translation>運算列表:</translation>
    </message>
    <message>
        <source>Add list Item to Operand</source>
        <translation>將列表項目加入運算元</translation>
    </message>
    <message>
        <source>Delete List Item</source>
        <translation>刪除列表項目</translation>
    </message>
    <message>
        <source>Invert Bit Order</source>
        <translation>反轉位元順序</translation>
    </message>
    <message>
        <source>Arithmetic Shift</source>
        <translation>算術移位</translation>
    </message>
    <message>
        <source>Logic Shift</source>
        <translation>邏輯移位</translation>
    </message>
    <message>
        <source>Rotate Circular Shift</source>
        <translation>循環移位</translation>
    </message>
    <message>
        <source>Rotate through Carry Shift</source>
        <translation>帶進位循環移位</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>十六進位</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>十進位</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>二進位</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Result Colot</source>
        <translation>結果顏色</translation>
    </message>
    <message>
        <source>Condition Color</source>
        <translation>條件顏色</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Calculation Tange</source>
        <translation>計算範圍</translation>
    </message>
    <message>
        <source>From</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>To</source>
        <translation>結束</translation>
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
        <source>Condition</source>
        <translation>條件</translation>
    </message>
    <message>
        <source>Configure List</source>
        <translation>配置列表</translation>
    </message>
    <message>
        <source>Configure Name</source>
        <translation>配置名稱</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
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
