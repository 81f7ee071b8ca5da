// Item texts and colours as one table, and the report rows byte-exact over
// packets built here (a SETUP with its data packet, long data packets at both
// row sizes, the PID filter, CRC errors, a lost EOP).
#include "UsbLine.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using usbline::Line;

constexpr int64_t kReportRate = 48000000; // 4 samples a full-speed bit

// CRC5 over 11 bits, lowest first, starting from all ones and returned inverted. Address 5 with
// endpoint 0 leaves the remainder 0x05, so the result is 0x1A, the value the SETUP row shows.
uint32_t reportCrc5(uint32_t v) {
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i)
        crc = ((crc ^ (v >> i)) & 1u) ? (crc >> 1) ^ 0x14u : crc >> 1;
    return crc ^ 0x1Fu;
}
// The same scheme with 16 bits, over the bytes in order and the lowest bit of a byte first. An
// empty list gives 0, as the start value is inverted unchanged.
uint32_t reportCrc16(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFF;
    for (uint8_t b : bytes)
        for (int i = 0; i < 8; ++i)
            crc = ((crc ^ (b >> i)) & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    return crc ^ 0xFFFFu;
}
// Packs 11 bits and their CRC5 into two bytes, low byte first. For a token the address is in bits
// 0 to 6 and the endpoint in bits 7 to 10, so 0x03 | 1 << 7 is address 3, endpoint 1; for a SOF
// the bits are the frame number. badCrc flips one CRC bit and leaves the fields readable.
std::vector<uint8_t> token(uint32_t v11, bool badCrc = false) {
    const uint32_t v = v11 | (reportCrc5(v11) ^ (badCrc ? 1u : 0u)) << 11;
    return {uint8_t(v), uint8_t(v >> 8)};
}
// The CRC is taken before the vector grows, so it covers the data alone. It goes out low byte
// first: a CRC of 0x94DD is appended as DD 94.
std::vector<uint8_t> dataWithCrc(std::vector<uint8_t> bytes, bool badCrc = false) {
    const uint32_t crc = reportCrc16(bytes) ^ (badCrc ? 1u : 0u);
    bytes.push_back(uint8_t(crc));
    bytes.push_back(uint8_t(crc >> 8));
    return bytes;
}

struct UsbReport {
    int32_t count = 0;
    std::vector<std::string> lines; // header first
};

// Decodes the capture built beforehand and returns the report that analysis() sends through the
// callback as it runs, so the callback, the report name and the cleared piece list have to be in
// place before the call. The speed is fixed to full speed.
UsbReport usbReport(uint32_t option, uint32_t range = 0, uint32_t flags = 0) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kReportRate;
    ctx.roleChannels[1] = 1;
    ctx.settingsFlags = usb11::kSpeedFull;
    ctx.displayFlags = flags;
    ctx.settingWords[usb11::kWordColour] = int32_t(usb11::kDefaultColourWord);
    ctx.settingWords[usb11::kWordOption] = int32_t(option);
    ctx.settingWords[usb11::kWordRange] = int32_t(range);
    ctx.reportTextCallback = fakehost::reportText;
    snprintf(ctx.reportName, sizeof ctx.reportName, "usbReport");
    fakehost::reportPieces().clear();
    CVkUsb d;
    UsbReport r;
    r.count = d.analysis(&ctx);
    r.lines = fakehost::reportLines();
    return r;
}

// The row part after the colour codes: "time,cells".
std::string rowText(const std::string& line) {
    // A row reads "|@", the colour codes, "|@", then the time and the cells. Searching from index
    // 2 steps over the first mark; a line without a second one comes back whole.
    const size_t at = line.find("|@", 2);
    return at == std::string::npos ? line : line.substr(at + 2);
}
std::vector<std::string> rowTexts(const UsbReport& r) {
    std::vector<std::string> rows;
    for (size_t i = 1; i < r.lines.size(); ++i)
        rows.push_back(rowText(r.lines[i]));
    return rows;
}

// Colours 0 and 1 of the header list, black on white, ahead of the numbered pairs. A row names two
// colours per column with the digits 0 to 9 and then letters, so pair n is colours 2n + 2 and 2n +
// 3: pair 1 is "45", pair 5 is "CD" and pair 7 is "GH".
const char* const kHeaderColours = "||000000FFFFFF";

