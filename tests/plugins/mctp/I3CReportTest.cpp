// The report pass of the bus analysis, run on a decoder of the base class
// between reportOpen and reportClose as the report runner runs it: crafted
// bus items against report rows (one table), the header, an abort in the
// middle, and whole captures through the walk, their legacy I2C bytes
// checked against sigrok-cli's i2c decoder on the same VCD.
#include "I3cBus.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using mctptest::I3cBus;
using namespace i3c;

namespace {

// One bus item as a test writes it. The number of values picks the emit call in feed(): none gives
// a marker, one a plain item, two a double item. The index reaches the decoder only when there is
// a value, so it has no effect on a marker.
struct It {
    uint32_t type;
    int64_t position;
    uint32_t errors = 0;
    uint32_t index = 0;
    std::vector<uint32_t> values = {};
};
using Items = std::vector<It>;

// A base-class decoder fed with crafted items. With stubbed slots the three
// CCC slots put a marker of their call into the report (and a list), so the
// pass is checked apart from the tables' texts.
class Probe : public cVqI3CAnalysis {
public:
    // Keeps a pointer, not a copy. context() refills the fixture's m_params in place, so the
    // binding still holds after the options change between two cases.
    void bind(vqplugin::DecodeParams* p) { m_params = p; }
    // Stands in for the decode step: it puts the items into the code and position stores that
    // writeReport() reads. Both stores are emptied first, so one probe can serve many cases
    // without rows of the previous one. Items go in as listed, so the test must give them in the
    // order of the bus.
    void feed(const Items& items) {
        m_codes.reset();
        m_positions.reset();
        for (const It& it : items) {
            if (it.values.empty())
                emitMarker(it.type, it.position, it.errors);
            else if (it.values.size() == 1)
                emitItem(it.type, it.position, it.errors, it.index, it.values[0]);
            else
                emitItem2(it.type, it.position, it.errors, it.index, it.values[0], it.values[1]);
        }
    }
    // The stub returns what reportSetCell returns, as its callers expect a result from this slot.
    // Cell 2 is the Command column, since the cells are counted after the time: 0 S / Sr, 1
    // address, 2 command, 3 data, 4 error, 5 information.
    int32_t writeCccName(uint32_t code, bool debugNames) override {
        if (!stubbed)
            return cVqI3CAnalysis::writeCccName(code, debugNames);
        char text[32];
        snprintf(text, sizeof text, "<%02X%s>", code, debugNames ? " dbg" : "");
        calls += text;
        // Raises the abort from inside the pass, at a place the items decide, so the row at which
        // the pass stops can be worked out. Without abortWord the flag alone does nothing.
        if (abortAtCcc && abortWord)
            *abortWord = 1;
        return vqplugin::reportSetCell(2, text);
    }
    // Leaves no mark in the row, only in the list. An expected "<06><i06>" therefore shows that
    // the interval slot ran once, after the name slot, for the same code.
    void writeActivityInterval(uint32_t code) override {
        if (!stubbed)
            return cVqI3CAnalysis::writeActivityInterval(code);
        char text[16];
        snprintf(text, sizeof text, "<i%02X>", code);
        calls += text;
    }
    // The stub fills the Information cell and writes the row itself, because finishing the row
    // belongs to this slot. In the GETSTATUS case the bytes AB and CD so come out as two rows, at
    // 50 and 60, with the data text already put in by the pass.
    void writeCccDataFields(uint32_t byte, uint32_t index, uint32_t ccc, uint32_t definingByte) override {
        if (!stubbed)
            return cVqI3CAnalysis::writeCccDataFields(byte, index, ccc, definingByte);
        char text[48];
        snprintf(text, sizeof text, "<f %02X %u %02X %02X>", byte, index, ccc, definingByte);
        calls += text;
        vqplugin::reportSetCell(5, text);
        vqplugin::reportWriteRow();
    }
    bool stubbed = true;
    bool abortAtCcc = false;
    // Points at the same word that context() hands to the host context as its abort flag; null
    // until a test sets it.
    int32_t* abortWord = nullptr;
    std::string calls;
};

// Item builders; positions as given.
It S(int64_t p) {
    return {kStart, p};
}
It Sr(int64_t p) {
    return {kRestart, p};
}
It P(int64_t p) {
    return {kStop, p};
}
// The byte is the whole address byte, with the read bit at the bottom: 0xA0 is reported as "Wr 50"
// and 0xA1 as "Rd 50".
It addr(uint32_t type, int64_t p, uint32_t byte, uint32_t errors = 0) {
    return {type, p, errors, 0, {byte}};
}
// The index counts the bytes within a transfer. It steers the row breaks: the byte with index 7
// completes a row of eight, and index 0 starts the time of a new one.
It data(int64_t p, uint32_t index, uint32_t byte) {
    return {kData, p, 0, index, {byte}};
}
// The value is the ninth bit as read from the bus. For written bytes it is the parity bit, for
// read bytes 0 marks the end of the data.
It tbit(int64_t p, uint32_t ninth = 1) {
    return {kTBit, p, 0, 0, {ninth}};
}
It ack(int64_t p) {
    return {kAck, p, 0, 0, {0}};
}
// Ternary items carry the 16-bit word above two further low bits, so the cases write 0xABCD << 2.
// The value 0x8091 is 0x2024 << 2 with a low bit set: the word still reads "20 24", but the last
// symbol pair becomes 01.
It value(uint32_t type, int64_t p, uint32_t v, uint32_t errors = 0) {
    return {type, p, errors, 0, {v}};
}
// For a provisioned ID the values are its upper and lower 24 bits. For a CRC word they are the ten
// received bits and the expected checksum: 0x316 << 6 gives 0xC580, shown as "C5 80", whose bits
// 11:7 are 0x0B. With 0x0B expected the error cell stays blank, with 0x07 it reads "CRC Error
// (expected: 07)", even when the item has no error bit set.
It value2(uint32_t type, int64_t p, uint32_t a, uint32_t b, uint32_t errors = 0) {
    return {type, p, errors, 0, {a, b}};
}

// Report lines to "time|cell0|...|cell5" (a blank cell empty); the header
// line apart.
struct Parsed {
    std::string header;
    std::string rowCodes; // of the last row
    std::vector<std::string> rows;
};

// Takes each piece as one line. A row such as |@0123456789ABCD|@22,"S","Wr 50"," ","11 22 "," ","
// " becomes 22|S|Wr 50||11 22 ||. Pieces that are neither a header nor a row are passed over.
Parsed parse(const std::vector<std::string>& pieces) {
    Parsed out;
    for (std::string line : pieces) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // The header starts with two bars and a row with a bar and an at sign, so this test must
        // come first to keep the header out of the rows.
        if (line.rfind("||", 0) == 0) {
            out.header = line;
            continue;
        }
        // The search starts at 2 to step over the marker that opens the line; the second marker
        // ends the colour codes and starts the time.
        const size_t at = line.find("|@", 2);
        if (line.rfind("|@", 0) != 0 || at == std::string::npos)
            continue;
        out.rowCodes = line.substr(0, at);
        size_t i = at + 2;
        std::string r;
        while (i < line.size() && line[i] != ',')
            r += line[i++];
        while (i < line.size() && line[i] == ',') {
            i += 2; // ,"
            std::string cell;
            while (i < line.size() && line[i] != '"') {
                // A backslash makes the next character part of the text, so an escaped quote does
                // not end the cell. Without this the GETSTATUS text with "deep sleep" in quotes
                // would be cut short and the rest of its line misread.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                cell += line[i++];
            }
            ++i;
            r += '|';
            // A blank cell is written as a single space. Only that exact text is emptied; the
            // space that ends a data cell, as in "11 22 ", is kept and the expected rows contain
            // it.
            r += cell == " " ? "" : cell;
        }
        out.rows.push_back(r);
    }
    return out;
}

