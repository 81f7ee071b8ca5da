#pragma once
// Registers the DALI row with its settings page and filter panel in their slots.
void registerDALIWidgets();
