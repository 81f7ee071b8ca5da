/*
 * Splits a 16-byte LTPI frame into named fields by running a small state machine over a table.
 * TableBuilder fills the table once, stamping each entry with a byte position and a state;
 * ltpiFrameFields then walks the bytes in order, lists the entries of the current state, and lets
 * the comma, subtype, capabilities type and command bytes choose the next state. The order of the
 * entries matters as much as their content, because a matching entry with lsb 0 normally ends its
 * byte. ltpiSpeedText stands apart and turns a speed byte into text.
 */
#include "engine/pa/protocols/ltpi/LTPIFields.h"

#include <QStringList>

namespace {
// The value is a single bit already cut from its byte, so one row for 1 is enough: the entries
// using these tables have a minimum of 1, and a cleared bit is not listed.
#define LTPI_BIT_NAME(id, text) const LtpiValueName id[] = {{0x01, 0x01, text}, {0, 0, nullptr}};
LTPI_BIT_NAME(kX1, "Base Freq. x1 25MHz")
LTPI_BIT_NAME(kX2, "Base Freq. x2 50MHz")
LTPI_BIT_NAME(kX3, "Base Freq. x3 75MHz")
LTPI_BIT_NAME(kX4, "Base Freq. x4 100MHz")
LTPI_BIT_NAME(kX6, "Base Freq. x6 150MHz")
LTPI_BIT_NAME(kX8, "Base Freq. x8 200MHz")
LTPI_BIT_NAME(kX10, "Base Freq. x10 250MHz")
LTPI_BIT_NAME(kX12, "Base Freq. x12 300MHz")
LTPI_BIT_NAME(kX16, "Base Freq. x16 400MHz")
LTPI_BIT_NAME(kX24, "Base Freq. x24 600MHz")
LTPI_BIT_NAME(kX32, "Base Freq. x32 800MHz")
LTPI_BIT_NAME(kX40, "Base Freq. x40 1GHz")
#undef LTPI_BIT_NAME

const LtpiValueName kLatch[] = {{0x00, 0xFF, "SDR"}, {0x01, 0xFF, "DDR"}, {0, 0, nullptr}};
// The exact rows stand ahead of the masked ones: 0x00 and 0x80 each fit two rows, so a lookup that
// takes the first fit needs this order.
const LtpiValueName kCapType[] = {{0x00, 0xFF, "Default"},
                                  {0x80, 0xFF, "Reserved"},
                                  {0x00, 0x80, "Reserved"},
                                  {0x80, 0x80, "OEM"},
                                  {0, 0, nullptr}};
const LtpiValueName kSupport[] = {{0x00, 0x01, "Not supported"}, {0x01, 0x01, "Supported"}, {0, 0, nullptr}};
const LtpiValueName kEnable[] = {{0x00, 0x01, "Disabled"}, {0x01, 0x01, "Enabled"}, {0, 0, nullptr}};
const LtpiValueName kI2cSpeed[] = {{0x00, 0x01, "100kHz"}, {0x01, 0x01, "400kHz"}, {0, 0, nullptr}};
const LtpiValueName kBaud[] = {{0, 0x0F, "300"},       {1, 0x0F, "600"},     {2, 0x0F, "1200"},
                               {3, 0x0F, "1800"},      {4, 0x0F, "2400"},    {5, 0x0F, "4800"},
                               {6, 0x0F, "9600"},      {7, 0x0F, "19200"},   {8, 0x0F, "38400"},
                               {9, 0x0F, "57600"},     {10, 0x0F, "115200"}, {11, 0x0F, "230400"},
                               {12, 0x0F, "460800"},   {13, 0x0F, "576000"}, {14, 0x0F, "921600"},
                               {15, 0x0F, "Reserved"}, {0, 0, nullptr}};
const LtpiValueName kI2cState[] = {{0, 0xFF, "Idle"},
                                   {1, 0xFF, "Start"},
                                   {2, 0xFF, "X"},
                                   {3, 0xFF, "Stop"},
                                   {4, 0xFF, "X"},
                                   {5, 0xFF, "Data Received"},
                                   {6, 0xFF, "Data 0"},
                                   {7, 0xFF, "Data 1"},
                                   {8, 0xFF, "X"},
                                   {9, 0xFF, "Stop Echo"},
                                   {10, 0xFF, "Data 0 Echo"},
                                   {11, 0xFF, "Data 1 Echo"},
                                   {12, 0xFF, "Data Received Echo"},
                                   {13, 0xFF, "Reserved"},
                                   {14, 0xFF, "Reserved"},
                                   {15, 0xFF, "Reserved"},
                                   {0, 0, nullptr}};
const LtpiValueName kOpStatus[] = {
    {0x00, 0x0F, "Success"}, {0x01, 0x0F, "Invalid Access"}, {0x00, 0x00, "Reserved"}, {0, 0, nullptr}};

enum : int {
    kIdComma = 1,
    kIdSubtypeBC = 2,
    kIdSubtypeDC = 3,
    kIdSubtypeFC = 4,
    kIdReserved = 8,
    kIdCapType = 18,
    kIdCommand = 60,
};

// state and shift act as current settings that add() puts into each entry, so defaultCaps relies
// on its caller having set them. Within one byte the whole-byte entry goes first, then the fields
// from the high bits down to lsb 0, since entries behind lsb 0 are not reached.
class TableBuilder {
public:
    std::vector<LtpiFieldEntry> t;
    int state = 0;
    int shift = 0; // bytes a copied block moves down by

