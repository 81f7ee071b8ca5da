#pragma once
// Registers the MDIO row with its settings page and filter panel in their slots.
void registerMDIOWidgets();
