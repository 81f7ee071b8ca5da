#pragma once
// The widget slots of the SMBus row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* smbusCreateSettingDlg(PAProtocolInstance* instance);
QWidget* smbusCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the SMBus row with its widget slots filled.
void registerSMBusWidgets();