// Holds the host context, the decode parameters and two decoders: the probe for crafted items and
// a plain one for whole captures. The helpers keep global pointers into these members, so the
// fixture sets them up before a test and takes them down after it.
class I3CReport_ : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        ASSERT_TRUE(m_dir.isValid());
        // Ends in a slash because file names are appended directly, as in the VCD path below. It
        // is a member so that the text behind the pointer given to setMsgInfo outlives the test
        // body.
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        context();
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // The current context points at m_ctx, which dies with the fixture, so it is cleared
        // before anything else.
        vqplugin::setCurrentContext(nullptr);
        vqplugin::resetHelpers();
        vqplugin::resetMsgStore();
    }
    // Rebuilds the context from the start, so options of an earlier case cannot leak into the
    // next. With the default flags the settings word is not consulted, and the cases then expect
    // symbols and CCC fields on and debug names off.
    void context(uint16_t flags = 0, uint32_t word0 = 0, uint32_t radix = VQ_RADIX_HEX) {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "I3CTEST");
        m_ctx.displayRadix = radix;
        m_ctx.roleCount = 2;
        m_ctx.roleChannels[0] = 0;
        m_ctx.roleChannels[1] = 1;
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[0] = int32_t(word0);
        // Must follow the assignments above, since the parameters are derived from the context's
        // fields as they stand at this call.
        vqplugin::fromContext(&m_ctx, &m_params);
        vqplugin::setCurrentContext(&m_ctx);
    }
    // The report runner's steps around the pass.
    Parsed report(cVqI3CAnalysis& a) {
        fakehost::reportPieces().clear();
        // The pass runs only if the report could be opened. With no positions the last crafted
        // case expects neither a header nor a row. The close runs either way, and the pieces are
        // parsed only after it.
        if (vqplugin::reportOpen(a.positions().count(), true))
            a.writeReport();
        vqplugin::reportClose();
        return parse(fakehost::reportPieces());
    }
    Parsed reportItems(const Items& items) {
        m_probe.bind(&m_params);
        m_probe.feed(items);
        // Cleared before the pass, so the list holds the slot calls of this report alone.
        m_probe.calls.clear();
        return report(m_probe);
    }
    // Decodes the capture with a plain base-class decoder and reports it.
    Parsed decodeAndReport(const I3cBus& bus, uint16_t flags = 0, uint32_t word0 = 0) {
        // Publishes the capture to the fake host; the context fields below are read back from it,
        // so this has to come first.
        bus.install();
        context(flags, word0);
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        // Repeats the step that context() has already done, because the sample count, the tail
        // position and the capture end were set after it and would otherwise be missing from the
        // parameters.
        vqplugin::fromContext(&m_ctx, &m_params);
        vqplugin::setCurrentContext(&m_ctx);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(m_walk.decode(&m_params));
        return report(m_walk);
    }

    QTemporaryDir m_dir;
    std::string m_wd;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    Probe m_probe;
    cVqI3CAnalysis m_walk;
};

