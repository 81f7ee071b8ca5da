// The DPCD register description: invariants of every row, the totals,
// order, listing and shared objects of the whole table, accesses as
// the DisplayPort AUX decoder makes them (address, versions and data to the
// head, the fields that apply, their value forms and texts), the texts of
// single values, the value rules on hand-made field records, and the listing
// order with the addresses that have no row.
#include "DpcdAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks each row by itself against the limits that the other tests rely on. Checks whose failure
// would make later reads run off an array or through a null pointer use the fatal form; the rest
// report and go on.
TEST(DpcdTable, InvariantsOfEveryRow) {
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    const int n = dpcdRowCount();
    ASSERT_GT(n, 0);
    // Collects the addresses of the text arrays used where there is no text. As a set of pointers
    // it ends with one element only if they are all the same object, which is what is asserted
    // after the loop.
    std::set<const DpcdValueTexts*> emptyRows;
    for (int i = 0; i < n; ++i) {
        const DpcdRegisterEntry& row = rows[i];
        SCOPED_TRACE(row.address);
        if (i > 0) {
            // Strictly less, so a repeated address fails as well as a wrong order.
            EXPECT_LT(rows[i - 1].address, row.address);
        }
        // Addresses are 20 bits wide, so FFFFFh is the highest one; the full scan in the
        // whole-table test covers the same range.
        EXPECT_LE(row.address, 0xFFFFFu);
        // Fatal because this count bounds the loop that indexes the records below.
        ASSERT_TRUE(row.recordCount == 1 || row.recordCount == 2);
        for (uint32_t j = 0; j < row.recordCount; ++j) {
            const DpcdRegisterRecord& r = row.records[j];
            // The nine bits allowed here match the indexes 0 to 8 that the access cases give to
            // dp; the eDP mask on the next line has room for seven.
            EXPECT_EQ(0u, r.dpMask & ~0x1FFu);
            EXPECT_EQ(0u, r.edpMask & ~0x7Fu);
            // Values 1 to 3 are the non-empty combinations of two coding bits, so a record that
            // names no coding is rejected.
            EXPECT_TRUE(r.codingMask >= 1 && r.codingMask <= 3);
            // The name is a fixed array, so a terminator has to lie inside it; a name filling it
            // to the last byte would make string functions read past its end.
            EXPECT_TRUE(std::memchr(r.name, 0, sizeof r.name));
        }
        // Declared outside the loop because after it k is both the number of field records and the
        // index of the end record.
        int k = 0;
        const DpcdFieldRecord* f = row.fields;
        // The bound is tested before the record is read, so a list without an end record stops at
        // the limit instead of being read further.
        for (; k < kDpcdMaxFieldRecords && !dpcdIsEndRecord(f[k]); ++k) {
            const DpcdFieldRecord& x = f[k];
            EXPECT_EQ(0u, x.dpMask & ~0x1FFu);
            EXPECT_EQ(0u, x.edpMask & ~0x7Fu);
            // Fields may carry 15 besides the values 1 to 3 allowed for records.
            EXPECT_TRUE(x.codingMask >= 1 && (x.codingMask <= 3 || x.codingMask == 15));
            // Every field in the table lies within the byte at its row's address. Fields that
            // reach into other bytes are tried only on the hand-made records further down.
            EXPECT_EQ(0, x.byteIndex);
            EXPECT_EQ(0, x.byteOffset);
            // The table writes its bounds in order, with the high bit in msb. The value function
            // also takes them swapped, as one of the hand-made cases shows, so this is a rule of
            // the table and not a need of the extraction.
            EXPECT_TRUE(0 <= x.lsb && x.lsb <= x.msb && x.msb <= 7);
            // Both pointers and the count are checked before the text loop dereferences them. A
            // field without texts still points at the shared empty row, so its count is at least 1
            // as well.
            ASSERT_TRUE(x.name && x.texts);
            ASSERT_GE(x.textCount, 1);
            // A field of w bits has 2 to the power w values and can use no more texts than that.
            // Fewer are allowed: the three-bit field of 0009Eh has seven, and value 7 then has an
            // empty text.
            EXPECT_LE(x.textCount, 1 << dpcdFieldWidth(x));
            for (int t = 0; t < x.textCount; ++t)
                EXPECT_TRUE(std::memchr(x.texts[t].text, 0, sizeof x.texts[t].text));
            // Without this show bit no text is displayed, and the field has to point at the common
            // empty row instead of an array of its own.
            if (!(x.show & kDpcdShowTexts)) {
                emptyRows.insert(x.texts);
            }
        }
        // Proves that the loop stopped at an end record and not at the limit, which makes f[k]
        // valid to read in the lines below.
        ASSERT_LT(k, kDpcdMaxFieldRecords);
        // At least one field is required of each row. A head without fields in the access cases
        // comes from versions that no field applies to, not from an empty list.
        EXPECT_GE(k, 1);
        EXPECT_LE(k, 8);
        // The end record has to be written in one fixed way: mark -1, no show bits, and texts
        // pointing at the shared empty row, which the insertion below feeds into the same set.
        EXPECT_EQ(-1, f[k].mark);
        EXPECT_EQ(0u, f[k].show);
        emptyRows.insert(f[k].texts);
        // The fast lookup finds the row the walk from the first finds.
        EXPECT_EQ(dpcdFindRowLinear(row.address), dpcdFindRow(row.address));
    }
    // One empty row serves every end record and every field without texts.
    ASSERT_EQ(1u, emptyRows.size());
    // Being one object is not enough: its text must also be empty, or fields without texts would
    // have something to display.
    EXPECT_STREQ("", (*emptyRows.begin())->text);
}

