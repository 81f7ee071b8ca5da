// The UFCS report over hand-made result codes of both directions: the rows
// of a Ping, a Request, two Output_Capabilities objects, a Config_Watchdog,
// a reserved command and messages of both directions in SYNC order, cell by
// cell with their times and colour pairs.
#include "engine/plugins/PluginInterface.h"
#include "plugins/ufcs/VkUFCS.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills the decoder's result arrays by hand and calls only buildReport, so a failure here points
// at the report and not at the decoding of the lines.
class UfcsReport : public ::testing::Test {
protected:
    void SetUp() override {
        // This short wave only gives the context a capture to refer to; the rows come from the
        // codes added by message.
        fakehost::squareWave(0, 2, 10);
        fakehost::initContext(&m_ctx, &m_abort);
        // The report's output goes to the fake host, from which takeReportRows collects it as
        // rows.
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "UFCSTEST");
        m_ctx.settingWords[ufcs::kWordColour] = ufcs::kDefaultColours;
        // The pieces belong to the fake host and outlive the fixture, so leftovers of an earlier
        // test would show up as extra rows.
        fakehost::reportPieces().clear();
        m_dec.resetArrays();
        m_dec.otherCodes.reset();
        m_dec.otherPositions.reset();
    }
    // The codes the decoder gives a message of `bytes` (header, payload,
    // CRC) on `slot` from `t` on, 10 samples a byte, then its IDLE.
    void message(int slot, int64_t t, const std::vector<uint32_t>& bytes) {
        put(slot, t, ufcs::kSync);
        // The type is in the low three bits of the second header byte. With no second byte, 7
        // stands in, which matches none of the kinds chosen below.
        const uint32_t type = bytes.size() > 1 ? bytes[1] & 7u : 7u;
        for (size_t j = 0; j < bytes.size(); ++j) {
            // SYNC is at t and byte j follows at t + 10 * (j + 1). The four bytes of a message at
            // 100 are thus at 110 to 140 and its IDLE at 150.
            const int64_t at = t + 10 * int64_t(j + 1);
            const uint32_t b = bytes[j];
            // Tested before the header case, so the last byte becomes the CRC even when it is the
            // second one. A lone byte still counts as a header.
            if (j + 1 == bytes.size() && j >= 1)
                put(slot, at, ufcs::kCrc | b);
            else if (j < 2)
                put(slot, at, ufcs::kHeader | uint32_t(j + 1) << 8 | b);
            else {
                const uint32_t i = uint32_t(j - 2);
                // In a control message only the first payload byte is the command, and later ones
                // count as other. Data and user messages keep one kind throughout and differ by
                // index alone.
                const uint32_t kind = type == 0   ? (i == 0 ? ufcs::kControl : ufcs::kOther)
                                      : type == 1 ? ufcs::kData
                                      : type == 2 ? ufcs::kUser
                                                  : ufcs::kOther;
                put(slot, at, kind | i << 8 | b);
            }
        }
        put(slot, t + 10 * int64_t(bytes.size() + 1), ufcs::kIdle);
    }
    // Position and code share an index in their two arrays, so they have to be appended together.
    void put(int slot, int64_t at, uint32_t code) {
        m_dec.slotPositions(slot).append(at);
        m_dec.slotCodes(slot).append(code);
    }
    // The rows as "time|cell|cell|...", the cells of all seven columns.
    std::vector<std::string> rows(std::vector<fakehost::ReportRow>* raw = nullptr) {
        // Both arrays of both slots are finished before buildReport reads them, so add all
        // messages before calling rows.
        for (int s = 0; s < 2; ++s) {
            m_dec.slotCodes(s).finish();
            m_dec.slotPositions(s).finish();
        }
        m_dec.buildReport(&m_ctx, m_dec.codes.count());
        std::vector<fakehost::ReportRow> got = fakehost::takeReportRows();
        std::vector<std::string> out;
        for (const auto& r : got) {
            std::string line = std::to_string(r.time);
            // Missing cells are padded with empty ones, so a line has seven separators however
            // many cells the report sent.
            for (size_t c = 0; c < 7; ++c)
                line += "|" + (c < r.cells.size() ? r.cells[c] : std::string());
            out.push_back(line);
        }
        if (raw)
            *raw = got;
        return out;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkUFCS m_dec;
};

// The address text for a first header byte of 0x00, whose top three bits are zero.
const char* const kAddr0 = "[15-13]Addr:Power supply equipment(000)";

