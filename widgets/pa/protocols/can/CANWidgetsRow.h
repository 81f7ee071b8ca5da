#pragma once
// Registers the CAN row with its settings page and filter panel in their slots.
void registerCANWidgets();
