#pragma once
// Registers the icons of ViewIcons.qrc, drawn by gen_view_icons.py: the
// waveform view's corner buttons and notes, the report-kind buttons, the
// bookmark and result-list tool bars, the label and clock buttons of the tool
// bar (":/icon/res/ZoomIn.png", ":/icon/res/VAV_RPT_BUS.png", ...). Call
// before the first load; calling again does nothing.
void initViewIconResources();
