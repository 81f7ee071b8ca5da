#pragma once
// The widget slots of the PMBus row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* pmbusCreateSettingDlg(PAProtocolInstance* instance);
QWidget* pmbusCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the PMBus row with its widget slots filled.
void registerPMBusWidgets();
