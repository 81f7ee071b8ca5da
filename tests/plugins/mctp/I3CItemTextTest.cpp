// The texts and colours of the I3C bus items on a bus-analysis object of the
// base class: every item type in the long and the short form, the error
// colour, the two alternative views, the CCC names with and without the debug
// names, the hand-off of other types to the derived class, and one code
// through the DataConv export's adapter.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The bit of displayFlags that selects the short form of a text; with the bit clear itemText gives
// the long one.
constexpr uint32_t kShort = 0x400;

// Records the items handed on to the derived class.
class Derived : public cVqI3CAnalysis {
public:
    // Writes a text and a colour that no built-in item type has, so a test can tell from the
    // result alone that the item came through here.
    int32_t describeOtherItem(vqplugin::DecodeParams*, const DataConvCodeList* item, char* text, int32_t size,
                              int32_t* colour) override {
        // Keeps the whole first code, role byte included, so that a change made to it on the way
        // would show. A null record is noted as 0.
        handed.push_back(item ? item->codes[0] : 0);
        snprintf(text, size_t(size), "derived");
        *colour = 11;
        return 1;
    }
    // Holds the codes in the order they were handed on. Tests of the built-in types expect it to
    // stay empty.
    std::vector<uint32_t> handed;
};

// Calls itemText directly with hand-made records. The tests change m_params for radix, settings
// and views, and m_ctx matters again only in the adapter test.
class I3CItemText : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // The radix must be set before fromContext, which fills m_params from the context.
        m_ctx.displayRadix = VQ_RADIX_HEX;
        vqplugin::setCurrentContext(&m_ctx);
        vqplugin::fromContext(&m_ctx, &m_params);
        // Colour slot i is palette index i + 1, so a slot shows apart from a
        // fixed index.
        for (int i = 0; i < 10; ++i)
            vqplugin::setColourIndex(&m_params, i, i + 1);
    }
    void TearDown() override {
        // m_ctx is destroyed with the fixture, so the helpers have to let go of it first.
        vqplugin::setCurrentContext(nullptr);
        vqplugin::resetHelpers();
    }
    // Text and colour of an item {type, error, index, value, second}.
    std::pair<std::string, int> text(uint32_t type, uint32_t value, bool shortForm, uint32_t error = 0,
                                     uint32_t second = 0) {
        // The position decides what a code means: type, error, index, value, second value. The
        // index is 0 throughout.
        const DataConvCodeList item = {5,
                                       {i3c::code(i3c::kRoleType, type), i3c::code(i3c::kRoleError, error),
                                        i3c::code(i3c::kRoleIndex, 0), i3c::code(i3c::kRoleValue, value),
                                        i3c::code(i3c::kRoleValue, second)}};
        return of(item, shortForm);
    }
    std::pair<std::string, int> of(const DataConvCodeList& item, bool shortForm) {
        // The flags are overwritten on each call, so a test can't set other display flags
        // beforehand; the radix and the settings stay as the test left them.
        m_params.displayFlags = shortForm ? kShort : 0;
        // The text "unchanged" and the colour -1 are markers: if they come back, itemText wrote
        // nothing. It must return 1 even then.
        char out[128] = "unchanged";
        int32_t colour = -1;
        EXPECT_EQ(m_dec.itemText(&m_params, &item, out, int32_t(sizeof out), &colour), 1);
        return {out, colour};
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    Derived m_dec;
};

