#pragma once
// The names of Clause 45 devices and of their registers, as the MDIO reports
// of the PA module and of the decoder plug-in show them: one table, read by
// both. Pure lookups over constant tables: safe from any thread.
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

// The plug-in's reading of the same table: only devices 1 to 5 name their
// registers, so any other device (0 among them) gives "Reserved" (false)
// for every address, "Vendor specific" range included.
bool mdioMmdRegisterName(int device, int reg, char* out, int outSize);
const char* mdioMmdRegisterNameText(int device, int reg);

// The same names without a copy (for the decoder's row texts).
const char* mdioDeviceNameText(int device);
const char* mdioRegisterNameText(int device, int reg);

// A frame's start field and operation code by name, as the PA module's rows,
// the plug-in's report and items and the trigger editor's list show them.
// "Clause 45" (ST 00) or "Clause 22" (ST 01).
const char* mdioClauseName(bool clause45);

// How a reader spells an operation (its code's low two bits): the report
// cells of the PA module and of the plug-in (Clause 45 "Address", "Write",
// "Read Inc.", "Read"; Clause 22 "Write", "Read", and "Unknown" for the two
// codes it leaves unused), or the trigger editor's list, which calls code 10
// of Clause 45 "Post Read Inc Addr" and names no unused code (null).
enum class MdioOpSpelling { Report, Trigger };
const char* mdioOperationName(bool clause45, unsigned op, MdioOpSpelling spelling);
// The plug-in's item label: the report name after "OP: " in Clause 45 and
// "OP:" in Clause 22, and "Unknown" as it is. Copied into out as above.
void mdioOperationLabel(bool clause45, unsigned op, char* out, int outSize);

// Register addresses the table names on a device (1-5; 0 for others).
int mdioRegisterRowCount(int device);
