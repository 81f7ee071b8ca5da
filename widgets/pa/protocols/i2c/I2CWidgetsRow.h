#pragma once
// The widget slots of the I2C row: its settings dialog and filter panel.

// Registers the I2C row with its settings page and filter panel in their slots.
void registerI2CWidgets();
