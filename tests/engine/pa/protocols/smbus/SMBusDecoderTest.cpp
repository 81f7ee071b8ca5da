// The SMBus word-stream decoder on hand-made word sequences, the Smart
// Battery and SPD texts, the PEC and the simulated bus through the read
// queue.
#include "../SimBusKit.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusOpsRow.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"
#include "engine/pa/protocols/smbus/SmartBattery.h"
#include "engine/pa/protocols/smbus/SpdDecode.h"
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Registers the SMBus row during static initialisation, so selectProtocol can find it in the tests
// below.
[[maybe_unused]] const bool kSMBusDecoderRegistered = (registerSMBusOps(), true);

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
// Bus conditions carry no byte: a START, a repeated START and a STOP each set one flag next to the
// protocol bit.
const quint32 S = kProto | kSMBusWordStart, RS = kProto | kSMBusWordRepeatedStart,
              P = kProto | kSMBusWordStop;
// The byte is acknowledged unless nack is set. Address bytes include the direction bit: B(0x16) is
// a write to 0Bh and B(0x17) a read from it, since 0x16 >> 1 is 0x0B.
quint32 B(int byte, bool nack = false) {
    return kProto | kSMBusWordByteValid | quint32(byte) << kSMBusWordByteShift | (nack ? kSMBusWordNack : 0);
}
// An event word has a code but no byte-valid flag. In the cases below 13 is clock stretching, 12 a
// stretch at a wrong position and 14 a stretch timeout; 5 and 15 leave no trace in the records.
quint32 E(int code) {
    return kProto | quint32(code) << kSMBusWordEventShift;
}
// Every word 10 ticks after the one before.
Words seq(std::initializer_list<quint32> words) {
    // Puts a time word in front of each given word, so n words become 2n. Chunk sizes in decode
    // count these time words too.
    Words w;
    for (quint32 x : words) {
        w.push_back(0xC0000000u | 10);
        w.push_back(x);
    }
    return w;
}
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string text(const PARecordCells& c, int i) {
    return c.value(i).toString().toStdString();
}

// "st=0 a=0B rw=3 c=.. n=.. d=.. x=.. p=.. e=.. i=.. k=3", empty cells left out.
std::string describe(const PAReportRecord& r) {
    // Builds one line from the cells that are not null. A cell holding a single blank still
    // prints, which is why many expected lines have two spaces in "i=  k=3", while a quick
    // command, whose info cell is null, has no "i=" at all.
    const PARecordCells& c = r.cells;
    std::string s;
    char b[32];
    auto add = [&s](const std::string& piece) { s += (s.empty() ? "" : " ") + piece; };
    if (!c.isNull(kSMBusCellStatus))
        add("st=" + std::to_string(c.toInt(kSMBusCellStatus)));
    if (!c.isNull(kSMBusCellAddress)) {
        // The star marks a NACKed address. That flag sits above the low 16 bits, so the mask keeps
        // it out of the printed number: F0 with a NACK gives "78*".
        std::snprintf(b, sizeof b, "a=%02X%s", unsigned(c.toInt(kSMBusCellAddress)) & 0xFFFF,
                      (unsigned(c.toInt(kSMBusCellAddress)) & kSMBusAddressNack) ? "*" : "");
        add(b);
    }
    if (!c.isNull(kSMBusCellRW))
        add("rw=" + std::to_string(c.toInt(kSMBusCellRW)));
    if (!c.isNull(kSMBusCellCommand))
        add("c=" + text(c, kSMBusCellCommand));
    if (!c.isNull(kSMBusCellByteCount))
        add("n=" + std::to_string(c.toInt(kSMBusCellByteCount)));
    if (!c.isNull(kSMBusCellData)) {
        // The cell is one tag byte, n data bytes and n acknowledge bytes, 2n + 1 in all: two data
        // bytes make a cell of five. An empty cell gives n = 0, because -1 / 2 rounds toward zero.
        const QByteArray d = c.value(kSMBusCellData).toByteArray();
        // The pair tag, n data bytes, n acknowledge bits.
        const int n = (d.size() - 1) / 2;
        // A tag other than 2, or an empty cell, shows as "?" and so fails the comparison instead
        // of being read as data.
        std::string t = d.isEmpty() || d.at(0) != 2 ? "?" : "";
        // Long data prints as its count, "#1021", to keep the full-buffer cases readable; the text
        // cell below is shortened at the same limit.
        if (n > 16) {
            t += "#" + std::to_string(n);
        } else {
            for (int i = 0; i < n; ++i) {
                // The uchar cast stops sign extension, without which E0 could print as FFFFFFE0.
                std::snprintf(b, sizeof b, i ? " %02X" : "%02X", unsigned(uchar(d.at(1 + i))));
                t += b;
            }
        }
        add("d=" + t);
    }
    if (!c.isNull(kSMBusCellAscii))
        add("x=" + (c.value(kSMBusCellAscii).toString().size() > 16
                        ? "#" + std::to_string(c.value(kSMBusCellAscii).toString().size())
                        : text(c, kSMBusCellAscii)));
    if (!c.isNull(kSMBusCellPec))
        add("p=" + text(c, kSMBusCellPec));
    if (!c.isNull(kSMBusCellError))
        add("e=" + text(c, kSMBusCellError));
    if (!c.isNull(kSMBusCellInfo))
        add("i=" + text(c, kSMBusCellInfo));
    // The kind is printed for every record. In the expected lines a write has 3, a read 2, and a
    // record with an error text 0.
    add("k=" + std::to_string(r.kind));
    return s;
}

// The cast holds only after selectProtocol has chosen SMBus; before that there is no cSMBusParam
// behind param.
cSMBusParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cSMBusParam*>(instance.param);
}

