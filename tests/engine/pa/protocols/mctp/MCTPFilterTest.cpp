// The MCTP record filters over hand-made packet and message records, their
// lookups, the blob as bytes, and a simulated capture filtered end to end.
#include "MCTPTestSupport.h"

#include "engine/pa/framework/PARecordList.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mctptest;

namespace {

// Registers the MCTP operations before main(), ahead of the instances and captures that the tests
// create.
[[maybe_unused]] const bool kMCTPFilterRegistered = (registerMCTPOps(), true);

// Both members are positions in the editor's lists and not protocol codes. Command 8, for example,
// stands for the code 07h, and 0 in either place sets no restriction.
struct Cond {
    int list;
    int command;
};

// Records as the decoder writes them: the texts shown and, unseen, the
// typed values the filter compares.
PAReportRecord packet(const char* type, const char* command, int frameKind, int code) {
    PAReportRecord r;
    r.cells[0] = QString(type);
    // Without a command the cell is left unset, as opposed to holding an empty text.
    if (*command)
        r.cells[2] = QString(command);
    // The kind is the index of the Type text in the frame list, and a code of -1 means that the
    // row has no command.
    r.cells.setInt(MCTPPacketCell::kFrameKind, frameKind);
    r.cells.setInt(MCTPPacketCell::kCommandCode, code);
    return r;
}

// A message row carries a single typed value, the message-type code, with -1 where the type is not
// known.
PAReportRecord message(const char* type, int code) {
    PAReportRecord r;
    r.cells[0] = QString(type);
    r.cells.setInt(MCTPMessageCell::kMsgTypeCode, code);
    return r;
}

// Gives each test an instance with both filters and one list for each of them. kept() puts a
// condition set through a filter and reports the outcome as one digit per row, so an expected
// string reads directly against the rows filled in by SetUp().
class MCTPFilterMatch : public ::testing::Test {
protected:
    void SetUp() override {
        instance.selectProtocol(kMCTPOverI3CCode);
        // Packets: 0 broadcast ENTDAA, 1 direct ENTDAA, 2 direct GETPID,
        // 3 private (no command), 4 SMBus-binding segment, 5 MCTP packet.
        const PAReportRecord p[] = {
            packet("I3C (Broadcast)", "ENTDAA (07)", 3, 0x07),
            packet("I3C (Direct)", "ENTDAA (07)", 4, 0x07),
            packet("I3C (Direct)", "GETPID (8D)", 4, 0x8D),
            packet("I3C (Private)", "", 5, -1),
            packet("MCTP (I2C)", "CC=0F, BC=09, SSA=11 (MCTP)", 2, -1),
            packet("SPDM", "", 25, -1),
        };
        for (const PAReportRecord& r : p)
            packets.append(&r);
        const PAReportRecord m[] = {message("SPDM (05)", 5), message("SPDM (05)  [SEQ!]", 5),
                                    message("Unknown (no SOM)", -1), message("PLDM (01)", 1)};
        for (const PAReportRecord& r : m)
            messages.append(&r);
        // The filters find their rows through the instance: packets are the first output and
        // messages the fourth.
        instance.attachOutputs(&packets, nullptr, nullptr, &messages);
    }
    // The lists are declared after the instance and so are destroyed before it. Detaching them
    // here keeps the instance from holding pointers to lists that are gone.
    void TearDown() override { instance.attachOutputs(nullptr, nullptr, nullptr, nullptr); }

    cMCTPFilter* filter(int which) {
        return static_cast<cMCTPFilter*>(which ? instance.filter2 : instance.filter);
    }

    // The kept rows of the list as a string of '1' and '0'.
    std::string kept(int which, bool enable, bool show, std::vector<Cond> conds, int count = -1) {
        MCTPFilterBlob b{};
        b.header.size = kMCTPFilterBlobSize;
        b.header.enable = enable ? 1 : 0;
        b.showMode = show ? 1 : 0;
        // A negative count means as many as there are conditions. The arrays have eight places, so
        // a case must not list more.
        b.conditionCount = count < 0 ? int(conds.size()) : count;
        for (size_t i = 0; i < conds.size(); ++i) {
            b.listIndex[i] = conds[i].list;
            b.commandIndex[i] = conds[i].command;
        }
        cMCTPFilter* f = filter(which);
        // The filter keeps this blob after kept() returns, and several tests go on calling match()
        // with it.
        EXPECT_TRUE(f->setFilter(&b, which));
        EXPECT_TRUE(f->prepare(which));
        std::string s;
        const int rows = int(which ? messages.size() : packets.size());
        for (int i = 0; i < rows; ++i)
            s += f->match(i, 1 - which) ? '1' : '0'; // the argument is not read
        return s;
    }

