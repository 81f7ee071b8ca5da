// The CCC tables and the report rows of CCC names, ENTAS intervals and CCC
// data fields, driven on a bus-analysis object of the base class (the MCTP
// decoder has its own report), over crafted bytes against the published
// field layouts.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/I3CCccTables.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// One report row's cells, unquoted, from a line "|@codes|@time,"c0",...".
std::vector<std::string> cellsOf(const std::string& line) {
    // Only the first comma is searched for; after that the position moves from cell to cell, so
    // commas inside a quoted cell don't split it. Text without a quoted cell after the first comma
    // gives an empty vector.
    std::vector<std::string> cells;
    size_t at = line.find(',');
    while (at != std::string::npos && at + 1 < line.size() && line[at + 1] == '"') {
        std::string cell;
        size_t i = at + 2;
        for (; i < line.size() && line[i] != '"'; ++i) {
            // A backslash is dropped and the character after it is taken as it stands. Without
            // this step the quotes in the text "deep sleep" would end the cell early and the row
            // would lose its sixth cell.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            cell += line[i];
        }
        // A cell holding one space counts as blank, so callers compare with an empty string. A
        // cell that is really empty gives the same result, and the two can't be told apart
        // afterwards.
        cells.push_back(cell == " " ? std::string() : cell);
        // The closing quote must be followed directly by a comma for another cell to be read.
        // Anything else, the end of the line included, sets the position to npos and ends the
        // loop.
        at = i + 1 < line.size() && line[i + 1] == ',' ? i + 1 : std::string::npos;
    }
    return cells;
}

// Keeps one report open for the length of a test. The decoder sets cells and writes rows through
// the vqplugin helpers, the fake host collects the text as pieces, and lines() turns these back
// into cells. Both the helpers and the pieces are state outside the fixture, so SetUp and TearDown
// must put them in order around each test.
class I3CCccRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The context has to be filled in, with its callback and report name, before it becomes
        // the current one and the report is opened, since the report calls that follow take no
        // context of their own.
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "I3CCCC");
        vqplugin::setCurrentContext(&m_ctx);
        // Pieces left by an earlier test would otherwise be read as rows of this one.
        fakehost::reportPieces().clear();
        ASSERT_TRUE(vqplugin::reportOpen(1000, true));
        // Six columns are named "0" to "5", so a column's name equals the index used in the tests:
        // 2 for the CCC name, 4 for the data byte and 5 for the information text. fields() relies
        // on this width when it expects six cells in a row.
        for (int c = 0; c < 6; ++c)
            vqplugin::reportSetColumnName(c, std::to_string(c).c_str());
        // The header goes out here, and the lines() call after it throws its text away, so the
        // first lines() of a test sees that test's rows alone.
        vqplugin::reportWriteHeader();
        lines(); // the header
    }
    void TearDown() override {
        // The report is closed while the context is still current. The context is a member of the
        // fixture and dies with it, so the helpers must not keep pointing to it after the test.
        vqplugin::reportClose();
        vqplugin::resetHelpers();
        vqplugin::setCurrentContext(nullptr);
    }
    // The report lines written since the last call, as their cells.
    std::vector<std::vector<std::string>> lines() {
        // A row may arrive in several pieces, so they are joined before the search for markers.
        // Clearing the pieces makes each call return new rows only, which the tests use to show
        // that nothing was written.
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            all += p;
        fakehost::reportPieces().clear();
        std::vector<std::vector<std::string>> out;
        size_t at = 0;
        // A row's line holds two "|@" markers, the first before the codes and the second before
        // the time and cells. The search finds the first one, then looks for the second from two
        // characters further on.
        while ((at = all.find("|@", at)) != std::string::npos) {
            const size_t data = all.find("|@", at + 2);
            size_t end = all.find('\n', at);
            if (end == std::string::npos)
                end = all.size();
            // The second marker counts only if it stands before the line's end; otherwise it
            // belongs to a later line and this one is left out. The substring starts at the "@",
            // so its first comma is the one in front of cell 0.
            if (data != std::string::npos && data < end)
                out.push_back(cellsOf(all.substr(data + 1, end - data - 1)));
            // Going on from the line's end, not from the marker, keeps the second "|@" of this
            // line from being taken as the start of another row.
            at = end;
        }
        return out;
    }
    // The Information texts of the rows one data byte writes; a blank cell
    // reads "".
    Rows fields(uint32_t ccc, uint32_t definingByte, uint32_t index, uint32_t byte) {
        vqplugin::reportSetCell(4, "DATA");
        // The decoder takes the byte first, then its index, the CCC and the defining byte, while
        // fields() takes them in the reverse sense, CCC first. All are plain integers, so a swap
        // would compile without complaint.
        m_dec.writeCccDataFields(byte, index, ccc, definingByte);
        Rows texts;
        const auto rows = lines();
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].size(), 6u);
            // EXPECT_EQ reports a wrong width but doesn't stop the function, so this check keeps
            // the reads of cells 4 and 5 within the row. A skipped row also makes the returned
            // list shorter than expected.
            if (rows[r].size() < 6)
                continue;
            // Only the first row carries the byte's own cell.
            EXPECT_EQ(rows[r][4], r == 0 ? "DATA" : "") << "row " << r;
            texts.push_back(rows[r][5]);
        }
        return texts;
    }

    DecodeDataSetting m_ctx;
    // The context is given this variable's address in SetUp, so it has to live as long as m_ctx
    // does.
    int32_t m_abort = 0;
    cVqI3CAnalysis m_dec;
};

