#pragma once
// Registers the LIN row with its settings page and filter panel in their slots.
void registerLINWidgets();
