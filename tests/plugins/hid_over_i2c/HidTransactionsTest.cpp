// The transaction pass over intermediate item lists built by hand.
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidTransactions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace hidi2c;

namespace {

// Intermediate items as the bus pass writes them, 10 samples apart.
struct Items {
    VQcUIntArray codes;
    VQcI64Array positions;
    // Position the next item will get. put() moves it on by 10, so two data bytes in a row lie 20
    // apart, with the acknowledge of the first halfway between them.
    int64_t t = 100;

    // Appends to both arrays together so that a code and its position share one index, and returns
    // the object so that calls can be chained.
    Items& put(uint32_t code) {
        codes.append(code);
        positions.append(t);
        t += 10;
        return *this;
    }
    // The low byte of the start item tells a repeated start from a first one; summary() prints
    // them as "Sr" and "S" from the same bits.
    Items& start(bool repeated = false) { return put(item(kKindStart, repeated ? 1 : 0)); }
    // An address phase takes three items: the address, the direction and an acknowledge with value
    // 0. After a start at 100 they sit at 110, 120 and 130, so the first data byte lands at 140.
    Items& address(uint8_t a, bool read) {
        return put(item(kKindAddr7, a)).put(item(kKindRw, read)).put(item(kKindAddrAck, 0));
    }
    // Writes two items for a byte, the data and then its acknowledge. The kind of the data item
    // carries the direction, so `read` has to match the one given to address().
    Items& bytes(const std::vector<uint8_t>& v, bool read) {
        for (uint8_t b : v)
            put(item(read ? kKindReadData : kKindWriteData, b)).put(item(kKindDataAck, 0));
        return *this;
    }
    // The idle item closes the list. ClassifiesTransfers expects the interpreter's cursor to stop
    // on it rather than behind it.
    Items& stop() { return put(item(kKindStop)).put(item(kKindIdle)); }
};

// The fixed names go in before the text is parsed, so an empty text still leaves names for
// summary() to look up.
CustomFormats formatsOf(const std::string& text) {
    CustomFormats f;
    f.writeFixedNames();
    f.parse(text.data(), text.size());
    return f;
}

// Field groups as "W:<name>:<index>[e]", descriptor groups as "H<index>[e]" /
// "D<index>", the slave-address group as "SA:<hex>", starts and stops as
// "S", "Sr", "P"; acknowledges, addresses and idles left out.
std::string summary(const VQcUIntArray& codes, const CustomFormats& f) {
    std::string out;
    char buf[96];
    // The output list is made of groups of three words; the bound g + 2 keeps the last read inside
    // the array.
    for (int64_t g = 0; g + 2 < codes.count(); g += 3) {
        const uint32_t w1 = codes.at(g), w2 = codes.at(g + 1), w3 = codes.at(g + 2);
        const bool end = w1 & kFieldEndBit;
        // The byte's index within the transfer is in bits 8 to 23 of the second word, which gives
        // it a range of 0 to 65535.
        const unsigned index = (w2 >> 8) & 0xFFFF;
        // An empty buffer marks a group the summary leaves out; the kinds not handled below fall
        // through with it unchanged.
        buf[0] = 0;
        if (w1 == kSlaveAddressWord)
            snprintf(buf, sizeof buf, "SA:%02X", w3);
        else if (kindOf(w1) == kKindWriteData || kindOf(w1) == kKindReadData)
            snprintf(buf, sizeof buf, "%c:%s:%u%s", kindOf(w1) == kKindWriteData ? 'W' : 'R',
                     f.name(int((w1 >> 20) & 0xFF)).name, index, end ? "e" : "");
        else if (kindOf(w1) == kKindHidDescriptor)
            snprintf(buf, sizeof buf, "H%u%s", index, end ? "e" : "");
        else if (kindOf(w1) == kKindReportDescriptor)
            snprintf(buf, sizeof buf, "D%u", index);
        else if (kindOf(w1) == kKindStart)
            snprintf(buf, sizeof buf, "%s", (w1 & 0xFF) ? "Sr" : "S");
        else if (kindOf(w1) == kKindStop)
            snprintf(buf, sizeof buf, "P");
        // The separator is added ahead of each entry but the first, so the expected strings have
        // no space at either end.
        if (buf[0])
            out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

// Lists the half-open range from..to, with a space before each entry so that the result can follow
// other text. HID descriptor fields are two bytes wide, so odd indexes get the "e": 2 to 4 gives "
// H2 H3e".
std::string descriptorGroups(int from, int to, bool hid) {
    std::string s;
    for (int i = from; i < to; ++i)
        s += (hid ? " H" : " D") + std::to_string(i) + (hid && (i & 1) ? "e" : "");
    return s;
}

struct InterpretCase {
    const char* what;
    Items items;
    std::string formats; // custom format text; empty: the fixed names only
    uint32_t mode;
    std::string expected;
};

} // namespace

TEST(HidTransactions, ClassifiesTransfers) {
    std::vector<InterpretCase> cases;
    {
        // The two register bytes take indexes 0 and 1, and the 30 bytes read after the repeated
        // start go on from there as 2 to 31.
        Items i;
        i.start().address(0x2C, false).bytes({0, 0}, false).start(true).address(0x2C, true);
        i.bytes(std::vector<uint8_t>(30, 0x11), true).stop();
        cases.push_back(
            {"HID descriptor read", i, "", 0, "S H0 H1e Sr" + descriptorGroups(2, 32, true) + " P"});
    }
    {
        // The register address is sent low byte first, so 0x0020 is written as 0x20, 0. Its bytes
        // are D0 and D1, and the five bytes read become D2 to D6.
        Items i;
        i.start().address(0x2C, false).bytes({0x20, 0}, false).start(true).address(0x2C, true);
        i.bytes({0x05, 0x01, 0x09, 0x02, 0xC0}, true).stop();
        cases.push_back({"report descriptor read at 0x0020, the first in the decode", i, "", 0,
                         "S D0 D1 Sr" + descriptorGroups(2, 7, false) + " P"});
    }
    {
        // The sixteen bytes split into fields of 2, 2, 2, 2, 1, 2 and 3 bytes, followed by AA and
        // BB as data. The indexes run from 0 to 13 and then start again at 1 for the data.
        Items i;
        i.start().address(0x2C, false);
        i.bytes(
             {0x05, 0x00, 0x3B, 0x03, 0x06, 0x00, 0x0C, 0x00, 0x0B, 0x02, 0x00, 0x10, 0x20, 0x30, 0xAA, 0xBB},
             false)
            .stop();
        cases.push_back({"SET_REPORT feature 11, default formats", i, kDefaultFormatFile, kModeCustomFormat,
                         "S W:Command Register:0 W:Command Register:1e W:Command:2 W:Command:3e "
                         "W:Data Register:4 W:Data Register:5e W:Data Register:6 W:Data Register:7e "
                         "W:Report ID:8e W:New Length:9 W:New Length:10e W:Start Address:11 "
                         "W:Start Address:12 W:Start Address:13e W:Data:1e W:Data:2e P"});
    }
    // Built once and run under both modes, so the differences between the next two expectations
    // come from the formats alone.
    Items getReport;
    getReport.start().address(0x2C, false).bytes({0x05, 0x00, 0x3B, 0x02, 0x06, 0x00}, false);
    getReport.start(true).address(0x2C, true).bytes({0x05, 0x00, 0x0B, 0xAA, 0xBB}, true).stop();
    cases.push_back({"GET_REPORT, default formats", getReport, kDefaultFormatFile, kModeCustomFormat,
                     "S W:Command Register:0 W:Command Register:1e W:Command:2 W:Command:3e "
                     "W:Data Register:4 W:Data Register:5e Sr SA:2C R:Get_RPT_Length:6 "
                     "R:Get_RPT_Length:7e R:Report ID:8e R:Data:1e R:Data:2e P"});
    // Without formats there is no slave-address group and the index runs on through the report.
    // Report fields pair two bytes, so with three of them the last one, index 10, has no end mark.
    cases.push_back({"GET_REPORT, formats off", getReport, "", 0,
                     "S W:Command Register:0 W:Command Register:1e W:Command:2 W:Command:3e "
                     "W:Data Register:4e W:Data Register:5e Sr R:Length Field:6 R:Length Field:7e "
                     "R:Report Field:8 R:Report Field:9e R:Report Field:10 P"});
    // The low command byte 3F is followed by a separate report ID byte. The format keys put the
    // high command byte first, so 3F 03 0E on the bus matches 033F0E and names the next byte
    // Alpha. For 0D the shorter key 033F is not taken, and the byte is a Data Register.
    for (uint8_t id : {0x0E, 0x0D}) {
        Items i;
        i.start().address(0x2C, false).bytes({0x05, 0x00, 0x3F, 0x03, id, 0x77}, false).stop();
        cases.push_back({"extended report ID", i, "033F0E,{Alpha:1},\r\n033F,{Beta:1},\r\n",
                         kModeCustomFormat,
                         std::string("S W:Command Register:0 W:Command Register:1e W:Command:2 W:Command:3e "
                                     "W:Report ID:4e ") +
                             (id == 0x0E ? "W:Alpha:5e P" : "W:Data Register:5e P")});
    }
    for (const InterpretCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CustomFormats f = formatsOf(c.formats);
        // The interpreter keeps its state between run() calls, so a new one per case stops a
        // transfer from affecting the next case.
        auto interp = std::make_unique<TransactionInterpreter>();
        VQcUIntArray codes;
        VQcI64Array positions;
        int64_t next = 0;
        interp->run(c.items.codes, c.items.positions, &next, f, c.mode, codes, positions);
        EXPECT_EQ(summary(codes, f), c.expected);
        // The cursor is left on the trailing idle item, the last index in the list.
        EXPECT_EQ(next, c.items.codes.count() - 1);
        ASSERT_EQ(codes.count(), positions.count());
    }
}

// Each data byte's group sits at the byte, its acknowledge group at the
// acknowledge; items handed over in pieces give the same list.
TEST(HidTransactions, GroupsKeepTheirPositionsAcrossCalls) {
    Items i;
    i.start().address(0x2C, true).bytes({0x04, 0x00, 0x12, 0x34}, true).stop();
    const CustomFormats f = formatsOf("");
    auto whole = std::make_unique<TransactionInterpreter>();
    VQcUIntArray wc, pc;
    VQcI64Array wp, pp;
    int64_t next = 0;
    whole->run(i.codes, i.positions, &next, f, 0, wc, wp);

    // The second interpreter gets the list one item longer at a time. Its own state and `next`
    // carry the transfer from call to call, while the output arrays keep growing.
    auto pieces = std::make_unique<TransactionInterpreter>();
    Items grown;
    next = 0;
    for (int64_t k = 0; k < i.codes.count(); ++k) {
        grown.codes.append(i.codes.at(k));
        grown.positions.append(i.positions.at(k));
        pieces->run(grown.codes, grown.positions, &next, f, 0, pc, pp);
    }
    EXPECT_EQ(pc.values(), wc.values());
    EXPECT_EQ(pp.values(), wp.values());

    // The first read byte (at 140) and its acknowledge (150).
    int64_t g = 0;
    // Steps by whole groups, so g stays on the first word of a group and g + 3 is the group that
    // follows the byte.
    while (kindOf(wc.at(g)) != kKindReadData)
        g += 3;
    EXPECT_EQ(wp.at(g), 140);
    EXPECT_EQ(wc.at(g + 2), 0x04u);
    EXPECT_EQ(wc.at(g + 3), 0x10000000u);
    EXPECT_EQ(wp.at(g + 3), 150);
}

TEST(HidTransactions, OverlongTransferShowsTheFirst65536Bytes) {
    Items i;
    i.start().address(0x2C, true).bytes(std::vector<uint8_t>(70000, 0x5A), true).stop();
    const CustomFormats f = formatsOf("");
    auto interp = std::make_unique<TransactionInterpreter>();
    VQcUIntArray codes;
    VQcI64Array positions;
    int64_t next = 0;
    interp->run(i.codes, i.positions, &next, f, 0, codes, positions);
    int64_t reads = 0;
    uint32_t lastIndex = 0;
    for (int64_t g = 0; g + 2 < codes.count(); g += 3)
        if (kindOf(codes.at(g)) == kKindReadData) {
            ++reads;
            // The last value kept is the index of the final read group; the 16-bit field can hold
            // no more than 65535, which matches the 65536 groups expected.
            lastIndex = (codes.at(g + 1) >> 8) & 0xFFFF;
        }
    EXPECT_EQ(reads, 65536);
    EXPECT_EQ(lastIndex, 65535u);
    // The next transfer starts clean.
    Items more = i;
    // The copy keeps the old items and the running position, so `next` still points to the right
    // place and the second run reads just the old idle item and the new transfer.
    more.start().address(0x2C, false).bytes({0, 0}, false).stop();
    VQcUIntArray c2;
    VQcI64Array p2;
    interp->run(more.codes, more.positions, &next, f, 0, c2, p2);
    EXPECT_EQ(summary(c2, f), "S H0 H1e P");
}
