#pragma once
// Cells of a PMBus record (cell i is report column i + 1), shared by the
// decoder that writes them, the Detail text and the filter that read them.

enum PMBusCell {
    kPMBusCellStatus = 0,   // int: 0 "Start", 1 "Repeat Start"
    kPMBusCellAddress = 1,  // uint: address, OR 1 << 24 when not acknowledged
    kPMBusCellRW = 2,       // int: 2 "Rd", 3 "Wr"
    kPMBusCellExtended = 3, // int: extended command code after FEh / FFh
    kPMBusCellCommand = 4,  // text: "NAME (%02X)"
    kPMBusCellData = 5,     // plain byte pair, or the command data cell
    kPMBusCellAscii = 6,    // text
    kPMBusCellPec = 7,      // text: "%02X" or "%02X*"
    kPMBusCellError = 8,    // text: "PEC" or a clock-stretching text
    kPMBusCellInfo = 9,     // text: "Clock Stretching"
};

constexpr unsigned kPMBusAddressNack = 1u << 24;
// The Error text of a failed PEC check.
constexpr const char* kPMBusPecErrorText = "PEC";

// The command data cell: 3, the command, two header bytes (VOUT_MODE mode and
// exponent for 21h and 8Bh, else the command again and the count's high
// byte), the count's low byte, then the plain pair encoding (2, the bytes,
// their not-acknowledged flags).
constexpr int kPMBusCellTag = 3;
constexpr int kPMBusCellDataOffset = 6;