TEST(I3CCccTables, NamesKindsAndDebugEntries) {
    using namespace i3c;
    // The debug flag matters just for some codes: 0x58 is reserved without it and DBGACTION with
    // it, while 0x59 is reserved even with it. Reserved codes can still have names of their own,
    // such as 0x1F for the end of HDR CCC and 0x61 for vendor extensions.
    struct Case {
        uint32_t code;
        bool debug;
        uint8_t kind;
        const char* shortName;
        const char* longName;
    } cases[] = {
        {0x00, false, kCccBroadcast, "ENEC", "Enable Events Command"},
        {0x04, false, kCccBroadcast, "ENTAS2", "Enter Activity State 2"},
        {0x1F, false, kCccReserved, "Resv.", "Reserved (End of HDR CCC)"},
        {0x25, false, kCccBroadcast, "ENTHDR5", "Enter HDR Mode 5"},
        {0x2A, false, kCccBroadcast, "RSTACT", "Target Reset Action"},
        {0x58, false, kCccReserved, "Resv.", "Reserved"},
        {0x58, true, kCccBroadcast, "DBGACTION", "Debug Action"},
        {0x59, true, kCccReserved, "Resv.", "Reserved"},
        {0x61, false, kCccReserved, "Vendor Ext.", "Vendor Extension"},
        {0x83, false, kCccDirect, "ENTAS1", "Enter Activity State 1"},
        {0x8D, false, kCccDirect, "GETPID", "Get Provisioned ID"},
        {0x9D, false, kCccDirect, "MLANE", "Multi-Lane Data Transfer Control"},
        {0x9E, false, kCccReserved, "Resv.", "Reserved"},
        {0xD7, true, kCccDirect, "DBGOPCODE", "Network Adaptor Operation"},
        {0xD7, false, kCccReserved, "Resv.", "Reserved"},
        {0xD8, true, kCccDirect, "DBGACTION", "Debug Action"},
        {0xE0, false, kCccReserved, "Vendor Ext.", "Vendor Extension"},
        {0xFF, false, kCccReserved, "Resv.", "Reserved"},
        {0x108, false, kCccBroadcast, "DEFTGTS", "Define List of Targets"}, // low byte
    };
    for (const Case& c : cases) {
        const CccEntry& e = cccEntry(c.code, c.debug);
        // The entry found must carry the low byte of the code asked for. For 0x108 that is 0x08,
        // so the lookup gives DEFTGTS and doesn't run past the 256 codes.
        EXPECT_EQ(e.code, c.code & 0xFF);
        EXPECT_EQ(e.kind, c.kind) << std::hex << c.code;
        EXPECT_STREQ(e.shortName, c.shortName) << std::hex << c.code;
        EXPECT_STREQ(e.longName, c.longName) << std::hex << c.code;
    }
    // The named codes keep their kind; everything else is reserved.
    int broadcast = 0, direct = 0;
    // Goes through the whole code range without debug names and counts the kinds, so an entry
    // added, lost or given another kind changes a total even if no case above names it. Each
    // comparison adds 0 or 1.
    for (uint32_t c = 0; c < 256; ++c) {
        const uint8_t kind = cccEntry(c, false).kind;
        broadcast += kind == kCccBroadcast;
        direct += kind == kCccDirect;
        // Bit 7 separates the two kinds: a named code below 0x80 must be broadcast and one from
        // 0x80 up must be direct.
        if (kind != kCccReserved) {
            EXPECT_EQ(kind, c < 0x80 ? kCccBroadcast : kCccDirect);
        }
    }
    EXPECT_EQ(broadcast, 28);
    EXPECT_EQ(direct, 30);
}

