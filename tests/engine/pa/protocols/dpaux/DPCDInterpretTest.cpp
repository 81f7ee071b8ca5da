// DPCD interpretation on a small fixture table: the byte walk and its text
// form, the decoder's interpretation rows, the Detail pane on decoded
// records (its own copy of the state), and the simulated AUX channel on the
// program's own table.
#include "../SimBusKit.h"
#include "DPAUXWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/dpaux/DpcdInterpreter.h"
#include "engine/pa/protocols/dpaux/DpcdRecordDetail.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace dpauxtest;

namespace {

// Makes a field record from its bit range, name and show code. The defaults fit a plain field: all
// nine DP version bits, no eDP mask, both channel codings. Narrowing one of them ties the field to
// a selection, as RATE in fRev, whose coding mask 2 keeps it out of the text at 8b/10b.
DpcdFieldRecord F(int msb, int lsb, const char* name, uint64_t show, uint32_t dp = 0x1FF, uint32_t edp = 0,
                  uint32_t coding = 3, const DpcdValueTexts* texts = nullptr, int textCount = 0) {
    return {dp, edp, coding, 0, 0, int16_t(msb), int16_t(lsb), 0, 0, show, name, texts, textCount};
}
// Closes a field list. A table row gives a count for its register records but none for its fields,
// so each list needs this entry at its end; the two -1 values and the null name tell it from a
// field made by F.
const DpcdFieldRecord kEndField = {0, 0, 0, -1, -1, 0, 0, 0, 0, 0, nullptr, nullptr, 0};

// Indexed by the field's value: byte 14h has 4 in bits 3:0, which prints as "4 = r.4".
const DpcdValueTexts kMinor[] = {{"r.0"}, {"r.1"}, {"r.2"}, {"r.3"}, {"r.4"}};
const DpcdValueTexts kDfpTypes[] = {{"DP"},    {"VGA"},  {"DVI"},      {"HDMI"},
                                    {"OTHER"}, {"DP++"}, {"WIRELESS"}, {"RES"}};
const DpcdValueTexts kLanes[] = {{"x"}, {"y"}};

const DpcdRegisterRecord rRev[] = {{0x1FF, 0x3F, 3, 1, "DPCD_REV"}};
// One byte whose fields depend on the selection: 14h gives MAJOR 1 and MINOR 4 at every version
// used here, RATE 20 under coding 2, DP21 with DP mask 100h, and EDP_ONLY with eDP mask 01h.
const DpcdFieldRecord fRev[] = {F(7, 4, "MAJOR", 0),
                                F(3, 0, "MINOR", 0x20, 0x1FF, 0, 3, kMinor, 5),
                                F(7, 0, "RATE", 0x0A, 0x1FF, 0, 2),
                                F(7, 7, "DP21", 0, 0x100),
                                F(0, 0, "EDP_ONLY", 0, 0, 0x01),
                                kEndField};
// The second record applies at DP mask 100h but has an empty name, so the title there is still
// LANE_COUNT.
const DpcdRegisterRecord rLanes[] = {{0x1FF, 0, 3, 1, "LANE_COUNT"}, {0x100, 0, 3, 1, ""}};
const DpcdFieldRecord fLanes[] = {F(4, 0, "LANES", 0), F(7, 7, "NEW_BIT", 0, 0x100), kEndField};
// The second name is reached in two ways, by DP mask 100h or by eDP mask 1.
const DpcdRegisterRecord rNamed[] = {{0x1FF, 0, 3, 1, "OLD_NAME"}, {0x100, 1, 3, 1, "NEW_NAME"}};
// A has no eDP mask and is judged by its DP mask even when an eDP version is selected, so at 40h
// with eDP 01h both A and B appear. At 100h only B does.
const DpcdFieldRecord fNamed[] = {F(0, 0, "A", 0, 0x0FF), F(1, 1, "B", 0, 0x100, 0x01), kEndField};
const DpcdRegisterRecord rBuf[] = {{0x1FF, 0, 3, 1, "RECEIVE_PORT0_CAP_1"}};
// The number in parentheses is (value + 1) x 32: 2 gives 96 and 5 gives 192.
const DpcdFieldRecord fBuf[] = {F(7, 0, "BUFFER_SIZE", 0x4A), kEndField};
const DpcdRegisterRecord rDfp[] = {{0x1FF, 0, 3, 1, "DFP0_CAP"}};
// DFP_CAP_INFO overlaps the lowest bit of DFP_TYPE. EXTRA is the third field, the one left out
// when bit 0 is set: 02h prints three fields, 01h only the first two.
const DpcdFieldRecord fDfp[] = {F(0, 0, "DFP_CAP_INFO", 0),
                                F(2, 0, "DFP_TYPE", 0x20, 0x1FF, 0, 3, kDfpTypes, 8), F(7, 4, "EXTRA", 0),
                                kEndField};
const DpcdRegisterRecord rVga[] = {{0x1FF, 0, 3, 1, "VGA_MAX_RATE"}};
// The rate is shown in steps of 8 MP/s, so 0Ah reads 80 MP/s.
const DpcdFieldRecord fVga[] = {F(7, 0, "RATE", 0x40), kEndField};
// The three DVI records sit at 00084h to 00086h in the table, yet port 0 of type DVI shows them at
// 00081h to 00083h. The type read from 00080h picks the layout, and the port number is added to
// titles and field names. The byte at 00084h is then DVI_MAX_TMDS1, the first one of port 1.
const DpcdRegisterRecord rTmds[] = {{0x1FF, 0, 3, 1, "DVI_MAX_TMDS"}};
// The clock is shown in steps of 2.5 MHz: 3Ch is 60, so 150.00 MHz, and 28h is 40, so 100.00 MHz.
const DpcdFieldRecord fTmds[] = {F(7, 0, "TMDS", 0x40), kEndField};
const DpcdRegisterRecord rDviA[] = {{0x1FF, 0, 3, 1, "DVI_CAP_A"}};
const DpcdFieldRecord fDviA[] = {F(1, 1, "DUAL_LINK", 0), kEndField};
const DpcdRegisterRecord rDviB[] = {{0x1FF, 0, 3, 1, "DVI_CAP_B"}};
const DpcdFieldRecord fDviB[] = {F(3, 0, "MAX_BPC", 0), kEndField};
const DpcdRegisterRecord rCoding[] = {{0x1FF, 0, 3, 1, "CODING_SET"}};
// Each field belongs to one coding. After a write of 02h the row itself already lists
// SET_128B132B, so the new coding is in force when this byte's own fields are chosen. A write of
// 03h leaves the coding as it was.
const DpcdFieldRecord fCoding[] = {F(0, 0, "SET_8B10B", 0, 0x1FF, 0, 1),
                                   F(1, 1, "SET_128B132B", 0, 0x1FF, 0, 2), kEndField};
const DpcdRegisterRecord rLight[] = {{0x1FF, 0, 3, 1, "BACKLIGHT"}};
// The percentage is of FFh: 80h is 128 / 255, or 50.20 %.
const DpcdFieldRecord fLight[] = {F(7, 0, "LEVEL", 0x40), kEndField};
const DpcdRegisterRecord rInterval[] = {{0x1FF, 0, 3, 1, "READ_INTERVAL"}};
// UNIT changes how INTERVAL is read, so the conversion needs the whole byte. 84h is 4 with the
// unit bit set and gives 5 ms; 04h is the same 4 without it and gives 10 ms.
const DpcdFieldRecord fInterval[] = {F(6, 0, "INTERVAL", 0x4A), F(7, 7, "UNIT", 0), kEndField};
const DpcdRegisterRecord rHw[] = {{0x1FF, 0, 3, 1, "HW_MARGIN"}};
const DpcdFieldRecord fHw[] = {F(3, 0, "BER", 0x40), kEndField};
const DpcdRegisterRecord rSw[] = {{0x1FF, 0, 3, 1, "SW_MARGIN"}};
const DpcdFieldRecord fSw[] = {F(7, 0, "CMD", 0), kEndField};
const DpcdRegisterRecord rStatus[] = {{0x1FF, 0, 3, 1, "MARGIN_STATUS"}};
// The meaning printed for a status depends on the margin control written last, HW_MARGIN or
// SW_MARGIN. With no such write before it, the bare number is shown.
const DpcdFieldRecord fStatus[] = {F(1, 0, "STATUS", 0x40), kEndField};
const DpcdRegisterRecord rSplit[] = {{0x1FF, 0, 3, 1, "LANE_SPLIT"}};
const DpcdFieldRecord fSplit[] = {F(3, 0, "LANE", 0x20, 0x1FF, 0, 3, kLanes, 2), kEndField};
// One row stands for a block of five bytes, 68000h to 68004h. Each byte gets its own title with an
// index from 1, and a sixth byte prints nothing.
const DpcdRegisterRecord rKsv[] = {{0x1FF, 0, 3, 1, "Bksv"}};
const DpcdFieldRecord fKsv[] = {F(7, 0, "KSV", 0), kEndField};
// Shared by the rows at F0010h and F0060h. The name has no number of its own; the repeater index
// is added from the address, which gives suffix 2 at F0060h.
const DpcdRegisterRecord rPattern[] = {{0x1FF, 0, 3, 1, "TRAINING_PATTERN_SET_PHY_REPEATER"}};
const DpcdFieldRecord fPattern[] = {F(3, 0, "PATTERN", 0), kEndField};
const DpcdRegisterRecord rLast[] = {{0x1FF, 0, 3, 1, "LAST"}};
const DpcdFieldRecord fLast[] = {F(7, 0, "LAST", 0), kEndField};
// Sits one past the 20-bit address range. A walk that did not stop at FFFFFh would find this row
// and print a second title after LAST.
const DpcdRegisterRecord rPast[] = {{0x1FF, 0, 3, 1, "PAST"}};

// Each row is an address, the number of register records, those records and the field list. 00001h
// is left out on purpose of the cases: a byte without a row is passed over and the walk goes on at
// 00002h.
const DpcdRegisterEntry kFixtureRows[] = {
    {0x00000, 1, rRev, fRev},         {0x00002, 2, rLanes, fLanes}, {0x00003, 2, rNamed, fNamed},
    {0x00009, 1, rBuf, fBuf},         {0x00080, 1, rDfp, fDfp},     {0x00081, 1, rVga, fVga},
    {0x00084, 1, rTmds, fTmds},       {0x00085, 1, rDviA, fDviA},   {0x00086, 1, rDviB, fDviB},
    {0x00108, 1, rCoding, fCoding},   {0x00741, 1, rLight, fLight}, {0x02216, 1, rInterval, fInterval},
    {0x02309, 1, rHw, fHw},           {0x0230A, 1, rSw, fSw},       {0x0230C, 1, rStatus, fStatus},
    {0x0300E, 1, rSplit, fSplit},     {0x68000, 1, rKsv, fKsv},     {0xF0010, 1, rPattern, fPattern},
    {0xF0060, 1, rPattern, fPattern}, {0xFFFFF, 1, rLast, fLast},   {0x100000, 1, rPast, fLast},
};

// Exact match only, null for an address without a row. It can stand wherever dpcdFindRow does,
// both in direct calls and as the decoder's row finder.
const DpcdRegisterEntry* fixtureFind(uint32_t address) {
    for (const DpcdRegisterEntry& r : kFixtureRows)
        if (r.address == address)
            return &r;
    return nullptr;
}

// The address is kept beside the bytes because a reply carries only its header and data, not the
// address it answers.
struct Txn {
    bool reply;
    int address;
    std::vector<quint8> bytes; // with the reply header or the request header
};
Txn readReply(int address, std::vector<quint8> data) {
    // The leading 00h is the reply header, an ACK. The data was passed by value, so the caller's
    // list is unchanged.
    data.insert(data.begin(), 0x00);
    return {true, address, data};
}
Txn writeRequest(int address, std::vector<quint8> data) {
    // Native write header: command 8 with address bits 19:16, two more address bytes, then the
    // length less one. Writing 02h to 00108h gives 80 01 08 00 02. The data must not be empty, as
    // the length byte would wrap to FFh.
    std::vector<quint8> b = {quint8(0x80 | address >> 16), quint8(address >> 8), quint8(address),
                             quint8(data.size() - 1)};
    b.insert(b.end(), data.begin(), data.end());
    return {false, address, b};
}

// UTF-8 bytes of the en dash in the margining texts, kept apart so that no hex escape runs into
// the characters after it.
const char kEnDash[] = "\xE2\x80\x93";

TEST(DpcdInterpret, ByteWalkAndTextForm) {
    // A selection is the DP mask, the eDP mask and the coding, 1 for 8b/10b and 2 for 128b/132b.
    // coding2 differs from dp14 only in the last, edp12 only in the second.
    const DpcdSelection dp14{0x40, 0, 1}, dp21{0x100, 0, 1}, edp12{0x40, 0x01, 1}, coding2{0x40, 0, 2};
    const std::string rev = "00000h DPCD_REV\n   [7:4]MAJOR: 1\n   [3:0]MINOR: 4 = r.4\n";
    struct Case {
        const char* name;
        DpcdSelection versions;
        std::vector<Txn> txns;
        std::string expected;
    } cases[] = {
        {"a read at DP 1.4a; 00001h has no row",
         dp14,
         {readReply(0x00000, {0x14, 0x04, 0x84, 0x03})},
         rev + "00002h LANE_COUNT\n   [4:0]LANES: 04h\n00003h OLD_NAME\n   [0]A: 1\n"},
        {"at DP 2.1 other fields and the second name; an empty name falls back to the first",
         dp21,
         {readReply(0x00000, {0x14, 0x04, 0x84, 0x03})},
         "00000h DPCD_REV\n   [7:4]MAJOR: 1\n   [3:0]MINOR: 4 = r.4\n   [7]DP21: 0\n"
         "00002h LANE_COUNT\n   [4:0]LANES: 04h\n   [7]NEW_BIT: 1\n00003h NEW_NAME\n   [1]B: 1\n"},
        {"eDP: the eDP mask picks the name, fields without one fall back to DP",
         edp12,
         {readReply(0x00000, {0x14, 0x04, 0x84, 0x03})},
         rev + "   [0]EDP_ONLY: 0\n00002h LANE_COUNT\n   [4:0]LANES: 04h\n00003h NEW_NAME\n   [0]A: 1\n   "
               "[1]B: 1\n"},
        {"128b/132b shows its fields; decimal value form",
         coding2,
         {readReply(0x00000, {0x14})},
         "00000h DPCD_REV\n   [7:4]MAJOR: 1\n   [3:0]MINOR: 4 = r.4\n   [7:0]RATE: 20\n"},
        {"writing 02h to 00108h switches later transactions to 128b/132b",
         dp14,
         {writeRequest(0x00108, {0x02}), readReply(0x00000, {0x14})},
         "00108h CODING_SET\n   [1]SET_128B132B: 1\n00000h DPCD_REV\n   [7:4]MAJOR: 1\n   [3:0]MINOR: 4 = "
         "r.4\n"
         "   [7:0]RATE: 20\n"},
        {"writing 03h leaves the coding",
         dp14,
         {writeRequest(0x00108, {0x03}), readReply(0x00000, {0x14})},
         "00108h CODING_SET\n   [0]SET_8B10B: 1\n" + rev},
        {"block register: a title and an index per byte",
         dp14,
         {readReply(0x68000, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x77})},
         "68000h Bksv1\n   [7:0]KSV1: A1h\n68001h Bksv2\n   [7:0]KSV2: A2h\n68002h Bksv3\n   [7:0]KSV3: A3h\n"
         "68003h Bksv4\n   [7:0]KSV4: A4h\n68004h Bksv5\n   [7:0]KSV5: A5h\n"},
        {"downstream ports with the DVI layout and port numbers",
         dp14,
         {readReply(0x00080, {0x02, 0x3C, 0x02, 0x08, 0x28})},
         "00080h DFP0_CAP\n   [0]DFP_CAP_INFO: 0\n   [2:0]DFP_TYPE: 2 = DVI\n   [7:4]EXTRA: 0\n"
         "00081h DVI_MAX_TMDS0\n   [7:0]TMDS0: 3Ch (150.00 MHz)\n00082h DVI_CAP_A0\n   [1]DUAL_LINK0: 1\n"
         "00083h DVI_CAP_B0\n   [3:0]MAX_BPC0: 8\n00084h DVI_MAX_TMDS1\n   [7:0]TMDS1: 28h (100.00 MHz)\n"},
        {"DFP type DisplayPort: only 00080h",
         dp14,
         {readReply(0x00080, {0x00, 0x3C, 0x02})},
         "00080h DFP0_CAP\n   [0]DFP_CAP_INFO: 0\n   [2:0]DFP_TYPE: 0 = DP\n   [7:4]EXTRA: 0\n"},
        {"bit 0 of 00080h stops before its third field; VGA layout with its rate",
         dp14,
         {readReply(0x00080, {0x01, 0x0A})},
         "00080h DFP0_CAP\n   [0]DFP_CAP_INFO: 1\n   [2:0]DFP_TYPE: 1 = VGA\n00081h VGA_MAX_RATE0\n"
         "   [7:0]RATE0: 0Ah (80 MP/s)\n"},
        {"a detail byte before any 00080h byte", dp14, {readReply(0x00081, {0x3C})}, ""},
        {"00009h: buffer size in parentheses",
         dp14,
         {readReply(0x00009, {0x02}), writeRequest(0x00009, {0x05})},
         "00009h RECEIVE_PORT0_CAP_1\n   [7:0]BUFFER_SIZE: 2 (96)\n00009h RECEIVE_PORT0_CAP_1\n"
         "   [7:0]BUFFER_SIZE: 5 (192)\n"},
        {"00741h-0074Fh: one register without index, 0074Fh without conversion",
         dp14,
         {readReply(0x00741, {0x80}), readReply(0x0074F, {0x80})},
         "00741h BACKLIGHT\n   [7:0]LEVEL: 80h (50.20 % brightness)\n00741h BACKLIGHT\n   [7:0]LEVEL: 80h\n"},
        {"read interval: the unit bit of the same byte",
         dp14,
         {readReply(0x02216, {0x84}), readReply(0x02216, {0x04})},
         "02216h READ_INTERVAL\n   [6:0]INTERVAL: 4 (5 ms)\n   [7]UNIT: 1\n02216h READ_INTERVAL\n"
         "   [6:0]INTERVAL: 4 (10 ms)\n   [7]UNIT: 0\n"},
        {"margining status before any control, then after HW and SW controls",
         dp14,
         {readReply(0x0230C, {0x01}), writeRequest(0x02309, {0x02}), readReply(0x0230C, {0x01}),
          writeRequest(0x0230A, {0x05}), readReply(0x0230C, {0x02})},
         std::string(
             "0230Ch MARGIN_STATUS\n   [1:0]STATUS: 1\n02309h HW_MARGIN\n   [3:0]BER: 2 (Even n values ") +
             kEnDash +
             " Minimal BER level contour supported is 1E^(-9 + n / 2))\n0230Ch MARGIN_STATUS\n"
             "   [1:0]STATUS: 1 (Busy executing the requested HW margin test.)\n0230Ah SW_MARGIN\n"
             "   [7:0]CMD: 05h\n0230Ch MARGIN_STATUS\n   [1:0]STATUS: 2 (Command completed without "
             "error(s).)\n"},
        {"margining: odd and reserved contour values",
         dp14,
         {writeRequest(0x02309, {0x03}), writeRequest(0x02309, {0x0B})},
         std::string("02309h HW_MARGIN\n   [3:0]BER: 3 (Odd n values ") + kEnDash +
             " Minimal BER level contour supported is 3 \xC3\x97 1E(-9 + (n " + kEnDash +
             " 1) / 2))\n02309h HW_MARGIN\n   [3:0]BER: B (> 0xB (RESERVED))\n"},
        {"LTTPR register of repeater 2",
         dp14,
         {readReply(0xF0060, {0x05})},
         "F0060h TRAINING_PATTERN_SET_PHY_REPEATER2\n   [3:0]PATTERN2: 5\n"},
        {"no byte past FFFFFh, though the table has a row there",
         dp14,
         {readReply(0xFFFFF, {0x11, 0x22})},
         "FFFFFh LAST\n   [7:0]LAST: 11h\n"},
        {"0300Eh: lane labels and texts",
         dp14,
         {readReply(0x0300E, {0x01})},
         "0300Eh LANE_SPLIT\n   [3]LANE 0: 1 = y 0\n"},
    };
    // Transactions of one case share a state and their texts are joined, which is how a coding
    // written first, a port type or a margin control reaches a later transaction. The state is new
    // for each case, so nothing learnt carries over to the next.
    for (const Case& c : cases) {
        DpcdInterpretState state;
        state.versions = c.versions;
        QString text;
        for (const Txn& t : c.txns)
            text +=
                dpcdDetailText(t.reply, t.address, t.bytes.data(), int(t.bytes.size()), state, fixtureFind);
        EXPECT_EQ(c.expected, text.toStdString()) << c.name;
    }

