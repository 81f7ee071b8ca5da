#pragma once
// Registers the USB PD row with its settings page and filter panel in their slots.
void registerUSBPDWidgets();
