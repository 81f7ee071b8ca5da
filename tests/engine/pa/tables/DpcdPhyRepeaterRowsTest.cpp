// The DPCD rows of the link-training-tunable PHY repeaters: the repeater-wide
// bytes, the eight repeater blocks built on the rows of repeater 1, the FEC
// blocks with records of their own, and accesses as the DisplayPort AUX
// decoder makes them.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Distance from one repeater block to the next, so repeater n starts at F0010h + (n - 1) * 50h.
// Repeater 8 starts at F0240h and its block ends at F028Fh, right below the first FEC block at
// F0290h.
constexpr uint32_t kBlock = 0x50;
// Distance between FEC blocks. Repeater 8 has its block at F02C8h, and since offset 5 is the
// highest with a row, F02CDh is the last FEC address in use.
constexpr uint32_t kFecBlock = 0x8;

// Walks all 80 offsets of a block for repeaters 2 to 8 and compares object addresses with those of
// repeater 1. Contents are not compared, because equal pointers already mean that one set of
// records and fields serves eight blocks; an equal copy would fail.
TEST(DpcdPhyRepeaterRows, EveryBlockIsTheBlockOfRepeaterOne) {
    for (uint32_t n = 2; n <= 8; ++n)
        for (uint32_t off = 0; off < kBlock; ++off) {
            // For example, n = 8 with offset 34h gives F0010h + 230h + 34h = F0274h, the
            // counterpart of F0044h.
            const uint32_t a = 0xF0010 + (n - 1) * kBlock + off;
            SCOPED_TRACE(std::to_string(n) + " " + std::to_string(off));
            const DpcdRegisterEntry* first = dpcdFindRow(0xF0010 + off);
            const DpcdRegisterEntry* copy = dpcdFindRow(a);
            // Both rows must be missing or both present. The fatal form matters: it leaves the
            // test on a mismatch, so the null check on the first row also covers the copy before
            // either is dereferenced.
            ASSERT_EQ(first == nullptr, copy == nullptr);
            if (!first)
                continue;
            EXPECT_EQ(first->recordCount, copy->recordCount);
            // Sharing the records means sharing the register name, which is why the access cases
            // further down expect a head ending in PHY_REPEATER1 at F0249h, an address in the
            // block of repeater 8.
            EXPECT_EQ(first->records, copy->records);
            EXPECT_EQ(first->fields, copy->fields);
        }
    // The offsets without a row in every block.
    for (uint32_t n = 1; n <= 8; ++n)
        for (uint32_t off : {0x12u, 0x1Fu})
            EXPECT_EQ(nullptr, dpcdFindRow(0xF0010 + (n - 1) * kBlock + off)) << n << " " << off;
}