    // The program's table: no row, no text.
    DpcdInterpretState state;
    // These two calls take the program's own row finder instead of the fixture's, so they depend
    // on 00050h having no row there and 00000h having one.
    EXPECT_TRUE(dpcdRegisterText({0x00050, 0, 0, 0}, state, dpcdFindRow).isEmpty());
    EXPECT_FALSE(dpcdRegisterText({0x00000, 0x14, 0, 0}, state, dpcdFindRow).isEmpty());
}

// Interpretation rows of decoded records: "cell 5" or "cell 5 = cell 6".
std::vector<std::string> interpretationRows(const PARecordList& list) {
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        // A transaction row has its sync cell set, an interpretation row does not. Rows without a
        // description are left out as well.
        if (!r.cells.isNull(kDPAUXCellSync) || r.cells.isNull(kDPAUXCellDescription))
            continue;
        std::string s = r.cells.value(kDPAUXCellDescription).toString().toStdString();
        const std::string v = r.cells.value(kDPAUXCellDescription2).toString().toStdString();
        if (!v.empty())
            s += " = " + v;
        out.push_back(s);
    }
    return out;
}

// Call it after createDPAUX, which provides the decoder, and before any words are decoded; rows
// already made keep the text of the table used then.
void useFixture(PAProtocolInstance& instance) {
    static_cast<cPADP_AUX_FWData*>(instance.decoder)->setDpcdRowFinder(fixtureFind);
}

