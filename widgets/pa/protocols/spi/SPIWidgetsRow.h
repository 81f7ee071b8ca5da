#pragma once
// Registers the SPI row with its settings page and filter panel in their slots.
void registerSPIWidgets();