    PAProtocolInstance instance;
    PARecordList packets;
    PARecordList messages;
};

// A row is selected if one condition fits in both kind and command. With {4, 8}, row 0 has the
// code 07h but the wrong kind, row 2 has the kind but the code 8Dh, and row 1 is left: 010000.
// Show keeps the selected rows and Hide the others. No condition at all keeps everything, while a
// single empty message condition selects nothing and so empties the list under Show. An index out
// of range must not fit the message row without a code either.
TEST_F(MCTPFilterMatch, KeepsWhatTheConditionsSelect) {
    struct Case {
        const char* name;
        int which;
        bool enable;
        bool show;
        std::vector<Cond> conds;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"show broadcast", 0, true, true, {{3, 0}}, -1, "100000"},
        {"hide broadcast", 0, true, false, {{3, 0}}, -1, "011111"},
        {"direct ENTDAA", 0, true, true, {{4, 8}}, -1, "010000"},
        {"any frame ENTDAA", 0, true, true, {{0, 8}}, -1, "110000"},
        {"any frame GETPID", 0, true, true, {{0, 45}}, -1, "001000"},
        {"binding cell names no command", 0, true, true, {{2, 1}}, -1, "000000"},
        {"MCTP over I2C frame", 0, true, true, {{2, 0}}, -1, "000010"},
        {"conditions OR-ed", 0, true, true, {{7, 0}, {25, 0}, {5, 0}}, -1, "000101"},
        {"frame index out of range", 0, true, true, {{40, 0}}, -1, "000000"},
        {"command index out of range", 0, true, true, {{0, 65}}, -1, "000000"},
        {"disabled", 0, false, true, {{3, 0}}, -1, "111111"},
        {"no conditions", 0, true, true, {}, -1, "111111"},
        {"SPDM with and without SEQ mark", 1, true, true, {{6, 0}}, -1, "1100"},
        {"hide SPDM", 1, true, false, {{6, 0}}, -1, "0011"},
        {"PLDM or SPDM", 1, true, true, {{2, 0}, {6, 0}}, -1, "1101"},
        {"empty message condition skipped", 1, true, true, {{0, 0}}, -1, "0000"},
        {"message index out of range", 1, true, true, {{13, 0}, {-1, 0}}, -1, "0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept(c.which, c.enable, c.show, c.conds, c.count), c.expected) << c.name;
}

TEST_F(MCTPFilterMatch, RowsOutsideTheListAreKept) {
    // Called for its effect of setting the filter. Show broadcast is in force, so row 1, a direct
    // one, is hidden, while -1 and 6 lie on either side of the six rows and are kept.
    kept(0, true, true, {{3, 0}});
    EXPECT_TRUE(filter(0)->match(-1, 0));
    EXPECT_TRUE(filter(0)->match(6, 0));
    EXPECT_FALSE(filter(0)->match(1, 0));
}

// The match reads the typed values, and a typed value not last in its row
// all the same; a row with only the texts (a row opened from a capture file)
// is read from its Type and command texts, so a filter stored with the file
// hides the same rows when it is opened again.
TEST_F(MCTPFilterMatch, ComparesTheTypedValuesElseTheTexts) {
    PAReportRecord textOnly;
    textOnly.cells[0] = QString("I3C (Direct)");
    textOnly.cells[2] = QString("ENTDAA (07)");
    packets.append(&textOnly);
    PAReportRecord notLast = packet("I3C (Direct)", "ENTDAA (07)", 4, 0x07);
    // A later cell is filled as well, so code that took the typed values from the end of the row
    // would miss them here.
    notLast.cells[18] = QString("after");
    packets.append(&notLast);
    PAReportRecord pldm;
    pldm.cells[0] = QString("PLDM");
    packets.append(&pldm);
    // The new rows are 6, with texts alone, 7, with a cell behind its typed values, and 8, the
    // PLDM packet. Direct ENTDAA selects 1, 6 and 7.
    EXPECT_EQ(kept(0, true, true, {{4, 8}}), "010000110");
    EXPECT_EQ(kept(0, true, false, {{0, 8}}), "001111001");
    // Kind 21 is PLDM, so the last row must be hidden on the strength of its Type text alone.
    EXPECT_EQ(kept(0, true, false, {{21, 0}}), "111111110");
    // There is no typed code here; the 5 has to come from the brackets in the text.
    PAReportRecord opened;
    opened.cells[0] = QString("SPDM (05)");
    messages.append(&opened);
    EXPECT_EQ(kept(1, true, true, {{6, 0}}), "11001");
}

TEST_F(MCTPFilterMatch, DisabledBlobKeepsItsConditions) {
    kept(0, true, true, {{3, 0}});
    filter(0)->disable();
    // The same row is hidden under the condition set above, so the change comes from disable()
    // alone.
    EXPECT_TRUE(filter(0)->match(1, 0));
    quint8 out[kMCTPFilterBlobSize];
    // The count at byte 44 and the first kind at byte 48 are still there, so switching the filter
    // on again needs no new conditions.
    ASSERT_EQ(filter(0)->getBlob(out, sizeof out), kMCTPFilterBlobSize);
    EXPECT_EQ(out[44], 1);
    EXPECT_EQ(out[48], 3);
}

// Fixes the layout of the 112 bytes: size at 0, enable at 4, mode at 40, count at 44, eight kinds
// from 48 and eight commands from 80, four bytes each. 80+8*4 gives the 112. The values are small
// and written to the low byte, so the test assumes a little-endian machine.
TEST(MCTPFilterBlob, BytesAndRefusals) {
    cMCTPFilter f(nullptr, 0);
    quint8 out[kMCTPFilterBlobSize];
    ASSERT_EQ(f.getBlob(out, sizeof out), kMCTPFilterBlobSize);
    const quint8 fresh[8] = {112, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out, fresh, 8), 0);
    for (int i = 8; i < kMCTPFilterBlobSize; ++i)
        ASSERT_EQ(out[i], 0) << i;

    quint8 in[kMCTPFilterBlobSize] = {};
    in[0] = 112;
    in[4] = 1;
    in[40] = 1;  // Show
    in[44] = 2;  // two conditions
    in[48] = 4;  // I3C (Direct)
    in[52] = 20; // MCTP Control
    in[80] = 8;  // ENTDAA
    ASSERT_TRUE(f.setFilter(in, 0));
    ASSERT_EQ(f.getBlob(out, sizeof out), kMCTPFilterBlobSize);
    // All bytes must come back unchanged, those between the enable flag and the mode included.
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);