// Feeds the words in pieces and returns one line per record. The default piece of 7 words is odd,
// so it parts time words from the words they precede and packets from their ends: a decoder that
// lost its state between calls would fail the cases.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, size_t chunk = 7) {
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    size_t at = 0;
    int phase = 3;
    // The first piece goes in with phase 3 and later ones with phase 2. The loop runs at least
    // once, so an empty word list still starts a capture, with a null pointer and size 0.
    do {
        const size_t n = std::min(chunk, words.size() - at);
        instance.processData(n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    // The closing call with phase 0 has work left to do: a full packet with no word after it gets
    // its record here.
    instance.processData(nullptr, 0, 0);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    // The instance outlives list, so the pointer to it is taken back before list is destroyed.
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    return out;
}

// A packet that fills the buffer: the address 16, command 01 and 1022 more bytes.
Words fullPacket() {
    // Adds up to 1024 byte words after the START and no STOP, so the word a case appends decides
    // what becomes of the packet. The info text follows from the first two data bytes: 0x4141 is
    // 16705.
    Words w = seq({S, B(0x16), B(0x01)});
    for (int i = 0; i < 1022; ++i)
        w = w + seq({B(0x41)});
    return w;
}

// Each case runs on a new instance. In the first, 16 addresses 0Bh for writing, 09 names Voltage,
// and after the repeated START 17 reads E0 2E. The low byte comes first, so the value is 0x2EE0 =
// 12000 mV. The command is written in one record and used for the text of the next.
TEST(SMBusDecoder, WordsToRecords) {
    struct Case {
        const char* name;
        // With checking on, the last byte of a packet leaves the data and shows as p=. E2 is right
        // for the Voltage read; E3 keeps the same data and text but adds e=PEC and turns the kind
        // to 0.
        bool pec;
        // The full-buffer cases differ just in what follows. A START, a repeated START or the end
        // of the capture emits the packet; a STOP, one more byte or an event drops it, and the
        // next START begins afresh.
        Words words;
        // A START or repeated START with its address opens a new record, st=0 or st=1. The write
        // of BatteryMode gives more: its flag texts go on in extra records that have no cells but
        // info, while the same kind of word stays in one record when read.
        std::vector<std::string> records;
    } cases[] = {
        {"Smart Battery read word",
         false,
         seq({S, B(0x16), B(0x09), RS, B(0x17), B(0xE0), B(0x2E, true), P}),
         {"st=0 a=0B rw=3 c=Voltage (09) i=  k=3", "st=1 a=0B rw=2 d=E0 2E x=.. i=12000 mV k=2"}},
        // No command written since the start: the read has no command to format by.
        {"Smart Battery read without a command write",
         false,
         seq({S, B(0x17), B(0xE0), B(0x2E, true), P}),
         {"st=0 a=0B rw=2 d=E0 2E x=.. i=  k=2"}},
        {"Smart Battery command beyond the table",
         false,
         seq({S, B(0x16), B(0x70), RS, B(0x17), B(0x01), B(0x02, true), P}),
         {"st=0 a=0B rw=3 c=Unknown (70) i=  k=3", "st=1 a=0B rw=2 d=01 02 x=.. i=  k=2"}},
        // PEC bytes from python3-crcmod: mkCrcFun(0x107, initCrc=0, rev=False, xorOut=0).
        {"right PEC",
         true,
         seq({S, B(0x16), B(0x09), RS, B(0x17), B(0xE0), B(0x2E), B(0xE2, true), P}),
         {"st=0 a=0B rw=3 c=Voltage (09) i=  k=3", "st=1 a=0B rw=2 d=E0 2E x=.. p=E2* i=12000 mV k=2"}},
        {"wrong PEC",
         true,
         seq({S, B(0x16), B(0x09), RS, B(0x17), B(0xE0), B(0x2E), B(0xE3, true), P}),
         {"st=0 a=0B rw=3 c=Voltage (09) i=  k=3", "st=1 a=0B rw=2 d=E0 2E x=.. p=E3* e=PEC i=12000 mV k=0"}},
        {"PEC of a block read",
         true,
         seq({S, B(0x16), B(0x20), RS, B(0x17), B(0x05), B('S'), B('X'), B('A'), B('-'), B('1'),
              B(0x9A, true), P}),
         {"st=0 a=0B rw=3 c=ManufacturerName (20) i=  k=3",
          "st=1 a=0B rw=2 n=5 d=53 58 41 2D 31 x=SXA-1 p=9A* i=SXA-1 k=2"}},
        {"block read",
         false,
         seq({S, B(0x16), B(0x20), RS, B(0x17), B(0x05), B('S'), B('X'), B('A'), B('-'), B('1', true), P}),
         {"st=0 a=0B rw=3 c=ManufacturerName (20) i=  k=3",
          "st=1 a=0B rw=2 n=5 d=53 58 41 2D 31 x=SXA-1 i=SXA-1 k=2"}},
        {"read of a bit-flag word stays one record",
         false,
         seq({S, B(0x16), B(0x16), RS, B(0x17), B(0x80), B(0x80, true), P}),
         {"st=0 a=0B rw=3 c=BatteryStatus (16) i=  k=3",
          "st=1 a=0B rw=2 d=80 80 x=.. i=Alarms{OVER_CHARGED_ALARM }Status{INITIALIZED "
          "}Error{None}(Unit:bitflags) "
          "k=2"}},
        {"write of a bit-flag word splits",
         false,
         seq({S, B(0x16), B(0x03), B(0x03), B(0x00), P}),
         {"st=0 a=0B rw=3 c=BatteryMode (03) d=03 00 x=.. i=INTERNAL_CHARGE_CONTROLLER k=3",
          "i=PRIMARY_BATTERY_SUPPORT k=3", "i=(Unit:bitflags) k=3"}},
        {"quick command", false, seq({S, B(0x20), P}), {"st=0 a=10 rw=3 k=3"}},
        {"SPD write then read",
         false,
         seq({S, B(0xA0), B(0x02), RS, B(0xA1), B(0x0B, true), P}),
         {"st=0 a=50 rw=3 c=Key Byte/DRAM Device Type (02) i=  k=3",
          "st=1 a=50 rw=2 d=0B x=. i=DDR3 SDRAM k=2"}},
        {"reserved addresses and a NACK address",
         false,
         seq({S, B(0x10), B(0x01), P, S, B(0x18), B(0x01), P, S, B(0xF0, true), B(0x01), P}),
         {"st=0 a=08 rw=3 d=01 x=. i=SMBus Host k=3",
          "st=0 a=0C rw=3 d=01 x=. i=SMBus Alert Response Address k=3",
          "st=0 a=78* rw=3 d=01 x=. i=10-bit slave addressing k=3"}},
        {"clock-stretching events",
         false,
         seq({S, B(0x74), B(0x01), E(13), B(0x2C), B(0x01), P, S, B(0x74), E(12), B(0x01), P, S, B(0x76),
              B(0x02), E(14), P}),
         {"st=0 a=3A rw=3 c=01 d=2C 01 x=,. i=Clock Stretching k=3",
          "st=0 a=3A rw=3 d=01 x=. e=Clock Stretching Position Violation i=  k=0",
          "st=0 a=3B rw=3 d=02 x=. e=Clock Stretching Timeout i=  k=0"}},
        {"bytes before the first START, unknown events and time words",
         false,
         seq({B(0x55), B(0x66), E(5), P, S, B(0x20), E(5), E(15), B(0x01), 0xC0000000u | 5, P}),
         {"st=0 a=10 rw=3 d=01 x=. i=  k=3"}},
        {"a full buffer emitted at the next START",
         false,
         fullPacket() + seq({S, B(0x20), P}),
         {"st=0 a=0B rw=3 c=RemainingCapacityAlarm (01) d=#1021 x=#1021 i=16705 mAh/10mWh k=3",
          "st=0 a=10 rw=3 k=3"}},
        {"a full buffer emitted at the next repeated START",
         false,
         fullPacket() + seq({RS, B(0x21), P}),
         {"st=0 a=0B rw=3 c=RemainingCapacityAlarm (01) d=#1021 x=#1021 i=16705 mAh/10mWh k=3",
          "st=1 a=10 rw=2 k=2"}},
        {"a full buffer dropped at a STOP",
         false,
         fullPacket() + seq({P, S, B(0x20), P}),
         {"st=0 a=10 rw=3 k=3"}},
        {"a full buffer dropped at a byte",
         false,
         fullPacket() + seq({B(0x42), S, B(0x20), P}),
         {"st=0 a=10 rw=3 k=3"}},
        {"a full buffer dropped at an event",
         false,
         fullPacket() + seq({E(13), S, B(0x20), P}),
         {"st=0 a=10 rw=3 k=3"}},
        {"a full buffer at the capture end",
         false,
         fullPacket(),
         {"st=0 a=0B rw=3 c=RemainingCapacityAlarm (01) d=#1021 x=#1021 i=16705 mAh/10mWh k=3"}},
    };
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
        // Has to follow selectProtocol, which provides the settings this writes to, and precede
        // decode.
        paramOf(instance)->blob().pecCheck = c.pec;
        EXPECT_EQ(c.records, decode(instance, c.words)) << c.name;
    }
}

