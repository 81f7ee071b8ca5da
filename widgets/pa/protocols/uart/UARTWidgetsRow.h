#pragma once
// The widget slots of the UART row: its settings page and filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* uartCreateSettingDlg(PAProtocolInstance* instance);
QWidget* uartCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the UART row with its widget slots filled.
void registerUARTWidgets();
