#pragma once
// The widget slots of the HID over I2C row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* hidOverI2CCreateSettingDlg(PAProtocolInstance* instance);
QWidget* hidOverI2CCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the HID over I2C row with its widget slots filled.
void registerHIDOverI2CWidgets();