// Refused input must return 0 and leave no trace: a negative size, a null pointer with a size
// above 0, and phase 4.
TEST(SMBusDecoder, ProcessDataGuards) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    const quint32 w[2] = {S, B(0x20)};
    EXPECT_EQ(0, instance.processData(w, -4, 3));
    EXPECT_EQ(0, instance.processData(nullptr, 8, 3));
    EXPECT_EQ(0, instance.processData(w, 8, 4));
    auto* d = static_cast<cPASMBus_FWData*>(instance.decoder);
    // None of the three refused calls may have begun a capture, so the decoder still counts as not
    // started.
    EXPECT_FALSE(d->started());
    // No protocol has been selected here, so the row's function is called directly with an
    // instance that has no SMBus decoder.
    PAProtocolInstance empty;
    EXPECT_EQ(0, smbusOpsRow().ProcessData(&empty, w, 8, 3));
}

// The window reads the tree between chunks: an open packet shows the data
// bytes so far, and it goes on counting in the next chunk.
TEST(SMBusDecoder, StatisticsBetweenChunks) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    const Words first = seq({S, B(0x16), B(0x01), B(0x02, true)});
    const Words second = seq({B(0x03), P, S, B(0x16), B(0x04), P});
    // 0Bh's data bytes, its Write item's, and ACK / NACK Data.
    auto figures = [&instance] {
        const QList<PTC_STAT>* tree = instance.statList(0);
        // A missing or short tree gives an empty vector, which fails the comparison instead of
        // reading past the end.
        if (!tree || tree->size() < 4 || !tree->at(1).children)
            return std::vector<int>();
        const QList<PTC_STAT>& d = *tree->at(1).children;
        return std::vector<int>{tree->at(1).bytes, tree->at(3).bytes, d.at(3).bytes, d.at(6).bytes};
    };
    // No closing call follows, so the packet is still open when the figures are read.
    instance.processData(first.data(), int(first.size() * 4), 3);
    // The command counts as data: 01 was acknowledged and 02 was not, which makes two bytes, one
    // ACK and one NACK. The address byte is left out.
    EXPECT_EQ((std::vector<int>{2, 2, 1, 1}), figures());
    instance.processData(second.data(), int(second.size() * 4), 2);
    instance.processData(nullptr, 0, 0);
    // The second chunk adds 03 to the open packet and 04 in a new one, both acknowledged. The
    // totals go from 2 to 4 and ACK from 1 to 3, with the first chunk's bytes counted once.
    EXPECT_EQ((std::vector<int>{4, 4, 3, 1}), figures());
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

