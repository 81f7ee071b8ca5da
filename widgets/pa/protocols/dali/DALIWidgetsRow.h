#pragma once
// The widget slots of the DALI row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* daliCreateSettingDlg(PAProtocolInstance* instance);
QWidget* daliCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the DALI row with its widget slots filled.
void registerDALIWidgets();
