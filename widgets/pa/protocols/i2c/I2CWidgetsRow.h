#pragma once
// The widget slots of the I2C row: its settings dialog and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* i2cCreateSettingDlg(PAProtocolInstance* instance);
QWidget* i2cCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the I2C row with its widget slots filled.
void registerI2CWidgets();