TEST(SMBusPec, Crc8) {
    // Check values from python3-crcmod: mkCrcFun(0x107, initCrc=0, rev=False, xorOut=0).
    struct Case {
        // The PEC runs over the address bytes and the command as well as the data: 16 09 17 E0 2E
        // is the whole Voltage read, and its E2 is the byte WordsToRecords expects. An empty input
        // returns the starting value 0.
        QByteArray bytes;
        quint8 crc;
    } cases[] = {
        {"123456789", 0xF4},
        {QByteArray::fromHex("160d175000"), 0x3F},
        {QByteArray::fromHex("160917e02e"), 0xE2},
        {QByteArray::fromHex("a002a10b"), 0x15},
        {QByteArray::fromHex("5a"), 0x81},
        {QByteArray(), 0x00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.crc, smbusCrc8(0, reinterpret_cast<const quint8*>(c.bytes.constData()), c.bytes.size()))
            << c.bytes.toHex().constData();
}

// Values arrive low byte first. 18 FC is 0xFC18, which prints as -1000 for the signed command 0x0A
// and 64536 for the unsigned 0x14. A date packs day, month and years since 1980 into 5, 4 and 7
// bits: 0x4D41 is day 1, month 10 and 38 years, so 1/10/2018.
TEST(SmartBattery, Formatters) {
    struct Case {
        int code;
        std::vector<int> bytes;
        // A true result does not promise text: 0x23, 0x2F and 0x3F succeed with an empty string
        // and reserved codes with "---". Codes outside the table and words with fewer than two
        // bytes return false.
        bool ok;
        const char* text;
    } cases[] = {
        {0x09, {0xE0, 0x2E}, true, "12000 mV"},
        {0x0A, {0x18, 0xFC}, true, "-1000 mA"},
        {0x0A, {0xE8, 0x03}, true, "1000 mA"},
        {0x04, {0xFF, 0xFF}, true, "-1 mA/10mW"},
        {0x0F, {0xFF, 0xFF}, true, "65535 mAh/10mWh"},
        {0x00, {0x34, 0x12}, true, "1234h "},
        {0x07, {0x00, 0x00}, true, "FALSE boolean"},
        {0x07, {0x01, 0x00}, true, "TRUE boolean"},
        {0x16, {0x00, 0x00}, true, "Error{None}(Unit:bitflags)"},
        {0x16,
         {0x40, 0xC0},
         true,
         "Alarms{OVER_CHARGED_ALARM TERMINATE_CHARGE_ALARM }Status{DISCHARGING }Error{None}(Unit:bitflags)"},
        {0x16, {0x0F, 0x00}, true, "Error{--}(Unit:bitflags)"},
        {0x03, {0x81, 0x80}, true, "INTERNAL_CHARGE_CONTROLLER CONDITION_FLAG CAPACITY_MODE (Unit:bitflags)"},
        {0x1B, {0x41, 0x4D}, true, "1/10/2018 D/M/Y"},
        {0x1A, {0x31, 0x00}, true, "Version 1.1 with optional PEC support  Vscale=0 IPScale=0 unsigned int"},
        {0x1A, {0x21, 0x32}, true, "Version 1.1  Vscale=2 IPScale=3 unsigned int"},
        {0x20, {'A', 0x0A, 'z', 0x7F}, true, "A.z."},
        {0x25, {0x01, 0x02}, true, "---"},
        {0x23, {0x01, 0x02}, true, ""},
        {0x40, {0x01, 0x02}, false, ""},
        {0x14, {0x18, 0xFC}, true, "64536 mA"},
        {0x08, {0xA6, 0x0B}, true, "2982 0.1degreeK"},
        {0x03, {0x01, 0x60}, true, "INTERNAL_CHARGE_CONTROLLER ALARM_MODE CHARGER_MODE (Unit:bitflags)"},
        {0x03, {0x00, 0x00}, true, "(Unit:bitflags)"},
        {0x16, {0xC0, 0x00}, true, "Status{INITIALIZED DISCHARGING }Error{None}(Unit:bitflags)"},
        {0x16,
         {0x80, 0x48},
         true,
         "Alarms{TERMINATE_CHARGE_ALARM TERMINATE_DISCHARGE_ALARM }Status{INITIALIZED "
         "}Error{None}(Unit:bitflags)"},
        {0x16, {0x00, 0x20}, true, "Alarms{Reserved }Error{None}(Unit:bitflags)"},
        {0x16, {0x02, 0x00}, true, "Error{ReservedCommand}(Unit:bitflags)"},
        {0x1B, {0xCF, 0x32}, true, "15/6/2005 D/M/Y"},
        {0x1A, {0x31, 0x12}, true, "Version 1.1 with optional PEC support  Vscale=2 IPScale=1 unsigned int"},
        {0x1A, {0x41, 0x00}, true, "Reserved  Vscale=0 IPScale=0 unsigned int"},
        {0x21, {0x05, 'A', 'B', 'C', 'D', 'E'}, true, ".ABCDE"},
        {0x22, {'L'}, true, "L"},
        {0x1D, {0x01, 0x02}, true, "---"},
        {0x29, {0x01, 0x02}, true, "---"},
        {0x3F, {0x01, 0x02}, true, ""},
        {0x2F, {0x01, 0x02}, true, ""},
        {-1, {0x01, 0x02}, false, ""},
        {-64, {0x01, 0x02}, false, ""},
        {0x09, {0xE0}, false, ""},
        {0x09, {}, false, ""},
    };
    for (const Case& c : cases) {
        // Old content must be replaced whatever the result, so a refused value has to come back
        // with an empty string rather than "stale".
        QByteArray out = "stale";
        const bool ok = formatSmartBatteryValue(nullptr, c.code, c.bytes.empty() ? nullptr : c.bytes.data(),
                                                int(c.bytes.size()), 0, &out);
        EXPECT_EQ(c.ok, ok) << c.code;
        EXPECT_EQ(c.text, out.toStdString()) << c.code;
    }
    // String values stop at 511 characters, here out of 600, and still count as formatted.
    std::vector<int> longText(600, 'a');
    QByteArray out;
    EXPECT_TRUE(formatSmartBatteryValue(nullptr, 0x21, longText.data(), 600, 0, &out));
    EXPECT_EQ(511, out.size());
    // The same two bytes that format well above are now refused for a negative fifth argument, a
    // missing output and a missing value array.
    const int two[2] = {0xE0, 0x2E};
    EXPECT_FALSE(formatSmartBatteryValue(nullptr, 0x09, two, 2, -1, &out));
    EXPECT_FALSE(formatSmartBatteryValue(nullptr, 0x09, two, 2, 0, nullptr));
    out = "stale";
    EXPECT_FALSE(formatSmartBatteryValue(nullptr, 0x09, nullptr, 2, 0, &out));
    EXPECT_TRUE(out.isEmpty());
    // The formatters themselves refuse what the dispatch would have caught.
    EXPECT_FALSE(formatSbsWord(nullptr, -1, two, 2, 0, &out));
    EXPECT_FALSE(formatSbsBatteryStatus(nullptr, 0x16, two, 1, 0, &out));
    EXPECT_FALSE(formatSbsString(nullptr, 0x20, nullptr, 1, 0, &out));
    EXPECT_TRUE(out.isEmpty());
    // There is nowhere to put the name, so the call fails although command 0x09 is known.
    EXPECT_FALSE(smartBatteryCommandName(0x09, nullptr));

    QByteArray name;
    EXPECT_TRUE(smartBatteryCommandName(0x09, &name));
    EXPECT_EQ("Voltage", name);
    EXPECT_TRUE(smartBatteryCommandName(0x29, &name));
    // The spelling is part of the table's text and is compared as it stands; code 0x1D below has
    // the other spelling.
    EXPECT_EQ("resreved", name);
    // An unknown code returns false but still fills in "Unknown", so a caller can show the name
    // without looking at the result.
    EXPECT_FALSE(smartBatteryCommandName(0x40, &name));
    EXPECT_EQ("Unknown", name);
    for (int code : {-1, -1000}) {
        name = "stale";
        EXPECT_FALSE(smartBatteryCommandName(code, &name));
        EXPECT_EQ("Unknown", name);
    }
    EXPECT_TRUE(smartBatteryCommandName(0x1D, &name));
    EXPECT_EQ("reserved", name);
    // Entries without a formatter must have a null pointer and a unit of one blank. Counting them,
    // and the two spellings, makes a changed row show up even when no case above reads it.
    int reserved = 0, misspelt = 0;
    for (const SmartBatteryCommandEntry& e : smartBatteryCommands)
        if (!e.hasFormatter) {
            ++reserved;
            misspelt += QByteArray(e.name) == "resreved";
            EXPECT_STREQ(" ", e.unit);
            EXPECT_EQ(nullptr, e.formatter);
        }
    EXPECT_EQ(26, reserved);
    EXPECT_EQ(9, misspelt);
    // Entry i must hold code i, so a row put in or taken out of the middle of the table fails
    // here.
    for (int i = 0; i < kSmartBatteryCommandCount; ++i)
        EXPECT_EQ(i, smartBatteryCommands[i].code);
}

TEST(Spd, FieldTexts) {
    // Single-byte reads in order, one context: earlier bytes set up later ones.
    struct Case {
        int byte;
        int value;
        const char* text;
    } cases[] = {
        {0, 0x92, "176/256/0~116"},
        {0, 0x11, "128/256/0~125"},
        {1, 0x13, "Revision 1.3"},
        {1, 0xFF, "Revision Undefined"},
        {2, 0x0B, "DDR3 SDRAM"},
        {2, 0x0C, "Reserved"},
        {3, 0x03, "SO-DIMM (width = 67.6 mm nom)"},
        {4, 0x13, "Density= 2Gb Bank Addr= 4(16 banks)"},
        {4, 0x47, "Density= Reserved Bank Addr= Reserved"},
        {5, 0x19, "Col= 10 Bits Row= 15 Bits"},
        {6, 0x02, "1.5V 1.35V operable"},
        {7, 0x09, "Width= 8 bits Rank= 2 Ranks"},
        {8, 0x0B, "Primary= 64 bits Extension= 8 bits"},
        {9, 0x11, "Timebase: 1.00 ps"},
        {9, 0x10, "Timebase: Undefined"},
        {12, 10, "Coarse tCKmin: Undefined"},
        {10, 1, "Dividend: 1"},
        {11, 8, "Divisor: 8 Timebase: 0.125 ns"},
        {12, 10, "Coarse tCKmin: 1.250 ns"},
        {14, 0x3C, "Actual CAS Latencies supported= 6, 7, 8, 9"},
        {14, 0x00, "Actual CAS Latencies supported= -"},
        {15, 0x81, "Actual CAS Latencies supported= 12, Reserved"},
        {16, 0x69, "13.125 ns"},
        {21, 0x11, "11h"},
        {22, 0x18, "35.000 ns"},
        {23, 0x20, "36.000 ns"},
        {30, 0x82, "RZQ/7 DLL-Off Mode Supported"},
        {30, 0x00, "No optional features supported"},
        {31, 0x8F,
         "0-95 degree C supported; 1X refresh at 85-95 degree C; ASR supported; ODTS supported; PASR "
         "supported"},
        {32, 0x80, "Thermal sensor accuracy undefined; Thermal sensor incorporated"},
        {33, 0x92,
         "Signal Loading= Single load stack DieCount= Single die SDRAM Device Type= Non-Standard Device"},
        {117, 0x80, "80h"},
        {118, 0xCE, "CEh"},
        {148, 0x02, "2h"},
        {149, 0x8A, "Cisco Systems, Inc."},
        {149, 0x0A, "Ah"},
        {120, 0x17, "Year: 2017"},
        {120, 0x1A, "Year: Invalid BCD (1Ah)"},
        {121, 0xA2, "Week: Invalid BCD (A2h)"},
        {121, 0x52, "Week: 52"},
        {126, 0x5A, "5Ah"},
        {200, 0x01, ""},
        {300, 0x01, ""},
    };
    // One context serves the whole table, so the order of the rows matters. Byte 12 is undefined
    // until bytes 10 and 11 set the timebase to 1/8 = 0.125 ns; then 10 units make 1.250 ns. Byte
    // 21 supplies the high digits for 22 and 23: with 0x11, 0x18 becomes 0x118 = 280 units, 35.000
    // ns, and 0x20 becomes 0x120 = 288 units, 36.000 ns.
    SpdDecodeContext context;
    for (const Case& c : cases) {
        // The decoder sets previous to the value it read before.
        QByteArray out = "stale";
        // The wanted value comes second, after a 0x00, so a formatter that took the first of
        // several values would print the wrong text.
        const int values[2] = {0x00, c.value};
        EXPECT_TRUE(formatSpdValue(&context, c.byte, values, 2, 0, &out)) << c.byte;
        EXPECT_EQ(c.text, out.toStdString()) << c.byte << " " << c.value;
        // The maker codes need this: 0x8A at byte 149 gives a name after the 0x02 of byte 148,
        // while 0x0A in the next row prints just as "Ah".
        context.previous = c.value;
    }
    QByteArray out;
    const int one[1] = {1};
    // A missing array, a count of 0 and a negative fifth argument are each refused, with a byte
    // number that is otherwise valid.
    EXPECT_FALSE(formatSpdValue(&context, 2, nullptr, 1, 0, &out));
    EXPECT_FALSE(formatSpdValue(&context, 2, one, 0, 0, &out));
    EXPECT_FALSE(formatSpdValue(&context, 2, one, 1, -1, &out));

    // Numbers outside the SPD, 300 and -1, return true with "Unknown". This differs from
    // smartBatteryCommandName, which returns false for an unknown code.
    struct Name {
        int byte;
        const char* name;
    } names[] = {
        {2, "Key Byte/DRAM Device Type"},
        {45, "Reserved"},
        {100, "Module Type Specific Section"},
        {123, "Module Serial Number"},
        {130, "Module Part Number"},
        {160, "Manufacturer Specific Data"},
        {200, "Open for Customer Use"},
        {300, "Unknown"},
        {-1, "Unknown"},
        {149, "DRAM Manufacturer ID Code(MSB)"},
    };
    for (const Name& n : names) {
        QByteArray text;
        EXPECT_TRUE(spdByteName(n.byte, &text));
        EXPECT_EQ(n.name, text.toStdString()) << n.byte;
    }
    EXPECT_FALSE(spdByteName(2, nullptr));
}

} // namespace

