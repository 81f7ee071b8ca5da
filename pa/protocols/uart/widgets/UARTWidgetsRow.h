#pragma once
// The widget slots of the UART row: its filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* uartCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the UART row with its widget slots filled.
void registerUARTWidgets();
