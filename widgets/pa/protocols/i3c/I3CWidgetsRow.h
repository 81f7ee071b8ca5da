#pragma once
// Registers the I3C row with its settings page and filter panel in their slots.
void registerI3CWidgets();
