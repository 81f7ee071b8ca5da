#pragma once
// The driver of each brand of the stacking settings.
#include "engine/scope/StackDso.h"

// A new driver for `brand` (StackDso::Brand), owned by the caller; null for
// "Emulation" and for an unknown brand.
StackDso* createStackDso(int brand);
// Whether the brand's driver is reached at an address (USB or TCP/IP);
// the in-house and GW Instek scopes are found without one.
bool stackBrandUsesAddress(int brand);
