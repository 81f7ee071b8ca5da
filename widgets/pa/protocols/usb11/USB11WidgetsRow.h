#pragma once
// Registers the USB 1.1 row with its settings page and filter panel in their slots.
void registerUSB11Widgets();
