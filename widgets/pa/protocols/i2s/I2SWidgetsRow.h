#pragma once
// Registers the I2S row with its settings page and filter panel in their slots.
void registerI2SWidgets();