    void add(int byte, int msb, int lsb, int id, const char* name, const LtpiValueName* names = nullptr,
             int min = 0, int max = 255) {
        // With shift 2, an entry written for byte 5 lands on byte 3.
        t.push_back({id, byte - shift, lsb, msb, min, max, name, state, names});
    }
    // lsb -1 marks the undivided byte: its value is the raw byte, and the scan goes on to the bit
    // fields after it.
    void whole(int byte, int id, const char* name) { add(byte, 7, -1, id, name); }
    void bytes(int first, int last, int id, const char* name) {
        for (int b = first; b <= last; ++b)
            add(b, 7, 0, id, name);
    }
    void bit(int byte, int b, int id, const char* name, const LtpiValueName* names, int min = 0,
             int max = 255) {
        add(byte, b, b, id, name, names, min, max);
    }

    void linkState(int s, int id0, const char* name0, int id1, const char* name1) {
        state = s;
        whole(2, 10, "LTPI Version");
        add(2, 7, 4, 10, "LTPI Version Major");
        add(2, 3, 0, 11, "LTPI Version Minor");
        whole(3, id0, name0);
        const LtpiValueName* low[] = {kX1, kX2, kX3, kX4, kX6, kX8, kX10, kX12};
        // A minimum of 1 leaves out speeds whose bit is clear: 0x05 lists x3 and x1 only.
        for (int b = 7; b >= 0; --b)
            bit(3, b, id0, name0, low[b], 1, 255);
        whole(4, id1, name1);
        // Keeps the default minimum of 0, so SDR is listed as well as DDR. Bits 6 to 4 have no
        // entry of their own and show only in the whole-byte value.
        bit(4, 7, id1, name1, kLatch);
        const LtpiValueName* high[] = {kX16, kX24, kX32, kX40};
        for (int b = 3; b >= 0; --b)
            bit(4, b, id1, name1, high[b], 1, 127);
        // Reserved bytes need entries too: a byte without one in the current state ends the scan,
        // and the CRC would not be reached.
        bytes(5, 14, kIdReserved, "Reserved");
    }