// Whether two field lists read alike: the same records with the same texts,
// wherever the texts are stored.
bool listsReadAlike(const DpcdFieldRecord* a, const DpcdFieldRecord* b) {
    // Both lists advance together until either ends. They match only if they end at the same step,
    // so a list that is a prefix of a longer one counts as different.
    for (;; ++a, ++b) {
        if (dpcdIsEndRecord(*a) || dpcdIsEndRecord(*b))
            return dpcdIsEndRecord(*a) && dpcdIsEndRecord(*b);
        // Names are compared by content, as two lists may store them apart. The byte index and
        // offset are not compared here; the row invariants hold both at 0 throughout the table.
        if (a->dpMask != b->dpMask || a->edpMask != b->edpMask || a->codingMask != b->codingMask ||
            a->msb != b->msb || a->lsb != b->lsb || a->mark != b->mark || a->kind != b->kind ||
            a->show != b->show || std::strcmp(a->name, b->name) != 0 || a->textCount != b->textCount)
            return false;
        // The counts were found equal above, so one bound is valid for both arrays.
        for (int t = 0; t < a->textCount; ++t)
            if (std::strcmp(a->texts[t].text, b->texts[t].text) != 0)
                return false;
    }
}

// Walks the listing once to gather totals and distinct objects, then scans the address space and
// compares field lists in pairs. The totals are fixed numbers, so adding or removing a row, or
// changing what it shares, means updating the matching ones here.
TEST(DpcdTable, WholeTableFromFirstRowToLast) {
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    const int n = dpcdRowCount();
    // Fatal because the last row is read as rows[n - 1] right after, which needs a table that is
    // not empty.
    ASSERT_EQ(1350, n);
    EXPECT_EQ(0x00000u, rows[0].address);
    EXPECT_EQ(0xFFF01u, rows[n - 1].address);
    int records = 0, fields = 0, twoRecordRows = 0;
    std::set<uint32_t> listed;
    // Sets of addresses count distinct objects, while the integers count uses: a list shared by
    // eight rows adds its fields eight times to the total but one entry to the set.
    std::set<const DpcdRegisterRecord*> recordObjects;
    std::set<const DpcdFieldRecord*> listObjects;
    std::set<const DpcdValueTexts*> textObjects;
    for (int i = 0; i < n; ++i) {
        const DpcdRegisterEntry& r = rows[i];
        if (i > 0) {
            ASSERT_LT(rows[i - 1].address, r.address) << i;
        }
        // The listing reaches each row, and both lookups lead back to it.
        EXPECT_TRUE(listed.insert(r.address).second);
        // Comparing the addresses of the entries shows that both lookups return the element of
        // this very array and not an equal one elsewhere.
        EXPECT_EQ(&r, dpcdFindRow(r.address));
        EXPECT_EQ(&r, dpcdFindRowLinear(r.address));
        records += int(r.recordCount);
        twoRecordRows += r.recordCount == 2;
        recordObjects.insert(r.records);
        listObjects.insert(r.fields);
        const DpcdFieldRecord* f = r.fields;
        // The walk needs no upper bound as long as every list holds an end record, which the row
        // invariants check within kDpcdMaxFieldRecords.
        for (; !dpcdIsEndRecord(*f); ++f) {
            ++fields;
            textObjects.insert(f->texts);
        }
        // After the loop f is at the end record. Its texts are the shared empty row, so this adds
        // at most one element over all rows.
        textObjects.insert(f->texts);
    }
    // Agrees with the row counts: 1350 rows with one record each, plus a second one in 50 of them,
    // make 1400.
    EXPECT_EQ(1400, records);
    EXPECT_EQ(2792, fields);
    EXPECT_EQ(50, twoRecordRows);
    // No address outside the listing has a row.
    int described = 0;
    // Scans all 1,048,576 addresses of 20 bits. The loop above found each listed row, so an equal
    // count means that none of the other addresses is answered.
    for (uint32_t a = 0; a <= 0xFFFFF; ++a)
        described += dpcdFindRow(a) != nullptr;
    EXPECT_EQ(n, described);
    // Every share the row lists state is one object, so a share that turned
    // into a copy, or a copy merged into a share, changes these.
    EXPECT_EQ(614u, recordObjects.size());
    EXPECT_EQ(527u, listObjects.size());
    EXPECT_EQ(567u, textObjects.size());
    // Field lists that read alike are one object; 6000Bh alone has a list of
    // its own equal to the one of 60001h.
    std::vector<const DpcdFieldRecord*> lists(listObjects.begin(), listObjects.end());
    // Tries each unordered pair once, 527 * 526 / 2 = 138,601 of them; listsReadAlike returns at
    // the first difference, so most of the work is cut short.
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t j = i + 1; j < lists.size(); ++j) {
            // The set orders its elements by their place in memory, not by register address, so
            // the one permitted pair can come up either way round and both orders are accepted.
            const bool touchPair =
                (lists[i] == dpcdFindRow(0x60001)->fields && lists[j] == dpcdFindRow(0x6000B)->fields) ||
                (lists[j] == dpcdFindRow(0x60001)->fields && lists[i] == dpcdFindRow(0x6000B)->fields);
            // Works in both directions: the permitted pair has to read alike, and every other pair
            // has to differ. Two equal lists stored apart by mistake would therefore fail here.
            EXPECT_EQ(touchPair, listsReadAlike(lists[i], lists[j])) << i << " " << j;
        }
}

