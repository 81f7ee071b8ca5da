#pragma once
// The widget slots of the LIN row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* linCreateSettingDlg(PAProtocolInstance* instance);
QWidget* linCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the LIN row with its widget slots filled.
void registerLINWidgets();
