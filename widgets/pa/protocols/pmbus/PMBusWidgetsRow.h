#pragma once
// Registers the PMBus row with its settings page and filter panel in their slots.
void registerPMBusWidgets();
