#pragma once
// Registers the UART row with its settings page and filter panel in their slots.
void registerUARTWidgets();
