/*
 * Holds the constant texts that both decoders look up by position: the descriptor's fields in
 * their order and the sixteen command names by opcode. A report type's name comes from one list of
 * four, and the module's capitals are made from that same list on first use, so the two spellings
 * cannot drift apart.
 */
#include "engine/protocols/hid_over_i2c/HIDDescriptor.h"

#include <cctype>

// A true row's text holds exactly one integer conversion: a value of 30 in the first row gives "30
// bytes HID Descriptor".
const HIDDescriptorField kHIDDescriptorFields[kHIDDescriptorFieldCount] = {
    {"wHIDDescLength", "%d bytes HID Descriptor", true},
    {"bcdVersion", "Compliant with Version 1.00", false},
    {"wReportDescLength", "%d bytes Report Descriptor", true},
    {"wReportDescRegister", "Identifier to read Report Descriptor", false},
    {"wInputRegister", "Identifier to read Input Report", false},
    {"wMaxInputLength", "%d bytes length field of Input Report", true},
    {"wOutputRegister", "Identifier to read Output Report", false},
    {"wMaxOutputLength", "%d bytes length field of Output Report", true},
    {"wCommandRegister", "Identifier for Command Register", false},
    {"wDataRegister", "Identifier for Data Register", false},
    {"wVendorID", "Vendor ID 0x%04X", true},
    {"wProductID", "Device ID %04X", true},
    {"wVersionID", "Version 1.%02X", true},
};

const char* const kHIDCommandNames[16] = {"RESERVED",  "RESET",    "GET_REPORT",   "SET_REPORT",
                                          "GET_IDLE",  "SET_IDLE", "GET_PROTOCOL", "SET_PROTOCOL",
                                          "SET_POWER", "RESERVED", "RESERVED",     "RESERVED",
                                          "RESERVED",  "RESERVED", "RESERVED",     "RESERVED"};

const char* hidReportTypeName(unsigned type, HIDSpelling spelling) {
    static const char* const names[4] = {"Reserved", "Input", "Output", "Feature"};
    if (spelling == HIDSpelling::Plugin)
        return names[type & 3];
    struct Capitals {
        char text[4][12];
        Capitals() {
            for (int t = 0; t < 4; ++t) {
                int k = 0;
                // Stopping at 11 characters leaves room for the terminator.
                for (; names[t][k] && k + 1 < int(sizeof text[t]); ++k)
                    text[t][k] = char(std::toupper(static_cast<unsigned char>(names[t][k])));
                text[t][k] = 0;
            }
        }
    };
    // Built once, on the first Module call; the returned pointers stay valid afterwards.
    static const Capitals capitals;
    // The mask keeps the index in range: 5 reads as 1, "INPUT".
    return capitals.text[type & 3];
}