// Pins which rows point at one object and which do not. Equality is pointer equality, so a list
// replaced by an identical copy fails just as a wrong list does. Fields, records and texts are
// checked apart because rows may share one of them and differ in another.
TEST(DpcdPhyRepeaterRows, SharedObjects) {
    // Lists of the sink's own registers.
    EXPECT_EQ(row(0x00001).fields, row(0xF0001).fields);
    EXPECT_EQ(row(0xE0031).fields, row(0xF000A).fields);
    EXPECT_EQ(row(0x00102).fields, row(0xF0010).fields);
    for (uint32_t a = 0xF0011; a <= 0xF0014; ++a)
        EXPECT_EQ(row(0x00103).fields, row(a).fields);
    // The four lane bytes borrow the field list; their records name the repeater register, as the
    // head LINK_QUAL_LANE0_SET_PHY_REPEATER in the access cases shows.
    for (uint32_t a = 0xF0015; a <= 0xF0018; ++a)
        EXPECT_EQ(row(0x0010B).fields, row(a).fields);
    EXPECT_EQ(row(0x02306).fields, row(0xF001B).fields);
    EXPECT_EQ(row(0x00206).fields, row(0xF0034).fields);
    // Eight bytes run in step with the sink's: F0035h pairs with 00210h and F003Ch with 00217h.
    for (uint32_t a = 0xF0035; a <= 0xF003C; ++a)
        EXPECT_EQ(row(0x00210 + (a - 0xF0035)).fields, row(a).fields);
    // F001Ch-F001Fh and F0023h-F002Eh are the sink's margining registers, records and all.
    for (uint32_t a = 0xF001C; a <= 0xF002E; ++a) {
        // F0022h has no row to compare, and F0020h is held to a weaker rule below, which asks for
        // shared texts but not for a shared list.
        if (a >= 0xF0020 && a <= 0xF0022)
            continue;
        // The sink's run is unbroken where the repeater's has the skipped addresses: F001Fh maps
        // to 0230Ah and F0023h to 0230Bh, then on to 02316h for F002Eh.
        const uint32_t sink = a < 0xF0020 ? 0x02307 + (a - 0xF001C) : 0x0230B + (a - 0xF0023);
        EXPECT_EQ(row(sink).records, row(a).records) << std::hex << a;
        EXPECT_EQ(row(sink).fields, row(a).fields) << std::hex << a;
    }
    EXPECT_EQ(row(0x0000E).fields[0].texts, row(0xF0020).fields[0].texts);
    // One record per two-byte symbol error count and per identification run.
    for (uint32_t a : {0xF0035u, 0xF0037u, 0xF0039u, 0xF003Bu})
        EXPECT_EQ(row(a).records, row(a + 1).records);
    // Neighbouring counts must stay apart: F0036h ends one two-byte count and F0037h starts the
    // next.
    EXPECT_NE(row(0xF0036).records, row(0xF0037).records);
    for (uint32_t a : {0xF003Eu, 0xF003Fu})
        EXPECT_EQ(row(0xF003D).records, row(a).records);
    for (uint32_t a = 0xF0041; a <= 0xF0045; ++a)
        EXPECT_EQ(row(0xF0040).records, row(a).records);
    for (uint32_t a = 0xF004A; a <= 0xF005F; ++a)
        EXPECT_EQ(row(0xF0049).records, row(a).records);
    // The runs starting at F003Dh and F0040h have separate records, while the loop below holds
    // every byte up to F005Fh to one common field list.
    EXPECT_NE(row(0xF003D).records, row(0xF0040).records);
    for (uint32_t a = 0xF003E; a <= 0xF005F; ++a)
        EXPECT_EQ(row(0xF003D).fields, row(a).fields);
    EXPECT_EQ(row(0xF003D).fields, row(0xFFF01).fields);

    // FEC: records of each block's own, the status and capability lists of repeater 1.
    for (uint32_t n = 2; n <= 8; ++n) {
        // n = 2 gives F0298h and n = 8 gives F02C8h; offsets 4 and 5 from there are the two
        // capability bytes.
        const uint32_t b = 0xF0290 + (n - 1) * kFecBlock;
        SCOPED_TRACE(n);
        EXPECT_EQ(row(0xF0290).fields, row(b).fields);
        EXPECT_EQ(row(0xF0294).fields, row(b + 4).fields);
        EXPECT_EQ(row(0xF0294).fields, row(b + 5).fields);
        // Offset 3 is left out because it has no row, as F0293h shows. The records have to differ
        // since the heads carry the number of their repeater, such as
        // FEC_CAPABILITY_PHY_REPEATER5.
        for (uint32_t off : {0u, 1u, 2u, 4u, 5u})
            EXPECT_NE(row(0xF0290 + off).records, row(b + off).records) << off;
        // The two count bytes cannot share lists across repeaters, because the field names
        // themselves contain the repeater number, as in FEC_ERROR_COUNT_PHY_REPEATER6 [14:8].
        EXPECT_NE(row(0xF0291).fields, row(b + 1).fields);
        EXPECT_NE(row(0xF0292).fields, row(b + 2).fields);
    }
    EXPECT_EQ(row(0xF0294).fields, row(0xF0295).fields);
}