TEST_F(I3CItemText, EveryBusItemTypeInBothFormsWithItsColour) {
    // Some values need working out. Addresses drop bit 0: 0xA0 shows as 50. Type 18 joins two
    // 24-bit halves, 0x0004A1 and 0x234567, to 4A1234567. Type 21 splits 0x53 into address 29 and
    // parity 1. The CRC types 26 and 31 shift left by 6, so 0x3FF becomes FFC0. Types 33 and 38
    // keep the parity in bits 1:0: 0x3ABCD gives EAF3 and 1. Colours 14 and 15 are fixed palette
    // indexes, not slots.
    struct Case {
        uint32_t type, value, second;
        const char* full;
        const char* brief;
        int colour; // palette index: slot s shows as s + 1
    } cases[] = {
        {0, 0, 0, "Unknown", "Unknown", 14},
        {1, 0, 0, "Idle", "Idle", 15},
        {2, 0, 0, "START", "S", 1},
        {3, 0, 0, "Repeated START", "Sr", 1},
        {4, 0, 0, "STOP", "P", 1},
        {5, 0, 0, "HDR RESTART", "HDR RESTART", 8},
        {6, 0, 0, "HDR EXIT", "HDR EXIT", 9},
        {7, 1, 0, "RnW (1)", "1", 6},
        {8, 0, 0, "T (0)", "0", 7},
        {9, 0, 0, "ACK", "A", 2},
        {9, 1, 0, "NACK", "N", 2},
        {10, 0xA0, 0, "Address 50", "50", 3},
        {11, 0x3B, 0, "Address 1D", "1D", 3},
        {12, 0xFC, 0, "Address 7E (Broadcast)", "7E", 3},
        {13, 0x04, 0, "Address 02 (Hot-Join)", "02", 3},
        {14, 0x1A5, 0, "A5", "A5", 5},
        {15, 0x91, 0, "91", "91", 5},
        {17, 0x07, 0, "Broadcast ENTDAA (07)", "07", 4},
        {17, 0x8D, 0, "Direct GETPID (8D)", "8D", 4},
        {17, 0x61, 0, "Vendor Extension (61)", "61", 4},
        {17, 0x1F, 0, "Reserved (End of HDR CCC) (1F)", "1F", 4},
        {18, 0x0004A1, 0x234567, "PID (4A1234567)", "4A1234567", 5},
        {18, 0xFFFFFF, 0xFFFFFF, "PID (FFFFFFFFFFFF)", "FFFFFFFFFFFF", 5},
        {19, 0x66, 0, "BCR (66)", "66", 5},
        {20, 0xC6, 0, "DCR (C6)", "C6", 5},
        {21, 0x53, 0, "Addr (29) / Parity (1)", "29 / 1", 5},
        {22, 0x6, 0, "PRE (2)", "2", 10},
        {23, 0x1, 0, "PAR (1)", "1", 7},
        {24, 0x12345, 0, "2345", "2345", 5},
        {25, 0xBEEF, 0, "BEEF", "BEEF", 5},
        {26, 0x3FF, 0, "CRC (FFC0)", "FFC0", 5},
        {27, 0x7E00, 0, "7E00", "7E00", 5},
        {28, 0x1, 0, "0001", "0001", 5},
        {29, 0x8DFF, 0, "8DFF", "8DFF", 5},
        {30, 0xA5A5, 0, "A5A5", "A5A5", 5},
        {31, 0x015, 0, "CRC (0540)", "0540", 5},
        {33, 0x3ABCD, 0, "EAF3 / PAR(1)", "EAF3 / 1", 5},
        {38, 0x00006, 0, "0001 / PAR(2)", "0001 / 2", 5},
        {39, 0, 0, "Target Reset Pattern", "Target Reset Pattern", 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.type, c.value, false, 0, c.second), std::make_pair(std::string(c.full), c.colour))
            << "type " << c.type;
        EXPECT_EQ(text(c.type, c.value, true, 0, c.second), std::make_pair(std::string(c.brief), c.colour))
            << "type " << c.type;
    }
    EXPECT_TRUE(m_dec.handed.empty());
}

TEST_F(I3CItemText, ErrorColourOnlyWhereTheItemMarksErrors) {
    // These types turn to palette index 14 when the error code is set, the colour that the Unknown
    // item also has.
    for (uint32_t type : {7u, 8u, 11u, 12u, 17u, 21u, 23u, 26u, 31u})
        EXPECT_EQ(text(type, 0, false, i3c::kTE1).second, 14) << type;
    // These types keep their normal colour in spite of the error code. Of the address types, 10
    // and 13 are here while 11 and 12 are in the list above.
    const std::pair<uint32_t, int> kept[] = {{2, 1},  {9, 2},   {10, 3}, {13, 3},
                                             {14, 5}, {22, 10}, {24, 5}, {39, 9}};
    for (const auto& [type, colour] : kept)
        EXPECT_EQ(text(type, 0, false, i3c::kTE1).second, colour) << type;
}