using Rows = std::vector<std::string>;

// Settings word 0 with the options in bits 30 (symbols), 29 (CCC fields), 28
// (debug names); the word counts only with flags bits 15:12 at 0x1000.
constexpr uint16_t kOptionWord = 0x1000;
// Once the word counts, it replaces the defaults as a whole: a bit left out is an option switched
// off. kDebug alone thus turns the field rows and the symbols off, and the walk case that wants
// debug names with field rows has to pass kFields too.
constexpr uint32_t kSymbols = 1u << 30, kFields = 1u << 29, kDebug = 1u << 28;

// Gives the bytes from 'from' up to but not including 'to' in the form of a data cell, with a
// space after each. The buffer fits two digits, the space and the terminator, which the mask to
// eight bits guarantees.
std::string bytesRow(int from, int to) {
    std::string s;
    char b[4];
    for (int i = from; i < to; ++i) {
        snprintf(b, sizeof b, "%02X ", i & 0xFF);
        s += b;
    }
    return s;
}

TEST_F(I3CReport_, CraftedItemsGiveTheirRows) {
    // The last four members have defaults, so a case without stubbed CCC calls or options lists
    // just its name, items and rows. The texts in 'calls' are compared in order, not as a set.
    struct Case {
        const char* name;
        Items items;
        Rows rows;
        std::string calls = "";
        uint16_t flags = 0;
        uint32_t word = 0;
        uint32_t radix = VQ_RADIX_HEX;
    };
    // Nine bytes at 20, 30 up to 100. The eighth fills a row with the time 20, and the ninth waits
    // for the STOP and comes out with its own time, 100.
    Items nine = {S(10), addr(kAddrI3c, 11, 0x24), ack(19)};
    for (uint32_t i = 0; i < 9; ++i) {
        nine.push_back(data(20 + 10 * i, i, i));
        nine.push_back(tbit(28 + 10 * i));
    }
    nine.push_back(P(200));
    // Indexes that never reach a row's end still lose no byte: a full text
    // goes out as a row first.
    Items runOn = {S(10), addr(kAddrI2c, 11, 0xA0)};
    // With index 0 throughout, no byte completes a row. 85 bytes of three characters make 255, so
    // the 86th forces the text out. As a byte with index 0 takes over the row time, the rows carry
    // the time of their last byte: 20 + 84 = 104 and 20 + 89 = 109.
    for (uint32_t i = 0; i < 90; ++i)
        runOn.push_back(data(20 + i, 0, i));
    runOn.push_back(P(200));
    // An address assignment. The two PID values are joined to six bytes in one cell. BCR 0x27 has
    // bits 5, 2, 1 and 0 set and gives one row for the byte and seven for its fields. The assigned
    // address sits in bits 7:1, so 0x21 reads as address 10.
    auto entdaa = [] {
        return Items{S(10),
                     addr(kBroadcast, 11, 0xFC),
                     value(kCcc, 20, 0x07),
                     tbit(28, 0),
                     Sr(30),
                     addr(kBroadcast, 31, 0xFD),
                     value2(kPid, 40, 0x123456, 0x789ABC),
                     value(kBcr, 90, 0x27),
                     value(kDcr, 100, 0xCC),
                     value(kDynamicAddr, 110, 0x21),
                     ack(118),
                     P(120)};
    };
    // Used twice, with the field rows on and off. The code 0x90 and the defining byte 0x91 come
    // before the repeated START and the data after it, so the pass must carry both across the new
    // segment; the stub's "<f AB 0 90 91>" shows that it did.
    auto getStatus = [] {
        return Items{S(10),
                     addr(kBroadcast, 11, 0xFC),
                     value(kCcc, 20, 0x90),
                     tbit(28),
                     value(kDefining, 30, 0x91),
                     tbit(38),
                     Sr(40),
                     addr(kAddrI3c, 41, 0x25),
                     ack(49),
                     data(50, 0, 0xAB),
                     tbit(58),
                     data(60, 1, 0xCD),
                     tbit(68, 0),
                     P(70)};
    };
    // The row time comes from the first data byte, the CCC or the defining byte, or from the START
    // if the transfer has nothing but an address. Error texts are joined by a semicolon in the
    // order of their numbers. Symbols are printed as two base-3 digits for three bits of the
    // 18-bit word: 0xABCD << 2 splits into 5 2 7 4 6 4, which gives 12 02 21 11 20 11.
    const Case cases[] = {
        {"START, address, two private bytes, STOP: one row at the first byte",
         {{kIdle, 0, 0, 0, {}},
          S(10),
          addr(kAddrI2c, 12, 0xA0),
          value(kRnW, 19, 0),
          ack(20),
          data(22, 0, 0x11),
          ack(30),
          data(32, 1, 0x22),
          ack(40),
          P(45),
          {kIdle, 46, 0, 0, {}}},
         {"22|S|Wr 50||11 22 ||"}},
        {"nine private bytes: eight at the eighth byte, the ninth at STOP",
         nine,
         {"20|S|Wr 12||00 01 02 03 04 05 06 07 ||", "100||||08 ||"}},
        {"Repeated START writes the first segment; read address",
         {S(10), addr(kAddrI2c, 11, 0xA0), data(20, 0, 0x01), ack(28), Sr(30), addr(kAddrI2c, 31, 0xA1),
          data(40, 0, 0x3C), ack(48), P(50)},
         {"20|S|Wr 50||01 ||", "40|Sr|Rd 50||3C ||"}},
        {"a START without STOP ends the open transfer's row",
         {S(10), addr(kAddrI2c, 11, 0xA0), data(20, 0, 0x01), S(30), addr(kAddrI2c, 31, 0xA2),
          data(40, 0, 0x02), P(50)},
         {"20|S|Wr 50||01 ||", "40|S|Wr 51||02 ||"}},
        {"Hot-Join and broadcast addresses",
         {S(10), addr(kHotJoin, 11, 0x04), P(20), S(30), addr(kBroadcast, 31, 0xFD), P(40)},
         {"10|S|Wr 02 (Hot-Join)||||", "30|S|Rd 7E (Broadcast)||||"}},
        {"the address in the display radix",
         {S(10), addr(kAddrI2c, 11, 0xA0), P(20)},
         {"10|S|Wr 80||||"},
         "",
         0,
         0,
         VQ_RADIX_DEC},
        {"private bytes whose indexes never end a row",
         runOn,
         {"104|S|Wr 50||" + bytesRow(0, 85) + "||", "109||||" + bytesRow(85, 90) + "||"}},
        {"each error bit and combinations; bits 12 and 13 add no text",
         {S(10),
          addr(kAddrI3c, 11, 0x7C, kTE0),
          P(12),
          S(20),
          value(kCcc, 21, 0x06, 0),
          tbit(22, 0),
          P(23),
          S(30),
          addr(kAddrI3c, 31, 0x24),
          data(32, 0, 0x55),
          {kTBit, 33, kTE2, 0, {0}},
          P(34),
          S(40),
          {kDynamicAddr, 41, kTE3, 0, {0x22}},
          P(42),
          S(50),
          addr(kBroadcast, 51, 0xFC, kTE4),
          P(52),
          S(60),
          {kRnW, 61, kTE5, 0, {0}},
          P(62),
          S(70),
          {kTBit, 71, kTE1, 0, {0}},
          P(72),
          S(80),
          addr(kAddrI3c, 81, 0x7C, kTE0 | kTE5),
          P(82),
          S(90),
          addr(kAddrI3c, 91, 0x24, 0x3F),
          P(92),
          S(100),
          addr(kAddrI3c, 101, 0x24, kErrCrc | kErrHdrParity),
          P(102)},
         {"10|S|Wr 3E|||Invalid Address(TE0)|", "21|S||<06>|||", "32|S|Wr 12||55 |Parity Error(TE2)|",
          "41|S|||22|Parity Error(TE3)|[7:1]   Dynamic Addr.(11)",
          "50|S|Wr 7E (Broadcast)|||Address Error(TE4)|", "60|S||||Invalid Formatted CCC(TE5)|",
          "70|S||||Parity Error(TE1)|", "80|S|Wr 3E|||Invalid Address(TE0);Invalid Formatted CCC(TE5)|",
          "90|S|Wr 12|||Invalid Address(TE0);Parity Error(TE1);Parity Error(TE2);Parity Error(TE3);Address "
          "Error(TE4);Invalid Formatted CCC(TE5)|",
          "100|S|Wr 12||||"},
         "<06><i06>"},
        {"a direct CCC with a defining byte: its data bytes go to the field slot at their T-bit",
         getStatus(),
         {"30|S|Wr 7E (Broadcast)|<90>|91||PRECR(91)", "50|Sr|Rd 12||AB||<f AB 0 90 91>",
          "60||||CD||<f CD 1 90 91>"},
         "<90><i90><f AB 0 90 91><f CD 1 90 91>"},
        {"with the field option off the data bytes get plain rows; debug names on",
         getStatus(),
         {"30|S|Wr 7E (Broadcast)|<90 dbg>|91||PRECR(91)", "50|Sr|Rd 12||AB||", "60||||CD||"},
         "<90 dbg><i90>",
         kOptionWord,
         kDebug},
        {"D2DXFER's defining byte names the receiver",
         {S(10), addr(kBroadcast, 11, 0xFC), value(kCcc, 20, 0x97), tbit(28), value(kDefining, 30, 0x25),
          tbit(38), P(40)},
         {"30|S|Wr 7E (Broadcast)|<97>|25||[7:1]   Receiver Address(12)"},
         "<97><i97>"},
        {"ENTDAA: PID, BCR, DCR and the assigned address",
         entdaa(),
         {"20|S|Wr 7E (Broadcast)|<07>|||",
          "40|Sr|Rd 7E (Broadcast)||12 34 56 78 9A BC||Provisioned ID(123456789ABC)", "90||||27||BCR(27)",
          "90||||||[7:6]   I3C Target", "90||||||[5]     Supports optional advanced capabilities",
          "90||||||[4]     Not a Virtual Target",
          "90||||||[3]     Device will always response to I3C Bus commands",
          "90||||||[2]     One or more data bytes follow the accepted IBI",
          "90||||||[1]     IBI request capable", "90||||||[0]     Max data speed limitation",
          "100||||CC||DCR(CC)", "100||||||MCTP", "110||||21||[7:1]   Dynamic Addr.(10)"},
         "<07><i07>"},
        {"the PID bytes in the display radix",
         {S(10), value2(kPid, 40, 0x123456, 0x789ABC), P(50)},
         {"40|S|||18 52 86 120 154 188||Provisioned ID(123456789ABC)"},
         "",
         0,
         0,
         VQ_RADIX_DEC},
        {"HDR-DDR command, data and CRC words: a matching and a wrong CRC",
         {S(10),
          addr(kBroadcast, 11, 0xFC),
          value(kCcc, 20, 0x20),
          tbit(28, 0),
          {kHdrRestart, 30},
          value(kDdrPreamble, 31, 1),
          value(kDdrCommand, 32, 0x2024),
          value(kDdrParity, 40, 1),
          value(kDdrPreamble, 41, 2),
          {kDdrData, 42, 0, 0, {0xBEEF}},
          value(kDdrParity, 50, 2),
          value(kDdrPreamble, 51, 1),
          value2(kDdrCrc, 52, 0x316, 0x0B),
          {kHdrRestart, 60},
          value(kDdrCommand, 62, 0xA0A5),
          value2(kDdrCrc, 72, 0x316, 0x07, kErrCrc),
          {kHdrExit, 80},
          P(81)},
         {"32|S|Wr 7E (Broadcast)|<20>|20 24||[15]    Write", "32||||||[14:8]  Command Code(20)",
          "32||||||[7:1]   Target Address(12)", "32||||||[0]     Parity Adjustment = 0", "42||||BE EF||",
          "52||||C5 80||[11:7]  CRC-5 Checksum(0B)", "62||||A0 A5||[15]    Read",
          "62||||||[14:8]  Command Code(20)", "62||||||[7:1]   Target Address(52)",
          "62||||||[0]     Parity Adjustment = 1",
          "72||||C5 80|CRC Error (expected: 07)|[11:7]  CRC-5 Checksum(0B)"},
         "<20><i20>"},
        {"HDR-DDR broadcast command, CCC words, direct target command and CCC data",
         {{kHdrRestart, 30},
          value(kDdrBroadcast, 32, 0x00FC),
          value(kDdrCcc, 42, 0x8F00),
          {kHdrRestart, 50},
          value(kDdrDirectTarget, 52, 0x8025),
          {kDdrCccData, 62, 0, 0, {0x0C00}},
          value2(kDdrCccCrc, 72, 0x316, 0x0B),
          {kHdrRestart, 80},
          value(kDdrCcc, 82, 0x1F00),
          P(90)},
         {"32||||00 FC||[15]    Write", "32||||||[14:8]  Reserved", "32||||||[7:1]   Broadcast Address(7E)",
          "32||||||[0]     Parity Adjustment = 0", "42|||<8F>|8F 00||[15:8]  CCC(8F)",
          "42||||||[7:0]   Defining Byte(00)", "52||||80 25||[15]    Read", "52||||||[14:8]  Reserved",
          "52||||||[7:1]   Target Address(12)", "52||||||[0]     Parity Adjustment = 1", "62||||0C 00||",
          "72||||C5 80||[11:7]  CRC-5 Checksum(0B)", "82|||<1F>|1F 00||[15:8]  CCC(1F)",
          "82||||||[7:0]   Reserved(00)"},
         "<8F><1F>"},
        {"ternary words with the symbols",
         {{kHdrRestart, 30},
          value(kTernaryCommand, 32, 0x8091),
          value(kTernaryData, 42, 0xABCD << 2),
          value(kTernaryBroadcast, 52, 0x00FC << 2),
          value(kTernaryCcc, 62, 0x8F00 << 2),
          value(kTernaryDirectTarget, 72, 0x8025 << 2),
          value(kTernaryCccData, 82, 0x0C00 << 2),
          P(90)},
         {"32||||20 24 (010000020201)||[15]    Write", "32||||||[14:8]  Command Code(20)",
          "32||||||[7:1]   Target Address(12)", "32||||||[0]     Parity Adjustment = 0",
          "42||||AB CD (120221112011)||", "52||||00 FC (000001212000)||[15]    Write",
          "52||||||[14:8]  Reserved", "52||||||[7:1]   Broadcast Address(7E)",
          "52||||||[0]     Parity Adjustment = 0", "62|||<8F>|8F 00 (111020000000)||[15:8]  CCC(8F)",
          "62||||||[7:0]   Defining Byte(00)", "72||||80 25 (110000020211)||[15]    Read",
          "72||||||[14:8]  Reserved", "72||||||[7:1]   Target Address(12)",
          "72||||||[0]     Parity Adjustment = 1", "82||||0C 00 (001000000000)||"},
         "<8F>"},
        {"ternary words without the symbols",
         {{kHdrRestart, 30},
          value(kTernaryData, 42, 0xABCD << 2),
          value(kTernaryCccData, 52, 0x1234 << 2),
          P(60)},
         {"42||||AB CD||", "52||||12 34||"},
         "",
         kOptionWord,
         kFields},
        {"two items of one type back to back each take their two values",
         {{kHdrRestart, 30}, value2(kDdrCrc, 52, 0x316, 0x0B), value2(kDdrCrc, 62, 0x316, 0x07), P(70)},
         {"52||||C5 80||[11:7]  CRC-5 Checksum(0B)",
          "62||||C5 80|CRC Error (expected: 07)|[11:7]  CRC-5 Checksum(0B)"}},
        {"no positions, no report", {}, {}},
    };
    for (const Case& c : cases) {
        // Has to come before the items are reported, since the probe reads the options through its
        // pointer to m_params.
        context(c.flags, c.word, c.radix);
        const Parsed got = reportItems(c.items);
        EXPECT_EQ(got.rows, c.rows) << c.name;
        EXPECT_EQ(m_probe.calls, c.calls) << c.name;
        // A header is expected exactly when there are items, which also covers the report that is
        // not opened.
        EXPECT_EQ(got.header.empty(), c.items.empty()) << c.name;
    }
}