TEST(I3CCccTables, DefiningBytesSubCommandsAndDeviceTypes) {
    using namespace i3c;
    // The maximum is the number of data bytes that have a rule for this defining byte. 0 means
    // none has, and -1 sets no limit: byte index 9 of CCC 0x95 with defining byte 0xD7 still gets
    // its DBGCAPS10 row in the field tests below.
    struct Case {
        uint32_t ccc, d;
        int maximum;
        const char* name;
    } cases[] = {
        {0x12, 0x55, 1, "For HDR-TSL / HDR-TSP: Confirm Set-up and Initiate Data Transfer"},
        {0x92, 0xFC, 1, "Monitor Early Termination Capability"},
        {0x92, 0x00, 0, "Reserved"},
        {0x2A, 0x50, -1, "Reserved for Vendors and external standards"},
        {0x9A, 0xF3, -1, "Vendor Extensions"},
        {0x9A, 0x84, -1, "Return Virtual Target Indication"},
        {0x2D, 0x7F, 0, "Reset ML"},
        {0x9D, 0x9C, -1, "Get Group ML Report"},
        {0x90, 0x91, 2, "PRECR"},
        {0x94, 0x00, 5, "WRRDTURN"},
        {0x95, 0xD7, -1, "DBGCAPS"},
        {0x95, 0xE5, 0, "Vendor Extensions"},
        {0x95, 0xFF, 0, "Reserved"},
    };
    for (const Case& c : cases) {
        // The assertion stops the test on a null table, because the lines after it index the
        // result.
        const DefiningByteEntry* t = definingByteTable(c.ccc);
        ASSERT_NE(t, nullptr) << std::hex << c.ccc;
        // The table is indexed directly by the defining byte, so the entry at position d must hold
        // the code d. An entry left out or put in the wrong order would shift all those behind it,
        // and this check would show it.
        EXPECT_EQ(t[c.d].code, c.d);
        EXPECT_EQ(t[c.d].maximum, c.maximum) << std::hex << c.ccc << " " << c.d;
        EXPECT_STREQ(t[c.d].name, c.name) << std::hex << c.ccc << " " << c.d;
    }
    // A CCC without defining bytes gives a null pointer, not an empty table, so callers have to
    // test the result before they index it.
    EXPECT_EQ(definingByteTable(0x97), nullptr);
    EXPECT_EQ(definingByteTable(0x00), nullptr);
    EXPECT_STREQ(setxtimeSubCommandName(0x7F), "Sync Time (ST)");
    EXPECT_STREQ(setxtimeSubCommandName(0xFD), "Async Trigger");
    EXPECT_STREQ(setxtimeSubCommandName(0x00), "Reserved");
    EXPECT_STREQ(dcrDeviceType(0x00), "Generic (for v1.0 Devices)");
    EXPECT_STREQ(dcrDeviceType(0x64), "Humidity");
    EXPECT_STREQ(dcrDeviceType(0xC4), "Secondary Controller");
    EXPECT_STREQ(dcrDeviceType(0xCC), "MCTP");
    // The DTI in these texts is the low nibble of the code in binary: 0xD3 gives 0011 and 0xDD
    // gives 1101. 0xDA lies in the same range but has a name of its own.
    EXPECT_STREQ(dcrDeviceType(0xD3), "Reserved for JESD403 DTI = 0011");
    EXPECT_STREQ(dcrDeviceType(0xDD), "Reserved for JESD403 DTI = 1101");
    EXPECT_STREQ(dcrDeviceType(0xDA), "SPD Hub");
    // A code without a device type gives an empty string. EXPECT_STREQ tells that apart from a
    // null pointer, so this also fixes that the result can be used as text directly.
    EXPECT_STREQ(dcrDeviceType(0x09), "");
    EXPECT_STREQ(dcrDeviceType(0xFF), "");
    EXPECT_STREQ(debugAction(0x02).shortName, "EXECSET");
    EXPECT_STREQ(debugAction(0x7F).longName, "Reserved for Future Use");
    // From 0x80 the actions are implementation defined, whereas 0x7F just below is still reserved.
    // The row test for CCC 0x58 meets the same range with 0x90.
    EXPECT_STREQ(debugAction(0x80).shortName, "IMPDEF");
}