    quint8 small[kMCTPFilterBlobSize] = {};
    // The size field alone is wrong here, 104 in place of 112, and that is enough to refuse the
    // blob.
    small[0] = 104;
    EXPECT_FALSE(f.setFilter(small, 0));
    quint8 many[kMCTPFilterBlobSize] = {};
    many[0] = 112;
    // One more than the eight places the arrays have. The size is right this time, so the refusal
    // can come from the count alone; the same holds for the negative count below.
    many[44] = 9;
    EXPECT_FALSE(f.setFilter(many, 0));
    many[44] = 0xFF, many[45] = 0xFF, many[46] = 0xFF, many[47] = 0xFF; // -1
    EXPECT_FALSE(f.setFilter(many, 0));
    ASSERT_EQ(f.getBlob(out, sizeof out), kMCTPFilterBlobSize);
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0) << "a refused blob leaves the old one";

    // Null is not a refusal: it puts the filter back to the state it has after construction.
    EXPECT_TRUE(f.setFilter(nullptr, 0));
    ASSERT_EQ(f.getBlob(out, sizeof out), kMCTPFilterBlobSize);
    EXPECT_EQ(std::memcmp(out, fresh, 8), 0);
}

// An index outside a name list gives the same dashes as entry 0, so callers need no range check of
// their own.
TEST(MCTPFilterLookups, NamesAndCodes) {
    EXPECT_EQ(filterFrameName(0), "---");
    EXPECT_EQ(filterFrameName(3), "I3C (Broadcast)");
    EXPECT_EQ(filterFrameName(31), "Vendor-IANA");
    EXPECT_EQ(filterFrameName(32), "---");
    EXPECT_EQ(filterFrameName(-1), "---");
    EXPECT_EQ(filterCccName(64), "DEVCAP (E0h)");
    EXPECT_EQ(filterCccName(65), "---");
    EXPECT_EQ(filterMsgTypeName(12), "Vendor-IANA (7Fh)");
    EXPECT_EQ(filterMsgTypeName(13), "---");

    // Position and code run in step at first, 1 for 00h up to 13 for 0Ch, and then the codes jump:
    // 14 is 12h. The code therefore has to be looked up and cannot be computed from the position.
    // Entry 0 and positions outside the list give -1.
    const std::pair<int, int> codes[] = {{0, -1},    {1, 0x00},  {8, 0x07},  {13, 0x0C}, {14, 0x12},
                                         {45, 0x8D}, {62, 0xD7}, {64, 0xE0}, {65, -1},   {-3, -1}};
    for (const auto& c : codes)
        EXPECT_EQ(filterCccCode(c.first), c.second) << c.first;

    // The value is the hex number in brackets, with blanks and a closing h in either case allowed
    // and text behind the bracket ignored. Only the low byte is kept, so 17F gives 7Fh and the
    // long number F0h. Brackets without digits, with other words or without an end give -1, and a
    // stray closing bracket in front does no harm.
    const std::pair<const char*, int> texts[] = {{"SPDM (05)", 5},
                                                 {"SPDM (05h)", 5},
                                                 {"SPDM (05H)", 5},
                                                 {"SPDM (05)  [SEQ!]", 5},
                                                 {"Unknown (no SOM)", -1},
                                                 {"x ( 7E h )", 0x7E},
                                                 {"x ( 7E )", 0x7E},
                                                 {"Vendor (17F)", 0x7F},
                                                 {"()", -1},
                                                 {"(h)", -1},
                                                 {"no brackets", -1},
                                                 {"open (05", -1},
                                                 {"a) (05)", 5},
                                                 {"(123456789ABCDEF0)", 0xF0},
                                                 {"", -1}};
    for (const auto& t : texts)
        EXPECT_EQ(bracketedHexValue(QString(t.first)), t.second) << t.first;
}

