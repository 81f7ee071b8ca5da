#pragma once
// Cells of an SMBus record (cell i is report column i + 1), shared by the
// decoder that writes them and the filter that reads them.

enum SMBusCell {
    kSMBusCellStatus = 0,    // int: 0 "Start", 1 "Repeat Start"
    kSMBusCellAddress = 1,   // uint: address, OR 1 << 24 when not acknowledged
    kSMBusCellRW = 2,        // int: 2 "Rd", 3 "Wr"
    kSMBusCellCommand = 3,   // text: "%02X" or "Name (%02X)"
    kSMBusCellByteCount = 4, // int: count byte of a block transfer
    kSMBusCellData = 5,      // raw byte pair: data bytes and their acknowledge bits
    kSMBusCellAscii = 6,     // text
    kSMBusCellPec = 7,       // text: "%02X" or "%02X*"
    kSMBusCellError = 8,     // text: "PEC" or a clock-stretching text
    kSMBusCellInfo = 9,      // text
};

constexpr unsigned kSMBusAddressNack = 1u << 24;
// The Error text of a failed PEC check.
constexpr const char* kSMBusPecErrorText = "PEC";