TEST_F(I3CCccRows, CccNameCellWithAndWithoutDebugNames) {
    // The kind is put in front of the short name for a broadcast or direct code. A reserved code
    // shows its long name instead, with no kind, so 0x1F ends in two pairs of brackets: the name's
    // own and the code's.
    struct Case {
        uint32_t code;
        bool debug;
        const char* text;
    } cases[] = {
        {0x2A, false, "Broadcast RSTACT (2A)"},
        {0x61, false, "Vendor Extension (61)"},
        {0x58, true, "Broadcast DBGACTION (58)"},
        {0x58, false, "Reserved (58)"},
        {0x8D, false, "Direct GETPID (8D)"},
        {0xD7, true, "Direct DBGOPCODE (D7)"},
        {0x1F, false, "Reserved (End of HDR CCC) (1F)"},
    };
    for (const Case& c : cases) {
        // writeCccName only fills cell 2. The row is written by the call after it, so a caller can
        // add further cells to the same row.
        EXPECT_EQ(m_dec.writeCccName(c.code, c.debug), 1);
        vqplugin::reportWriteRow();
        const auto rows = lines();
        // An assertion, not an expectation, since rows[0] is read next and must exist.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][2], c.text);
    }
}

TEST_F(I3CCccRows, ActivityIntervalFillsTheCellWithoutARow) {
    // The texts stand in the order of the activity states 0 to 3, which is the order of the codes
    // 0x02 to 0x05 and, for the direct form, 0x82 to 0x85.
    const char* const texts[4] = {"Minimum Bus Activity Interval: 1 us, Latency-free operation",
                                  "Minimum Bus Activity Interval: 100 us",
                                  "Minimum Bus Activity Interval: 2 ms",
                                  "Minimum Bus Activity Interval: 50 ms, Lowest-activity operation"};
    for (uint32_t code : {0x02u, 0x03u, 0x04u, 0x05u, 0x82u, 0x83u, 0x84u, 0x85u}) {
        m_dec.writeActivityInterval(code);
        // No row may exist yet: the interval has to land in the row that the caller writes later.
        EXPECT_TRUE(lines().empty());
        vqplugin::reportWriteRow();
        const auto rows = lines();
        ASSERT_EQ(rows.size(), 1u);
        // Dropping bit 7 joins the broadcast and the direct code, and taking off 2 gives the
        // state: 0x85 becomes 5, then 3, the 50 ms text.
        EXPECT_EQ(rows[0][5], texts[(code & 0x7F) - 2]);
    }
    // 0x00 and 0x06 lie on either side of the broadcast range and 0x86 just past the direct one.
    // 0x42 has the low bits of 0x02, so it would match if more than bit 7 were masked away.
    for (uint32_t code : {0x00u, 0x06u, 0x86u, 0x42u}) {
        m_dec.writeActivityInterval(code);
        vqplugin::reportWriteRow();
        EXPECT_TRUE(lines().empty()) << code; // nothing set, nothing written
    }
}

