<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LaPopupScrollBar</name>
    <message>
        <source>Ch 00-07</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ch 08-15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note:  CAN, DP Aux, I2C and RS485/422 port thresholds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are fixed according to the protocol specifications.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaSubWindow</name>
    <message>
        <source>Logic Analyzer-%1%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaToolBar</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Analog Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to a Data Generator File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save RH File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Report Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Rpt. Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Protocol Analyzer Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add PA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Logic Analyzer Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add LA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to Logic Analyzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to LA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to Logic Analyzer to stack with DSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack DSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VqLAVISA Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VqLAVISA
Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waveform</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select field to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search string to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as PCAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack
EXT DSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tunning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>内存</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Demo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adv. Capture</source>
        <translation>高级采集</translation>
    </message>
    <message>
        <source>Configure asynchronous mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ext. CLK. Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel Deskew</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glitch filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glitch Filter</source>
        <translation>毛刺滤波</translation>
    </message>
    <message>
        <source>Glitch filter by software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWFilter</source>
        <translation>软件滤波</translation>
    </message>
    <message>
        <source>Import timing check specificiation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>光标</translation>
    </message>
    <message>
        <source>Add Cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Cursor </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Current Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>1 Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overlapped All Waveform</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Async. Mode (Default)</source>
        <translation>异步模式 (默认)</translation>
    </message>
    <message>
        <source>Async. Mode (Record When Clock = 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Async. Mode (Record When Clock = 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync. Mode (Latch on Clock Rising)</source>
        <translation>同步模式 (时钟上升沿锁存)</translation>
    </message>
    <message>
        <source>Sync. Mode (Latch on Clock Falling)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync. Mode (Latch on Clock Changing)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Async. Mode
(Default) </source>
        <translation>异步模式
(默认) </translation>
    </message>
    <message>
        <source>Async. Mode
(Clock = 1) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Async. Mode
(Clock = 0) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync. Mode
(Rising) </source>
        <translation>同步模式
(上升沿) </translation>
    </message>
    <message>
        <source>Sync. Mode
(Falling) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync. Mode
(Changing) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search All Field  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
