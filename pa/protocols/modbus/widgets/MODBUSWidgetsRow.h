#pragma once
// The widget slots of the Modbus row: its filter panel.
class PAProtocolInstance;
class QWidget;

QWidget* modbusCreateFilterWidget(PAProtocolInstance* instance, int which);

// Registers the Modbus row with its widget slots filled.
void registerMODBUSWidgets();