    // The default-capability block of an Advertise frame at bytes 5..12
    // (moved down by shift in Configure and Accept frames).
    void defaultCaps(const char* i2cName0, const char* i2cName1) {
        whole(5, 19, "Supported Channels");
        add(5, 7, 5, kIdReserved, "Reserved");
        bit(5, 4, 20, "OEM Channel", kSupport);
        bit(5, 3, 21, "Data Channels", kSupport);
        bit(5, 2, 22, "UART Channels", kSupport);
        bit(5, 1, 23, "I2C/SMBus Channels", kSupport);
        bit(5, 0, 24, "GPIO Channels", kSupport);
        whole(6, 25, "GPIO Channel Capabilities_0");
        // The ten-bit count is listed as two parts and not joined: 300 (0x12C) shows as 44 here
        // and 1 in byte 7.
        add(6, 7, 0, 25, "Number of NL GPIOs[7:0]");
        whole(7, 26, "GPIO Channel Capabilities_1");
        add(7, 7, 2, kIdReserved, "Reserved");
        add(7, 1, 0, 26, "Number of NL GPIOs[9:8]");
        whole(8, 27, i2cName0);
        bit(8, 7, kIdReserved, "Reserved", nullptr);
        bit(8, 6, 28, "Echo Support", kSupport);
        static const char* const enables[] = {"I2C/SMBus0 Enable", "I2C/SMBus1 Enable", "I2C/SMBus2 Enable",
                                              "I2C/SMBus3 Enable", "I2C/SMBus4 Enable", "I2C/SMBus5 Enable"};
        // Ids run upwards while bits run down: bit 5 gets 29 and bit 0 gets 34.
        for (int b = 5; b >= 0; --b)
            bit(8, b, 34 - b, enables[b], kEnable);
        whole(9, 35, i2cName1);
        add(9, 7, 6, kIdReserved, "Reserved");
        static const char* const speeds[] = {"I2C/SMBus0 Speed", "I2C/SMBus1 Speed", "I2C/SMBus2 Speed",
                                             "I2C/SMBus3 Speed", "I2C/SMBus4 Speed", "I2C/SMBus5 Speed"};
        for (int b = 5; b >= 0; --b)
            bit(9, b, 41 - b, speeds[b], kI2cSpeed);
        whole(10, 42, "UART Channel Capabilities");
        bit(10, 7, kIdReserved, "Reserved", nullptr);
        bit(10, 6, 43, "UART1 Enable", kEnable);
        bit(10, 5, 44, "UART0 Enable", kEnable);
        bit(10, 4, 45, "Flow Control", nullptr);
        add(10, 3, 0, 46, "Baud Rate", kBaud);
        add(11, 7, 0, 47, "OEM Channel Capabilities");
        add(12, 7, 0, 48, "OEM Channel Capabilities");
    }

    // Lays out bytes 6 to 14 for command codes 0 to 3, states 20 to 23. State 20 carries an
    // address and byte enables, 21 adds four data bytes, 22 also has a read status in the high
    // bits of byte 10, and 23 has a write status with neither enables nor data.
    void dataCommand(int s) {
        state = s;
        add(6, 7, 0, 61, "Address 3");
        add(7, 7, 0, 62, "Address 2");
        add(8, 7, 0, 63, "Address 1");
        add(9, 7, 0, 64, "Address 0");
        if (s == 23) {
            whole(10, 74, "Write Operation Status");
            add(10, 7, 4, 74, "Write Operation Status", kOpStatus);
            add(10, 3, 0, kIdReserved, "Reserved");
            bytes(11, 14, kIdReserved, "Reserved");
            return;
        }
        if (s == 22) {
            whole(10, 73, "Read Operation Status");
            add(10, 7, 4, 73, "Read Operation Status", kOpStatus);
        } else {
            whole(10, 65, "Payload Byte Enabled");
            add(10, 7, 4, kIdReserved, "Reserved");
        }
        static const char* const enables[] = {"Byte 0", "Byte 1", "Byte 2", "Byte 3"};
        for (int b = 3; b >= 0; --b)
            bit(10, b, 68 - b, enables[b], kEnable);
        if (s == 20) {
            bytes(11, 14, kIdReserved, "Reserved");
            return;
        }
        static const char* const data[] = {"Data Byte 3", "Data Byte 2", "Data Byte 1", "Data Byte 0"};
        for (int i = 0; i < 4; ++i)
            add(11 + i, 7, 0, 69 + i, data[i]);
    }