// A request at tick, its reply 100 ticks later.
void exchange(Stream& s, quint64 tick, const std::vector<int>& request, const std::vector<int>& reply) {
    s.txn(tick, request);
    // An empty reply leaves the request unanswered. The request must end within the 100 ticks:
    // five bytes from tick 1000 end at 1006.
    if (!reply.empty())
        s.txn(tick + 100, reply);
}

// Shows which transaction brings the rows: a read is interpreted at its reply, where the data is,
// and a write at its request. I2C-over-AUX and other commands bring none, even with the same
// address and data bytes.
TEST(DpcdInterpret, DecoderRowsByPhaseCommandAndSettings) {
    const std::vector<std::string> rev = {"00000h DPCD_REV", "   [7:4]MAJOR: 1", "   [3:0]MINOR: 4 = r.4"};
    struct Case {
        const char* name;
        bool detail;
        std::vector<std::pair<std::vector<int>, std::vector<int>>> exchanges;
        std::vector<std::string> expected;
    } cases[] = {
        {"native read: on the reply", true, {{{0x90, 0x00, 0x00, 0x00}, {0x00, 0x14}}}, rev},
        {"native write: on the request",
         true,
         {{{0x80, 0x00, 0x09, 0x00, 0x05}, {0x00}}},
         {"00009h RECEIVE_PORT0_CAP_1", "   [7:0]BUFFER_SIZE: 5 (192)"}},
        {"detail off", false, {{{0x90, 0x00, 0x00, 0x00}, {0x00, 0x14}}}, {}},
        {"I2C-over-AUX write and read",
         true,
         {{{0x40, 0x00, 0x00, 0x00, 0x14}, {0x00}}, {{0x50, 0x00, 0x00, 0x00}, {0x00, 0x14}}},
         {}},
        {"a native read request without reply", true, {{{0x90, 0x00, 0x00, 0x00}, {}}}, {}},
        {"another command", true, {{{0xA0, 0x00, 0x00, 0x00, 0x14}, {0x00, 0x14}}}, {}},
        {"a write of 02h to 00108h changes the later rows",
         true,
         {{{0x80, 0x01, 0x08, 0x00, 0x02}, {0x00}}, {{0x90, 0x00, 0x00, 0x00}, {0x00, 0x14}}},
         {"00108h CODING_SET", "   [1]SET_128B132B: 1", "00000h DPCD_REV", "   [7:4]MAJOR: 1",
          "   [3:0]MINOR: 4 = r.4", "   [7:0]RATE: 20"}},
    };
    for (const Case& c : cases) {
        // A new instance for each case keeps a coding change, such as the one in the last case,
        // out of the others.
        PAProtocolInstance instance;
        createDPAUX(instance);
        paramOf(instance)->blob().showDetailInMain = c.detail;
        useFixture(instance);
        Stream s;
        quint64 tick = 1000;
        for (const auto& e : c.exchanges) {
            exchange(s, tick, e.first, e.second);
            tick += 1000;
        }
        PARecordList list;
        decodeInto(instance, s.words(), list);
        EXPECT_EQ(c.expected, interpretationRows(list)) << c.name;
        // Interpretation rows carry the raw cell of their transaction.
        for (quint64 i = 1; i < list.size(); ++i)
            if (list.at(i)->cells.isNull(kDPAUXCellSync))
                EXPECT_EQ(list.at(i - 1)->cells.value(kDPAUXCellRaw), list.at(i)->cells.value(kDPAUXCellRaw))
                    << c.name;
    }
}

