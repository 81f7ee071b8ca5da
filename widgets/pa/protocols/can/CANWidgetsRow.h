#pragma once
// The widget slots of the CAN row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* canCreateSettingDlg(PAProtocolInstance* instance);
QWidget* canCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the CAN row with its widget slots filled.
void registerCANWidgets();