// Names particular shares behind the totals above, so a failure points at a row and not just at a
// changed count. The comparisons are of pointers, not contents.
TEST(DpcdTable, SharedListsAreOneObject) {
    // Dereferences the lookup result at once, so every address passed in has to have a row.
    auto fields = [](uint32_t a) { return dpcdFindRow(a)->fields; };
    EXPECT_EQ(fields(0x00008), fields(0x0000A));
    EXPECT_EQ(fields(0x00009), fields(0x0000B));
    // Even addresses take the list of 00010h and odd ones that of 00011h, so 00012h follows the
    // first and 0001Fh the second. The two lists are then required to be different objects;
    // otherwise the alternation would prove nothing.
    for (uint32_t a = 0x00012; a <= 0x0001F; ++a)
        EXPECT_EQ(fields(a & 1 ? 0x00011 : 0x00010), fields(a)) << a;
    EXPECT_NE(fields(0x00010), fields(0x00011));
    const DpcdFieldRecord* rate = fields(0x00001);
    // The first three field records of the link rate row use one text array, though the fields
    // themselves are separate records.
    EXPECT_EQ(rate[0].texts, rate[1].texts);
    EXPECT_EQ(rate[0].texts, rate[2].texts);
    const DpcdFieldRecord* throughput = fields(0x0006B);
    EXPECT_EQ(throughput[0].texts, throughput[1].texts);
    // The DFP bytes of one port type take the list of the analog VGA or DVI
    // row, and the byte-wide and per-bit rows of the DFP extension theirs.
    for (uint32_t a : {0x00085u, 0x00088u, 0x0008Bu})
        EXPECT_EQ(fields(0x00082), fields(a)) << a;
    for (uint32_t a : {0x00087u, 0x0008Au})
        EXPECT_EQ(fields(0x00084), fields(a)) << a;
    EXPECT_EQ(fields(0x000A0), fields(0x000A1));
    EXPECT_EQ(fields(0x000A9), fields(0x000AB));
    EXPECT_EQ(fields(0x000AC), fields(0x000AD));
    EXPECT_EQ(fields(0x000AC), fields(0x000AE));
    // A text list shared across the two row lists.
    EXPECT_EQ(fields(0x00065)[0].texts, fields(0x00097)[0].texts);
    // Equal texts written out twice stay two lists.
    EXPECT_NE(fields(0x00060)[2].texts, fields(0x00060)[3].texts);
}