// The transaction bytes the window hands the Detail pane for a record.
QByteArray detailData(const PAReportRecord& r) {
    const uchar* p = nullptr;
    int n = 0;
    // The raw cell starts with six bytes that are not part of the transaction. A cell that is
    // shorter or not there gives an empty array.
    if (!r.cells.bytesView(kDPAUXCellRaw, &p, &n) || n < 6)
        return QByteArray();
    // The constructor copies the bytes, so the result does not depend on the record staying alive.
    return QByteArray(reinterpret_cast<const char*>(p) + 6, n - 6);
}

QString detailOf(PAProtocolInstance& instance, PARecordList& list, int row) {
    QString out;
    // The whole list goes along with the row, because an interpretation row or a reply needs the
    // rows above it to find its transaction and address.
    buildDpcdRecordDetail(static_cast<const cPADP_AUX_FWData*>(instance.decoder), &list,
                          detailData(*list.at(quint64(row))), row, &out);
    return out;
}

TEST(DpcdInterpret, DetailPaneOfDecodedRecords) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    paramOf(instance)->blob().showDetailInMain = 1;
    useFixture(instance);
    Stream s;
    // 00001h has no fixture row, so the two data bytes bring only the three rows of 00000h after
    // request and reply.
    exchange(s, 1000, {0x90, 0x00, 0x00, 0x01}, {0x00, 0x14, 0x00}); // rows 0-4
    exchange(s, 2000, {0x80, 0x00, 0x09, 0x00, 0x05}, {0x00});       // rows 5-8
    exchange(s, 3000, {0x50, 0x00, 0x00, 0x00}, {0x00, 0x14});       // I2C: rows 9-10
    exchange(s, 4000, {0x90, 0x00, 0x80, 0x00}, {0x00, 0x02});       // DVI layout learnt
    PARecordList list;
    decodeInto(instance, s.words(), list);
    ASSERT_GE(list.size(), 11u);

    const QString rev = QStringLiteral("00000h DPCD_REV\n   [7:4]MAJOR: 1\n   [3:0]MINOR: 4 = r.4\n");
    const QByteArray reply("\x00\x14\x00", 3);
    // The pane is one monospaced block: the dump of the transaction bytes, an empty line, then the
    // escaped interpretation text.
    EXPECT_EQ(monospaceHtml(formatRawBytes(reply, 8, 0, QStringLiteral("[Raw Data]"), true, 0) +
                            QStringLiteral("\n\n") + htmlText(rev)),
              detailOf(instance, list, 1));
    // An interpretation row below the reply shows the same.
    EXPECT_EQ(detailOf(instance, list, 1), detailOf(instance, list, 3));
    // The write request, and a row below it.
    const QString buf = QStringLiteral("00009h RECEIVE_PORT0_CAP_1\n   [7:0]BUFFER_SIZE: 5 (192)\n");
    EXPECT_TRUE(detailOf(instance, list, 5).endsWith(htmlText(buf) + QStringLiteral("</span></pre>")));
    EXPECT_TRUE(detailOf(instance, list, 7).contains(QStringLiteral("BUFFER_SIZE")));
    // The read request has no data; the I2C request and its reply no DPCD part.
    for (int row : {0, 9, 10}) {
        const QString d = detailOf(instance, list, row);
        EXPECT_TRUE(d.contains(QStringLiteral("[Raw Data]"))) << row;
        EXPECT_FALSE(d.contains(QStringLiteral("h DPCD_REV"))) << row;
    }

    // Records without a head above (a list from a file starting inside an
    // interpretation): nothing before record 0 is read, no DPCD part.
    PARecordList tail;
    // Rows 2 to 4 are the interpretation of the first reply without the reply itself, so looking
    // upwards from row 0 finds no transaction.
    for (quint64 i = 2; i < 5; ++i)
        tail.append(list.at(i));
    const QString d = detailOf(instance, tail, 0);
    EXPECT_TRUE(d.contains(QStringLiteral("[Raw Data]")));
    EXPECT_FALSE(d.contains(QStringLiteral("DPCD_REV")));

    // A reply to a read of 00081h alone takes the layout the capture learnt.
    PARecordList dfp;
    PAReportRecord request = *list.at(0), answer = *list.at(1);
    // A reply has no address, so changing this cell moves the copied answer to 00081h.
    request.cells.setLatin1(kDPAUXCellAddress, "00081h", 6);
    // Six leading bytes that detailData drops, then the reply: header 00h and data 3Ch. 00081h
    // alone does not tell its layout; DVI comes from the decoder, which read 02h at 00080h in the
    // last exchange.
    const quint8 raw[] = {3, 0x00, 0x3C, 0, 0, 1, 0x00, 0x3C};
    answer.cells.setBytes(kDPAUXCellRaw, raw, int(sizeof raw));
    dfp.append(&request);
    dfp.append(&answer);
    EXPECT_TRUE(detailOf(instance, dfp, 1).contains(QStringLiteral("00081h DVI_MAX_TMDS0")));
}