    // State 1 is the start and also the good-CRC end, 2 the bad-CRC end, 3 to 5 follow the comma,
    // 6 takes unknown frames, 7 and 8 are the link frames, 9 to 17 the three capability frames, 18
    // and 19 to 23 the 0xFC frames. ltpiFrameFields computes with these numbers, so they have to
    // change together.
    TableBuilder() {
        state = 1;
        add(0, 7, 0, kIdComma, "Comma Symbol", ltpiCommaNames);
        add(15, 7, 0, 6, "CRC8");
        state = 2;
        add(15, 7, 0, 7, "CRC8 (Error)");
        state = 3;
        add(1, 7, 0, kIdSubtypeBC, "Frame Subtype", ltpiSubtypeNamesBC);
        state = 4;
        add(1, 7, 0, kIdSubtypeDC, "Frame Subtype", ltpiSubtypeNamesDC);
        state = 5;
        add(1, 7, 0, kIdSubtypeFC, "Frame Subtype", ltpiSubtypeNamesFC);
        state = 6;
        // Has to come after the 0xBC and 0xDC subtype entries, because the scan moves forward from
        // them to find it.
        add(1, 7, 0, 5, "Frame Subtype");
        bytes(2, 14, 9, "Reserved");
        linkState(7, 12, "Speed Capabilities_0", 13, "Speed Capabilities_1");
        linkState(8, 14, "Speed Select_0", 15, "Speed Select_1");
        state = 9;
        add(2, 7, 0, 16, "Platform Type");
        add(3, 7, 0, 17, "Platform Type");
        add(4, 7, 0, kIdCapType, "Capabilities Type", kCapType);
        state = 10;
        defaultCaps("I2C Channel Capabilities_0", "I2C Channel Capabilities_1");
        bytes(13, 14, kIdReserved, "Reserved");
        state = 11;
        bytes(5, 12, kIdReserved, "LTPI Capabilities(OEM)");
        bytes(13, 14, kIdReserved, "Reserved");
        struct {
            int header;
            const char* i2c0;
            const char* i2c1;
            const char* oem;
        } const handshakes[] = {
            {12, "I2C Channel Capabilities_0", "I2C Channel Capabilities_1",
             "Request LTPI Capabilities(OEM)"},
            {15, "I2C Channel Capabilities", "I2C Channel Capabilities", "Accept LTPI Capabilities(OEM)"},
        };
        // Header, default block and OEM block take three states in a row, which the scan reaches
        // by adding 1 or 2 to the header's state.
        for (const auto& h : handshakes) {
            state = h.header;
            add(2, 7, 0, kIdCapType, "Capabilities Type", kCapType);
            state = h.header + 1;
            shift = 2;
            defaultCaps(h.i2c0, h.i2c1);
            // Left at 2, it would put the reserved bytes at 9 to 12 and leave 13 and 14 without
            // entries.
            shift = 0;
            bytes(11, 14, kIdReserved, "Reserved");
            state = h.header + 2;
            bytes(3, 10, kIdReserved, h.oem);
            bytes(11, 14, kIdReserved, "Reserved");
        }
        state = 18;
        add(2, 7, 0, 49, "Frame Counter");
        add(3, 7, 0, 50, "LL GPIO[7:0]");
        add(4, 7, 0, 51, "LL GPIO[15:8]");
        add(5, 7, 0, 52, "NL GPIO[7:0]");
        add(6, 7, 0, 53, "NL GPIO[15:8]");
        whole(7, 54, "UART 0/1");
        add(7, 7, 4, 54, "UART 1");
        add(7, 3, 0, 54, "UART 0");
        struct {
            int id;
            const char* pair;
            const char* high;
            const char* low;
        } const i2c[] = {{55, "I2C 0/1", "I2C 1", "I2C 0"},
                         {56, "I2C 2/3", "I2C 3", "I2C 2"},
                         {57, "I2C 4/5", "I2C 5", "I2C 4"}};
        for (int k = 0; k < 3; ++k) {
            whole(8 + k, i2c[k].id, i2c[k].pair);
            add(8 + k, 7, 4, i2c[k].id, i2c[k].high, kI2cState);
            add(8 + k, 3, 0, i2c[k].id, i2c[k].low, kI2cState);
        }
        bytes(11, 14, 58, "OEM Reserved");
        state = 19;
        add(2, 7, 0, 50, "LL GPIO[7:0]");
        add(3, 7, 0, 51, "LL GPIO[15:8]");
        add(4, 7, 0, 59, "Tag");
        add(5, 7, 0, kIdCommand, "Command", ltpiCommandNames);
        for (int s = 20; s <= 23; ++s)
            dataCommand(s);
    }
};
} // namespace

const std::vector<LtpiFieldEntry>& ltpiFieldTable() {
    static const std::vector<LtpiFieldEntry> table = TableBuilder().t;
    return table;
}