TEST(UsbReport, SetupWithItsDataPacketByteExact) {
    std::vector<int64_t> starts;
    {
        Line l;
        // PID nibble 0xD is SETUP and 0x3 below is DATA0. The eight data bytes are a standard
        // request whose wValue, low byte first, is 0x0100: the device descriptor.
        l.j(40).packet(0xD, token(0x05 | 0 << 7), 4).j(40);
        l.packet(0x3, dataWithCrc({0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00}), 4).j(40);
        starts = l.starts;
    }
    // Bit 0 of the option word turns request decoding on, which fills the Information cell of the
    // data packet.
    const UsbReport r = usbReport(usb11::kDefaultOptionWord | 1);
    ASSERT_EQ(r.lines.size(), 3u);
    // Pairs 0..3 from the colour word, 4 unset, 5..8 fixed.
    char header[256];
    snprintf(header, sizeof header,
             "%s%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X%06X", kHeaderColours,
             vqplugin::textColour(13), vqplugin::backgroundColour(13), vqplugin::textColour(12),
             vqplugin::backgroundColour(12), vqplugin::textColour(10), vqplugin::backgroundColour(10),
             vqplugin::textColour(11), vqplugin::backgroundColour(11), 0u, 0u, vqplugin::textColour(7),
             vqplugin::backgroundColour(7), 0x0000FFu, 0xE0DC8Du, vqplugin::textColour(11),
             vqplugin::backgroundColour(11), vqplugin::textColour(14), vqplugin::backgroundColour(14));
    EXPECT_EQ(r.lines[0], std::string(header) +
                              "||Clock,No.,PID,Frame Number/Variable,Address,Endpoint,CRC5,DATA,"
                              "ASCII,CRC16,Packet Duration,Information");
    // Column pairs: 5 by default, 1 on the PID, 2 on the address, 7 on a correct CRC;
    // the duration runs from the SYNC to the item after the EOP. The request
    // items of the data packet leave its DATA cells empty.
    EXPECT_EQ(r.lines[1],
              "|@01CD45CD67CDGHCDCDCDCDCD|@40,\"1\",\"SETUP(TOKEN)\",\" \",\"05\",\"00\",\"1A\",\" \","
              "\" \",\" \",\"2.833 us(35 Bits)\",\" \"");
    EXPECT_EQ(r.lines[2],
              "|@01CD45CDCDCDCDCDCDGHCDCD|@220,\"2\",\"DATA0(DATA)\",\" \",\" \",\" \",\" \",\" \",\" \","
              "\"94DD\",\"8.167 us(99 Bits)\",\"Get Descriptor: DEVICE\"");
    // The first packet takes 32 bits, 2 of SE0 and 1 of J at 4 samples each, 140 in all; with the
    // 40 idle samples after it the next one starts at 40 + 140 + 40 = 220. Its duration leaves the
    // last J out: 136 samples at 48 MHz are 2.833 us.
    EXPECT_EQ(starts, (std::vector<int64_t>{40, 220}));
}

// Twenty bytes split into rows of 8, 8 and 4, or of 16 and 4. The packet number and PID stand in
// the first row, the CRC16 and the duration in the last, and a middle row leaves those cells
// blank.
TEST(UsbReport, LongDataPacketAtBothRowSizes) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 20; ++i)
        bytes.push_back(uint8_t(0x41 + i));
    {
        Line l;
        l.j(40).packet(0xB, dataWithCrc(bytes), 4).j(40);
    }
    const UsbReport eight = usbReport(usb11::kDefaultOptionWord);
    const std::vector<std::string> rows8 = rowTexts(eight);
    ASSERT_EQ(rows8.size(), 3u);
    EXPECT_NE(rows8[0].find(
                  ",\"1\",\"DATA1(DATA)\",\" \",\" \",\" \",\" \",\"41 42 43 44 45 46 47 48 \",\"ABCDEFGH\","
                  "\" \",\" \",\" \""),
              std::string::npos)
        << rows8[0];
    EXPECT_NE(rows8[1].find(",\" \",\" \",\" \",\" \",\" \",\" \",\"49 4A 4B 4C 4D 4E 4F 50 \",\"IJKLMNOP\""),
              std::string::npos)
        << rows8[1];
    char crc[8];
    snprintf(crc, sizeof crc, "%04X", reportCrc16(bytes));
    EXPECT_NE(rows8[2].find(std::string("\"51 52 53 54 \",\"QRST\",\"") + crc + "\",\""), std::string::npos)
        << rows8[2];
    EXPECT_NE(rows8[2].find(" us("), std::string::npos);
    // The second row starts at the ninth byte's position, after the SYNC, PID and eight bytes.
    EXPECT_LT(std::stoll(rows8[0]), std::stoll(rows8[1]));
    EXPECT_LT(std::stoll(rows8[1]), std::stoll(rows8[2]));

    const UsbReport sixteen = usbReport(usb11::kDefaultOptionWord | 1u << 24);
    const std::vector<std::string> rows16 = rowTexts(sixteen);
    ASSERT_EQ(rows16.size(), 2u);
    EXPECT_NE(rows16[0].find("\"41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 \",\"ABCDEFGHIJKLMNOP\""),
              std::string::npos);
    EXPECT_NE(rows16[1].find("\"51 52 53 54 \",\"QRST\""), std::string::npos);
}

