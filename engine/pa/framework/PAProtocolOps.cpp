#include "engine/pa/framework/PAProtocolOps.h"

namespace {
constexpr PAProtocolOps emptyRow(int code) {
    PAProtocolOps row{};
    row.ProtocolCode = code;
    return row;
}

// Each protocol module puts its own row in place of the empty one when it is
// registered.
PAProtocolOps kBuiltinRows[kPAProtocolRowCount + 1] = {
    emptyRow(104),        // CAN
    emptyRow(100),        // I2C
    emptyRow(102),        // UART
    emptyRow(103),        // MDIO
    emptyRow(110),        // LIN
    emptyRow(113),        // I2S
    emptyRow(117),        // Modbus
    emptyRow(112),        // PROFIBUS
    emptyRow(111),        // USB 1.1
    emptyRow(118),        // SMBus
    emptyRow(119),        // PMBus
    emptyRow(101),        // SPI
    emptyRow(121),        // HID over I2C
    emptyRow(116),        // PWM
    emptyRow(122),        // DALI
    emptyRow(115),        // BiSS-C
    emptyRow(124),        // USB PD
    emptyRow(125),        // I3C
    emptyRow(126),        // DP AUX
    emptyRow(0x01100514), // 10BASE-T1S
    emptyRow(0x01100578), // MCTP over SMBus/I2C
    emptyRow(0x011005AA), // MCTP over I3C
    emptyRow(0x0110060E), // LTPI
    emptyRow(0),
};

struct ChannelCount {
    int code;
    int channels;
};
const ChannelCount kChannelCounts[] = {
    {100, 12},        {118, 12},        {119, 12}, {121, 12}, {125, 12},        {0x01100578, 12},
    {0x011005AA, 12}, {0x0110060E, 12}, {104, 11}, {102, 4},  {117, 4},         {101, 9},
    {103, 16},        {110, 14},        {112, 12}, {111, 14}, {113, 16},        {115, 16},
    {122, 13},        {126, 12},        {124, 16}, {116, 16}, {0x01100514, 16}, {0, 0},
};
} // namespace

const PAProtocolOps* PAProtocolOpsTable = kBuiltinRows;

const PAProtocolOps* paBuiltinProtocolOps() {
    return kBuiltinRows;
}

PAProtocolOps* paBuiltinProtocolRow(int code) {
    for (int i = 0; code != 0 && kBuiltinRows[i].ProtocolCode != 0; ++i)
        if (kBuiltinRows[i].ProtocolCode == code)
            return &kBuiltinRows[i];
    return nullptr;
}

bool paRegisterProtocolOps(const PAProtocolOps& row) {
    PAProtocolOps* slot = paBuiltinProtocolRow(row.ProtocolCode);
    if (!slot)
        return false;
    *slot = row;
    return true;
}

int paProtocolRowOf(int code) {
    if (!PAProtocolOpsTable || code == 0)
        return -1;
    for (int i = 0; PAProtocolOpsTable[i].ProtocolCode != 0; ++i)
        if (PAProtocolOpsTable[i].ProtocolCode == code)
            return i;
    return -1;
}

const PAProtocolOps* paProtocolRow(int row) {
    if (!PAProtocolOpsTable || row < 0)
        return nullptr;
    for (int i = 0; PAProtocolOpsTable[i].ProtocolCode != 0; ++i)
        if (i == row)
            return &PAProtocolOpsTable[i];
    return nullptr;
}

bool isProtocolOffered(int code, int mask) {
    const PAProtocolOps* row = paProtocolRow(paProtocolRowOf(code));
    return row && row->CreateInstance && (row->DeviceMask == 0 || (row->DeviceMask & mask) != 0);
}

int protocolChannelCount(int code) {
    for (const ChannelCount& c : kChannelCounts)
        if (c.code == code)
            return c.channels;
    return 0;
}