TEST(DpcdInterpret, ViewingARecordChangesNoLaterRow) {
    Stream s;
    exchange(s, 1000, {0x90, 0x00, 0x80, 0x00}, {0x00, 0x02}); // DVI
    // Fed as a second chunk to the same instance. Time words hold differences, so starting again
    // at tick 1000 just continues 1000 ticks after the first stream.
    Stream later;
    exchange(later, 1000, {0x90, 0x00, 0x81, 0x00}, {0x00, 0x3C});
    exchange(later, 2000, {0x90, 0x00, 0x00, 0x00}, {0x00, 0x14});

    // Decodes both streams with or without two Detail views between them. Had a view written to
    // the decoder's state, the second chunk would start from type DP++ and coding 128b/132b, which
    // would alter the 00081h rows and add RATE to 00000h.
    auto decode = [&](bool view) {
        PAProtocolInstance instance;
        createDPAUX(instance);
        paramOf(instance)->blob().showDetailInMain = 1;
        useFixture(instance);
        PARecordList list;
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        instance.processData(s.words().data(), int(s.words().size() * 4), 3);
        if (view) {
            // Writes of a DP++ layout and of 128b/132b, viewed in the Detail pane.
            PARecordList viewed;
            PAReportRecord r;
            r.cells.setLatin1(kDPAUXCellSync, "Request", 7);
            viewed.append(&r);
            viewed.append(&r);
            // The lengths are given because the bytes contain zeros, at which a plain C string
            // would end.
            const QByteArray layout("\x80\x00\x80\x00\x05", 5), coding("\x80\x01\x08\x00\x02", 5);
            QString out;
            buildDpcdRecordDetail(static_cast<const cPADP_AUX_FWData*>(instance.decoder), &viewed, layout, 0,
                                  &out);
            // Proves that the view really interpreted the write; without this the comparison below
            // could pass because nothing was viewed.
            EXPECT_TRUE(out.contains(QStringLiteral("DFP_TYPE: 5 = DP++")));
            buildDpcdRecordDetail(static_cast<const cPADP_AUX_FWData*>(instance.decoder), &viewed, coding, 1,
                                  &out);
            EXPECT_TRUE(out.contains(QStringLiteral("SET_128B132B: 1")));
        }
        instance.processData(later.words().data(), int(later.words().size() * 4), 2);
        instance.processData(nullptr, 0, 0);
        return interpretationRows(list);
    };
    const std::vector<std::string> plain = decode(false);
    EXPECT_EQ(plain, decode(true));
    // Equal lists alone could both be wrong, so the plain run is checked too: DVI was learnt in
    // the first chunk, and the coding is still 8b/10b.
    EXPECT_NE(plain.end(), std::find(plain.begin(), plain.end(), "00081h DVI_MAX_TMDS0"));
    EXPECT_EQ(plain.end(), std::find(plain.begin(), plain.end(), "   [7:0]RATE: 20"));
}