// Filters the whole listing down to F0000h-F02FFh, then holds each record found there to an empty
// eDP mask and the range to fixed totals.
TEST(DpcdPhyRepeaterRows, MasksOfTheRange) {
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    int seen = 0, twoRecords = 0;
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const DpcdRegisterEntry& r = rows[i];
        if (r.address < 0xF0000 || r.address > 0xF02FF)
            continue;
        ++seen;
        twoRecords += r.recordCount == 2;
        for (uint32_t j = 0; j < r.recordCount; ++j)
            EXPECT_EQ(0u, r.records[j].edpMask) << std::hex << r.address;
    }
    // Eight blocks of 78 rows, 80 offsets less the two empty ones, make 624. Eight FEC blocks of
    // five rows add 40, and the repeater-wide bytes F0000h to F000Ah add 11, which gives 675.
    EXPECT_EQ(675, seen);
    // The four link quality rows in each of eight blocks make 32, and the capability row at offset
    // 4 of each FEC block adds 8, for a total of 40.
    EXPECT_EQ(8 * 4 + 8, twoRecords);
}

TEST(DpcdPhyRepeaterRows, AddressesBetweenRowsHaveNoRow) {
    // The list takes gaps inside blocks as well as edges: F0072h is offset 12h of repeater 2,
    // F025Fh is offset 1Fh of repeater 8, F02CEh is the first address after the last FEC row, and
    // F0300h lies just outside the range counted above.
    for (uint32_t a : {0xF000Bu, 0xF000Fu, 0xF0022u, 0xF002Fu, 0xF0072u, 0xF025Fu, 0xF0293u, 0xF0296u,
                       0xF0297u, 0xF02CEu, 0xF02D0u, 0xF02FFu, 0xF0300u, 0xFFEFFu}) {
        EXPECT_EQ(nullptr, dpcdFindRow(a)) << std::hex << a;
        // The linear walk is asked as well, so both lookups have to agree on a miss and not just
        // on a hit.
        EXPECT_EQ(nullptr, dpcdFindRowLinear(a)) << std::hex << a;
    }
}

