#pragma once
// The names of Clause 45 devices and of their registers, as the MDIO report
// shows them. Pure lookups over constant tables: safe from any thread.
//
// Both copy a name into out, cut to outSize - 1 characters and terminated
// (nothing is written for a null out or an outSize below 1).

// The device's name, or "Reserved" (false) for an address without one.
bool mdioDeviceName(int device, char* out, int outSize);
// The register's name on a device: its own row's (true, possibly empty);
// "Vendor specific" (true) between 0x8000 and 0xFFFF; else "Reserved",
// true inside a reserved range of the device and false outside (and for
// devices 0 and above 5).
bool mdioRegisterName(int device, int reg, char* out, int outSize);

// The same names without a copy (for the decoder's row texts).
const char* mdioDeviceNameText(int device);
const char* mdioRegisterNameText(int device, int reg);

// Register addresses the table names on a device (1-5; 0 for others).
int mdioRegisterRowCount(int device);