namespace {

// The simulated instrument's SMBus through the read queue, decoded with PEC
// checking on.
class SMBusSimBus : public simbuskit::Fixture {
protected:
    // Takes the sample rate from the instance's own settings, so SMBus has to be selected first.
    Words capture(PAProtocolInstance& instance) {
        return captureWords(instance, kSMBusProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                            kSMBusDeviceSetupSize);
    }
};

TEST_F(SMBusSimBus, ShowsExactlyItsPackets) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    // The simulated devices send a PEC; with checking on it is split from the data and judged.
    paramOf(instance)->blob().pecCheck = 1;
    // The RelativeStateOfCharge read comes twice with the same data. 3F is the right PEC, as in
    // the Crc8 cases, and 65 is a wrong one that must be flagged while the 80 % still shows. A
    // command write followed by a repeated START has no p=, because the PEC comes at the end of
    // the read, and a quick command has none either.
    const std::vector<std::string> expected = {
        "st=0 a=0B rw=3 c=Voltage (09) i=  k=3",
        "st=1 a=0B rw=2 d=E0 2E x=.. p=E2* i=12000 mV k=2",
        "st=0 a=0B rw=3 c=BatteryMode (03) d=03 00 x=.. p=91 i=INTERNAL_CHARGE_CONTROLLER k=3",
        "i=PRIMARY_BATTERY_SUPPORT k=3",
        "i=(Unit:bitflags) k=3",
        "st=0 a=0B rw=3 c=ManufacturerName (20) i=  k=3",
        "st=1 a=0B rw=2 n=5 d=53 58 41 2D 31 x=SXA-1 p=9A* i=SXA-1 k=2",
        "st=0 a=50 rw=3 c=Key Byte/DRAM Device Type (02) i=  k=3",
        "st=1 a=50 rw=2 d=0B x=. p=15* i=DDR3 SDRAM k=2",
        "st=0 a=10 rw=3 k=3",
        "st=0 a=0B rw=3 c=RelativeStateOfCharge (0D) i=  k=3",
        "st=1 a=0B rw=2 d=50 00 x=P. p=3F* i=80 % k=2",
        "st=0 a=0B rw=3 c=RelativeStateOfCharge (0D) i=  k=3",
        "st=1 a=0B rw=2 d=50 00 x=P. p=65* e=PEC i=80 % k=0",
        "st=0 a=0B rw=3 c=BatteryStatus (16) i=  k=3",
        "st=1 a=0B rw=2 d=80 80 x=.. p=E1* i=Alarms{OVER_CHARGED_ALARM }Status{INITIALIZED "
        "}Error{None}(Unit:bitflags) "
        "k=2",
        "st=0 a=3A rw=3 c=01 d=2C 01 x=,. p=54 e=Clock Stretching i=Clock Stretching k=0",
        "st=0 a=3B rw=3 c=02 d=0A 00 x=.. p=12 e=Clock Stretching Timeout i=  k=0",
    };
    // The whole list is compared, so a surplus record fails as a lost one does. Pieces of 2048
    // words replace the small default.
    EXPECT_EQ(expected, decode(instance, capture(instance), 2048));
}

