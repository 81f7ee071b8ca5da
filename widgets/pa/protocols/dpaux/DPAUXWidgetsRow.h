#pragma once
// Registers the DP AUX row with its settings page and filter panel in their slots.
void registerDPAUXWidgets();