// Appends to items without emptying it. For example, 0xFC goes to state 5, subtype 1 to 19,
// command 1 in byte 5 to 21 with address, enables and data, and byte 14 to 1 or 2, which picks the
// label of byte 15.
void ltpiFrameFields(const quint8 frame[16], bool crcOk, QList<LtpiFieldItem>& items) {
    const std::vector<LtpiFieldEntry>& table = ltpiFieldTable();
    const int subtype = frame[1];
    int state = 1;
    for (int i = 0; i < 16; ++i) {
        bool applied = false;
        for (const LtpiFieldEntry& e : table) {
            if (e.byte != i || e.state != state)
                continue;
            // Set before the range check, so a byte whose fields are all filtered out still counts
            // as covered.
            applied = true;
            bool listed = true;
            switch (e.fieldId) {
            case kIdComma:
                // Another comma leaves state 1, which has no entry for byte 1: the list then ends
                // with the comma.
                state = frame[0] == 0xBC ? 3 : frame[0] == 0xDC ? 4 : frame[0] == 0xFC ? 5 : 1;
                break;
            case kIdSubtypeBC:
                state = subtype == 0 ? 7 : subtype == 1 ? 8 : 6;
                listed = state != 6;
                break;
            case kIdSubtypeDC:
                state = subtype == 0 ? 9 : subtype == 1 ? 12 : subtype == 2 ? 15 : 6;
                listed = state != 6;
                break;
            case kIdSubtypeFC:
                state = subtype == 0 ? 18 : subtype == 1 ? 19 : 6;
                break;
            default:
                break;
            }
            if (!listed)
                continue; // the unknown-subtype entry later in the scan stands for it
            const int raw = frame[i];
            // Raw 0xA3 with msb 7 and lsb 4 gives (0xA3 >> 4) & 15 = 10.
            const int value = e.lsb < 0 ? raw : (raw >> e.lsb) & ((1 << (e.msb - e.lsb + 1)) - 1);
            if (value >= e.min && value <= e.max) {
                LtpiFieldItem item;
                item.name = QString::fromLatin1(e.name);
                item.byte = i;
                item.lsb = e.lsb;
                item.msb = e.msb;
                item.rawByte = raw;
                item.value = value;
                item.valueNames = e.valueNames;
                item.fieldId = e.fieldId;
                // After a comma or subtype this is already the new state, while capabilities type,
                // command and byte 14 change it below and are listed under the old one.
                item.state = state;
                items.append(item);
            }
            // From header state 12, type 0x80 goes to 13 (default block) and 0x81 to 14 (OEM
            // block). Command 3 goes from 19 to 23; 4 and above fall back to state 6, whose
            // reserved entries cover the remaining bytes.
            if (e.fieldId == kIdCapType)
                state += raw <= 128 ? 1 : 2;
            else if (e.fieldId == kIdCommand)
                state = raw < 4 ? state + raw + 1 : 6;
            // Byte 15 has entries only in states 1 and 2, so the frame's own state is given up
            // here.
            if (i == 14)
                state = crcOk ? 1 : 2;
            // Runs even when the field was filtered out above, so a clear bit 0 still closes the
            // byte.
            if (e.lsb == 0)
                break;
        }
        if (!applied)
            return;
    }
}

// 0x05 in the first form gives "25MHz/75MHz"; 0x81 in the second gives "400MHz/DDR". The second
// form is never "none", since bit 7 adds SDR or DDR either way; its bits 4 to 6 are not looked at.
QString ltpiSpeedText(quint8 value, bool secondForm) {
    static const char* const low[] = {"25MHz",  "50MHz",  "75MHz",  "100MHz",
                                      "150MHz", "200MHz", "250MHz", "300MHz"};
    static const char* const high[] = {"400MHz", "600MHz", "800MHz", "1GHz"};
    QStringList names;
    const int bits = secondForm ? 4 : 8;
    for (int b = 0; b < bits; ++b)
        if (value & (1 << b))
            names << QLatin1String(secondForm ? high[b] : low[b]);
    if (secondForm)
        names << QLatin1String(value & 0x80 ? "DDR" : "SDR");
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('/'));
}
