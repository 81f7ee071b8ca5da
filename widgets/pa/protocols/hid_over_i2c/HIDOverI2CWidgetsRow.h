#pragma once

// Registers the HID over I2C row with its settings page and filter panel in their slots.
void registerHIDOverI2CWidgets();