TEST_F(UfcsReport, PingFromTx) {
    // Header 0x0008 has version 1 in bits 8-3 and type 0; 00 is the command and 5C the CRC. The
    // four header fields need a row each below the byte row, which makes five rows the least a
    // message takes in these tests.
    message(0, 100, {0x00, 0x08, 0x00, 0x5C});
    std::vector<fakehost::ReportRow> raw;
    const std::vector<std::string> expected = {
        "100|Tx|00 08|00|||5C|",
        std::string("100||") + kAddr0 + "|Control CMD:Ping(0)||||",
        "100||[12-9]MsgSN:0|||||",
        "100||[8-3]Version:1|||||",
        "100||[2-0]MsgType:Control Message(000)|||||",
    };
    EXPECT_EQ(rows(&raw), expected);
    // Has to be an ASSERT, since raw[0] and raw[1] are indexed next.
    ASSERT_EQ(raw.size(), 5u);
    // The message's first row in the Tx colour, the detail rows in the default pair.
    for (size_t c = 0; c < 7 && c < raw[0].pairs.size(); ++c) {
        EXPECT_EQ(raw[0].pairs[c], 2) << c;
        EXPECT_EQ(raw[1].pairs[c], 7) << c;
    }
}

TEST_F(UfcsReport, RequestRowsBeforeItsCrc) {
    // Command 02 has length 8 and one object. The top nibble of 0x10 is mode 1, 0x01F4 is 500 and
    // prints as 5.000, and 0x0064 is 100 and prints as 1.000. With eight data bytes the CRC gets a
    // last row of its own.
    message(0, 100, {0x00, 0x09, 0x02, 0x08, 0x10, 0x00, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x64, 0x33});
    const std::vector<std::string> expected = {
        "100|Tx|00 09|02 08|Btye0-Byte7|10 00 00 00 01 F4 00 64||",
        std::string("100||") + kAddr0 + "|DataMsg CMD:Request(02)||||[63-60]OutputModeNumber:1",
        "100||[12-9]MsgSN:0|Len:8||||[59-32]Reserved:Reserved",
        "100||[8-3]Version:1|||||[31-16]ReqOutputVolt:5.000V(01F4)",
        "100||[2-0]MsgType:Data Message(001)|||||[15-0]ReqOutputCurrent::1.000V(0064)",
        "100||||||33|",
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(UfcsReport, TwoOutputCapabilitiesObjects) {
    // Length 0x10 is 16, so two objects of eight bytes. 0x23 is 0010 001 1: mode 2, current step
    // 001, voltage step 1. Values here count thousandths, 0x14B4 being 5300 and printing as 5.300,
    // whereas the Request counts hundredths. The first object's fields start one row below its
    // bytes, beside the header fields; the second object's first field shares the row with its
    // bytes.
    message(0, 100, {0x00, 0x09, 0x01, 0x10, 0x10, 0x14, 0xB4, 0x0D, 0x48, 0x0B, 0xB8,
                     0x64, 0x23, 0x21, 0x34, 0x0D, 0x48, 0x07, 0xD0, 0x32, 0xE1});
    const std::vector<std::string> expected = {
        "100|Tx|00 09|01 10|Btye0-Byte7|10 14 B4 0D 48 0B B8 64||",
        std::string("100||") + kAddr0 + "|DataMsg CMD:Output_Capabilities(01)||||[63-60]OutputModeNumber:1",
        "100||[12-9]MsgSN:0|Len:16||||[59-57]CurrentStep:10mA(000b)",
        "100||[8-3]Version:1|||||[56]MinVoltStep:10mV(0b)",
        "100||[2-0]MsgType:Data Message(001)|||||[55-40]MaxOutputVolt:5.300V(14B4)",
        "100|||||||[39-24]MinOutputVolt::3.400V(0D48)",
        "100|||||||[23-8]MaxOutputCurrent:3.000A(0BB8)",
        "100|||||||[7-0]MinOutputCurrent:0.100A(64)",
        "100||||Btye8-Byte15|23 21 34 0D 48 07 D0 32||[63-60]OutputModeNumber:2",
        "100|||||||[59-57]CurrentStep:20mA(001b)",
        "100|||||||[56]MinVoltStep:20mV(1b)",
        "100|||||||[55-40]MaxOutputVolt:8.500V(2134)",
        "100|||||||[39-24]MinOutputVolt::3.400V(0D48)",
        "100|||||||[23-8]MaxOutputCurrent:2.000A(07D0)",
        "100|||||||[7-0]MinOutputCurrent:0.050A(32)",
        "100||||||E1|",
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(UfcsReport, ConfigWatchdogOnOneRowWithItsCrc) {
    // Two data bytes leave room for the CRC on the first row, so no extra row follows. 0x03E8 is
    // 1000.
    message(0, 100, {0x00, 0x09, 0x08, 0x02, 0x03, 0xE8, 0x77});
    const std::vector<std::string> expected = {
        "100|Tx|00 09|08 02|Btye0-Byte1|03 E8 |77|",
        std::string("100||") + kAddr0 + "|DataMsg CMD:Config_Watchdog(08)||||[15-0]Timeout:1000 ms",
        "100||[12-9]MsgSN:0|Len:2||||",
        "100||[8-3]Version:1|||||",
        "100||[2-0]MsgType:Data Message(001)|||||",
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(UfcsReport, ReservedCommandHasNoInformation) {
    // Command 0x0C is 12, which has no object entry. Its bytes and length are still shown, but the
    // information column stays empty.
    message(0, 100, {0x00, 0x09, 0x0C, 0x02, 0x01, 0x02, 0x5A});
    const std::vector<std::string> expected = {
        "100|Tx|00 09|0C 02|Btye0-Byte1|01 02 |5A|",
        std::string("100||") + kAddr0 + "|Reserved(0C)||||",
        "100||[12-9]MsgSN:0|Len:2||||",
        "100||[8-3]Version:1|||||",
        "100||[2-0]MsgType:Data Message(001)|||||",
    };
    EXPECT_EQ(rows(), expected);
}

// Rows come in the order of their messages' SYNC, whichever direction; with
// Rx shown in the waveform (bit 27) slot 0 is Rx and takes the Rx colour.
TEST_F(UfcsReport, DirectionsInterleaveBySync) {
    // Set before rows is called, because the direction names and colours are chosen when the
    // report is built.
    m_ctx.settingWords[ufcs::kWordRange] = int32_t(ufcs::kRxShown);
    message(0, 100, {0x00, 0x08, 0x01, 0x11});
    // The address is in the top three bits of the first byte, so 0x20 is address 1 and 0x40 in the
    // next message is address 2.
    message(1, 300, {0x20, 0x08, 0x03, 0x22});
    message(0, 600, {0x40, 0x08, 0x05, 0x33});
    std::vector<fakehost::ReportRow> raw;
    const std::vector<std::string> r = rows(&raw);
    // Three control messages of five rows each, so they start at rows 0, 5 and 10.
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[0], "100|Rx|00 08|01|||11|");
    EXPECT_EQ(r[1], std::string("100||") + kAddr0 + "|Control CMD:ACK(1)||||");
    EXPECT_EQ(r[5], "300|Tx|20 08|03|||22|");
    EXPECT_EQ(r[6], "300||[15-13]Addr:Charging equipment(001)|Control CMD:Accept(3)||||");
    EXPECT_EQ(r[10], "600|Rx|40 08|05|||33|");
    EXPECT_EQ(r[11], "600||[15-13]Addr:Cable electronic label(010)|Control CMD:Power_Ready(5)||||");
    for (size_t i = 1; i < raw.size(); ++i)
        EXPECT_LE(raw[i - 1].time, raw[i].time) << i;
    // Slot 0 is now Rx and takes pair 3, and slot 1 is Tx and takes pair 2. In the Ping test,
    // without the bit, slot 0 had pair 2.
    EXPECT_EQ(raw[0].pairs[0], 3);
    EXPECT_EQ(raw[5].pairs[0], 2);
}

// Equal SYNC positions: the slot-0 message's rows first.
TEST_F(UfcsReport, EqualSyncPutsSlotZeroFirst) {
    // Slot 1 is filled first on purpose, so the order of the calls cannot explain the expected
    // result.
    message(1, 100, {0x00, 0x08, 0x01, 0x11});
    message(0, 100, {0x20, 0x08, 0x03, 0x22});
    const std::vector<std::string> r = rows();
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0], "100|Tx|20 08|03|||22|");
    // The last row of the slot 0 message: its five rows stay together before the other message
    // starts.
    EXPECT_EQ(r[4], "100||[2-0]MsgType:Control Message(000)|||||");
    EXPECT_EQ(r[5], "100|Rx|00 08|01|||11|");
}

// A user-defined message: vendor and length bytes, then eight data bytes.
TEST_F(UfcsReport, UserDefinedMessage) {
    // 0x0A in the header is version 1 with type 2. The payload's first three bytes, 12 34 08, fill
    // the command cell, and the data bytes are counted from the fourth. Eight of them again push
    // the CRC to its own row, and the information column stays empty.
    message(0, 100, {0x00, 0x0A, 0x12, 0x34, 0x08, 1, 2, 3, 4, 5, 6, 7, 8, 0x99});
    const std::vector<std::string> expected = {
        "100|Tx|00 0A|12 34 08|Btye0-Byte7|01 02 03 04 05 06 07 08||",
        std::string("100||") + kAddr0 + "|Vendor:12(MSB)||||",
        "100||[12-9]MsgSN:0|Vendor:34(LSB)||||",
        "100||[8-3]Version:1|Len:8||||",
        "100||[2-0]MsgType:User-Defined Message(010)|||||",
        "100||||||99|",
    };
    EXPECT_EQ(rows(), expected);
}

} // namespace