// One data byte's rows for each rule, as the published field layouts give them.
TEST_F(I3CCccRows, DataFieldRowsOfEachRule) {
    // The columns are CCC, defining byte, byte index and byte value. Address bytes carry the
    // address in bits 7:1, so 0x7A shows as 3D and 0x52 as 29. For CCC 0x93 the count is byte 0
    // and groups of three follow: bytes 4, 5 and 6 are the second group's address, ID MSB and ID
    // LSB. An expected list with one empty text means that a row is still written, with the byte's
    // cell but no information.
    struct Case {
        uint32_t ccc, d, i, b;
        Rows rows;
    } cases[] = {
        {0x80,
         0,
         0,
         0x0A,
         {"[7:4]   Reserved", "[3]     ENHJ = 1", "[2]     Reserved", "[1]     ENCR = 1",
          "[0]     ENINT = 0"}},
        {0x01,
         0,
         3,
         0x01,
         {"[7:4]   Reserved", "[3]     DISHJ =0", "[2]     Reserved", "[1]     DISCR =0",
          "[0]     DISINT =1"}},
        {0x89, 0, 0, 0x01, {"MSB(01)"}},
        {0x8B, 0, 1, 0x2C, {"LSB(2C)"}},
        {0x8B, 0, 2, 0x2C, {""}},
        {0x8C, 0, 2, 0x10, {"IBI Payload Size = 10"}},
        {0x0B, 0, 0, 0x01, {"Vendor Test Mode"}},
        {0x0B, 0, 5, 0x07, {"Reserved"}},
        {0x0C, 0, 0, 0x11, {"I3C Basic v1.1.0"}},
        {0x0C, 0, 0, 0x21, {"I3C v1.1.1"}},
        {0x0C, 0, 0, 0x00, {"Reserved"}},
        {0x0C, 0, 0, 0x81, {"MCTP for system manageability"}},
        {0x0C, 0, 0, 0x80, {"JEDEC SideBand Bus device, compliant to JESD403 Specification v1.0 or later"}},
        {0x0C, 0, 0, 0x41, {""}},
        {0x0C, 0, 1, 0x11, {""}},
        {0x28, 0, 0, 0xDF, {"Sub-Command(DF), Enter Async Mode 0"}},
        {0x98, 0, 0, 0x12, {"Sub-Command(12), Reserved"}},
        {0x2B, 0, 0, 0x20, {"[7:1]   Group Addr.(10)"}},
        {0x2B, 0, 1, 0xC2, {"Group Descriptor(C2)", "Hub"}},
        {0x2B, 0, 2, 0x03, {"Count = 3"}},
        {0x2B, 0, 4, 0x7A, {"[7:1]   Dynamic Addr.(3D)"}},
        {0xD8, 0, 0, 0x01, {"STARTSET(01), Start of Set of Actions"}},
        {0x58, 0, 2, 0x90, {"IMPDEF(90), Implemetation Defined - for the debug function(s) or system"}},
        {0x88, 0, 0, 0x52, {"[7:1]   Dynamic Addr.(29)"}},
        {0x8F, 0, 0, 0xDA, {"SPD Hub"}},
        {0x8F, 0, 0, 0x10, {""}},
        {0x8E,
         0,
         0,
         0x66,
         {"[7:6]   I3C Controller-capable", "[5]     Supports optional advanced capabilities",
          "[4]     Not a Virtual Target", "[3]     Device will always response to I3C Bus commands",
          "[2]     One or more data bytes follow the accepted IBI", "[1]     IBI request capable",
          "[0]     No max data speed limitation"}},
        {0x93, 0, 0, 0x02, {"Count = 2"}},
        {0x93, 0, 4, 0x22, {"[7:1]   Dynamic Addr.(11)"}},
        {0x93, 0, 5, 0x12, {"ID MSB(12)"}},
        {0x93, 0, 6, 0x34, {"ID LSB(34)"}},
        {0x96, 0, 1, 0x22, {"[7:1]   Dynamic Addr.(11)"}},
        {0x96, 0, 2, 0x07, {"ID(07)"}},
        {0x96, 0, 3, 0x09, {"Start Trans Count(09)"}},
        {0x42, 0, 0, 0x09, {""}}, // a code without a rule
    };
    // One decoder and one open report serve the whole table. That works because fields() drains
    // its rows each time, so a case can't see those of the one before.
    for (const Case& c : cases)
        EXPECT_EQ(fields(c.ccc, c.d, c.i, c.b), c.rows) << std::hex << c.ccc << " i=" << c.i << " b=" << c.b;
}