TEST(DpcdTable, Accesses) {
    using V = std::vector<std::string>;
    // The index given to dp starts at 0 for DP 1.0, with 5 for 1.4, 6 for 1.4a, 7 for 2.0 and 8
    // for 2.1; a second argument of 1 stands for the 128b/132b coding. For edp, 0 is 1.2, 2 is
    // 1.4, 4 is 1.4b and 5 is 1.5. Case names that mention test E or S mean the second of the two
    // tests, the one applied to the fields.
    const DpcdAccessCase cases[] = {
        {"two hex digits for 8 bits, with the value's text", 0x00000, dp(6), 0x14, DpcdTest::S, DpcdTest::E,
         V{"00000h DPCD_REV", "7:0 Revision Number=14h DPCD r1.4"}},
        {"a value past the text array has no text", 0x00000, dp(6), 0xF5, DpcdTest::S, DpcdTest::E,
         V{"00000h DPCD_REV", "7:0 Revision Number=F5h"}},
        {"one digit up to 4 bits, two from 5", 0x00002, dp(6), 0x84, DpcdTest::S, DpcdTest::E,
         V{"00002h MAX_LANE_COUNT", "4:0 MAX_LANE_COUNT=04h 4 lanes (Lanes 0, 1, 2, and 3)",
           "5 POST_LT_ADJ_REQ_SUPPORTED=0 Post-Link Training Adjust Request is not supported",
           "6 TPS3_SUPPORTED=0 TPS3 is not supported",
           "7 ENHANCED_FRAME_CAP=1 Enhanced Framing symbol sequence for BS and BR is supported"}},
        {"a 5-bit value past its 16 texts", 0x00002, dp(6), 0x1F, DpcdTest::S, DpcdTest::E,
         V{"00002h MAX_LANE_COUNT", "4:0 MAX_LANE_COUNT=1Fh",
           "5 POST_LT_ADJ_REQ_SUPPORTED=0 Post-Link Training Adjust Request is not supported",
           "6 TPS3_SUPPORTED=0 TPS3 is not supported",
           "7 ENHANCED_FRAME_CAP=0 Enhanced Framing symbol sequence for BS and BR is not supported"}},
        {"hex digit of a 4-bit field", 0x00023, dp(6), 0x0B, DpcdTest::S, DpcdTest::E,
         V{"00023h MSTM_CAP", "3:0 AG_FACTOR=B RESERVED", "7:4 VG_FACTOR=0 3ms"}},
        {"decimal by show 0A; no text without 20h", 0x00007, dp(6), 0x0C, DpcdTest::S, DpcdTest::E,
         V{"00007h DOWN_STREAM_PORT_COUNT", "3:0 DFP_COUNT=12",
           "6 MSA_TIMING_PAR_IGNORED=0 Sink device requires the MSA timing parameters",
           "7 OUI Support=0 OUI is not supported"}},
        {"nameless fields, empty value-0 texts", 0x00064, dp(6), 0x02, DpcdTest::S, DpcdTest::E,
         V{"00064h DSC SLICE CAPABILITIES 1", "0 =0", "1 =1 2_Slice_per_DP_DSC_Sink_Device", "3 =0", "4 =0",
           "5 =0", "6 =0", "7 =0"}},
        {"fields of later versions skipped", 0x00008, dp(2), 0x06, DpcdTest::S, DpcdTest::E,
         V{"00008h RECEIVE_PORT0_CAP_0", "1 LOCAL_EDID_PRESENT=1 This receiver port has a local EDID",
           "2 ASSOCIATED_TO_PRECEDING_PORT=1 This port is used for the secondary isochronous stream"}},
        {"every field from DP 1.4", 0x00008, dp(5), 0x00, DpcdTest::S, DpcdTest::E,
         V{"00008h RECEIVE_PORT0_CAP_0",
           "1 LOCAL_EDID_PRESENT=0 This receiver port does not have a local EDID",
           "2 ASSOCIATED_TO_PRECEDING_PORT=0 This port is used for the main isochronous stream",
           "3 HBLANK_EXPANSION_CAPABLE=0 DPRX is not capable of Horizontal Blanking Expansion operation",
           "4 BUFFER_SIZE_UNIT=0 Units are in pixel counts",
           "5 BUFFER_SIZE_PER_PORT=0 Buffer size is per-lane",
           "6 HBLANK_REDUCTION_CAPABLE=0 DPRX cannot reduce the HBlank pixel count"}},
        {"a head without fields", 0x00006, dp(0), 0x01, DpcdTest::S, DpcdTest::E,
         V{"00006h MAIN_LINK_CHANNEL_CODING"}},
        {"GUID_2 before DP 2.0", 0x00040, dp(6), 0x01, DpcdTest::S, DpcdTest::E, V{"00040h GUID_2"}},
        {"eDP-only register under DP", 0x0002E, dp(8), 0x0F, DpcdTest::S, DpcdTest::E,
         V{"0002Eh RECEIVER_ADVANCED_LINK_POWER_MANAGEMENT_CAPABILITIES"}},
        {"eDP-only register under eDP 1.4", 0x0002E, edp(2), 0x01, DpcdTest::S, DpcdTest::E,
         V{"0002Eh RECEIVER_ADVANCED_LINK_POWER_MANAGEMENT_CAPABILITIES",
           "0 ALPM_CAP=1 Receiver supports ALPM; PM_State 3a (FW_SLEEP) is supported, by default"}},
        {"eDP-only register under eDP 1.5", 0x0002E, edp(5), 0x00, DpcdTest::S, DpcdTest::E,
         V{"0002Eh RECEIVER_ADVANCED_LINK_POWER_MANAGEMENT_CAPABILITIES",
           "0 ALPM_CAP=0 Receiver does not support ALPM (default)",
           "1 PM_State 2a Support=0 PM_State 2a (FW_STANDBY) is not supported",
           "2 AUX_LESS_ALPM_CAP=0 Sink device does not support AUX-less ALPM (default)",
           "3 AUX_LESS_ALPM_ML_PHY_SLEEP_STATUS_SUPPORTED=0 Sink device does not support DPCD 0200Bh[3]."}},
        {"test E lets a DP-only field through under eDP", 0x00000, edp(2), 0x14, DpcdTest::S, DpcdTest::E,
         V{"00000h DPCD_REV", "7:0 Revision Number=14h DPCD r1.4"}},
        {"test S does not", 0x00000, edp(2), 0x14, DpcdTest::E, DpcdTest::S, V{"00000h DPCD_REV"}},
        {"coding 128b/132b under DP 2.1", 0x00001, dp(8, 1), 0x1E, DpcdTest::S, DpcdTest::E,
         V{"00001h MAX_LINK_RATE", "7:0 MAX_LINK_RATE=1Eh 8.1Gbps/lane"}},
        {"the first record under DP 1.4a", 0x00001, dp(6), 0x0A, DpcdTest::S, DpcdTest::E,
         V{"00001h MAX_LINK_RATE", "7:0 MAX_LINK_RATE=0Ah 2.7Gbps/lane"}},
        {"no record under eDP 1.2, test E", 0x00001, edp(0), 0x0A, DpcdTest::S, DpcdTest::E,
         V{"00001h MAX_LINK_RATE"}},
        {"no record under eDP 1.2, test S", 0x00001, edp(0), 0x0A, DpcdTest::E, DpcdTest::S,
         V{"00001h MAX_LINK_RATE"}},
        {"the eDP field of a bit under eDP 1.4", 0x00069, edp(2), 0x04, DpcdTest::S, DpcdTest::E,
         V{"00069h DSC COLOR FORMAT CAPABILITIES", "0 RGB Support=0 RGB is not supported",
           "1 YCbCr 4:4:4 Support=0 YCbCr 4:4:4 is not supported",
           "2 YCbCr 4:2:2 Support=1 YCbCr 4:2:2 is supported"}},
        {"the DP field of that bit under DP 1.4", 0x00069, dp(5), 0x04, DpcdTest::S, DpcdTest::E,
         V{"00069h DSC COLOR FORMAT CAPABILITIES", "0 RGB Support=0 RGB is not supported",
           "1 YCbCr 4:4:4 Support=0 YCbCr 4:4:4 is not supported",
           "2 YCbCr Simple 4:2:2 Support=1 YCbCr 4:2:2 Simple is supported",
           "3 YCbCr Native 4:2:2 Support=0 YCbCr Native 4:2:2 is not supported.",
           "4 YCbCr Native 4:2:0 Support=0 YCbCr Native 4:2:0 is not supported"}},
        {"short list and a full one in one byte", 0x0006E, dp(7), 0xFF, DpcdTest::S, DpcdTest::E,
         V{"0006Eh DSC COLOR FORMAT CAPABILITIES",
           "4:0 For MAX_bpp_DELTA Version 1:RGB_YCbCr444_SimpleYCbCr422_MAX_bpp_DELTA=1Fh",
           "7:5 For MAX_bpp_DELTA Version 1:NativeYCbCr420_MAX_bpp_DELTA=7 18bpp"}},
        {"DP 2.0 fields under DP 1.4a", 0x0006E, dp(6), 0xFF, DpcdTest::S, DpcdTest::E,
         V{"0006Eh DSC COLOR FORMAT CAPABILITIES"}},
        {"quoted as stored", 0x00021, dp(6), 0x20, DpcdTest::S, DpcdTest::E,
         V{"00021h MSTM_CAP", "0 MST_CAP=0 Does not support either multi-stream transport or Sideband MSG",
           "1 SINGLE_STREAM_SIDEBAND_MSG_SUPPORT=0 Does not support Sideband MSG",
           "4:2 DOWN_REP_UP_REQ_RESPONSE_TIME=0 110 ms (default)",
           "5 CEC_TUNNELING_CAP=1  Supports CEC Tunneling capability."}},
        {"eDP-only PSR register under DP", 0x00070, dp(8), 0x02, DpcdTest::S, DpcdTest::E,
         V{"00070h PANEL SELF REFRESH CAPABILITY SUPPORTED AND VERSION"}},
        {"PSR register under eDP 1.2, before its versions", 0x00070, edp(0), 0x02, DpcdTest::S, DpcdTest::E,
         V{"00070h PANEL SELF REFRESH CAPABILITY SUPPORTED AND VERSION"}},
        {"PSR register under eDP 1.4", 0x00070, edp(2), 0x02, DpcdTest::S, DpcdTest::E,
         V{"00070h PANEL SELF REFRESH CAPABILITY SUPPORTED AND VERSION",
           "7:0 PSR Support and Version=02h Panel Self Refresh with Selective Update (SU) capability is "
           "supported, "
           "PSR version is 02h (PSR2)"}},
        {"the eDP 1.5 bit of a register from eDP 1.4 skipped", 0x00071, edp(2), 0x4B, DpcdTest::S,
         DpcdTest::E,
         V{"00071h PANEL SELF REFRESH CAPABILITIES",
           "0 Link Training Requirement of Sink on PSR Exit when Main-Link is OFF=1 No Link Training is "
           "needed on "
           "PSR exit when the Main-Link is disabled",
           "3:1 PSR Setup Time=5 555us",
           "4 Y-coordinate Requirement of Sink Device on PSR2Selective Update=0 Y-coordinate is not required "
           "for "
           "PSR2 SU (default)",
           "5 Panel Self Refresh 2 Selective Update Granularity Required=0 SU coordinates are not required "
           "to "
           "adhere to any granularity"}},
        {"and shown under eDP 1.5, a three-bit RESERVED", 0x00071, edp(5), 0x0E, DpcdTest::S, DpcdTest::E,
         V{"00071h PANEL SELF REFRESH CAPABILITIES",
           "0 Link Training Requirement of Sink on PSR Exit when Main-Link is OFF=0 Needs training on PSR "
           "exit "
           "when the Main-Link is disabled (default)",
           "3:1 PSR Setup Time=7 RESERVED",
           "4 Y-coordinate Requirement of Sink Device on PSR2Selective Update=0 Y-coordinate is not required "
           "for "
           "PSR2 SU (default)",
           "5 Panel Self Refresh 2 Selective Update Granularity Required=0 SU coordinates are not required "
           "to "
           "adhere to any granularity",
           "6 Frame Sync Function Is Not Needed for Selective Update=0 Sink device needs AUX_FRAME_SYNC "
           "updates "
           "for PSR2 SU operation(default)."}},
        {"an eDP 1.5 register under eDP 1.4b", 0x00074, edp(4), 0x10, DpcdTest::S, DpcdTest::E,
         V{"00074h PANEL SELF REFRESH CAPABILITY SUPPORTED AND VERSION"}},
        {"and under eDP 1.5", 0x00074, edp(5), 0x10, DpcdTest::S, DpcdTest::E,
         V{"00074h PANEL SELF REFRESH CAPABILITY SUPPORTED AND VERSION",
           "7:0 SU_Y_GRANULARITY=10h 16-line address and height granularity"}},
        {"DFP rows not under DP 1.0", 0x00086, dp(0), 0x06, DpcdTest::S, DpcdTest::E,
         V{"00086h For DVI DFP"}},
        {"a bit without a field, texts as stored", 0x00086, dp(1), 0x07, DpcdTest::S, DpcdTest::E,
         V{"00086h For DVI DFP", "1 DUAL_LINK=1 Dual Link DVI ouyput high pixel clock",
           "2 HIGH_COLOR_DEPTH=1 DVI High Color Depth supported"}},
        {"a two-bit field past its two texts", 0x0008C, dp(6), 0x03, DpcdTest::S, DpcdTest::E,
         V{"0008Ch For DP++ DFP", "1:0 FRAME_SEQ_TO_FRAME_PACK=3"}},
        {"FEC from DP 1.4 only", 0x00090, dp(4), 0xC1, DpcdTest::S, DpcdTest::E,
         V{"00090h FEC_CAPABILITY_0"}},
        {"FEC under DP 1.4", 0x00090, dp(5), 0xC1, DpcdTest::S, DpcdTest::E,
         V{"00090h FEC_CAPABILITY_0", "0 FEC_CAPABLE=1 Capable",
           "1 UNCORRECTED_BLOCK_ERROR_COUNT_CAPABLE=0 Not capable",
           "2 CORRECTED_BLOCK_ERROR_COUNT_CAPABLE=0 Not capable",
           "3 CORRECTED_BIT_ERROR_COUNT_CAPABLE=0 Not capable",
           "4 PARITY_BLOCK_ERROR_COUNT_CAPABLE=0 Not capable",
           "5 PARITY_BIT_ERROR_COUNT_CAPABLE=0 Not capable", "6 FEC_RUNNING_INDICATOR_SUPPORTED=1 Supported",
           "7 FEC_ERROR_REPORTING_POLICY_SUPPORTED=1 Supported"}},
        {"FEC_CAPABILITY_1 not under DP 1.4a", 0x00091, dp(6), 0x01, DpcdTest::S, DpcdTest::E,
         V{"00091h FEC_CAPABILITY_1"}},
        {"FEC_CAPABILITY_1 under DP 2.0", 0x00091, dp(7), 0x01, DpcdTest::S, DpcdTest::E,
         V{"00091h FEC_CAPABILITY_1", "0 AGGREGATED_ERROR_COUNTERS_CAPABLE=1 Supported."}},
        {"decimal by show 4A", 0x00095, dp(8), 0xC8, DpcdTest::S, DpcdTest::E,
         V{"00095h DSC_ENCODER_RC_BUFFER_SIZE", "7:0 Each Rate Buffer Size, in Units of Blocks=200"}},
        {"fields of DP 2.1 in a register of every version, under DP 2.0", 0x00099, dp(7), 0x1F, DpcdTest::S,
         DpcdTest::E, V{"00099h DSC_ENCODER_COLOR_FORMAT_CAPABILITY"}},
        {"and under DP 2.1", 0x00099, dp(8), 0x05, DpcdTest::S, DpcdTest::E,
         V{"00099h DSC_ENCODER_COLOR_FORMAT_CAPABILITY", "0 RGB Support=1 Supported",
           "1 YCbCr444 Support=0 Not supported", "2 YCbCr Simple 422 Support=1 Supported",
           "3 YCbCr Native 422 Support=0 Not supported", "4 YCbCr Native 420 Support=0 Not supported"}},
        {"the DSC encoder under DP 2.0", 0x0009E, dp(7), 0x07, DpcdTest::S, DpcdTest::E,
         V{"0009Eh DSC_ENCODER_BITS_PER_PIXEL_INCREMENT"}},
        {"a three-bit field past its seven texts", 0x0009E, dp(8), 0x07, DpcdTest::S, DpcdTest::E,
         V{"0009Eh DSC_ENCODER_BITS_PER_PIXEL_INCREMENT", "2:0 INCREMENT=7"}},
        {"a nameless field with a computed text", 0x000A1, dp(7), 0xC8, DpcdTest::S, DpcdTest::E,
         V{"000A1h BRANCH DSC OVERALL THROUGHPUT MODE 1", "7:0 =C8h"}},
        {"a whole byte named after its bits, from another row", 0x000AB, dp(8), 0x12, DpcdTest::S,
         DpcdTest::E,
         V{"000ABh DFP SUPPORTED PIXEL ENCODING FORMAT",
           "7:0 DFP MAXIMUM VIDEO VERTICAL ACTIVE HEIGHT15:8=12h"}},
        {"DP fields of a DP and eDP register under eDP 1.5, test E", 0x000B0, edp(5), 0x07, DpcdTest::S,
         DpcdTest::E,
         V{"000B0h PANEL REPLAY CAPABILITY SUPPORTED", "0 Panel Replay capability=1",
           "1 Selective Update capability=1", "2 Early Transport capability=1"}},
        {"test S keeps only the eDP field", 0x000B0, edp(5), 0x07, DpcdTest::E, DpcdTest::S,
         V{"000B0h PANEL REPLAY CAPABILITY SUPPORTED", "2 Early Transport capability=1"}},
        {"and none under eDP 1.4", 0x000B0, edp(2), 0x07, DpcdTest::S, DpcdTest::E,
         V{"000B0h PANEL REPLAY CAPABILITY SUPPORTED"}},
        {"six fields of one name, bits 0 and 1 without", 0x000B1, dp(8), 0xAB, DpcdTest::S, DpcdTest::E,
         V{"000B1h PANEL REPLAY CAPABILITY",
           "2 DFP CAPABILITY EXTENSION SUPPORTED=0 DFP Capability Extension registers are not supported",
           "3 DFP CAPABILITY EXTENSION SUPPORTED=1 DFP Capability Extension registers are supported.",
           "4 DFP CAPABILITY EXTENSION SUPPORTED=0 DFP Capability Extension registers are not supported",
           "5 DFP CAPABILITY EXTENSION SUPPORTED=1 DFP Capability Extension registers are supported.",
           "6 DFP CAPABILITY EXTENSION SUPPORTED=0 DFP Capability Extension registers are not supported",
           "7 DFP CAPABILITY EXTENSION SUPPORTED=1 DFP Capability Extension registers are supported."}},
        {"of them only bit 6 under eDP 1.5, test S", 0x000B1, edp(5), 0x40, DpcdTest::E, DpcdTest::S,
         V{"000B1h PANEL REPLAY CAPABILITY",
           "6 DFP CAPABILITY EXTENSION SUPPORTED=1 DFP Capability Extension registers are supported."}},
        {"an address between rows", 0x00050, dp(6), 0x00, DpcdTest::S, DpcdTest::E, V{}},
        {"an address past the rows", 0x00070 + 0xFFF00, dp(6), 0x00, DpcdTest::S, DpcdTest::E, V{}},
    };
    // The expected strings also fix the value forms. A field of up to four bits prints one hex
    // digit without a suffix, and a wider one within the byte prints two digits and h. Data 84h at
    // 00002h gives 04h for bits 4:0 and 1 for bit 7, while 0Bh at 00023h gives B for bits 3:0.
    for (const DpcdAccessCase& c : cases)
        EXPECT_EQ(c.expected, describe(c)) << c.name;
}