TEST_F(I3CReport_, HeaderNamesSixColumnsWithTheirColourPairs) {
    const Parsed got = reportItems({S(10), addr(kAddrI2c, 11, 0xA0), P(20)});
    // Nine pairs of text and background colour, six hex digits each: one fixed, four taken from
    // the palette helpers, so that a change of palette does not break the test, and four fixed.
    // The column names follow after the two bars.
    std::string expect = "||000000FFFFFF";
    char pair[16];
    for (int p = 1; p <= 4; ++p) {
        snprintf(pair, sizeof pair, "%06X%06X", vqplugin::textColour(p), vqplugin::backgroundColour(p));
        expect += pair;
    }
    expect += "0000FFFFFFFF"
              "FF0000FFFFFF"
              "0000FFFFFFFF"
              "000000FFFFFF";
    expect += "||Clock,S / Sr,Address (h),Command,Data (h),Error,Information";
    EXPECT_EQ(got.header, expect);
    // Column i in pair i: Error red, Information blue on white.
    EXPECT_EQ(got.rowCodes, "|@0123456789ABCD");
}

// An abort seen at the 4096-code check ends the pass there; the rows so far
// stay and the open row is written.
TEST_F(I3CReport_, AbortEndsThePassAtTheNextCheck) {
    Items items;
    for (int64_t k = 0; k < 2000; ++k) { // 12 codes a transfer
        const int64_t t = 100 * k;
        items.push_back(S(t));
        // A single transfer has a CCC, since the stub raises the abort in the CCC name slot. It
        // keeps the same number of codes as the others, so positions in the code stream stay
        // multiples of 12.
        if (k == 500) {
            items.push_back(addr(kBroadcast, t + 1, 0xFC));
            items.push_back(value(kCcc, t + 2, 0x06));
        } else {
            items.push_back(addr(kAddrI2c, t + 1, 0xA0));
            items.push_back(data(t + 2, 0, uint32_t(k & 0xFF)));
        }
        items.push_back(P(t + 3));
    }
    m_probe.abortWord = &m_abort;
    // First a run with the abort wired up but not raised, to show that the items give one row a
    // transfer when nothing stops the pass.
    Parsed got = reportItems(items);
    ASSERT_EQ(got.rows.size(), 2000u);

    m_probe.abortAtCcc = true;
    // The abort is raised in transfer 500, near code 6000, and noticed at the next multiple of
    // 4096, which is 8192. Transfer 682 starts at 682 * 12 = 8184, so its START and address are
    // taken and its data byte is not. That makes 682 full rows and the open one. ASSERT keeps the
    // indexes below in range.
    got = reportItems(items);
    // Code 8192 is the index code of transfer 682's data byte.
    ASSERT_EQ(got.rows.size(), 683u);
    EXPECT_EQ(got.rows[500], "50002|S|Wr 7E (Broadcast)|<06>|||");
    EXPECT_EQ(got.rows[681], "68102|S|Wr 50||A9 ||");
    // The open row has no data byte, so its time is that of the START, 68200, where the row before
    // has its data byte's 68102.
    EXPECT_EQ(got.rows[682], "68200|S|Wr 50||||");
    m_abort = 0;
}

