#pragma once
// Registers the LTPI row with its settings page and the filter panels of
// both reports in their slots.
void registerLTPIWidgets();
