#pragma once
// Registers the BiSS-C row with its settings page and filter panel in their slots.
void registerBissCWidgets();