// Texts of single values: runs, RESERVED gaps and values past a short list.
TEST(DpcdTable, TextsOfValues) {
    // The field number indexes the row's list as stored, without any version choice, and the value
    // is the field's own, already shifted down. An expected RESERVED is a stored text, while an
    // empty expectation means the value lies past the array, as 02h does for the two texts at
    // 0008Ch.
    struct Case {
        uint32_t address;
        int field;
        uint32_t value;
        const char* text;
    } cases[] = {
        {0x00074, 0, 0x00, "One-line address and height granularity"},
        {0x00074, 0, 0x01, "One-line address and height granularity"},
        {0x00074, 0, 0x03, "RESERVED"},
        {0x00074, 0, 0x08, "Eight-line address and height granularity"},
        {0x00074, 0, 0x10, "16-line address and height granularity"},
        {0x00074, 0, 0x11, "RESERVED"},
        {0x00074, 0, 0xFF, "RESERVED"},
        {0x00080, 2, 0x06, "RESERVED"},
        {0x00080, 2, 0x07, "1280x720 interlaced, 50Hz"},
        {0x00080, 2, 0x0F, "RESERVED"},
        {0x0008C, 0, 0x01, "Conversion from 3D Frame Sequential to Frame Pack is supported"},
        {0x0008C, 0, 0x02, ""},
        {0x0008C, 0, 0x03, ""},
        {0x00094, 0, 0x02, "16 KB"},
        {0x00094, 0, 0x03, "64 KB"},
        {0x00097, 0, 0x08, "8 bits"},
        {0x00097, 0, 0x0F, "RESERVED"},
        {0x0009E, 0, 0x04, "1 bpp."},
        {0x0009E, 0, 0x06, "RESERVED"},
        {0x0009E, 0, 0x07, ""},
        {0x000B4, 0, 0x01, "1 line."},
        {0x000B4, 0, 0x10, "16 line."},
        {0x000B4, 0, 0x11, "RESERVED"},
    };
    for (const Case& c : cases) {
        const DpcdRegisterEntry* row = dpcdFindRow(c.address);
        // Fatal because the row is dereferenced on the next line.
        ASSERT_TRUE(row) << c.address;
        EXPECT_STREQ(c.text, dpcdValueText(row->fields[c.field], c.value)) << c.address << " " << c.value;
    }
}