// The Detail pane beside a capture that keeps changing the state it copies.
TEST(DpcdInterpret, DetailPaneBesideARunningCapture) {
    Stream s;
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds read type DVI and even ones VGA, while the write that follows switches the
        // coding back and forth, so the layout and the coding both change throughout the run.
        exchange(s, 1000 + 2000 * quint64(i), {0x90, 0x00, 0x80, 0x01}, {0x00, i & 1 ? 0x02 : 0x01, 0x3C});
        exchange(s, 2000 + 2000 * quint64(i), {0x80, 0x01, 0x08, 0x00, i & 1 ? 0x02 : 0x01}, {0x00});
    }
    PAProtocolInstance instance;
    createDPAUX(instance);
    paramOf(instance)->blob().showDetailInMain = 1;
    useFixture(instance);
    PARecordList list;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        decodeInto(instance, s.words(), list);
        done = true;
    });
    // A list of its own, so the two threads meet only in the decoder; the report list belongs to
    // the worker until the join.
    PARecordList viewed;
    PAReportRecord r;
    r.cells.setLatin1(kDPAUXCellSync, "Request", 7);
    viewed.append(&r);
    const QByteArray read("\x80\x00\x81\x00\x3C", 5);
    int views = 0;
    // Runs at least once, even if the worker has finished before the first view.
    do {
        QString out;
        buildDpcdRecordDetail(static_cast<const cPADP_AUX_FWData*>(instance.decoder), &viewed, read, 0, &out);
        // The layout at this moment depends on the worker, so only the part that does not vary is
        // checked. EXPECT also lets the loop go on to the join; returning with the thread still
        // joinable would end the program.
        EXPECT_TRUE(out.contains(QStringLiteral("[Raw Data]")));
        ++views;
    } while (!done);
    worker.join();
    EXPECT_GT(views, 0);
    // Per two reads: 2 x (2 transaction rows, 00080h, 00081h, the 00108h
    // write): 11 rows with VGA (bit 0 set: two 00080h fields), 12 with DVI.
    EXPECT_EQ(1000u * (11 + 12), list.size());
}