TEST_F(I3CItemText, DisplayRadixForAddressesAndCccCodes) {
    m_params.displayRadix = VQ_RADIX_DEC;
    // The address is shifted before it is formatted: 0xA0 becomes 0x50, which is 80 in decimal.
    EXPECT_EQ(text(10, 0xA0, false).first, "Address 80");
    EXPECT_EQ(text(17, 0x8D, false).first, "Direct GETPID (141)");
    EXPECT_EQ(text(17, 0x8D, true).first, "141");
    // Data bytes and HDR words stay hexadecimal.
    EXPECT_EQ(text(14, 0xA5, false).first, "A5");
    EXPECT_EQ(text(25, 0xBEEF, false).first, "BEEF");
}

TEST_F(I3CItemText, DebugCccNamesFollowSettingsBit28) {
    EXPECT_EQ(text(17, 0xD7, false).first, "Reserved (D7)");
    EXPECT_EQ(text(17, 0x58, false).first, "Reserved (58)");
    // Changes m_params between calls on the same decoder, so the setting has to be read each time
    // an item is described.
    m_params.settingWords[0] |= int32_t(1u << 28);
    EXPECT_EQ(text(17, 0xD7, false).first, "Direct DBGOPCODE (D7)");
    EXPECT_EQ(text(17, 0x58, false).first, "Broadcast DBGACTION (58)");
    EXPECT_EQ(text(17, 0xD8, false).first, "Direct DBGACTION (D8)");
    EXPECT_EQ(text(17, 0x59, false).first, "Reserved (59)");
}

TEST_F(I3CItemText, BusPhaseAndDirectionViews) {
    // In this view the first code holds a phase instead of an item type. Bit 8 is the direction,
    // read if set, and idle ignores it: 0x100 is still Idle. The low bits choose the phase, and
    // 0x0A2 shows that bits 5 and 7 have no effect. Phase 3 leaves text and colour alone.
    m_params.settingsFlags = i3c::kOptPhaseView;
    struct Case {
        uint32_t payload;
        const char* full;
        const char* brief;
        int colour;
    } phases[] = {
        {0x000, "Idle", "Idle", 15},
        {0x100, "Idle", "Idle", 15},
        {0x001, "Open-Drain (Write)", "OD (W)", 2},
        {0x101, "Open-Drain (Read)", "OD (R)", 9},
        {0x0A2, "Push-Pull (Write)", "PP (W)", 4},
        {0x102, "Push-Pull (Read)", "PP (R)", 5},
        {0x003, "unchanged", "unchanged", -1},
    };
    for (const Case& c : phases) {
        const DataConvCodeList item = {1, {i3c::code(i3c::kRoleType, c.payload)}};
        EXPECT_EQ(of(item, false), std::make_pair(std::string(c.full), c.colour)) << c.payload;
        EXPECT_EQ(of(item, true), std::make_pair(std::string(c.brief), c.colour)) << c.payload;
    }
    // Assigned, not added, so the phase view is switched off again.
    m_params.settingsFlags = i3c::kOptDirectionView;
    const std::pair<uint32_t, std::pair<std::string, int>> directions[] = {
        {0, {"WRITE", 2}}, {1, {"READ", 4}}, {2, {"unchanged", -1}}};
    for (const auto& [payload, expect] : directions) {
        const DataConvCodeList item = {1, {i3c::code(i3c::kRoleType, payload)}};
        EXPECT_EQ(of(item, false), expect) << payload;
    }
    EXPECT_TRUE(m_dec.handed.empty());
}