// Each packet's duration is its own where the texts are kept by length:
// packets 2048 samples apart share a place in that store.
TEST(UsbReport, DurationsOfPacketsSharingTheirStoredTextStayTheirOwn) {
    {
        Line l;
        l.j(40);
        // 64 more bytes of 8 bits at 4 samples are 2048 samples: the packets last 168, 2216 and
        // 168. The third has the length of the first again after the second has used the same
        // place, so a stale text would show in either direction. The 0x55 bytes have no run of
        // ones, so stuffing does not lengthen the data.
        for (const size_t n : {size_t(1), size_t(65), size_t(1)})
            l.packet(0xB, dataWithCrc(std::vector<uint8_t>(n, 0x55)), 4).j(40);
    }
    const UsbReport r = usbReport(usb11::kDefaultOptionWord | 1u << 24);
    std::vector<std::string> durations;
    for (const std::string& row : rowTexts(r)) {
        const size_t us = row.find(" us(");
        // Cuts from behind the quote that opens the cell up to and including the closing bracket,
        // giving for example 3.500 us(43 Bits).
        if (us != std::string::npos)
            durations.push_back(row.substr(row.rfind('"', us) + 1, row.find(')', us) - row.rfind('"', us)));
    }
    EXPECT_EQ(durations,
              (std::vector<std::string>{"3.500 us(43 Bits)", "46.167 us(555 Bits)", "3.500 us(43 Bits)"}));
}

// The ASCII cell holds the bytes once escaped: a quote and a backslash read
// back as themselves, not as \" and \\.
TEST(UsbReport, AsciiCellIsEscapedOnce) {
    {
        Line l;
        // A quote, a backslash, a comma, an unprintable byte and a letter. The first two get a
        // backslash, the comma stays bare inside its quoted cell, and 0x01 shows as a dot.
        l.j(40).packet(0xB, dataWithCrc({0x22, 0x5C, 0x2C, 0x01, 0x41}), 4).j(40);
    }
    const UsbReport r = usbReport(usb11::kDefaultOptionWord);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NE(r.lines[1].find("\"22 5C 2C 01 41 \",\"\\\"\\\\,.A\""), std::string::npos) << r.lines[1];
}

