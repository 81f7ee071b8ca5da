#pragma once
// The HID descriptor's 16-bit fields after its address, in their order, and
// the command register's opcode and report-type names, for the HID over I2C
// decoders of both sides. Each side writes a field's label in its own form: the plug-in
// "name(<the bytes' hex>)", the PA module "name(<value as 4 hex digits>)".

struct HIDDescriptorField {
    const char* name;
    const char* description; // a format over the 16-bit value where withValue
    bool withValue;
};

constexpr int kHIDDescriptorFieldCount = 13; // wHIDDescLength to wVersionID
extern const HIDDescriptorField kHIDDescriptorFields[kHIDDescriptorFieldCount];

// By the command's 4-bit opcode; 14 is the vendor's, which the PA module
// names "VENDOR RESERVED".
extern const char* const kHIDCommandNames[16];

// Who reads a report type's name: the plug-in writes "Input", the PA module
// writes the same names in capitals ("INPUT").
enum class HIDSpelling { Plugin, Module };
// By the command's 2-bit report type (bits 5-4 of its low byte); 0 is reserved.
const char* hidReportTypeName(unsigned type, HIDSpelling spelling);
