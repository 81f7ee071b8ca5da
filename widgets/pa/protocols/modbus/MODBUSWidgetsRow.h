#pragma once
// The widget slots of the Modbus row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* modbusCreateSettingDlg(PAProtocolInstance* instance);
QWidget* modbusCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the Modbus row with its widget slots filled.
void registerMODBUSWidgets();