// Legacy I2C traffic through the walk: the rows, and their addresses and
// bytes as sigrok-cli's i2c decoder reads the same changes.
TEST_F(I3CReport_, LegacyI2cCaptureThroughTheWalk) {
    I3cBus bus;
    // The second argument of byte() is the ninth bit, 0 for an acknowledge. Nine data bytes are
    // one more than a row holds, so the transfer needs a second row with no START or address.
    bus.wait(3).start().byte(0xA0, 0);
    for (uint32_t b = 0; b < 9; ++b)
        bus.byte(0xC0 + b, 0);
    bus.stop();
    // A write, a repeated START and a read whose last byte is not acknowledged, as a controller
    // ends a read; that byte still has to be in the row.
    bus.start().byte(0xA0, 0).byte(0x01, 0).restart().byte(0xA1, 0).byte(0x3C, 0).byte(0x7E, 1).stop();
    // An address that nobody acknowledges gives a row without data.
    bus.start().byte(0x34, 1).stop();
    const Parsed got = decodeAndReport(bus, kOptLegacyStart);
    ASSERT_EQ(got.rows.size(), 5u);
    const std::vector<std::string> cells = {"|S|Wr 50||C0 C1 C2 C3 C4 C5 C6 C7 ||", "||||C8 ||",
                                            "|S|Wr 50||01 ||", "|Sr|Rd 50||3C 7E ||", "|S|Wr 1A||||"};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(got.rows[i].substr(got.rows[i].find('|')), cells[i]) << i;

    // The row checks above are done by now, so a machine without the tool still tests them and
    // skips just the comparison.
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QStringList annotations;
    QString errors;
    ASSERT_TRUE(
        sigrokI2cAnnotations(tool, bus, QString::fromStdString(m_wd) + "i2c.vcd", &annotations, &errors));
    // Segments as "Wr 50:C0 C1 ... " from both sides.
    std::string theirs;
    char t[16];
    for (const QString& a : annotations) {
        // Annotations with other prefixes, such as those for START and acknowledge bits, are
        // passed over. The number after the colon is read as hex and printed again, so digit case
        // and padding cannot cause a difference: "Address write: 50" becomes "Wr 50:".
        if (a.startsWith("Address write: ") || a.startsWith("Address read: ")) {
            snprintf(t, sizeof t, "%s %02X:", a.startsWith("Address read") ? "Rd" : "Wr",
                     a.section(": ", 1).toUInt(nullptr, 16));
            theirs += t;
        } else if (a.startsWith("Data write: ") || a.startsWith("Data read: ")) {
            snprintf(t, sizeof t, "%02X ", a.section(": ", 1).toUInt(nullptr, 16));
            theirs += t;
        }
    }
    // An empty text means that the tool gave nothing to compare with; its error output then tells
    // more than a mismatch would.
    ASSERT_FALSE(theirs.empty()) << errors.toStdString();
    std::string ours;
    // Splits a row at its bars into the time and the six cells, so c[2] is the address and c[4]
    // the data. The part after the last bar is added behind the loop.
    for (const std::string& r : got.rows) {
        std::vector<std::string> c;
        size_t from = 0, bar;
        while ((bar = r.find('|', from)) != std::string::npos) {
            c.push_back(r.substr(from, bar - from));
            from = bar + 1;
        }
        c.push_back(r.substr(from));
        // A continuation row has no address, and its bytes then run on in the open segment: C8
        // follows C7 just as in the tool's text.
        if (!c[2].empty())
            ours += c[2] + ":";
        ours += c[4];
    }
    EXPECT_EQ(ours, theirs);
}

