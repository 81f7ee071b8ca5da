#pragma once
// Registers the SMBus row with its settings page and filter panel in their slots.
void registerSMBusWidgets();
