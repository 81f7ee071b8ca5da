#pragma once
// Registers the PROFIBUS row with its settings page and filter panel in their slots.
void registerProfiBusWidgets();