// Builds field records with positions, swapped bounds and show bits that the table does not offer,
// and runs them through extraction, formatting and text lookup. Extraction comes first since the
// other two take the value it yields.
TEST(DpcdTable, ValueRulesOnHandMadeFields) {
    // Just two texts, so value 2 of a two-bit field falls past the array and value 1 falls inside
    // it.
    static const DpcdValueTexts texts[2] = {{"zero"}, {"one"}};
    struct Case {
        const char* name;
        // These four place the field. With a byte offset of 3 the upper bound 7 becomes bit 7 + 3
        // * 8 = 31 while the lower stays at 0, so DEADBEEFh comes out whole. An offset of 4 would
        // reach bit 39 and a byte index of 1 goes below bit 0, and both are refused.
        int16_t byteIndex, byteOffset, msb, lsb;
        // Bit 20h turns texts on, and 02h together with 08h turns on decimal. The case with 08h
        // alone therefore prints 0Ch for 12, whereas show 0Ah and 4Ah print 12 and 200 in the
        // access cases.
        uint64_t show;
        // The whole data word, from which the bounds cut the value: 3Ch with bits 5:2 gives Fh,
        // and 04h with bits 2:1 gives 2.
        uint32_t data;
        bool valid;
        uint32_t value;
        const char* form;
        const char* text;
    } cases[] = {
        {"bits 31:0 take the whole value", 0, 3, 7, 0, 0x10, 0xDEADBEEF, true, 0xDEADBEEF, "DEADBEEFh", ""},
        {"bounds in either order", 0, 0, 2, 5, 0x10, 0x3C, true, 0xF, "F", ""},
        {"a negative bit is invalid", 1, 0, 3, 0, 0x10, 0xFF, false, 0, "", ""},
        {"a bit past 31 is invalid", 0, 4, 7, 0, 0x10, 0xFF, false, 0, "", ""},
        {"a text past the array is empty", 0, 0, 2, 1, 0x30, 0x04, true, 2, "2", ""},
        {"a text inside the array", 0, 0, 2, 1, 0x30, 0x02, true, 1, "1", "one"},
        {"texts only with bit 20h", 0, 0, 2, 1, 0x10, 0x02, true, 1, "1", ""},
        {"decimal needs both 02h and 08h", 0, 0, 7, 0, 0x08, 0x0C, true, 12, "0Ch", ""},
    };
    for (const Case& c : cases) {
        // The version masks play no part here, because the functions called below take no version;
        // position, show bits and texts decide the outcome.
        const DpcdFieldRecord f = {0x1FF, 0,    3,      c.byteIndex, c.byteOffset, c.msb, c.lsb,
                                   0,     0xFF, c.show, "f",         texts,        2};
        uint32_t v = 0;
        // A refused field has no value to print, so validity is settled first and the rest of the
        // case is skipped; v is not examined then.
        ASSERT_EQ(c.valid, dpcdFieldValue(f, c.data, &v)) << c.name;
        if (!c.valid)
            continue;
        EXPECT_EQ(c.value, v) << c.name;
        // The longest form here, DEADBEEFh, takes nine characters and the terminator.
        char form[16];
        dpcdFormatValue(f, v, form, sizeof form);
        EXPECT_STREQ(c.form, form) << c.name;
        EXPECT_STREQ(c.text, dpcdValueText(f, v)) << c.name;
    }
}