// A DEFTGTS for one target: the count, the Active Controller's four bytes
// and the target's four.
TEST_F(I3CCccRows, DefineTargetsGroups) {
    // Byte 0 is the count and groups of four follow: address, DCR, BCR and static address. Bytes 1
    // to 4 belong to the Active Controller and bytes 5 to 8 to the target. Addresses are shifted
    // right by one, so 0x10 shows as 08, 0x12 as 09 and 0x50 as 28.
    const uint32_t bytes[9] = {0x01, 0x10, 0xC6, 0x40, 0x20, 0x12, 0x63, 0x00, 0x50};
    std::vector<Rows> got;
    for (uint32_t i = 0; i < 9; ++i)
        got.push_back(fields(0x08, 0, i, bytes[i]));
    // The seven rows of a BCR of 0x00, in which each bit field has its zero meaning. They are
    // joined to the target's own first row further down.
    const Rows bcr00 = {"[7:6]   I3C Target",
                        "[5]     Does not support optional advanced capabilities",
                        "[4]     Not a Virtual Target",
                        "[3]     Device will always response to I3C Bus commands",
                        "[2]     No data byte follows the accepted IBI",
                        "[1]     Not IBI request capable",
                        "[0]     No max data speed limitation"};
    EXPECT_EQ(got[0], Rows{"Count = 1"});
    EXPECT_EQ(got[1], Rows{"[7:1]   Active Controller Dynamic Addr.(08)"});
    // A DCR byte gives two rows, the value and then the device type that dcrDeviceType finds for
    // it.
    EXPECT_EQ(got[2], (Rows{"Active Controller DCR(C6)", "Microcontroller"}));
    // One row for the byte and seven for its fields. The assertion protects the two reads after
    // it, and 0x40 sets bits 7:6 to 01, the Controller-capable text.
    ASSERT_EQ(got[3].size(), 8u);
    EXPECT_EQ(got[3][0], "Active Controller BCR(40)");
    EXPECT_EQ(got[3][1], "[7:6]   I3C Controller-capable");
    EXPECT_EQ(got[4], Rows{"[7:1]   Active Controller Static Addr.(10)"});
    EXPECT_EQ(got[5], Rows{"[7:1]   Target Dynamic Addr.(09)"});
    EXPECT_EQ(got[6], (Rows{"Target DCR(63)", "Temperature"}));
    // The target's BCR has the same seven field rows after a first row that names the target, so
    // the expected list is put together from the two parts.
    Rows targetBcr = {"Target BCR(00)"};
    targetBcr.insert(targetBcr.end(), bcr00.begin(), bcr00.end());
    EXPECT_EQ(got[7], targetBcr);
    EXPECT_EQ(got[8], Rows{"[7:1]   Target Static Addr.(28)"});
}