TEST(DpcdPhyRepeaterRows, Accesses) {
    using V = std::vector<std::string>;
    const DpcdTest S = DpcdTest::S, E = DpcdTest::E;
    const char* const kCount = "F0002h PHY_REPEATER_CNT";
    const char* const kMode = "F0003h PHY_REPEATER_MODE";
    // The capability-0 list reading data; its bit 0 applies from DP 1.4a on.
    auto capability = [](const char* head, uint32_t data, bool withCapable) {
        // Names of bits 1 to 7 in order, so bit b is found at index b - 1. Bit 0 is handled apart
        // because it depends on the version.
        static const char* const kNames[] = {
            "UNCORRECTED_BLOCK_ERROR_COUNT_CAPABLE", "CORRECTED_BLOCK_ERROR_COUNT_CAPABLE",
            "CORRECTED_BIT_ERROR_COUNT_CAPABLE",     "PARITY_BLOCK_ERROR_COUNT_CAPABLE",
            "PARITY_BIT_ERROR_COUNT_CAPABLE",        "FEC_RUNNING_INDICATOR_SUPPORTED",
            "FEC_ERROR_REPORTING_POLICY_SUPPORTED"};
        V out = {head};
        // With data 03h under DP 1.4 bit 0 is set and still not expected, because a field that
        // does not apply is skipped whatever its value. When it does apply, it shows a bare digit
        // with no text.
        if (withCapable)
            out.push_back(std::string("0 FEC_CAPABLE=") + (data & 1 ? "1" : "0"));
        for (int b = 1; b < 8; ++b) {
            const bool set = (data >> b) & 1;
            // Bits 1 to 5 read as capable or not, bits 6 and 7 as supported or not. Data 81h
            // therefore gives "0 Not capable" for bits 1 to 5, "0 Not supported" for bit 6 and "1
            // Supported" for bit 7.
            const char* text =
                b < 6 ? (set ? "1 Capable" : "0 Not capable") : (set ? "1 Supported" : "0 Not supported");
            out.push_back(std::to_string(b) + " " + kNames[b - 1] + "=" + text);
        }
        return out;
    };
    // Each expectation is the head followed by the fields that apply, in list order. A head alone
    // means that the row exists but no field applies to that version, while an empty list means
    // that the address has no row. The index given to dp follows the case names: 4 is DP 1.3, 5 is
    // 1.4, 6 is 1.4a, 7 is 2.0 and 8 is 2.1.
    const DpcdAccessCase cases[] = {
        // Repeater count: one bit per count, every other value reserved.
        {"one repeater", 0xF0002, dp(4), 0x80, S, E,
         V{kCount, "7:0 PHY_REPEATER_CNT=80h 1 PHY Repeaters are present"}},
        {"eight repeaters", 0xF0002, dp(8), 0x01, S, E,
         V{kCount, "7:0 PHY_REPEATER_CNT=01h 8 PHY Repeaters are present"}},
        {"four repeaters", 0xF0002, dp(5), 0x10, S, E,
         V{kCount, "7:0 PHY_REPEATER_CNT=10h 4 PHY Repeaters are present"}},
        {"no repeater bit", 0xF0002, dp(5), 0x00, S, E, V{kCount, "7:0 PHY_REPEATER_CNT=00h RESERVED"}},
        {"two bits", 0xF0002, dp(5), 0x03, S, E, V{kCount, "7:0 PHY_REPEATER_CNT=03h RESERVED"}},
        {"top bit and more", 0xF0002, dp(5), 0xC0, S, E, V{kCount, "7:0 PHY_REPEATER_CNT=C0h RESERVED"}},
        {"count before DP 1.3", 0xF0002, dp(3), 0x80, S, E, V{kCount}},
        // Mode: two values have texts.
        {"transparent", 0xF0003, dp(6), 0x55, S, E,
         V{kMode, "7:0 PHY_REPEATER_MODE=55h Transparent mode (default)"}},
        {"non-transparent", 0xF0003, dp(6), 0xAA, S, E,
         V{kMode, "7:0 PHY_REPEATER_MODE=AAh non-transparent mode"}},
        {"mode next to transparent", 0xF0003, dp(6), 0x56, S, E,
         V{kMode, "7:0 PHY_REPEATER_MODE=56h RESERVED"}},
        {"mode zero", 0xF0003, dp(6), 0x00, S, E, V{kMode, "7:0 PHY_REPEATER_MODE=00h RESERVED"}},
        {"mode FFh", 0xF0003, dp(6), 0xFF, S, E, V{kMode, "7:0 PHY_REPEATER_MODE=FFh RESERVED"}},
        {"lane count", 0xF0004, dp(5), 0x04, S, E,
         V{"F0004h MAX_LANE_COUNT_PHY_REPEATER", "7:0 MAX_LANE_COUNT=04h Four lanes (Lanes 0, 1, 2, and 3)"}},
        {"wake timeout", 0xF0005, dp(6), 0x85, S, E,
         V{"F0005h PHY_REPEATER_EXTENDED_WAKE_TIMEOUT", "6:0 EXTENDED_WAKE_TIMEOUT_REQUEST=05h",
           "7 EXTENDED_WAKE_TIMEOUT_GRANT=1 DP Source device has granted the extended wake timeout"}},
        {"link rate as the sink's", 0xF0001, dp(5), 0x1E, S, E,
         V{"F0001h MAX_LINK_RATE_PHY_REPEATER", "7:0 MAX_LINK_RATE=1Eh 8.1Gbps/lane"}},
        // The 128b/132b rate bits move between DP 2.0 and 2.1.
        {"rates under DP 2.0", 0xF0007, dp(7), 0x06, S, E,
         V{"F0007h PHY_REPEATER_128b132b_DP_RATES", "1 13.5 Gbps per Lane Support=1 Supported",
           "2 20 Gbps per Lane Support=1 Supported"}},
        {"rates under DP 2.1", 0xF0007, dp(8), 0x03, S, E,
         V{"F0007h PHY_REPEATER_128b132b_DP_RATES", "0 10 Gbps per Lane Support=1 Supported",
           "1 20 Gbps per Lane Support=1 Supported", "2 13.5 Gbps per Lane Support=0 Not supported"}},
        {"rates under DP 1.4a", 0xF0007, dp(6), 0x07, S, E, V{"F0007h PHY_REPEATER_128b132b_DP_RATES"}},
        {"EQ done of the last repeater", 0xF0008, dp(8), 0x80, S, E,
         V{"F0008h EQ Done per LTTPR",
           "0 LTTPR1 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "1 LTTPR2 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "2 LTTPR3 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "3 LTTPR4 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "4 LTTPR5 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "5 LTTPR6 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "6 LTTPR7 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=0 Not "
           "supported",
           "7 LTTPR8 shall set this bit after its DFP successfully achieves LANEx_CHANNEL_EQ_DONE=1 "
           "Supported"}},
        // Two-record rows: the link quality name for DP 1.3 and 1.4, margining for DP 2.1.
        {"link quality under DP 1.4", 0xF0015, dp(5), 0x03, S, E,
         V{"F0015h LINK_QUAL_LANE0_SET_PHY_REPEATER", "6:0 LINK_QUAL_PATTERN_SET=03h PRBS7 transmitted"}},
        {"link quality under DP 2.1", 0xF0018, dp(8), 0x98, S, E,
         V{"F0018h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER1", "6:0 LINK_QUAL_PATTERN_SET=18h PRBS9",
           "7 LTTPR CLOCK SWITCH link qual test SET=1 D10.2 test pattern transmitted"}},
        {"link quality where no record applies", 0xF0016, dp(6), 0x01, S, E,
         V{"F0016h LINK_QUAL_LANE1_SET_PHY_REPEATER",
           "6:0 LINK_QUAL_PATTERN_SET=01h D10.2 test pattern transmitted"}},
        {"FEC capability under DP 1.4", 0xF0294, dp(5), 0x03, S, E,
         capability("F0294h FEC_CAPABILITY_PHY_REPEATER1", 0x03, false)},
        {"repeater 2 capability under DP 1.4", 0xF029C, dp(5), 0x00, S, E,
         capability("F029Ch FEC_CAPABILITY_PHY_REPEATER2", 0x00, false)},
        {"capability 1 of repeater 8 under DP 2.0", 0xF02CD, dp(7), 0x81, S, E,
         capability("F02CDh FEC_CAPABILITY_1_PHY_REPEATER8", 0x81, true)},
        // The same offset in repeater 1 and repeater 8.
        {"margining range, repeater 1", 0xF0019, dp(8), 0x21, S, E,
         V{"F0019h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER1",
           "5:0 MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER1=21h"}},
        {"margining range, repeater 8", 0xF0249, dp(8), 0x21, S, E,
         V{"F0249h RX_LANE_MARGINING_CAPABILITY_PHY_REPEATER1",
           "5:0 MAXIMUM_VOLTAGE_OFFSET_OPTIONAL_RANGE_PHY_REPEATER1=21h"}},
        {"identification, repeater 1", 0xF0044, dp(4), 0x41, S, E,
         V{"F0044h LT-tnable PHY Repeater Device Identification String", "7:0 =41h"}},
        {"identification, repeater 8", 0xF0274, dp(4), 0x41, S, E,
         V{"F0274h LT-tnable PHY Repeater Device Identification String", "7:0 =41h"}},
        {"read interval, repeater 8", 0xF0250, dp(6), 0x00, S, E,
         V{"F0250h TRAINING_AUX_RD_INTERVAL_PHY_REPEATER",
           std::string("6:0 TRAINING_AUX_RD_INTERVAL_PHY_REPEATER=00h ") +
               dpcdValueText(row(0x0000E).fields[0], 0)}},
        // The FEC error count: low byte, then bits 14:8 with the valid bit.
        {"count low byte", 0xF0291, dp(5), 0x5A, S, E,
         V{"F0291h FEC_ERROR_COUNT_PHY_REPEATER1", "7:0 FEC_ERROR_COUNT_PHY_REPEATER1 [7:0]=5Ah"}},
        {"count high byte valid", 0xF0292, dp(5), 0x80, S, E,
         V{"F0292h FEC_ERROR_COUNT_PHY_REPEATER1", "6:0 FEC_ERROR_COUNT_PHY_REPEATER1 [14:8]=00h",
           "7 FEC_ERROR_COUNT_VALID=1 Valid"}},
        {"count high byte of repeater 6", 0xF02BA, dp(8), 0x7F, S, E,
         V{"F02BAh FEC_ERROR_COUNT_PHY_REPEATER6", "6:0 FEC_ERROR_COUNT_PHY_REPEATER6 [14:8]=7Fh",
           "7 FEC_ERROR_COUNT_VALID=0 Not valid"}},
        {"count before DP 1.4", 0xF0292, dp(4), 0x80, S, E, V{"F0292h FEC_ERROR_COUNT_PHY_REPEATER1"}},
        {"status of repeater 1 under DP 2.1", 0xF0290, dp(8), 0x05, S, E,
         V{"F0290h FEC_STATUS_PHY_REPEATER1", "0 FEC_DECODE_EN_DETECTED=1 Detected",
           "1 FEC_DECODE_DIS_DETECTED=0 Not detected", "2 FEC_RUNNING_INDICATOR=1 FEC is running."}},
        {"status of repeater 3 under DP 1.4", 0xF02A0, dp(5), 0x05, S, E,
         V{"F02A0h FEC_PHY_REPEATER3 CONFIGURATION AND STATUS FIELD", "0 FEC_DECODE_EN_DETECTED=1 Detected",
           "1 FEC_DECODE_DIS_DETECTED=0 Not detected"}},
        {"capability of repeater 5 names its repeater", 0xF02B4, dp(6), 0x00, S, E,
         capability("F02B4h FEC_CAPABILITY_PHY_REPEATER5", 0x00, true)},
        // Addresses between rows.
        {"after the repeater-wide bytes", 0xF000B, dp(8), 0x00, S, E, V{}},
        {"offset 12h of repeater 2", 0xF0072, dp(8), 0x00, S, E, V{}},
        {"FEC offset 3", 0xF0293, dp(8), 0x00, S, E, V{}},
        {"after the FEC blocks", 0xF02CE, dp(8), 0x00, S, E, V{}},
    };
    for (const DpcdAccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the full vectors catches an extra line, a missing one and a wrong order alike,
        // and a failure does not stop the cases that follow.
        EXPECT_EQ(c.expected, describe(c));
    }
    // Under DP 2.0 and 2.1 the capability rows are headed by their second record.
    for (int v : {7, 8}) {
        EXPECT_STREQ("FEC_CAPABILITY_0_PHY_REPEATER1", dpcdChooseRecord(row(0xF0294), dp(v), S)->name);
        EXPECT_STREQ("FEC_CAPABILITY_0_PHY_REPEATER8", dpcdChooseRecord(row(0xF02CC), dp(v), S)->name);
    }
    // DP 1.4a still selects the first record, whose name lacks the _0, so the switch lies between
    // indexes 6 and 7.
    EXPECT_STREQ("FEC_CAPABILITY_PHY_REPEATER1", dpcdChooseRecord(row(0xF0294), dp(6), S)->name);
    EXPECT_STREQ("FEC_CAPABILITY_PHY_REPEATER8", dpcdChooseRecord(row(0xF02CC), dp(6), S)->name);
}

} // namespace