// A page with its default settings checks no PEC, while the simulated
// devices still send theirs: a word read keeps its first data byte (12000
// mV) and the unchecked PEC byte is one more data byte, where taking the low
// byte for a block count would drop it and read the PEC as the high byte.
TEST_F(SMBusSimBus, WithoutPecCheckingAWordReadKeepsItsBytes) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    // The test depends on checking being off by default, so that is established before anything is
    // captured.
    ASSERT_EQ(0, paramOf(instance)->blob().pecCheck);
    const Words words = capture(instance);
    // The first transaction word for word at the default 50 MHz: START after
    // 120 bit times, then each byte nine bit times later.
    const Words head = {
        0xC0000000u | 60000, S,       0xC0000000u | 4500, B(0x16),       0xC0000000u | 4500, B(0x09),
        0xC0000000u | 500,   RS,      0xC0000000u | 4500, B(0x17),       0xC0000000u | 4500, B(0xE0),
        0xC0000000u | 4500,  B(0x2E), 0xC0000000u | 4500, B(0xE2, true), 0xC0000000u | 500,  P};
    // Guards the slice below, which would run past the end of a shorter capture. In the expected
    // head one bit time is 500 ticks: 120 of them give 60000, nine give 4500, and the repeated
    // START and the STOP come one bit time after the byte before them.
    ASSERT_GE(words.size(), head.size());
    EXPECT_EQ(head, Words(words.begin(), words.begin() + qint64(head.size())));
    const std::vector<std::string> got = decode(instance, words, 2048);
    // Record 6 is the last one read below. Voltage makes records 0 and 1, the BatteryMode write 2
    // to 4, and the ManufacturerName write and read 5 and 6.
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ("st=0 a=0B rw=3 c=Voltage (09) i=  k=3", got[0]);
    // The value still comes from the first two bytes, 0x2EE0 = 12000, with E2 following as a third
    // data byte.
    EXPECT_EQ("st=1 a=0B rw=2 d=E0 2E E2 x=... i=12000 mV k=2", got[1]);
    // A block read, whose count leaves the unchecked PEC byte out, stays a
    // block.
    EXPECT_EQ("st=1 a=0B rw=2 d=53 58 41 2D 31 9A x=SXA-1. i=SXA-1. k=2", got[6]);
}