TEST_F(I3CItemText, OtherTypesGoToTheDerivedClassUnchanged) {
    // 16, 32 and 40 have no text in the base class. 0x81 would pass for type 1 if the upper bits
    // were dropped, and 0xFFFFFF is the largest value that fits beside the role byte.
    for (uint32_t type : {16u, 32u, 40u, 0x81u, 0xFFFFFFu})
        EXPECT_EQ(text(type, 0x12, false), std::make_pair(std::string("derived"), 11)) << type;
    // A code has its role in the top byte, 0x01 for a type, and 24 bits of value below it.
    const std::vector<uint32_t> expect = {0x01000010u, 0x01000020u, 0x01000028u, 0x01000081u, 0x01FFFFFFu};
    EXPECT_EQ(m_dec.handed, expect);
}

TEST_F(I3CItemText, ShortRecordsReadMissingWordsAsZero) {
    // A type code alone: no error, value 0.
    const DataConvCodeList ack = {1, {i3c::code(i3c::kRoleType, 9), 0x02FFFFFFu, 0, 0x08000001u}};
    EXPECT_EQ(of(ack, false), std::make_pair(std::string("ACK"), 2));
    // With a count of 2 the error code is valid and gives colour 14, while the value lies past the
    // count and reads as 0.
    const DataConvCodeList rnw = {2, {i3c::code(i3c::kRoleType, 7), 0x02000001u, 0, 0x08000001u}};
    EXPECT_EQ(of(rnw, false), std::make_pair(std::string("RnW (0)"), 14));
    // The PID's second value past the count reads 0.
    const DataConvCodeList pid = {4, {i3c::code(i3c::kRoleType, 18), 0, 0, 0x08000001u, 0x08FFFFFFu}};
    EXPECT_EQ(of(pid, false).first, "PID (1000000)");
    // No record at all: nothing written.
    char out[16] = "unchanged";
    int32_t colour = -1;
    EXPECT_EQ(m_dec.itemText(&m_params, nullptr, out, int32_t(sizeof out), &colour), 1);
    EXPECT_STREQ(out, "unchanged");
    // A small buffer holds a cut, terminated text.
    const DataConvCodeList reset = {1, {i3c::code(i3c::kRoleType, 39)}};
    // Eight bytes leave room for seven characters and the terminator, so the text is cut after the
    // space.
    char small[8];
    m_dec.itemText(&m_params, &reset, small, int32_t(sizeof small), &colour);
    EXPECT_STREQ(small, "Target ");
}

// The export adapter passes a lone code as a record of one: 0x01000002 is START.
TEST_F(I3CItemText, OneCodeThroughTheDataConvAdapter) {
    // A static pointer can be used in a lambda without captures, so the table's callback reaches
    // the fixture's decoder this way.
    static Derived* dec = &m_dec;
    vqplugin::Gen2Decoder table = {};
    table.text = [](vqplugin::DecodeParams* b, const DataConvCodeList* l, char* t, int32_t s, int32_t* c) {
        return dec->itemText(b, l, t, s, c);
    };
    // Slot 0, which START uses, moves from index 1 to 3, so a colour kept from SetUp would show.
    // This must come before toContext, because the adapter is given only the context.
    vqplugin::setColourIndex(&m_params, 0, 3);
    vqplugin::toContext(&m_params, &m_ctx);
    char out[64] = {};
    m_ctx.displayFlags = 0;
    EXPECT_EQ(vqplugin::gen2DataConv(table, &m_ctx, 0x01000002u, out, int32_t(sizeof out)), 1);
    EXPECT_STREQ(out, "START");
    // The adapter turns the palette index from itemText into a text and a background colour and
    // leaves both in the context.
    EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(3));
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(3));
    // The flag is now set in the context, so the second call shows that the adapter reads it anew
    // each time.
    m_ctx.displayFlags = kShort;
    EXPECT_EQ(vqplugin::gen2DataConv(table, &m_ctx, 0x01000002u, out, int32_t(sizeof out)), 1);
    EXPECT_STREQ(out, "S");
}

} // namespace
