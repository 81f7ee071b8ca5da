// The report rows written from hand-built result groups.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidReport.h"
#include "plugins/hid_over_i2c/HidTransactions.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace hidi2c;

namespace {

// Builds decoder results by hand. Each group is three code words that share one position, and both
// arrays grow in step, because the report writer reads them side by side.
struct Groups {
    VQcUIntArray codes;
    VQcI64Array positions;
    int64_t pos = 0;
    // Every sequence opens with an idle group, as a real decode does.
    Groups() { same(item(kKindIdle)); }
    void add(uint32_t w1, uint32_t w2, uint32_t w3) {
        // Ten samples from group to group keep the positions rising.
        pos += 10;
        for (uint32_t w : {w1, w2, w3}) {
            codes.append(w);
            positions.append(pos);
        }
    }
    // Items without a data byte repeat their code in all three words.
    void same(uint32_t code) { add(code, code, code); }
    void start(bool repeated = false) { same(item(kKindStart, repeated ? 1 : 0)); }
    // A 7-bit address makes three groups: the address, the direction and the acknowledge. The
    // 8-bit kind used further down holds the direction in its low bit and needs no direction
    // group.
    void address7(uint8_t a, bool read) {
        same(item(kKindAddr7, a));
        same(item(kKindRw, read ? 1 : 0));
        same(item(kKindAddrAck));
    }
    // Field bytes with their word-2 indices.
    void field(uint32_t kind, int field, std::initializer_list<std::pair<int, uint8_t>> bytes,
               bool end = true) {
        size_t n = 0;
        for (const auto& b : bytes) {
            // The end bit goes on the last byte alone. With end set to false the field stays open,
            // as when a transfer stops short or more bytes follow in another call.
            const bool last = ++n == bytes.size() && end;
            // Word 1 joins kind, field number and end bit, word 2 has the index from bit 8 up, and
            // word 3 is the byte.
            add(kind << 28 | uint32_t(field) << 20 | (last ? kFieldEndBit : 0), uint32_t(b.first) << 8,
                b.second);
        }
    }
    // Descriptor bytes have no field number and no end bit, so the writer has to work from the
    // index, which counts up from the given start.
    void bytes(uint32_t kind, int from, std::initializer_list<uint8_t> values) {
        for (uint8_t v : values) {
            add(kind << 28, uint32_t(from++) << 8, v);
        }
    }
};

// Supplies what writeReport needs around it: a current context whose callback collects the text,
// colour settings and the fixed field names.
class HidReport : public ::testing::Test {
protected:
    void SetUp() override {
        // Helper state is shared between tests, so it is reset here and again in TearDown.
        vqplugin::resetHelpers();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        vqplugin::setCurrentContext(&m_ctx);
        memset(&m_params, 0, sizeof m_params);
        m_params.settingWords[kWordColours] = int32_t(kDefaultColourWord);
        m_names.writeFixedNames();
    }
    void TearDown() override {
        vqplugin::resetHelpers();
        // The context is a member of the fixture and goes away with it, so the shared pointer is
        // cleared.
        vqplugin::setCurrentContext(nullptr);
    }
    // The row lines of the report (the header and end pieces left out).
    std::vector<std::string> rows(const Groups& g) {
        fakehost::reportPieces().clear();
        // The report is opened with the number of groups, a third of the words, and has to be open
        // before writeReport runs.
        EXPECT_TRUE(vqplugin::reportOpen(g.codes.count() / 3, true));
        writeReport(&m_params, m_names, g.codes, g.positions);
        vqplugin::reportClose();
        std::vector<std::string> out;
        // Row pieces begin with "|@", and the heading is known by its word Information. A row that
        // held that word would be left out too, so expected texts should avoid it.
        for (const std::string& p : fakehost::reportPieces())
            if (p.find("Information") == std::string::npos && p.compare(0, 2, "|@") == 0)
                out.push_back(p);
        return out;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    CustomFormats m_names;
};

// Each wanted row is a list of parts that must all occur in the row, in any order, so columns that
// do not matter to a test can be left unnamed.
void expectRows(const std::vector<std::string>& got, const std::vector<std::vector<std::string>>& want) {
    // Fatal, since the loop indexes got by the wanted rows. It leaves this helper and not the
    // calling test.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < want.size(); ++i)
        for (const std::string& part : want[i])
            EXPECT_NE(got[i].find(part), std::string::npos)
                << "row " << i << ": " << got[i] << " lacks " << part;
}

} // namespace

TEST_F(HidReport, CommandWriteAndDescriptorRows) {
    Groups g;
    g.start();
    g.address7(0x2A, false);
    // Fields are sent low byte first and shown high byte first: 05 00 gives 0005, and 03 02 below
    // gives 0203.
    g.field(kKindWriteData, kFieldCommandRegister, {{0, 0x05}, {1, 0x00}});
    g.field(kKindWriteData, kFieldCommand, {{0, 0x03}, {1, 0x02}});
    g.start(true);
    g.address7(0x2A, true);
    // The first descriptor byte has index 2. Thirty bytes (0x1E) therefore run from 2 to 31, and
    // index 32 below is the first one past the table.
    g.bytes(kKindHidDescriptor, 2, {0x1E, 0x00, 0x00, 0x01});
    g.add(kKindHidDescriptor << 28, 32u << 8, 0x11); // past the table: no row
    g.add(kKindHidDescriptor << 28, 33u << 8, 0x22);
    g.same(item(kKindStop));
    // The first row of a transfer also has the start and address texts; later rows of the same
    // transfer have their field alone. The stop adds no row.
    expectRows(rows(g), {
                            {"Start", "Wr 2A ", "Command Register(0005) "},
                            {"Command(0203) ", "OPCode:GET_REPORT(2), ReportType:Reserved(0), ReportID:3"},
                            {"Repeat Start", "Rd 2A ", "wHIDDescLength(001E)", "30 bytes HID Descriptor"},
                            {"bcdVersion(0100)", "Compliant with Version 1.00"},
                        });
}

// Each read shows its own words, though a pass keeps the texts it made.
TEST_F(HidReport, DescriptorReadAgainWithOtherWords) {
    Groups g;
    // The length goes from 1E to 20 and back to 1E, so a text kept from an earlier read and shown
    // for the wrong word would fail in the second or third round.
    for (uint8_t length : {0x1E, 0x20, 0x1E}) {
        g.start();
        g.address7(0x2A, true);
        g.bytes(kKindHidDescriptor, 2, {length, 0x00, 0x00, 0x01});
        // Index 22 is the vendor ID and 24 the product ID, both low byte first: 5E 04 reads 045E.
        g.bytes(kKindHidDescriptor, 22, {0x5E, 0x04, 0x34, 0x12});
        g.same(item(kKindStop));
    }
    // Four rows for each of the three reads, twelve in all.
    const std::vector<std::string> want[] = {
        {"wHIDDescLength(001E)", "30 bytes HID Descriptor"}, {"bcdVersion(0100)", "Compliant with Version 1.00"},
        {"wVendorID(045E)", "Vendor ID 0x045E"},            {"wProductID(1234)", "Device ID 1234"},
        {"wHIDDescLength(0020)", "32 bytes HID Descriptor"}, {"bcdVersion(0100)"},
        {"wVendorID(045E)"},                                {"wProductID(1234)"},
        {"wHIDDescLength(001E)", "30 bytes HID Descriptor"}, {"bcdVersion(0100)"},
        {"wVendorID(045E)"},                                {"wProductID(1234)"},
    };
    expectRows(rows(g), std::vector<std::vector<std::string>>(std::begin(want), std::end(want)));
}

TEST_F(HidReport, ReportDescriptorItems) {
    Groups g;
    g.start(true);
    g.address7(0x2A, true);
    // address 0x0020, then USAGE_PAGE, USAGE, END_COLLECTION and a four-byte
    // item of a tag the table lacks
    g.bytes(kKindReportDescriptor, 0,
            {0x20, 0x00, 0x05, 0x0D, 0x09, 0x02, 0xC0, 0xF3, 0x7E, 0x00, 0x00, 0x00});
    g.same(item(kKindStop));
    // The address is printed in the order received, so 20 00 appears as 2000, while item data is
    // turned round: F3 has size bits 3, meaning four bytes, and 7E 00 00 00 reads 0000007E. C0 has
    // size bits 0 and stands alone.
    expectRows(rows(g), {
                            {"Repeat Start", "Report Descriptor Address(2000)"},
                            {"(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor"},
                            {"(09 02)  USAGE(Pen)"},
                            {"(C0)  END_COLLECTION"},
                            {"(F3 0000007E) ----"},
                        });
}

// Keyboards, mice and touch screens as they describe themselves: each item's
// size from its prefix (a long item from its size byte), a usage named on
// its own page only, the page back after POP.
TEST_F(HidReport, RealReportDescriptorsDecodeItemByItem) {
    Groups g;
    g.start(true);
    g.address7(0x2A, true);
    g.bytes(kKindReportDescriptor, 0,
            {0x20, 0x00, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x00, 0x2A, 0x3C, 0x02, 0x26,
             0x3C, 0x02, 0x81, 0x00, 0xC0, 0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x09, 0x22, 0x05,
             0x01, 0x09, 0x30, 0x0B, 0x30, 0x00, 0x0D, 0x00, 0xA4, 0x05, 0x09, 0xB4, 0x09, 0x31,
             0xFE, 0x02, 0xF0, 0xAA, 0xBB, 0x07, 0x00, 0xFF, 0x00, 0x00, 0x09, 0x01, 0xC0});
    g.same(item(kKindStop));
    // The low two bits of a prefix give 0, 1, 2 or 4 data bytes, so 2A takes 3C 02 and shows 023C.
    // The four-byte usage 000D0030 names its own page, 0D, and reads Tip Pressure while page 01 is
    // current. After POP, usage 31 is back on page 01 and not on Button. FE 02 F0 is a long item
    // whose two data bytes are skipped, so 07 is read as the next prefix.
    expectRows(rows(g), {
                            {"Report Descriptor Address(2000)"},
                            {"(05 0C)  USAGE_PAGE(Consumer Devices)"},
                            {"(09 01)  USAGE(01)"},
                            {"(A1 01)  COLLECTION(Application)"},
                            {"(19 00)  USAGE_MINIMUM(00)"},
                            {"(2A 023C)  USAGE_MAXIMUM(023C)"},
                            {"(26 023C)  LOGICAL_MAXIMUM(023C)"},
                            {"(81 00)  INPUT(Dat,Ary,Abs,NWrap,Lin,Prf,NNull,NVol)"},
                            {"(C0)  END_COLLECTION"},
                            {"(05 0D)  USAGE_PAGE(Digitizers)"},
                            {"(09 04)  USAGE(Touch Screen)"},
                            {"(A1 01)  COLLECTION(Application)"},
                            {"(09 22)  USAGE(Finger)"},
                            {"(05 01)  USAGE_PAGE(Generic Desktop)"},
                            {"(09 30)  USAGE(30)"},
                            {"(0B 000D0030)  USAGE(Tip Pressure)"},
                            {"(A4)  PUSH"},
                            {"(05 09)  USAGE_PAGE(Button)"},
                            {"(B4)  POP"},
                            {"(09 31)  USAGE(31)"},
                            {"(FE 02 F0) ----"},
                            {"(07 0000FF00)  USAGE_PAGE(Vendor Defined Page 1)"},
                            {"(09 01)  USAGE(Vendor Usage)"},
                            {"(C0)  END_COLLECTION"},
                        });
}

TEST_F(HidReport, DataAndReportFieldRowsSplitAndFlushAtIdle) {
    Groups g;
    g.start();
    g.address7(0x2A, true);
    // little-endian Data counts down: a row at index 1, the rest at the idle
    g.field(kKindReadData, kFieldData, {{3, 0xA3}, {2, 0xA2}, {1, 0xA1}, {0, 0xA0}});
    // There is no stop here, so the idle has to write out the byte still held.
    g.same(item(kKindIdle));
    // eighteen Report Field bytes: eight pairs (high byte first) in one row, the last pair at the idle
    g.start();
    g.address7(0x2A, true);
    // One byte per call with the field left open, so the row break after sixteen bytes comes from
    // the count and not from an end bit.
    for (int i = 0; i < 18; ++i)
        g.field(kKindReadData, kFieldReportField, {{i, uint8_t(0x10 + i)}}, false);
    g.same(item(kKindIdle));
    const auto got = rows(g);
    // Data rows name their index range in the order received, 3-1 and then 0-0. Report Field bytes
    // are paired with the second in front, so 10 and 11 print as 1110, and bytes 16 and 17 (20,
    // 21) as 2120.
    expectRows(got, {
                        {"Start", "Rd 2A ", "Data 3-1", "A3 A2 A1 "},
                        {"Data 0-0", "A0 "},
                        {"Start", "Report Field 0-15", "1110 1312 1514 1716 1918 1B1A 1D1C 1F1E "},
                        {"Report Field 16-17", "2120 "},
                    });
}

TEST_F(HidReport, EightBitAddressAndOverlongField) {
    // Setting the mode replaces the whole word, so the 8-bit flag is the one bit set.
    m_params.settingWords[kWordMode] = int32_t(kMode8Bit);
    Groups g;
    g.start();
    // The low bit gives the direction: A1 is shown as a read and A0 below as a write, each with
    // the full byte as its address.
    g.same(item(kKindAddr8, 0xA1));
    // a Report ID field without its end: a row after the 17th byte
    for (int i = 0; i < 18; ++i)
        g.field(kKindReadData, kFieldReportId, {{i, uint8_t(i)}}, i == 17);
    g.same(item(kKindStop));
    // a transfer that ends inside a field: its bytes still make a row, and
    // none of them run into the next transfer's field
    g.start();
    g.same(item(kKindAddr8, 0xA0));
    g.field(kKindWriteData, kFieldCommandRegister, {{0, 0x05}}, false);
    g.same(item(kKindStop));
    // The unfinished field must be closed by now. If its 05 were carried over, the last row would
    // not read 0006.
    g.same(item(kKindIdle));
    g.start();
    g.same(item(kKindAddr8, 0xA0));
    g.field(kKindWriteData, kFieldCommandRegister, {{0, 0x06}, {1, 0x00}});
    // The first row has bytes 16 down to 0, highest index first, and the 18th byte, 0x11, is left
    // for a row of its own that repeats the field name but not the start.
    expectRows(rows(g), {
                            {"Start", "Rd  A1 ", "Report ID(100F0E0D0C0B0A09080706050403020100) "},
                            {"Report ID(11) "},
                            {"Start", "Wr  A0 ", "Command Register(05) "},
                            {"Start", "Wr  A0 ", "Command Register(0006) "},
                        });
}