// A DDR3 SPD dump read one byte at a time through the SMBus decoder, its
// texts beside those of decode-dimms (i2c-tools) where it is installed.
TEST(Spd, DumpMatchesDecodeDimms) {
    // decode-dimms is a Perl script, so its file being there is not enough: a perl that starts and
    // exits with 0 is needed too. Otherwise the test is skipped, not failed.
    if (!QFile::exists("/usr/bin/decode-dimms") || QProcess::execute("perl", {"-e", "1"}) != 0)
        GTEST_SKIP() << "decode-dimms is not installed";
    // Bytes that the table below does not list stay 0 and go into the CRC and the dump as such.
    int spd[256] = {};
    const struct {
        int at, value;
    } bytes[] = {
        {0, 0x92},   {1, 0x13},   {2, 0x0B},   {3, 0x03},   {4, 0x03},  {5, 0x19},   {6, 0x02},   {7, 0x09},
        {8, 0x0B},   {9, 0x11},   {10, 0x01},  {11, 0x08},  {12, 0x0A}, {14, 0x3C},  {16, 0x69},  {17, 0x78},
        {18, 0x69},  {19, 0x30},  {20, 0x69},  {21, 0x11},  {22, 0x18}, {23, 0x81},  {24, 0x20},  {25, 0x08},
        {26, 0x3C},  {27, 0x3C},  {29, 0xF0},  {30, 0x83},  {31, 0x05}, {117, 0x02}, {118, 0x8A}, {119, 0x01},
        {120, 0x17}, {121, 0x12}, {148, 0x02}, {149, 0x8A},
    };
    for (const auto& b : bytes)
        spd[b.at] = b.value;
    // The SPD CRC-16 (polynomial 0x1021) of bytes 0..116, as byte 0 asks.
    unsigned crc = 0;
    // The CRC starts at 0 and takes each byte from its top bit down. The mask to 16 bits is needed
    // because unsigned is wider and the shifted-out bits would otherwise stay in the value.
    for (int i = 0; i <= 116; ++i) {
        crc ^= unsigned(spd[i]) << 8;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    // The low byte goes first, at 126, and the high byte at 127. This must be done before the dump
    // is written, or the tool would find a checksum of 0.
    spd[126] = int(crc & 0xFF);
    spd[127] = int(crc >> 8);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile dump(dir.filePath("spd.hex"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    for (int row = 0; row < 256; row += 16) {
        // Offsets and bytes are padded to two hex digits, so the first row begins "00: 92 13 0b";
        // sixteen rows cover the 256 bytes.
        QByteArray line = QByteArray::number(row, 16).rightJustified(2, '0') + ":";
        for (int i = 0; i < 16; ++i)
            line += " " + QByteArray::number(spd[row + i], 16).rightJustified(2, '0');
        dump.write(line + "\n");
    }
    // Flushes the rows to disk before the tool reads the file by name.
    dump.close();
    QProcess tool;
    tool.start("/usr/bin/decode-dimms", {"-x", dump.fileName()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    QMap<QString, QString> theirs;
    // Label and value are parted by two or more spaces. The first group is lazy and stops at the
    // first such gap, so labels with single spaces inside stay whole; lines without a gap, such as
    // headings, do not match.
    const QRegularExpression row("^(\\S.*?)\\s{2,}(\\S.*)$");
    for (const QByteArray& l : tool.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = row.match(QString::fromUtf8(l));
        if (m.hasMatch())
            theirs.insert(m.captured(1).trimmed(), m.captured(2).trimmed());
    }
    // The tool reporting the same CRC as OK shows that it read the dump as intended. Without that,
    // the comparisons below would say nothing about the decoder.
    ASSERT_EQ("OK (0x" + QString::number(crc, 16).toUpper() + ")", theirs.value("EEPROM CRC of bytes 0-116"));

    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    Words w;
    // Each byte is a transaction of its own: the offset is written, then one byte is read after a
    // repeated START. Going upward matters, as later texts depend on earlier bytes such as the
    // timebase.
    for (int i = 0; i < 128; ++i)
        w = w + seq({S, B(0xA0), B(i), RS, B(0xA1), B(spd[i], true), P});
    const std::vector<std::string> records = decode(instance, w, 2048);
    // Two records per byte, a write and a read, make 256. The lookup below relies on it: the text
    // of byte 118 is in record 2 * 118 + 1 = 237.
    ASSERT_EQ(256u, records.size());
    auto ours = [&records](int byte) {
        const std::string& r = records[size_t(2 * byte + 1)];
        // Cuts out the info text between " i=" and the last " k=". Searching for k from the end
        // keeps a " k=" inside the text from ending it early, and a record without info gives an
        // empty string.
        const size_t at = r.find(" i=");
        return at == std::string::npos ? std::string() : r.substr(at + 3, r.rfind(" k=") - at - 3);
    };
    // Byte 8 is listed twice because the tool prints its two widths under separate labels while
    // the decoder puts both in one text.
    const struct {
        int byte;
        const char* label;
    } pairs[] = {
        {1, "SPD Revision"},
        {2, "Fundamental Memory type"},
        {8, "Primary Bus Width"},
        {8, "Bus Width Extension"},
        {12, "Minimum Cycle Time (tCK)"},
        {16, "Minimum CAS Latency Time (tAA)"},
        {17, "Minimum Write Recovery time (tWR)"},
        {18, "Minimum RAS# to CAS# Delay (tRCD)"},
        {19, "Minimum Row Active to Row Active Delay (tRRD)"},
        {20, "Minimum Row Precharge Delay (tRP)"},
        {22, "Minimum Active to Precharge Delay (tRAS)"},
        {23, "Minimum Active to Auto-Refresh Delay (tRC)"},
        {26, "Minimum Write to Read CMD Delay (tWTR)"},
        {27, "Minimum Read to Pre-charge CMD Delay (tRTP)"},
        {29, "Minimum Four Activate Window Delay (tFAW)"},
        {118, "Module Manufacturer"},
        {149, "DRAM Manufacturer"},
    };
    for (const auto& p : pairs) {
        const std::string expected = theirs.value(p.label).toStdString();
        // An empty string is found in any text, so a label missing from the tool's output would
        // pass the search below unnoticed.
        ASSERT_FALSE(expected.empty()) << p.label;
        // The bus capture ends at byte 127, so byte 149 has no record here and is compared after
        // the loop.
        if (p.byte < 128) {
            // A substring is enough, since the decoder's text can hold more than the tool's value,
            // as the two widths of byte 8 show.
            EXPECT_NE(std::string::npos, ours(p.byte).find(expected)) << p.label << ": " << ours(p.byte);
        }
    }
    // Bytes past 127 through the formatter directly, in order.
    SpdDecodeContext context;
    QByteArray text;
    // Bytes 148 and 149 together identify the maker, so 148 is formatted first with the same
    // context. previous is not set by hand this time; what byte 149 needs has to be kept by the
    // formatter.
    const int bank[1] = {spd[148]}, code[1] = {spd[149]};
    formatSpdValue(&context, 148, bank, 1, 0, &text);
    formatSpdValue(&context, 149, code, 1, 0, &text);
    EXPECT_EQ(theirs.value("DRAM Manufacturer").toStdString(), text.toStdString());
    // Bytes 117 and 118 hold the same pair, 02 8A, but this text has come through the bus words
    // and records, and here it must match exactly.
    EXPECT_EQ(theirs.value("Module Manufacturer").toStdString(), ours(118));
    // The week is binary-coded decimal: byte 121 is 0x12 and reads as week 12, not 18.
    EXPECT_EQ("Week: 12", ours(121));
}

} // namespace