// An SDR byte with its T-bit (odd parity).
I3cBus& sdr(I3cBus& b, uint32_t v) {
    // Sets the ninth bit so that the nine bits hold an odd number of ones: 0xFC has six and gets
    // 1, 0x91 has three and gets 0. Returning the bus lets calls be nested, and the innermost byte
    // goes out first.
    return b.byte(v, (__builtin_popcount(v & 0xFF) & 1) ? 0 : 1);
}

// The rows that take the CCC tables' texts: names in the Command column,
// defining-byte names, field rows, BCR and DCR rows and the ENTAS interval,
// from captures through the walk.
TEST_F(I3CReport_, TableTextsThroughTheWalk) {
    struct Case {
        const char* name;
        // Fills a bus owned by the loop below, so the captures are built when their case runs.
        std::function<void(I3cBus&)> build;
        Rows cells; // without the row time
        uint16_t flags = 0;
        uint32_t word = 0;
    };
    const Case cases[] = {
        {"a direct GETSTATUS with defining byte 0x91: PRECR and its field rows",
         [](I3cBus& b) {
             // Sends 0xFC, 0x90 and 0x91, then the repeated START; the next line sends the read
             // address and the two status bytes.
             sdr(sdr(sdr(b.start(), 0xFC), 0x90), 0x91).restart();
             sdr(sdr(sdr(b, 0x25), 0x12), 0x03).stop();
         },
         {"|S|Wr 7E (Broadcast)|Direct GETSTATUS (90)|91||PRECR(91)", "|Sr|Rd 12||12||MSB(12)",
          "||||||[7:0]   Vendor Reserved", "||||03||LSB(03)", "||||||[7:2]   Vendor Reserved",
          "||||||[1]     Device is currently processing DEFTGTS CCC (or DEFGRPA CCC)",
          "||||||[0]     Device has entered a \"deep sleep\" state"}},
        {"broadcast ENEC with its data byte",
         [](I3cBus& b) { sdr(sdr(sdr(b.start(), 0xFC), 0x00), 0x0B).stop(); },
         {"|S|Wr 7E (Broadcast)|Broadcast ENEC (00)|0B||[7:4]   Reserved", "||||||[3]     ENHJ = 1",
          "||||||[2]     Reserved", "||||||[1]     ENCR = 1", "||||||[0]     ENINT = 1"}},
        {"ENTAS0 puts its interval in the row",
         [](I3cBus& b) { sdr(sdr(b.start(), 0xFC), 0x02).stop(); },
         {"|S|Wr 7E (Broadcast)|Broadcast ENTAS0 (02)|||Minimum Bus Activity Interval: 1 us, Latency-free "
          "operation"}},
        {"debug CCC names on",
         [](I3cBus& b) { sdr(sdr(b.start(), 0xFC), 0x58).stop(); },
         {"|S|Wr 7E (Broadcast)|Broadcast DBGACTION (58)|||"},
         kOptionWord,
         kFields | kDebug},
        {"debug CCC names off",
         [](I3cBus& b) { sdr(sdr(b.start(), 0xFC), 0x58).stop(); },
         {"|S|Wr 7E (Broadcast)|Reserved (58)|||"}},
        {"ENTDAA: BCR field rows and the DCR device type",
         [](I3cBus& b) {
             sdr(sdr(b.start(), 0xFC), 0x07).restart().byte(0xFD, 0);
             // The 48-bit ID, the BCR and the DCR follow one another with the highest bit first
             // and no ninth bit between bytes, so they are sent bit by bit; byte() would add a bit
             // and shift what comes after.
             for (int i = 47; i >= 0; --i)
                 b.bit(int(0x123456789ABCull >> i & 1));
             for (int i = 7; i >= 0; --i)
                 b.bit(0x27 >> i & 1);
             for (int i = 7; i >= 0; --i)
                 b.bit(0xCC >> i & 1);
             // Address 0x10 in the upper seven bits with parity bit 0, as its single one is
             // already odd, then the acknowledge.
             b.byte(0x20, 0).stop();
         },
         {"|S|Wr 7E (Broadcast)|Broadcast ENTDAA (07)|||",
          "|Sr|Rd 7E (Broadcast)||12 34 56 78 9A BC||Provisioned ID(123456789ABC)", "||||27||BCR(27)",
          "||||||[7:6]   I3C Target", "||||||[5]     Supports optional advanced capabilities",
          "||||||[4]     Not a Virtual Target",
          "||||||[3]     Device will always response to I3C Bus commands",
          "||||||[2]     One or more data bytes follow the accepted IBI", "||||||[1]     IBI request capable",
          "||||||[0]     Max data speed limitation", "||||CC||DCR(CC)", "||||||MCTP",
          "||||20||[7:1]   Dynamic Addr.(10)"}},
    };
    for (const Case& c : cases) {
        // A new bus for each case, while the decoder is the same throughout, so the test also
        // relies on a decode replacing the result of the one before.
        I3cBus bus;
        c.build(bus);
        const Parsed got = decodeAndReport(bus, c.flags, c.word);
        Rows cells;
        for (const std::string& r : got.rows)
            cells.push_back(r.substr(r.find('|')));
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

} // namespace