TEST(UsbReport, FilterMarksCrcErrorsAndLostEop) {
    std::vector<int64_t> starts;
    {
        Line l;
        l.j(40).packet(0x5, token(7), 4).j(40);                       // SOF, filtered
        l.packet(0x9, token(0x03 | 1 << 7, true), 4).j(40);           // IN, bad CRC5
        l.packet(0x3, dataWithCrc({0x12}, true), 4).j(40);            // DATA0, bad CRC16
        // With eopBits 0 the SE0 lasts no samples, so the line goes straight back to J.
        l.packet(0x2, {}, 4, 0).j(40).packet(0x5, token(8), 4).j(40); // ACK without EOP, SOF filtered
        l.packet(0xA, {}, 4).j(40);                                   // NAK
        starts = l.starts;
    }
    // The marked PID: NAK (index 7).
    const UsbReport r = usbReport(usb11::kDefaultOptionWord | 7u << 28, usb11::kFilterOn | 1u);
    const std::vector<std::string> rows = rowTexts(r);
    // Six packets give four rows: the first SOF is filtered by bit 0 and the second disappears
    // into the ACK. Filtered packets keep their number, which is why the first row is packet 2.
    ASSERT_EQ(rows.size(), 4u) << r.lines.size();
    EXPECT_EQ(rows[0].rfind(std::to_string(starts[1]) + ",\"2\",\"IN(TOKEN)\",\" \",\"03\",\"01\",", 0), 0u)
        << rows[0];
    EXPECT_NE(rows[0].find(",\"Invalid CRC 5\""), std::string::npos);
    // The seventh column, CRC5, has IJ here, colours 18 and 19 and so pair 8, in place of the GH
    // of a correct CRC.
    EXPECT_EQ(r.lines[1].substr(0, 16), "|@01CD45CD67CDIJ") << r.lines[1];
    EXPECT_EQ(rows[1].rfind(std::to_string(starts[2]) + ",\"3\",\"DATA0(DATA)\"", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find("\"12 \",\"."), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find(",\"Invalid CRC 16\""), std::string::npos);
    EXPECT_EQ(rows[2].rfind(std::to_string(starts[3]) + ",\"4\",\"ACK(HANDSHAKE)\"", 0), 0u) << rows[2];
    EXPECT_NE(rows[2].find(",\"EOP Lost\""), std::string::npos) << rows[2];
    // The SOF right after the unended ACK is taken into it: the NAK is packet 5.
    EXPECT_EQ(rows[3].rfind(std::to_string(starts[5]) + ",\"5\",\"NAK(HANDSHAKE)\"", 0), 0u) << rows[3];
    // Skips the "|@" and the time column's two digits: CD is the number column, EF the PID.
    EXPECT_EQ(r.lines[4].substr(4, 4), "CDEF") << r.lines[4]; // the marked PID's pair 6
}

// One item code with the display settings it is shown under and what must come out. The result
// comes last with a default of 1, so just the Idle case has to state its 0.
struct UsbTextCase {
    const char* name;
    uint32_t code;
    uint32_t radix;
    uint32_t flags;
    const char* text;
    int palette; // -1: no colours
    int32_t result = 1;
};

// Runs one context through the table, setting radix and flags anew for each case so that none
// depends on the one before.
TEST(UsbTexts, DataConvTable) {
    // The upper bits of a code give the kind and the lower ones the value: 0x203A5 is frame 0x3A5,
    // which is 933, octal 1645 padded to six digits, or 16 binary digits. Gray display turns 6
    // into 6 ^ 3 = 5. Bit fields are shifted down first, so type 0x40, bits 6 and 5, shows as 02.
    const UsbTextCase cases[] = {
        {"SYNC", usb11::kSync, 0, 0, "SYNC", 13},
        {"a PID", 0x1006C, 0, 0, "PID:SOF", 12},
        {"the LPM sub-PID", 0x10029, 0, 0, "SubPID:LPM", 12},
        {"EOP", usb11::kEop, 0, 0, "EOP", 6},
        {"Idle", usb11::kIdle, 0, 0, "Idle", -1, 0},
        {"Reset", usb11::kReset, 0, 0, "Reset", -1},
        {"Unknown", usb11::kUnknown, 0, 0, "Unknown", -1},
        {"stuffing error", 0x90000, 0, 0, "Bit Stuffing Error", -1},
        {"frame hex", 0x20000 + 0x3A5, 0, 0, "Frame:03A5", 10},
        {"frame decimal", 0x20000 + 0x3A5, 1, 0, "Frame:933", 10},
        {"frame octal", 0x20000 + 0x3A5, 2, 0, "Frame:001645", 10},
        {"frame binary", 0x20000 + 0x3A5, 3, 0, "Frame:0000001110100101", 10},
        {"address hex", 0x30005, 0, 0, "Address:05", 10},
        {"address without label", 0x30005, 0, VQ_DISPLAY_NO_ADDRESS_PREFIX, "05", 10},
        {"address octal", 0x30005, 2, 0, "Address:0005", 10},
        {"address binary", 0x30005, 3, 0, "Address:00000000000101", 10},
        {"address ASCII", 0x30041, 4, 0, "Address:'A'", 10},
        {"data byte ASCII high", 0x7009F, 4, 0, "DATA:<9Fh>", 10},
        {"data Gray", 0x70006, 0, VQ_DISPLAY_GRAY_ENCODE, "DATA:05", 10},
        {"CRC5 correct", 0x50000 + 0x1D + usb11::kCrc5Correct, 0, 0, "CRC5:1D", 11},
        {"CRC5 wrong", 0x50000 + 0x1D, 0, 0, "CRC5:1D", 14},
        {"CRC16 correct", 0x60000 + 0xBEEF + usb11::kCrc16Correct, 0, 0, "CRC16:BEEF", 11},
        {"CRC16 wrong", 0x60000 + 0xBEEF, 0, 0, "CRC16:BEEF", 14},
        {"endpoint", 0x40001, 0, 0, "Endpoint:01", 10},
        {"direction", 0x100080, 0, 0, "D to H:01", 9},
        {"type", 0x200040, 0, 0, "Vendor:02", 3},
        {"recipient", 0x400003, 0, 0, "Other:03", 5},
        {"recipient reserved", 0x400009, 0, 0, "Reserved:09", 5},
        {"known request", 0x800600, 0, 0, "SET_ADDRESS", 9},
        {"unknown request", 0x800020, 0, 0, "bRequest:20", 9},
        {"device address", 0x31000012, 0, 0, "Device Address:0012", 1},
        {"descriptor wValue", 0x21000100, 0, 0, "Descriptor Type and Descriptor Index:0100", 1},
        {"feature", 0x11000001, 0, 0, "DEVICE_REMOTE_WAKEUP", 1},
        {"zero wValue", 0x61000000, 0, 0, "Zero", 1},
        {"plain wValue", 0x01000203, 0, 0, "wValue:0203", 1},
        {"interface wIndex", 0x12000002, 0, 0, "Interface:0002", 2},
        {"wIndex of no name", 0x32000409, 0, 0, "0409", 2},
        {"zero wIndex", 0x42000000, 0, 0, "Zero", 2},
        {"wLength", 0x04000040, 0, 0, "wLength:0040", 7},
        {"an unnamed code", 0x000B1234, 0, 0, "1234", -1},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // The palette numbers in the table are digits of the default words, so changing a default
    // means changing the cases. The 14 of a wrong CRC is in neither word.
    usb11::writeDefaults(&ctx);
    for (const UsbTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.displayRadix = c.radix;
        ctx.displayFlags = c.flags;
        // Neither expected value, so a colour state left untouched by dataConv fails in both
        // branches below.
        ctx.colourValid = 99;
        char text[64];
        EXPECT_EQ(usb11::dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.palette < 0) {
            EXPECT_EQ(ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(ctx.colourValid, 24u);
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        }
    }
    // A short buffer takes what fits.
    char small[5];
    // Five bytes hold four characters and the terminating zero; the shortened text still returns
    // 1.
    EXPECT_EQ(usb11::dataConv(&ctx, 0x1006C, small, sizeof small), 1);
    EXPECT_STREQ(small, "PID:");
}

TEST(UsbTexts, ColumnsWidthsAndColourCorrection) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    char text[256];
    EXPECT_EQ(usb11::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,No.,PID,Frame Number/Variable,Address,Endpoint,CRC5,DATA,ASCII,CRC16,"
                       "Packet Duration,Information");
    usb11::selectColumnWidths(true);
    EXPECT_EQ(usb11::columnWidthTable()[6], 375u);
    EXPECT_EQ(usb11::columnWidthTable()[7], 125u);
    // The table is shared, so the choice made last counts: this one brings back the 8-byte widths
    // for the loop below and for whatever reads the table next.
    usb11::selectColumnWidths(false);
    const uint32_t widths8[23] = {60, 110, 160, 70, 75, 50, 175, 100, 60, 130, 290, 40,
                                  40, 40,  40,  40, 40, 40, 130, 200, 40, 40,  0};
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(usb11::columnWidthTable()[i], widths8[i]) << i;

    // An old word with CRC 14 takes 11 and EOP 6, once; a fixed word stays.
    ctx.settingsFlags = 2;
    // The fourth digit from the right is E, which is 14, and the fifth is 3; the correction turns
    // them into B and 6 and keeps the other six.
    ctx.settingWords[usb11::kWordColour] = int32_t(0x5393EACDu);
    usb11::correctColourWord(&ctx);
    EXPECT_EQ(uint32_t(ctx.settingWords[usb11::kWordColour]), 0x5396BACDu);
    // With this flag set the same word has to come through unchanged, so a user's own choice of 14
    // is kept.
    ctx.settingsFlags = usb11::kModeColourFixed;
    ctx.settingWords[usb11::kWordColour] = int32_t(0x5393EACDu);
    usb11::correctColourWord(&ctx);
    EXPECT_EQ(uint32_t(ctx.settingWords[usb11::kWordColour]), 0x5393EACDu);
}

} // namespace
