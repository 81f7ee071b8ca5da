#pragma once
// The widget slots of the I3C row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* i3cCreateSettingDlg(PAProtocolInstance* instance);
QWidget* i3cCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the I3C row with its widget slots filled.
void registerI3CWidgets();