// The simulated AUX channel read of 00000h-0000Fh through the program's table.
class DpcdSimBus : public simbuskit::Fixture {};

TEST_F(DpcdSimBus, ReceiverCapabilityRowsOfTheScene) {
    PAProtocolInstance instance;
    createDPAUX(instance, 200000000);
    paramOf(instance)->blob().showDetailInMain = 1;
    // No fixture finder is set here, so the decoder interprets with its own table.
    const Words words = captureWords(instance, kDPAUXProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                                     kDPAUXDeviceConfigSize);
    PARecordList list;
    decodeInto(instance, words, list);
    const std::vector<std::string> rows = interpretationRows(list);
    auto at = [&](const std::string& line) { return std::find(rows.begin(), rows.end(), line); };
    const auto rev = at("00000h DPCD_REV");
    // Must stop the test on failure, since the next line reads the row after the one found.
    ASSERT_NE(rows.end(), rev);
    EXPECT_EQ("   [7:0]Revision Number: 14h = DPCD r1.4", *(rev + 1));
    const auto cap1 = at("00009h RECEIVE_PORT0_CAP_1");
    ASSERT_NE(rows.end(), cap1);
    // The same (value + 1) x 32 rule as in the fixture: 0 means 32.
    EXPECT_EQ("   [7:0]BUFFER_SIZE: 0 (32)", *(cap1 + 1));
    // One title per byte of the read that the table describes, in order.
    std::vector<std::string> titles;
    // Register titles only: the EDID rows of the scene share the cells.
    auto isTitle = [](const std::string& r) {
        // Five hex digits and then an h, as in "00009h". Field rows begin with spaces and fail at
        // the first character; the size test comes first so that index 5 exists.
        return r.size() > 5 && r[5] == 'h' && r.find_first_not_of("0123456789ABCDEF") == 5;
    };
    // The title test comes before std::stoi, which would throw on text without a leading number.
    for (const std::string& r : rows)
        if (isTitle(r) && std::stoi(r.substr(0, 5), nullptr, 16) < 0x10)
            titles.push_back(r.substr(0, 6));
    std::vector<std::string> expected;
    // Built from the table rather than written out, so an address without a row is expected to
    // bring no title, and the comparison also fails on a repeated or misplaced one.
    for (int a = 0; a < 16; ++a)
        if (dpcdFindRow(uint32_t(a))) {
            char t[8];
            std::snprintf(t, sizeof t, "%05Xh", a);
            expected.push_back(t);
        }
    EXPECT_EQ(expected, titles);
}

} // namespace
