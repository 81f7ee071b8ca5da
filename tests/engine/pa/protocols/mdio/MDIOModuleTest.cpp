// The MDIO module from hand-made device words: frames and their records,
// the settings blob, set-up and descriptor bytes, the layout marker, the
// statistics tree per PHY and the record filter.
#include "MDIOWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/mdio/MDIOOpsRow.h"
#include "engine/pa/protocols/mdio/cMDIOFilter.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "engine/pa/protocols/mdio/cMDIOStat.h"
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace mdiotest;

namespace {

// At 50 MHz a tick is 20000 ps; a lone frame starts at tick 10.
std::string at(int ticks) {
    // Widened before the multiplication, since an int product would overflow past 107374 ticks.
    // at(10) gives "t=200000 ".
    return "t=" + std::to_string(quint64(ticks) * 20000) + " ";
}

TEST(MDIODecoder, FramesFromHandMadeWords) {
    const std::vector<int> c22Read = frameBytes(1, 2, 0x01, 0x02, 0x0141);
    // The turnaround word comes after two bytes, then all four bytes are sent again from the
    // first. This gives two records with the same start time: one at the turnaround word, without
    // PHY, register or data, and one at the end word with the full frame.
    Words ta{T(10), W(kStart), T(8), W(kByte, c22Read[0]), T(8), W(kByte, c22Read[1]), W(kTa)};
    for (int b : c22Read)
        ta.push_back(W(kByte, b));
    ta.push_back(W(kEnd));
    Words twoTa = ta;
    // end() - 1 puts the second turnaround word after the repeated bytes and just before the end
    // word, so the end finds no bytes left to write.
    twoTa.insert(twoTa.end() - 1, W(kTa));
    Words longFrame{T(10), W(kStart)};
    // 1025 bytes are one more than the decoder holds. No time words stand between them, so the
    // frame that follows starts at tick 10 + 10 = 20.
    for (int i = 0; i < 1025; ++i)
        longFrame.push_back(W(kByte, i));
    longFrame.push_back(W(kEnd));
    // Each row pairs a word stream with the full list of record lines it must give, so an extra
    // record fails as much as a missing one. The start ticks add up over a stream: a frame of n
    // bytes moves the next start on by 11 + 8n ticks, hence 10, 53 and 96 for four-byte frames and
    // 45 after a three-byte one. A frame with no bytes gives no record.
    const struct Row {
        const char* name;
        Words words;
        std::vector<std::string> want;
    } rows[] = {
        {"Clause 22 read",
         frame(c22Read),
         {at(10) + "k=15 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=-"}},
        {"Clause 22 write and the OPs without a name",
         frame(frameBytes(1, 1, 0x1F, 0x1F, 0xFFFF)) + frame(frameBytes(1, 0, 0, 0, 0)) +
             frame(frameBytes(1, 3, 0, 0, 0)),
         {at(10) + "k=15 st=Clause 22 op=Write phy=1F reg=1F data=FFFF e=-",
          at(53) + "k=15 st=Clause 22 op=Unknown phy=00 reg=00 data=0000 e=-",
          at(96) + "k=15 st=Clause 22 op=Unknown phy=00 reg=00 data=0000 e=-"}},
        {"Clause 45 address names device and register",
         frame(frameBytes(0, 0, 0x02, 0x01, 0x0000)),
         {at(10) + "k=15 st=Clause 45 op=Address phy=02 reg=PMD/PMA(01) data=PMA/PMD control 1(0000) e=-"}},
        {"Clause 45 write, read inc., read: device named, data as a number",
         frame(frameBytes(0, 1, 0x03, 0x03, 0x1234)) + frame(frameBytes(0, 2, 0x03, 0x07, 0x0001)) +
             frame(frameBytes(0, 3, 0x03, 0x00, 0xBEEF)),
         {at(10) + "k=15 st=Clause 45 op=Write phy=03 reg=PCS(03) data=1234 e=-",
          at(53) + "k=15 st=Clause 45 op=Read Inc. phy=03 reg=Auto-Negotiation(07) data=0001 e=-",
          at(96) + "k=15 st=Clause 45 op=Read phy=03 reg=Reserved(00) data=BEEF e=-"}},
        {"an empty register name shows the number alone",
         frame(frameBytes(0, 0, 0x02, 0x03, 0x0017)),
         {at(10) + "k=15 st=Clause 45 op=Address phy=02 reg=PCS(03) data=(0017) e=-"}},
        {"ST 2: no ST, OP Unknown, register as a number",
         frame(frameBytes(2, 1, 0x08, 0x03, 0x5555)),
         {at(10) + "k=15 st=- op=Unknown phy=08 reg=03 data=5555 e=-"}},
        {"a turnaround error: the early record, then the frame with its error",
         ta,
         {at(10) + "k=0 st=Clause 22 op=Read phy=- reg=- data=- e=TA",
          at(10) + "k=0 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=TA"}},
        {"a second turnaround error drops what was staged",
         twoTa,
         {at(10) + "k=0 st=Clause 22 op=Read phy=- reg=- data=- e=TA"}},
        {"the error text ends with the frame",
         ta + frame(c22Read),
         {at(10) + "k=0 st=Clause 22 op=Read phy=- reg=- data=- e=TA",
          at(10) + "k=0 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=TA",
          at(36) + "k=15 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=-"}},
        {"short frames read only what they have",
         frame({0x60, 0x88, 0x01}) + frame({0x60}) + frame({}),
         {at(10) + "k=15 st=Clause 22 op=Read phy=01 reg=02 data=- e=-",
          at(45) + "k=15 st=Clause 22 op=Read phy=- reg=- data=- e=-"}},
        {"an overlong frame keeps its first four bytes",
         frame({c22Read[0], c22Read[1], c22Read[2], c22Read[3], 0x12, 0x34}),
         {at(10) + "k=15 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=-"}},
        {"past 1024 bytes the frame is abandoned",
         longFrame + frame(c22Read),
         {at(20) + "k=15 st=Clause 22 op=Read phy=01 reg=02 data=0141 e=-"}},
        {"a frame still open at the final call is not written", frame(c22Read, false), {}},
        {"bytes and an end before any start make no record", Words{T(5), W(kByte, 0x60), W(kEnd)}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new instance for each row, so that an open frame or a pending error text from one row
        // cannot reach the next.
        PAProtocolInstance instance;
        createMDIO(instance);
        EXPECT_EQ(r.want, decodeText(instance, r.words));
    }
}

using pamodulekit::sparseBytes;

TEST(MDIOParam, SetupBytes) {
    // Bytes 0-1 and 2-3 are the channel masks of MDC and MDIO, low byte first. Byte 109 joins the
    // mode bit with 0x10 for bypassed turnaround errors, and byte 110 is the preamble length less
    // one. The defaults, channels 0 and 1, mode bit 6 and 32 preamble bits, give 0x01, 0x02, 0x40
    // | 0x10 = 0x50 and 31.
    const int N = kMDIODeviceConfigSize;
    struct Row {
        const char* name;
        std::function<void(MDIOSettingsBlob&)> set;
        std::vector<quint8> bytes;
    } rows[] = {
        {"defaults", [](MDIOSettingsBlob&) {},
         sparseBytes(N, {{0, 0x01}, {2, 0x02}, {109, 0x50}, {110, 31}})},
        {"channels 9 and 15, turnaround errors reported, 3-bit preamble",
         [](MDIOSettingsBlob& s) {
             // Channel 9 is bit 1 of the mask's second byte, 0x02 at byte 1; channel 15 is bit 7
             // of the second byte, 0x80 at byte 3.
             s.mdcChannel = 9;
             s.mdioChannel = 15;
             // Without the bypass 0x10 drops out of byte 109, which leaves the mode bit alone:
             // 0x40.
             s.bypassTaError = 0;
             s.preambleBits = 3;
         },
         sparseBytes(N, {{1, 0x02}, {3, 0x80}, {109, 0x40}, {110, 2}})},
        {"stored values out of range: empty masks, mode bit 6, preamble bounded",
         [](MDIOSettingsBlob& s) {
             // -1 and 16 lie just outside channels 0-15 and must set no bit, rather than wrap
             // round to another channel.
             s.mdcChannel = -1;
             s.mdioChannel = 16;
             s.modeBit = 99;
             // Bounded to 32, so byte 110 holds 31 as with the defaults.
             s.preambleBits = 1000;
             // Anything but 0 counts as set: 7 still gives the single bit 0x10 and does not spill
             // into its neighbours.
             s.bypassTaError = 7;
         },
         sparseBytes(N, {{109, 0x50}, {110, 31}})},
        {"mode bit 2, preamble below its range",
         [](MDIOSettingsBlob& s) {
             // 1 << 2 is 0x04, and with the bypass bit 0x10 that makes 0x14.
             s.modeBit = 2;
             // Raised to the lower bound of 3, so byte 110 is 2; a plain 0 - 1 would wrap to 255.
             s.preambleBits = 0;
         },
         sparseBytes(N, {{0, 0x01}, {2, 0x02}, {109, 0x14}, {110, 2}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        createMDIO(instance);
        r.set(settingsOf(instance));
        void* out = nullptr;
        // Checks the size before the N bytes are read below. The function allocates the buffer and
        // hands it over, so the test must free it.
        ASSERT_EQ(N, mdioBuildDeviceConfig(&instance, &out));
        EXPECT_EQ(r.bytes, std::vector<quint8>(static_cast<quint8*>(out), static_cast<quint8*>(out) + N));
        // Cast back to quint8, because delete[] on a void pointer is not valid C++.
        delete[] static_cast<quint8*>(out);
    }
}

TEST(MDIOParam, DefaultsBlobDescriptorAndLayoutMarker) {
    PAProtocolInstance instance;
    createMDIO(instance);
    EXPECT_EQ(&mdioSetParamBlob, mdioOpsRow().SetParamBlob);
    quint8 blob[144];
    // The numbers in the blob are stored low byte first, so the 50 MHz rate stands as 80 F0 FA 02
    // in bytes 16 to 19. The layout marker at byte 14 is not listed below and is therefore 0.
    ASSERT_EQ(144, protocolGetParamBlob(&instance, blob, sizeof blob));
    // 50 MHz is 0x02FAF080.
    EXPECT_EQ(sparseBytes(144, {{0, 144},
                                {4, 103},
                                {9, 17},
                                {10, 0x40},
                                {11, 0x06},
                                {16, 0x80},
                                {17, 0xF0},
                                {18, 0xFA},
                                {19, 0x02},
                                {28, 1},
                                {30, 0xFF},
                                {31, 0xFF},
                                {64, 0x24},
                                {65, 0x08},
                                {66, 120},
                                {120, 6},
                                {128, 1},
                                {132, 1},
                                {136, 32}}),
              std::vector<quint8>(blob, blob + sizeof blob));
    // Stops the test on a null order, since seven entries are read through the pointer next.
    ASSERT_TRUE(instance.mainColumnOrder);
    EXPECT_EQ(std::vector<int>({6, 0, 1, 2, 3, 4, 5}),
              std::vector<int>(instance.mainColumnOrder, instance.mainColumnOrder + 7));

    quint8 d[kMDIODescriptorSize];
    char name[8] = {};
    // The call takes its name slots as int**, but each slot points to a char buffer of the caller
    // that receives the text; "MDIO" and its terminator fit in the 8 bytes.
    char* nameSlots[1] = {name};
    // Channels other than the defaults 0 and 1, so a descriptor built without the settings would
    // not match. They show up as 4 and 5 at bytes 132 and 134.
    settingsOf(instance).mdcChannel = 4;
    settingsOf(instance).mdioChannel = 5;
    ASSERT_EQ(
        1, protocolGetLADecodeSettings(&instance, d, sizeof d, reinterpret_cast<int**>(nameSlots), nullptr));
    EXPECT_STREQ("MDIO", name);
    // 32 << 6 | 0x1A = 0x81A.
    EXPECT_EQ(sparseBytes(kMDIODescriptorSize, {{0, 1},
                                                {5, 0x10},
                                                {6, 0x32},
                                                {7, 0x54},
                                                {8, 0x65},
                                                {9, 0x1A},
                                                {10, 0x08},
                                                {129, 1},
                                                {130, 0x01},
                                                {131, 0x40},
                                                {132, 4},
                                                {134, 5},
                                                {388, 2}}),
              std::vector<quint8>(d, d + sizeof d));
    // A buffer one byte too small is refused with 0 instead of being filled in part.
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, d, sizeof d - 1, nullptr, nullptr));

    // The layout follows a loaded blob's marker; a capture start returns to
    // the text layout and writes 32.
    const auto dataWidth = [&instance] { return instance.mainColumns->entryWidth(5); };
    // A new instance has the wide text layout although its marker is 0: the marker picks a layout
    // only when a blob is loaded.
    EXPECT_EQ(360, dataWidth());
    EXPECT_EQ(10, instance.mainColumns->count());
    EXPECT_EQ(kMDIOShownColumns - 1, instance.mainColumns->lastShown());
    blob[14] = 0;
    ASSERT_TRUE(instance.setParamBlob(blob));
    EXPECT_EQ(200, dataWidth());
    EXPECT_EQ(5, instance.mainColumns->entryValueType(5));
    blob[14] = 32;
    ASSERT_TRUE(instance.setParamBlob(blob));
    EXPECT_EQ(360, dataWidth());
    // 31 is neither 0 nor 32 and gives the narrow layout, so the marker is not just tested for
    // being non-zero.
    blob[14] = 31;
    ASSERT_TRUE(instance.setParamBlob(blob));
    EXPECT_EQ(200, dataWidth());
    // A refused blob (larger than the layout) leaves settings and layout alone.
    quint8 big[200] = {};
    std::memcpy(big, blob, sizeof blob);
    big[0] = 200;
    // Asks for the other layout, so the width would change to 360 if the marker were used before
    // the size is checked.
    big[14] = 32;
    EXPECT_FALSE(instance.setParamBlob(big));
    EXPECT_EQ(200, dataWidth());
    // The capture thread's switch keeps the layout the window may still be
    // reading until the decoder goes.
    const PAReportColumns* shown = instance.mainColumns;
    // Keeps the old pointer, as a window would, to show that the switch at capture start makes a
    // new layout object and neither edits nor frees the old one. The old one must still read 200
    // while the instance already gives 360.
    PARecordList list;
    decodeInto(instance, frame(frameBytes(1, 2, 1, 2, 3)), list);
    EXPECT_EQ(360, dataWidth());
    EXPECT_NE(shown, instance.mainColumns);
    EXPECT_EQ(200, shown->entryWidth(5));
    EXPECT_EQ(32, settingsOf(instance).header.layoutSelector);
    // Null restores the defaults, the marker 0 with them.
    ASSERT_TRUE(instance.setParamBlob(nullptr));
    // The decode above left 32 here, so a 0 shows that the null blob really reset the marker.
    EXPECT_EQ(0, settingsOf(instance).header.layoutSelector);
    EXPECT_EQ(103, settingsOf(instance).header.protocolCode);
}

using pamodulekit::statTree;

TEST(MDIOStat, TreePerPhy) {
    PAProtocolInstance instance;
    createMDIO(instance);
    // The root is there before any record, with no PHY nodes below it and -1 for both totals.
    EXPECT_EQ(std::vector<std::string>({"MDIO Bus 1/0 n=-1 b=-1 k=0 r="}), statTree(instance));
    PARecordList list;
    // Records 0-4: PHY 5 C45 address, PHY 5 C22 read, PHY 9 C45 read inc., PHY 5 C45 write, a short
    // one-byte frame (no PHY: not counted).
    decodeInto(instance,
               frame(frameBytes(0, 0, 5, 1, 0)) + frame(frameBytes(1, 2, 5, 2, 0x0141)) +
                   frame(frameBytes(0, 2, 9, 3, 7)) + frame(frameBytes(0, 1, 5, 3, 1)) + frame({0x60}),
               list);
    // The one-byte frame does become a record, so its absence from the tree below comes from the
    // statistics and not from the decoder.
    ASSERT_EQ(5u, list.size());
    // In each line n is the number of records, b is twice that, and r lists the record indexes; k
    // is the address on a PHY line. The number after the slash counts children: two PHYs under the
    // root, four operations under each PHY. PHY 5 has records 0, 1 and 3, so n=3 and b=6. Record
    // 0, an address frame, counts under Address, while 1 and 3 count under Data. Operations that
    // did not occur stay in the tree with 0.
    const std::vector<std::string> want = {
        "MDIO Bus 1/2 n=-1 b=-1 k=0 r=",
        "PHYADDR: 05 2/4 n=3 b=6 k=5 r= 0 1 3",
        "  PHYADDR 8/2 n=3 b=6 k=-1 r= 0 1 3",
        "  Data/Address 8/2 n=3 b=6 k=-1 r= 0 1 3",
        "  Data 10/0 n=2 b=4 k=-1 r= 1 3",
        "  Address 9/0 n=1 b=2 k=-1 r= 0",
        "Read 3/0 n=1 b=2 k=0 r= 1",
        "Write 4/0 n=1 b=2 k=0 r= 3",
        "Address 5/0 n=1 b=2 k=0 r= 0",
        "Read Inc. 6/0 n=0 b=0 k=0 r=",
        "PHYADDR: 09 2/4 n=1 b=2 k=9 r= 2",
        "  PHYADDR 8/2 n=1 b=2 k=-1 r= 2",
        "  Data/Address 8/2 n=1 b=2 k=-1 r= 2",
        "  Data 10/0 n=1 b=2 k=-1 r= 2",
        "  Address 9/0 n=0 b=0 k=-1 r=",
        "Read 3/0 n=0 b=0 k=0 r=",
        "Write 4/0 n=0 b=0 k=0 r=",
        "Address 5/0 n=0 b=0 k=0 r=",
        "Read Inc. 6/0 n=1 b=2 k=0 r= 2",
    };
    EXPECT_EQ(want, statTree(instance));
    EXPECT_EQ(2, static_cast<cMDIOStat*>(instance.stat)->phyCount());
    // A reset leaves the root alone.
    protocolResetInstance(&instance);
    EXPECT_EQ(std::vector<std::string>({"MDIO Bus 1/0 n=-1 b=-1 k=0 r="}), statTree(instance));
}

TEST(MDIOFilter, HidesByNumbersAndOperations) {
    PAProtocolInstance instance;
    createMDIO(instance);
    PARecordList list;
    // 0: C22 read PHY 1 reg 2 data 0141; 1: C45 address PHY 2 dev 1 data 0000; 2: C45 read inc. PHY 2
    // dev 3; 3: C45 read PHY 3 dev 3 data 0141; 4: C22 write PHY 1 reg 2; 5: the early record of a TA.
    Words ta{T(10), W(kStart), W(kByte, 0x61), W(kByte, 0x08), W(kTa)};
    decodeInto(instance,
               frame(frameBytes(1, 2, 1, 2, 0x0141)) + frame(frameBytes(0, 0, 2, 1, 0)) +
                   frame(frameBytes(0, 2, 2, 3, 0x0200)) + frame(frameBytes(0, 3, 3, 3, 0x0141)) +
                   frame(frameBytes(1, 1, 1, 2, 0xFFFF)) + ta,
               list);
    ASSERT_EQ(6u, list.size());
    // keep holds one flag for each record in the order listed above, true where the record stays
    // visible. A condition that matches hides the record.
    struct Row {
        const char* name;
        std::function<void(MDIOFilterBlob&)> set;
        std::vector<bool> keep;
    } rows[] = {
        {"off",
         [](MDIOFilterBlob& f) {
             // hideRead is set as well, to show that the enable flag overrules the conditions.
             f.header.enable = 0;
             f.hideRead = 1;
         },
         {true, true, true, true, true, true}},
        {"PHY 1 hides its frames",
         [](MDIOFilterBlob& f) {
             f.phyOn = 1;
             f.phyValue = 1;
         },
         {false, true, true, true, false, true}},
        {"PHY 1 with Not hides the others, and the record without a PHY",
         [](MDIOFilterBlob& f) {
             f.phyOn = 1;
             f.phyValue = 1;
             // Turns the match round: a record is hidden unless its PHY is 1. Record 5 has no PHY,
             // so it does not match and goes too.
             f.phyNot = 1;
         },
         {true, false, false, false, true, false}},
        {"register/device 3 compares the number, not the text PCS(03)",
         [](MDIOFilterBlob& f) {
             f.regOn = 1;
             // Matches records 2 and 3, both for device 3. The number is the same field in both
             // clauses, so it would also match register 3 of a Clause 22 frame.
             f.regValue = 3;
         },
         {true, true, false, false, true, true}},
        {"data 0141",
         [](MDIOFilterBlob& f) {
             f.dataOn = 1;
             f.dataValue = 0x0141;
         },
         {false, true, true, false, true, true}},
        {"data 0000 of the address frame named PMA/PMD control 1(0000)",
         [](MDIOFilterBlob& f) {
             f.dataOn = 1;
             // 0 is a value to look for like any other. Only record 1 carries it; record 5 has no
             // data, which must not be taken for 0.
             f.dataValue = 0;
         },
         {true, false, true, true, true, true}},
        {"hide Read keeps Read Inc.",
         [](MDIOFilterBlob& f) { f.hideRead = 1; },
         {false, true, true, false, true, false}},
        {"hide Write, Address and Read Inc.",
         [](MDIOFilterBlob& f) {
             // Hides record 4, then 1 and 2 through the two flags below. Both reads stay, and so
             // does the early record, whose operation is Read.
             f.hideWrite = 1;
             f.hideAddress = 1;
             f.hideReadInc = 1;
         },
         {true, false, false, true, false, true}},
        {"a hide flag of 2 is not 1",
         [](MDIOFilterBlob& f) { f.hideRead = 2; },
         {true, true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one instance and its six records, so the settings of one row must not
        // last into the next: the register row has to show the PHY 1 frames again.
        EXPECT_EQ(r.keep, pamodulekit::keptRecords<MDIOFilterBlob>(instance, 6, r.set));
    }
    // A null blob clears the filter that the last row left behind. What is read back is zero, the
    // enable flag included, except for the size 92 in byte 0.
    ASSERT_TRUE(protocolSetFilterBlob(&instance, nullptr, 0));
    quint8 out[92];
    ASSERT_EQ(92, protocolGetFilterBlob(&instance, out, sizeof out, 0));
    EXPECT_EQ(sparseBytes(92, {{0, 92}}), std::vector<quint8>(out, out + sizeof out));
}

} // namespace