// The rules read by defining byte, with the byte limits of their tables.
TEST_F(I3CCccRows, DefiningByteRulesAndLimits) {
    // A byte whose index reaches the maximum of its defining byte gets a blank information cell.
    // In ENDXFER a set bit disables: 0x60 has bit 5 set and bit 4 clear, so requests are off and
    // ACK/NACK is on. A lane configuration holds the lanes in bits 2:0 and the coding above them:
    // 0x19 is 1 and 3, DUAL with Coding 3. Under 0x9C groups of three follow the count. Under 0xFF
    // even indexes are modes and odd ones configurations. Numbered names count from one, so index
    // 2 is TESTPAT3.
    struct Case {
        uint32_t ccc, d, i, b;
        Rows rows;
    } cases[] = {
        // ENDXFER
        {0x12,
         0x7F,
         0,
         0x60,
         {"[7:6]   One Early Termination Patternafter every 32 Data Words",
          "[5]     Early Termination Request Disabled", "[4]     ACK/NACK Capability Enabled",
          "[3:0]   Reserved"}},
        {0x92,
         0xF7,
         0,
         0xD0,
         {"[7:6]   No CRC Word follows Early Termination request",
          "[5]     WRITE Early Termination Request Enabled",
          "[4]     ACK/NACK Capability for WRITE Command Disabled", "[3:0]   Reserved"}},
        {0x92, 0xFC, 0, 0xFE, {"Disable monitoring Device's Early Termination capability on SDR mode"}},
        {0x92, 0xFC, 0, 0x07, {""}},
        {0x12, 0x55, 0, 0x00, {""}},
        {0x12, 0x7F, 1, 0x60, {""}}, // limit 1
        {0x12, 0x01, 0, 0x60, {""}}, // reserved defining byte: limit 0
        // MLANE
        {0x2D, 0x00, 0, 0x19, {"DUAL Lane configuration with Coding 3"}},
        {0x9D, 0x20, 0, 0x00, {"SINGLE Lane configuration"}},
        {0x9D, 0x21, 0, 0x06, {"Reserved"}},
        {0x9D, 0x21, 1, 0x00, {""}},
        {0x9D,
         0x9B,
         0,
         0x0D,
         {"[7:6]   Reserved", "[5:2]   Currently assigned to 3 Group Address(es)",
          "[1:0]   Target supports separate Group ML configuration"}},
        {0x9D, 0x9C, 0, 0x02, {"2 Group ML configurations"}},
        {0x9D, 0x9C, 4, 0x40, {"Group Address(20)"}},
        {0x9D, 0x9C, 5, 35, {"HDR-BT-ML-ML Mode"}},
        {0x9D, 0x9C, 6, 0x0B, {"QUAD Lane configuration with Coding 1"}},
        {0x9D, 0xFF, 2, 35, {"HDR-BT-ML Mode"}},
        {0x9D, 0xFF, 4, 7, {""}},
        {0x9D, 0xFF, 9, 0x01, {"DUAL Lane configuration with Coding 0"}},
        {0x9D, 0x7F, 0, 0x01, {""}},
        // GETSTATUS
        {0x90, 0x00, 0, 0x12, {"MSB(12)", "[7:0]   Vendor Reserved"}},
        {0x90,
         0x00,
         1,
         0x61,
         {"LSB(61)", "[7:6]   Activity Mode(1)",
          "[5]     The target detected a protocol error since last Status read", "[4]     Reserved",
          "[3:0]   1 pending interrupt"}},
        {0x90,
         0x00,
         1,
         0x00,
         {"LSB(00)", "[7:6]   Activity Mode(0)", "[5]     No protocol error detected", "[4]     Reserved",
          "[3:0]   No pending interrupts"}},
        {0x90,
         0x00,
         1,
         0x0C,
         {"LSB(0C)", "[7:6]   Activity Mode(0)", "[5]     No protocol error detected", "[4]     Reserved",
          "[3:0]   12 pending interrupts"}},
        {0x90,
         0x91,
         1,
         0x03,
         {"LSB(03)", "[7:2]   Vendor Reserved",
          "[1]     Device is currently processing DEFTGTS CCC (or DEFGRPA CCC)",
          "[0]     Device has entered a \"deep sleep\" state"}},
        {0x90, 0x00, 2, 0x00, {""}},
        {0x90, 0xE1, 0, 0x00, {""}},
        // GETMXDS
        {0x94,
         0x00,
         0,
         0x0C,
         {"MaxWr(0C)", "[7:4]   Reserved", "[3]     Support Defining Byte",
          "[2:0]   Maximum Sustained Data Rate for non-CCC Messages: 2 MHz"}},
        {0x94,
         0x00,
         1,
         0x79,
         {"MaxRd(79)", "[7]     Reserved",
          "[6]     The Target permits the Write-to-Read to be split by a STOP",
          "[5:3]   Clock to Data Turnaround Time > 12 ns",
          "[2:0]   Maximum Sustained Data Rate for non-CCC Messages: 8 MHz"}},
        {0x94, 0x00, 4, 0x33, {"MaxRdTurn(33)"}},
        {0x94, 0x00, 5, 0x33, {""}},
        {0x94,
         0x91,
         0,
         0x06,
         {"CRHDLY1(06)", "[7:3]   Reserved",
          "[2]     The Active Controller should set the Bus to the Activity State indicated by bits 1:0",
          "[1:0]   This I3C device initially acts according to Activity State 2 after becoming Active "
          "Controller on Bus"}},
        {0x94, 0x91, 1, 0x06, {""}},
        // GETCAPS
        {0x95,
         0x00,
         0,
         0x05,
         {"GETCAPS1(05)", "[7]     HDR Mode 7 = 0", "[6]     HDR Mode 6 = 0", "[5]     HDR Mode 5 = 0",
          "[4]     HDR Mode 4 = 0", "[3]     HDR Mode 3 = 0", "[2]     HDR Mode 2 = 1",
          "[1]     HDR Mode 1 = 0", "[0]     HDR Mode 0 = 1"}},
        {0x95,
         0x00,
         1,
         0x91,
         {"GETCAPS2(91)", "[7]     Target is capable of emitting CRC Word in HDR-DDR mode",
          "[6]     Target is not capable of issuing the Write Abort in HDR-DDR mode",
          "[5:4]   Can be assigned one Group Address", "[3:0]   Device complies to I3C 1.1 specification"}},
        {0x95,
         0x00,
         3,
         0x12,
         {"GETCAPS4(12)", "[7]     HDR Mode 7 (Reserved) = 0", "[6]     HDR Mode 6 (Reserved) = 0",
          "[5]     HDR Mode 5 (Reserved) = 0", "[4]     HDR Mode 4 (Reserved) = 1",
          "[3]     HDR Mode 3: HDR-BT CCCs Supported = 0", "[2]     HDR Mode 2: HDR-TSL CCCs Supported = 0",
          "[1]     HDR Mode 1: HDR-TSP CCCs Supported = 1",
          "[0]     HDR Mode 0: HDR-DDR CCCs Supported = 0"}},
        {0x95, 0x00, 4, 0x12, {""}}, // limit 4
        {0x95, 0x5A, 2, 0xA5, {"TESTPAT3(A5)"}},
        {0x95,
         0x91,
         0,
         0x05,
         {"CRCAPS1(05)", "[7:3]   Reserved",
          "[2]     The device may use the MLANE CCC to change ML configuration",
          "[1]     The device does not support Group Address handoff or management capabilities",
          "[0]     The device may support Hot-Join"}},
        {0x95,
         0x91,
         1,
         0x0A,
         {"CRCAPS2(0A)", "[7:4]   Reserved",
          "[3]     The device may need additional time to process BROADCAST CCC data sent from Active "
          "Controller",
          "[2]     The device shall remain active and continue to monitor the I3C Bus",
          "[1]     The device shall automatically pass the Controller Role back to the former Active "
          "Controller",
          "[0]     The device shall not accept any IBI request"}},
        {0x95,
         0x93,
         0,
         0x23,
         {"VTCAPS1(23)", "[7:6]   Reserved",
          "[5]     Device uses shared Peripheral logic and support the Virtual Target Detection",
          "[4]     No impact on other Virtual Targets supported by this device", "[3]     Reserved",
          "[2:0]   Device is a Routing Device and uses SETROUTE CCC to configure its Routes"}},
        {0x95,
         0x93,
         1,
         0x0E,
         {"VTCAPS2(0E)", "[7:5]   Reserved",
          "[4:3]   Device will re-broadcast any context and event enable/disable commands to all downstream "
          "Devices",
          "[2]     Device will transparently re-map address of downstream Devices to mask them from Bus",
          "[1:0]   Device must route interrupt requests from downstream Devices using their Virtual Target "
          "Addresses"}},
        {0x95, 0xD7, 9, 0x44, {"DBGCAPS10(44)"}},
        {0x95, 0x33, 0, 0x44, {""}},
    };
    // The message prints d and i as well as the CCC, since many cases share a CCC and differ only
    // in these. Numbers appear in hexadecimal, so an index or value written in decimal above looks
    // different there.
    for (const Case& c : cases)
        EXPECT_EQ(fields(c.ccc, c.d, c.i, c.b), c.rows)
            << std::hex << c.ccc << " d=" << c.d << " i=" << c.i << " b=" << c.b;
}

