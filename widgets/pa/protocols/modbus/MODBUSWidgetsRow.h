#pragma once
// Registers the Modbus row with its settings page and filter panel in their slots.
void registerMODBUSWidgets();
