#pragma once
// Registers the 10BASE-T1S row with its settings page and filter panel in their slots.
void registerXBaseT1SWidgets();