// A capture through the decoder: a Show condition on "I3C (Direct)" keeps
// exactly the direct segments.
TEST(MCTPFilterCapture, ShowConditionOnACapture) {
    Capture c;
    // A broadcast ENEC, then a direct GETPID to 0x08 read back.
    Words w;
    // Both transfers are joined into one stream. 7Eh is the I3C broadcast address, and after the
    // repeated start 08h is addressed with the read bit set, so its byte is 11h, the same value as
    // the data byte that follows.
    for (const Words& part : {segment({0x7E << 1, 0x00, 0x01}),
                              Words{S, B(0x7E << 1), B(0x8D, 1), Sr, B(0x08 << 1 | 1), B(0x11, 1), P}})
        w.insert(w.end(), part.begin(), part.end());
    capture(c, kMCTPOverI3CCode, w);
    ASSERT_GE(c.packets.size(), 2u);
    // The capture filled these lists, but the filter looks for its rows in the instance's outputs,
    // so they have to be attached before match() is called.
    c.instance.attachOutputs(&c.packets, nullptr, nullptr, &c.messages);
    MCTPFilterBlob b{};
    b.header.size = kMCTPFilterBlobSize;
    b.header.enable = 1;
    b.showMode = 1;
    b.conditionCount = 1;
    // The command index stays 0 from the initialisation, so any command on a direct segment fits.
    b.listIndex[0] = 4;
    ASSERT_TRUE(c.instance.filter->setFilter(&b, 0));
    int shown = 0;
    for (int i = 0; i < int(c.packets.size()); ++i) {
        // The Type text serves as the independent answer: the filter must agree with it on every
        // row, whatever number of rows the decoder made.
        const bool direct = c.packets.constAt(quint64(i))->cells.value(0).toString() == "I3C (Direct)";
        EXPECT_EQ(c.instance.filter->match(i, 0), direct) << describe(*c.packets.constAt(quint64(i)));
        shown += direct;
    }
    // Without this, a capture that produced no direct segment would pass the loop unnoticed.
    EXPECT_GE(shown, 1);
    // Detaches the lists before c and the lists in it are destroyed.
    c.instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

// The typed values the decoder keeps beside its texts name what the texts
// show: the frame kind is the Type cell's entry in the frame list, the
// command the code in the CCC cell, the message type the code in its cell.
void checkTypedValues(const Capture& c) {
    for (quint64 i = 0; i < c.packets.size(); ++i) {
        const PAReportRecord& r = *c.packets.constAt(i);
        const QByteArray type = r.cells.value(MCTPPacketCell::kType).toString().toLatin1();
        // The text is looked up in the same frame list that the filter's indices refer to, so the
        // typed kind and the editor's choice mean the same entry.
        EXPECT_EQ(r.cells.toInt(MCTPPacketCell::kFrameKind), filterFrameIndex(type.constData()))
            << describe(r);
        const QString ccc = r.cells.value(MCTPPacketCell::kCccOrBinding).toString();
        // A cell that starts with CC= describes the SMBus binding. Its 0F is a command code of
        // that bus and not a CCC, so the expected code is -1, as for an empty cell.
        const int code = ccc.startsWith(QLatin1String("CC=")) || ccc.isEmpty() ? -1 : bracketedHexValue(ccc);
        EXPECT_EQ(r.cells.toInt(MCTPPacketCell::kCommandCode), code) << describe(r);
    }
    for (quint64 i = 0; i < c.messages.size(); ++i) {
        const PAReportRecord& r = *c.messages.constAt(i);
        // Marks behind the bracket do not disturb the comparison, and a type such as "Unknown (no
        // SOM)" yields -1 on both sides.
        EXPECT_EQ(r.cells.toInt(MCTPMessageCell::kMsgTypeCode),
                  bracketedHexValue(r.cells.value(MCTPMessageCell::kType).toString()))
            << describe(r);
    }
}

// The typed values the decoder keeps beside its texts name what the texts
// show: the Type cell's entry in the frame list, the code of the CCC cell
// (none for a binding cell), the code of the message type.
TEST(MCTPFilterCapture, TypedValuesAgreeWithTheTexts) {
    Capture i3c;
    Words w;
    // One transfer of each kind: a broadcast command, a direct command with a read, and a private
    // write to 50h that has no command.
    for (const Words& part : {segment({0x7E << 1, 0x00, 0x01}),
                              Words{S, B(0x7E << 1), B(0x8D, 1), Sr, B(0x08 << 1 | 1), B(0x11, 1), P},
                              segment({0x50 << 1, 0x01, 0x02})})
        w.insert(w.end(), part.begin(), part.end());
    capture(i3c, kMCTPOverI3CCode, w);
    ASSERT_GE(i3c.packets.size(), 3u);
    checkTypedValues(i3c);

    Capture smbus;
    // The top two bits and bit 3 of the flags byte. Between them, bits 5 and 4 hold the packet
    // number, and bits 2 to 0 the tag.
    constexpr int SOM = 0x80, EOM = 0x40, TO = 0x08;
    w.clear();
    // The first packet is a complete message. The next two share tag 1, but the second has packet
    // number 2 (20h) where 1 would follow, so that message is marked as discontinuous. The fourth
    // ends a message with tag 2 that was never started, and the last is a plain write without
    // MCTP.
    for (const Words& part :
         {segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM | TO, {0x05, 0x10, 0x84})),
          segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | TO | 1, {0x01, 0x02})),
          segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, EOM | 0x20 | TO | 1, {0x03})),
          segment(smbusPacket(0x1D, 0x10, 0x1D, 0x08, EOM | TO | 2, {0x04})), segment({0x50 << 1, 0x01})})
        w.insert(w.end(), part.begin(), part.end());
    capture(smbus, kMCTPOverSMBusCode, w, [](Capture& c) {
        // Enters 1Dh, the address the four packets are sent to, in the address map of this
        // instance.
        mctpMapSet(static_cast<cMCTPParam*>(c.instance.param)->blob().mctpAddrMap, 0x1D);
    });
    ASSERT_GE(smbus.packets.size(), 5u);
    // One message from the first packet, one from the pair and one from the packet without a
    // start. The plain write adds a packet row but no message.
    ASSERT_EQ(smbus.messages.size(), 3u);
    // The type travels in the first packet of a message, so the one without a start has no code to
    // keep.
    EXPECT_EQ(smbus.messages.constAt(2)->cells.toInt(MCTPMessageCell::kMsgTypeCode), -1);
    checkTypedValues(smbus);
}

} // namespace
