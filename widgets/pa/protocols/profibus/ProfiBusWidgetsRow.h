#pragma once
// The widget slots of the PROFIBUS row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* profiBusCreateSettingDlg(PAProtocolInstance* instance);
QWidget* profiBusCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the PROFIBUS row with its widget slots filled.
void registerProfiBusWidgets();