// Compares the listing with an expectation built from the gaps alone, so a row that is added, lost
// or misplaced in the first 256 addresses shows up even if the table's total stays the same.
TEST(DpcdTable, ListingRunsInAddressOrder) {
    // The receiver capability field 00000h-000FFh, written in two row lists;
    // rows past it belong to other lists.
    struct Gap {
        // Both ends belong to the gap, so a single missing address has first equal to last.
        uint32_t first, last;
    };
    // The gaps cover 97 of the 256 addresses and leave 159 rows, the last at B8h. None lies below
    // 50h, so up to there a row's index equals its address, and rows[31] in the last check is the
    // row of 0001Fh.
    static const Gap kGaps[] = {{0x50, 0x53}, {0x5C, 0x5F}, {0x75, 0x7F}, {0x83, 0x83},
                                {0x8F, 0x8F}, {0x93, 0x93}, {0x9D, 0x9D}, {0x9F, 0x9F},
                                {0xAF, 0xAF}, {0xB7, 0xB7}, {0xB9, 0xFF}};
    std::vector<uint32_t> expected;
    for (uint32_t a = 0; a <= 0xFF; ++a) {
        bool gap = false;
        for (const Gap& g : kGaps)
            gap = gap || (a >= g.first && a <= g.last);
        if (!gap)
            expected.push_back(a);
        // Tests every address in the range in both senses: a gap must have no row, and an address
        // outside the gaps must have one.
        EXPECT_EQ(!gap, dpcdFindRow(a) != nullptr) << a;
    }
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    std::vector<uint32_t> listed;
    // Stops at the first address above FFh, which takes in the whole range only because the
    // listing is ordered. The count is tested first so that no row is read past the end.
    for (int i = 0; i < dpcdRowCount() && rows[i].address <= 0xFF; ++i)
        listed.push_back(rows[i].address);
    // Equal vectors mean the same addresses in the same order with no repeats, as the expected
    // ones were filled in ascending.
    EXPECT_EQ(expected, listed);
    // Every row's first record names the listing, whatever is selected.
    EXPECT_STREQ("SUPPORTED_LINK_RATES_7", rows[31].records[0].name);
}

} // namespace