TEST_F(I3CCccRows, ExchangeTimingBytes) {
    // 0x15 is 10101 in binary, so bits 4, 2 and 0 are set and the supported and unsupported texts
    // alternate from bit 4 down.
    EXPECT_EQ(fields(0x99, 0, 0, 0x15),
              (Rows{"Support Modes Byte(15)", "[7:5]   Reserved", "[4]     Support Async Mode 3",
                    "[3]     Does not support Async Mode 2", "[2]     Support Async Mode 1",
                    "[1]     Does not support Async Mode 0", "[0]     Support Sync Mode"}));
    // 0x83 sets bit 7, the overflow, and bits 1 and 0, so Async Mode 0 and Sync Mode are enabled
    // and the other three are not.
    EXPECT_EQ(
        fields(0x99, 0, 1, 0x83),
        (Rows{"State Byte(83)", "[7]     Overflow occurs", "[6:5]   Reserved",
              "[4]     Async Mode 3 Disabled", "[3]     Async Mode 2 Disabled",
              "[2]     Async Mode 1 Disabled", "[1]     Async Mode 0 Enabled", "[0]     Sync Mode Enabled"}));
    // The frequency counts in steps of 0.5 MHz: 0x10 is 16, which gives 8.0 MHz.
    EXPECT_EQ(fields(0x99, 0, 2, 0x10),
              (Rows{"Frequency Byte(10)", "Target Interal Oscillator Frequency: 8.0 MHz"}));
    // Zero is a case of its own and stands for 32 kHz; the 0.5 MHz step would give a frequency of
    // 0.
    EXPECT_EQ(fields(0x99, 0, 2, 0x00), (Rows{"Frequency Byte(00)", "Frequency: 32 kHz"}));
    // The inaccuracy counts in tenths of a percent: 0x0F is 15, hence 1.5%.
    EXPECT_EQ(fields(0x99, 0, 3, 0x0F), (Rows{"Inaccuracy Byte(0F)", "Maximum Frequency Variation: 1.5%"}));
    // From the fifth byte on, no row of its own: the byte's cell stays pending.
    m_dec.writeCccDataFields(0x22, 4, 0x99, 0);
    // This differs from a byte without a rule, where fields() gets one row with a blank text. Here
    // the caller has to write the row itself.
    EXPECT_TRUE(lines().empty());
}

} // namespace
