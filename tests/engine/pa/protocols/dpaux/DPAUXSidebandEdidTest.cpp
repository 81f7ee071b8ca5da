// Sideband message rows below native writes into the DPCD message buffers,
// and the EDID rows of collected base blocks, the simulated sink's block
// checked against Debian's edid-decode.
#include "../SimBusKit.h"
#include "DPAUXWordsSupport.h"

#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "tests/common/TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace dpauxtest;

namespace {

using Bytes = std::vector<int>;

// A native write of the data bytes at address, and its ACK.
void nativeWrite(Stream& s, quint64& t, int address, const Bytes& data) {
    Bytes txn = {0x80 | (address >> 16), (address >> 8) & 0xFF, address & 0xFF, int(data.size()) - 1};
    txn.insert(txn.end(), data.begin(), data.end());
    s.txn(t, txn).txn(t + 200, {0x00});
    t += 1000;
}

// "name=value" (or the title alone) of the sideband rows (cells 4 and 5) below the last request.
std::string sidebandRows(const PARecordList& list) {
    // The list size stands for "no request found": the second loop then starts past the end and
    // the result is an empty string.
    quint64 last = list.size();
    for (quint64 i = 0; i < list.size(); ++i)
        if (list.at(i)->cells.value(kDPAUXCellSync).toString() == "Request")
            last = i;
    std::string out;
    for (quint64 i = last + 1; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        // The next row with a sync label belongs to another transaction, so the walk ends there.
        // Rows below earlier requests are never returned, which lets a case with several writes
        // check the last one alone.
        if (!r.cells.value(kDPAUXCellSync).toString().isEmpty())
            break;
        const std::string value = r.cells.value(kDPAUXCellDescription).toString().toStdString();
        // Rows without a value, such as the "=====" titles, appear as the bare title with no
        // equals sign.
        out += (out.empty() ? "" : "; ") + r.cells.value(kDPAUXCellData).toString().toStdString() +
               (value.empty() ? "" : "=" + value);
    }
    return out;
}

// The header rows of a header with LCT 1 (or the given RAD rows), both
// transaction marks set and sequence number and CRC 0.
std::string header(const char* bodyLength, const std::string& lct = "1; Link_Count_Remaining=0",
                   const std::string& rads = "") {
    return "===== Sideband MSG Header =====; Link_Count_Total=" + lct + "; " + rads +
           "Broadcast_Message=0; Path_Message=0; Sideband_MSG_Body_Length=" + bodyLength +
           "; Start_Of_Message Transaction=1; End_Of_Message Transaction=1; zero=0; Message_Sequence_No=0; "
           "Sideband_MSG_Header_CRC=0";
}
// The text begins with "; " so that it can be appended to header() directly. An empty fields
// string leaves out its separator too, for requests that have no data rows. The crc is two hex
// digits, or "XX" where the byte has not been collected.
std::string body(const char* request, const std::string& fields, const char* crc) {
    return std::string("; ===== Sideband_MSG_Body() ====; === Sideband_MSG_Data; = Request_Identifier=") +
           request + "; = Request Data()" + (fields.empty() ? "" : "; " + fields) +
           "; === Sideband_MSG_Data_CRC=" + crc;
}

// Each case sends its writes through a fresh decoder instance and compares all sideband rows below
// the last request as one string, so a missing, extra or reordered row fails. A second part checks
// the conditions under which no such rows may appear.
TEST(DPAUXSideband, MessageRows) {
    // A REMOTE_DPCD_WRITE that fills the 64-byte buffer: 3 header bytes, the
    // identifier, 4 field bytes and 56 of its 60 data bytes; the last
    // collected byte stands for the CRC, which lies past the buffer.
    Bytes full = {0x10, 0x3F, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x3C};
    std::string fullData;
    // The bytes grow to 80, 16 more than the buffer takes, with each data byte equal to its index.
    // Of the 64 kept, 8 precede the data, which leaves indexes 0 to 55. Index 55 is the byte held
    // back as CRC, so rows are expected for 0 to 54.
    for (int i = 0; full.size() < 80; ++i) {
        full.push_back(i);
        if (i < 55) {
            char row[32];
            std::snprintf(row, sizeof row, "; Write_Data[%d]=%02X", i, i);
            fullData += row;
        }
    }
    std::vector<Bytes> fullWrites;
    // 80 bytes make five writes of 16. The total has to stay a multiple of 16, or the last slice
    // would run past the end of the vector.
    for (size_t at = 0; at < full.size(); at += 16)
        fullWrites.emplace_back(full.begin() + at, full.begin() + at + 16);

    // A GUID has 16 bytes and the missing ones show as XX. The case sends 01 to 06, but the last
    // collected byte is held back, so 06 is not shown and 11 places stay XX. The trailing space is
    // part of the expected value.
    const std::string guid = "01 02 03 04 05 XX XX XX XX XX XX XX XX XX XX XX ";
    // The body length counts the CRC, which puts the CRC at index 3 + length - 1. With length 09h
    // that is index 11: the first write of 8 bytes does not reach it and shows XX, while the
    // second write brings the total to 12 and shows 5D.
    struct Case {
        // Printed with a failed comparison to tell which case it was.
        const char* name;
        // Nibble fields show how the rows follow from the bytes: in ALLOCATE_PAYLOAD, 13h is port
        // 1 with 3 streams, and 12h 30h holds sinks 1, 2 and 3 with four bits left over, each
        // giving a "zeros" row. In the I2C case, 13h gives No_Stop_Bit 1 and delay 3, and 05h
        // gives 0 and 5.
        std::vector<Bytes> writes; // each into 01000h; {-1} is a register write to 00100h
        std::string rows;
    } cases[] = {
        {"a REMOTE_DPCD_READ in one write",
         {{0x10, 0x06, 0xC0, 0x20, 0x10, 0x01, 0x00, 0x02, 0xAB}},
         header("06") + body("REMOTE_DPCD_READ (20h)",
                             "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Read=02", "AB")},
        {"LCT 3: two RAD nibbles, high first",
         {{0x32, 0x5A, 0x02, 0xC0, 0x14, 0x77}},
         header("02", "3; Link_Count_Remaining=2", "Relative_Address=5[0]; Relative_Address=a[1]; ") +
             body("CLEAR_PAYLOAD_ID_TABLE (14h)", "", "77")},
        {"three SDP stream sinks, then one padding row per bit",
         {{0x10, 0x08, 0xC0, 0x11, 0x13, 0x05, 0x01, 0x2C, 0x12, 0x30, 0xEE}},
         header("08") +
             body("ALLOCATE_PAYLOAD (11h)",
                  "Port_Number=1; Number_SDP_Streams=3; zero=0; Virtual_Channel_Payload_Identifier=5; "
                  "Payload_Bandwidth_Number=012C; SDP_Stream_Sink[0]=1; SDP_Stream_Sink[1]=2; "
                  "SDP_Stream_Sink[2]=3; zeros=0; zeros=0; zeros=0; zeros=0",
                  "EE")},
        {"two SDP stream sinks end on a byte boundary",
         {{0x10, 0x07, 0xC0, 0x11, 0x12, 0x05, 0x01, 0x2C, 0x12, 0xEE}},
         header("07") +
             body("ALLOCATE_PAYLOAD (11h)",
                  "Port_Number=1; Number_SDP_Streams=2; zero=0; Virtual_Channel_Payload_Identifier=5; "
                  "Payload_Bandwidth_Number=012C; SDP_Stream_Sink[0]=1; SDP_Stream_Sink[1]=2",
                  "EE")},
        {"the first write of a message: fields not arrived, the CRC past the data",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}},
         header("09") + body("REMOTE_DPCD_WRITE (21h)", "Port_Number=1; DPCD_Address=00100", "XX")},
        {"the second write shows the message from its start",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}, {0xAA, 0xBB, 0xCC, 0x5D}},
         header("09") +
             body("REMOTE_DPCD_WRITE (21h)",
                  "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Write=03; Write_Data[0]=AA; "
                  "Write_Data[1]=BB; Write_Data[2]=CC",
                  "5D")},
        {"a register access in between starts a new collection",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}, {-1}, {0x10, 0x02, 0xC0, 0x14, 0x99}},
         header("02") + body("CLEAR_PAYLOAD_ID_TABLE (14h)", "", "99")},
        {"I2C transactions as repeated blocks",
         {{0x10, 0x0C, 0xC0, 0x22, 0x42, 0x50, 0x01, 0xAA, 0x13, 0x50, 0x00, 0x05, 0x50, 0x80, 0xCC}},
         header("0c") +
             body("REMOTE_I2C_READ (22h)",
                  "Port_Number=1; zeros=0; Number_Of_I2C_Transactions=2; zero[0][0]=0; "
                  "Write_I2C_Device_Identifier[0][0]=50; Number_Of_Bytes_To_Write[0][0]=01; "
                  "I2C_Data_To_Write[0][0]=AA; zeros[0][0]=0; No_Stop_Bit[0][0]=1; "
                  "I2C_Transaction_Delay[0][0]=3; "
                  "zero[1][0]=0; Write_I2C_Device_Identifier[1][0]=50; Number_Of_Bytes_To_Write[1][0]=00; "
                  "zeros[1][0]=0; No_Stop_Bit[1][0]=0; I2C_Transaction_Delay[1][0]=5; zero=0; "
                  "Read_I2C_Device_Identifier=50; Number_Of_Bytes_To_Read=80",
                  "CC")},
        {"a GUID with missing bytes",
         {{0x10, 0x14, 0xC0, 0x02, 0x30, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
         header("14") + body("CONNECTION_STATUS_NOTIFY (02h)",
                             "Port_Number=3; zeros=0; Global_Unique_Identifier=" + guid, "XX")},
        {"SINK_EVENT_NOTIFY pads four bits at once",
         {{0x10, 0x05, 0xC0, 0x30, 0x12, 0x30, 0x70, 0x44}},
         header("05") + body("SINK_EVENT_NOTIFY (30h)",
                             "Port_Number=1; Link_Count=2; Relative_Address=3; zero_bit=0; Sink_Event=7",
                             "44")},
        {"a reply identifier shows the header only", {{0x10, 0x03, 0xC0, 0xA0, 0x00, 0x11}}, header("03")},
        {"bytes past the 64 of the buffer are dropped", fullWrites,
         header("3f") + body("REMOTE_DPCD_WRITE (21h)",
                             "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Write=3C" + fullData,
                             "XX")},
    };
    for (const Case& c : cases) {
        Stream s;
        quint64 t = 1000;
        for (const Bytes& w : c.writes) {
            // The marker stands for a one-byte write outside the message buffer, which makes the
            // decoder drop what it has collected so far.
            if (w == Bytes{-1})
                nativeWrite(s, t, 0x00100, {0x14});
            else
                nativeWrite(s, t, 0x01000, w);
        }
        PAProtocolInstance instance;
        createDPAUX(instance);
        // The detail rows depend on this flag, so it has to be set before decoding; variant 0
        // below covers the flag being off.
        paramOf(instance)->blob().showDetailInMain = 1;
        PARecordList list;
        decodeInto(instance, s.words(), list);
        EXPECT_EQ(c.rows, sidebandRows(list)) << c.name;
        // The number of writes identifies the overflow case, so no other case may use five writes.
        // 80 bytes were sent and the count must stop at 64.
        if (c.writes.size() == fullWrites.size())
            EXPECT_EQ(64, static_cast<const cPADP_AUX_FWData*>(instance.decoder)->sidebandByteCount());
    }

    // No rows with the interpretation off, for another buffer or for a read.
    const Bytes message = {0x10, 0x02, 0xC0, 0x14, 0x99};
    // Variant 0 writes the message with the flag off, variant 1 writes it to 02000h, and variant 2
    // reads five bytes from 01000h. The last two keep the flag on, so that the address or the
    // direction alone has to suppress the rows.
    for (int variant = 0; variant < 3; ++variant) {
        Stream s;
        quint64 t = 1000;
        if (variant == 2)
            s.txn(t, {0x90, 0x10, 0x00, 0x04}).txn(t + 200, {0x00, 1, 2, 3, 4, 5});
        else
            nativeWrite(s, t, variant == 1 ? 0x02000 : 0x01000, message);
        PAProtocolInstance instance;
        createDPAUX(instance);
        paramOf(instance)->blob().showDetailInMain = variant != 0;
        PARecordList list;
        decodeInto(instance, s.words(), list);
        // Rows without a sync label may still exist; what must be empty is their data cell, where
        // sideband titles and names would stand.
        for (quint64 i = 0; i < list.size(); ++i)
            if (list.at(i)->cells.value(kDPAUXCellSync).toString().isEmpty())
                EXPECT_EQ(QString(), list.at(i)->cells.value(kDPAUXCellData).toString()) << variant;
    }
}

// "label=value" of the EDID rows (label in cell 5), the offset text in front
// of the first row of a section ("0x08 ID Manufacturer Name=SXA").
std::vector<std::string> edidRows(const PARecordList& list) {
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        if (!r.cells.value(kDPAUXCellSync).toString().isEmpty() ||
            r.cells.value(kDPAUXCellDescription).toString().isEmpty())
            continue;
        const QString offset = r.cells.value(kDPAUXCellAddress).toString();
        out.push_back(((offset.isEmpty() ? "" : offset + " ") +
                       r.cells.value(kDPAUXCellDescription).toString() + "=" +
                       r.cells.value(kDPAUXCellDescription2).toString())
                          .toStdString());
    }
    return out;
}

// The whole string has to match, so a row that opens a section must be looked up with its offset
// text in front.
bool hasRow(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

Bytes simEdid() {
    const QByteArray edid = sxatest::readFixture("pa/dpaux/sim_edid.bin");
    Bytes block;
    // Plain char may be signed; the mask turns a byte such as FFh into 255 instead of -1.
    for (char c : edid)
        block.push_back(c & 0xFF);
    return block;
}

// The blocks read over I2C-over-AUX in 16-byte replies.
Words edidReads(const std::vector<Bytes>& blocks) {
    Stream s;
    quint64 t = 1000;
    for (const Bytes& block : blocks)
        for (size_t at = 0; at < block.size(); at += 16, t += 1000) {
            Bytes piece = {0x00};
            piece.insert(piece.end(), block.begin() + at, block.begin() + at + 16);
            s.txn(t, {0x50, 0x00, 0x50, 0x0F}).txn(t + 100, piece);
        }
    return s.words();
}

// Two altered copies of the fixture block are read one after the other through the decoder. This
// covers values the fixture lacks and also the change from one block to the next.
TEST(DPAUXEdid, BlockRowsThroughTheModule) {
    // Hand-made values in the simulated sink's block.
    Bytes first = simEdid();
    ASSERT_EQ(128u, first.size());
    // The manufacturer is three 5-bit letters, with 1 for A: 0421h is 00001 00001 00001 below a
    // zero top bit.
    first[0x08] = 0x04, first[0x09] = 0x21; // AAA
    // The year counts from 1990, so 1Eh = 30 gives 2020. Week 0 means unspecified, and the row
    // shows the year alone.
    first[0x10] = 0x00, first[0x11] = 0x1E; // week 0 of 2020
    // A zero first byte selects portrait, where the ratio is 100 / (value + 99): 4Fh = 79 gives
    // 100 / 178 = 0.56.
    first[0x15] = 0x00, first[0x16] = 0x4F; // portrait aspect ratio
    // The clock is stored low byte first in units of 10 kHz: 1D4Ch = 7500 makes 75 MHz.
    first[0x36] = 0x4C, first[0x37] = 0x1D; // 75 MHz
    // The stored maximum is 76 Hz, so the offset makes it 331 Hz while the minimum stays at 56 Hz.
    first[0x4C] = 0x02;                     // vertical maximum + 255
    Bytes second = simEdid();
    second[0x4C] = 0x01; // an offset the rates do not allow
    PAProtocolInstance instance;
    createDPAUX(instance);
    PARecordList list;
    decodeInto(instance, edidReads({first, second}), list);
    EXPECT_EQ(2, static_cast<const cPADP_AUX_FWData*>(instance.decoder)->edidBlockCount());
    const std::vector<std::string> rows = edidRows(list);
    for (const char* row :
         {"0x08 ID Manufacturer Name=AAA",
          "0x10 Week and Year of Manufacture or Model Year=Manufacture Year = 2020",
          "0x15 Horizontal and Vertical Screen Size or Aspect Ratio=Aspect Ratio (Portrait) = 0.56 : 1AR",
          "Pixel clock=75.000000MHz", "Vertical Rate=Maximum 331Hz, Minimum 56Hz",
          "Product Name=SXA AUX Demo.", "Vertical Rate=Error! Maximum 76Hz, Minimum 56Hz",
          "0x08 ID Manufacturer Name=SXA"})
        EXPECT_TRUE(hasRow(rows, row)) << row;
    // Each block ends with its checksum row, 112 rows a block; the changed
    // bytes no longer sum to 0.
    ASSERT_EQ(224u, rows.size());
    // The stored checksum byte was left as it was in both copies, so both rows show the same DBh
    // together with the error.
    EXPECT_EQ("0x7F CheckSum=DBh, Error!", rows[111]);
    EXPECT_EQ("0x00 Header=00 FF FF FF FF FF FF 00h", rows[112]);
    EXPECT_EQ("0x7F CheckSum=DBh, Error!", rows[223]);
}

// Calls the section decoder directly. It returns the position after the section and advances the
// section number, or returns -1 and leaves both the number and the rows untouched.
TEST(DPAUXEdid, SectionCallsRefuseWhatDoesNotFit) {
    const Bytes bytes = simEdid();
    unsigned char block[128];
    for (int i = 0; i < 128; ++i)
        block[i] = static_cast<unsigned char>(bytes[size_t(i)]);
    EdidDecodeState state;
    // The state is given its block before the first section call.
    state.start(block);
    std::vector<EdidLine> rows;
    struct Case {
        int bytePos, section, want;
    } cases[] = {
        {0x7F, 19, 128},                 // the checksum: the last section
        {128, 20, -1},                   // past the last section
        {0, -1, -1},     {0x78, 13, -1}, // 16 bytes from 78h leave the block
        {129, 18, -1},   {-1, 0, -1},
    };
    for (const Case& c : cases) {
        // The call advances the number through the pointer, so each case works on its own copy.
        int section = c.section;
        const size_t before = rows.size();
        EXPECT_EQ(c.want, decodeEdidSection(&state, &rows, c.bytePos, &section))
            << c.bytePos << " " << c.section;
        EXPECT_EQ(c.want < 0 ? c.section : c.section + 1, section);
        if (c.want < 0)
            EXPECT_EQ(before, rows.size());
    }
    // The rows vector is shared by all cases, so the single row must come from the one accepted
    // call. Its value is a bare DBh without an error text, since the unchanged block sums to 0.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("0x7F", rows[0].offset);
    EXPECT_EQ("DBh", rows[0].value);
    EXPECT_EQ(-1, decodeEdidSection(nullptr, &rows, 0, nullptr));
}

// The simulated sink's EDID read, its rows against edid-decode's values.
class DPAUXEdidScene : public simbuskit::Fixture {};

// Both sides start from the same simulated sink: edid-decode reads the fixture file, while the
// module decodes a captured EDID read. Values are then extracted from each text by pattern and
// compared.
TEST_F(DPAUXEdidScene, RowsAgreeWithEdidDecode) {
    const QString fixture = sxatest::fixturePath("pa/dpaux/sim_edid.bin");
    QProcess tool;
    tool.start("edid-decode", {fixture});
    // Without the tool there is no reference, so the test is skipped instead of failing.
    if (!tool.waitForStarted(5000))
        GTEST_SKIP() << "edid-decode is not installed";
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QString reference = QString::fromLatin1(tool.readAllStandardOutput());
    auto ref = [&](const char* pattern) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(reference);
        EXPECT_TRUE(m.hasMatch()) << pattern;
        QStringList caps = m.capturedTexts();
        // Capture 0 is the whole match; removing it leaves just the groups, in pattern order, so
        // that two lists can be compared directly.
        caps.removeFirst();
        return caps;
    };

    PAProtocolInstance instance;
    createDPAUX(instance, 200000000);
    PARecordList list;
    // The capture takes its sample rate from the instance's parameters, so the instance has to be
    // created first.
    decodeInto(instance,
               captureWords(instance, kDPAUXProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                            kDPAUXDeviceConfigSize),
               list);
    QMap<QString, QString> ours;
    for (const std::string& row : edidRows(list)) {
        QString r = QString::fromStdString(row);
        // The offset text and its space take five characters: "0x7F CheckSum" becomes "CheckSum".
        if (r.startsWith("0x"))
            r = r.mid(5);
        const int eq = r.indexOf('=');
        // Splitting at the first equals sign keeps later ones in the value, as in "Manufacture
        // Year = 2020". A label that occurs again replaces the earlier value.
        ours.insert(r.left(eq).trimmed(), r.mid(eq + 1));
    }
    // An unknown label yields an empty value, so a renamed row shows up as a failed match that
    // prints the label.
    auto our = [&](const char* label, const char* pattern) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(ours.value(label));
        EXPECT_TRUE(m.hasMatch()) << label << ": " << ours.value(label).toStdString();
        QStringList caps = m.capturedTexts();
        caps.removeFirst();
        return caps;
    };

    EXPECT_EQ(ref("Manufacturer: (\\w+)"), our("ID Manufacturer Name", "(\\w+)"));
    // Our week and year are matched separately and joined in the order in which edid-decode prints
    // them.
    EXPECT_EQ(ref("Made in: week (\\d+) of (\\d+)"),
              our("Week and Year of Manufacture or Model Year", "Weeks (\\d+)").mid(0, 1) +
                  our("Week and Year of Manufacture or Model Year", "Year = (\\d+)"));
    // The space in front of the second group stops the greedy ".*" from swallowing the leading
    // digits of the height.
    EXPECT_EQ(ref("Maximum image size: (\\d+) cm x (\\d+) cm"),
              our("Horizontal and Vertical Screen Size or Aspect Ratio", "(\\d+) cm , .* (\\d+) cm"));
    EXPECT_EQ(ref("Gamma: ([\\d.]+)"), our("Display Transfer Characteristics (GAMMA)", "([\\d.]+)"));
    // Chromaticity: edid-decode cuts to four decimals, we show seven.
    const char* colours[][2] = {{"Red  :", "    Red_x, Red_y"},
                                {"Green:", "    Green_x, Green_y"},
                                {"Blue :", "    Blue_x,  Blue_y"},
                                {"White:", "    White_x, White_y"}};
    for (const auto& c : colours) {
        const QStringList want = ref((QRegularExpression::escape(c[0]) + " ([\\d.]+), ([\\d.]+)").toLatin1());
        // The map keys were trimmed, so the indented labels are trimmed as well. Inner spacing,
        // such as the two spaces in the blue label, must match exactly.
        const QStringList got = our(QString(c[1]).trimmed().toLatin1(), "([\\d.]+), ([\\d.]+)");
        ASSERT_EQ(2, want.size());
        ASSERT_EQ(2, got.size());
        // Cutting to four decimals loses less than 0.0001: 655 / 1024 is 0.6396484 and is cut to
        // 0.6396.
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(want[i].toDouble(), got[i].toDouble(), 1e-4) << c[0];
    }
    // The 640 x 480 @ 60 Hz established timing is the only one supported.
    EXPECT_TRUE(reference.contains(QRegularExpression("DMT 0x04:\\s+640x480")));
    EXPECT_EQ("supported", ours.value("640 x 480 @ 60Hz, Source:IBM, VGA").toStdString());
    // The detailed timing.
    const QStringList dtd = ref("DTD 1:\\s+(\\d+)x(\\d+)\\s.*\\s([\\d.]+) MHz");
    // The lists are compared as text, so our clock is parsed and printed again with six decimals
    // to match the reference's form.
    EXPECT_EQ(
        dtd,
        our("Horizontal Addressable Video", "(\\d+)") + our("Vertical Addressable Video", "(\\d+)") +
            QStringList{QString::number(our("Pixel clock", "([\\d.]+)MHz").value(0).toDouble(), 'f', 6)});
    EXPECT_EQ(ref("Hfront\\s+(\\d+) Hsync\\s+(\\d+)"),
              our("Horizontal Front Porch", "(\\d+)") + our("Horizontal Sync Pulse Width", "(\\d+)"));
    EXPECT_EQ(ref("Vfront\\s+(\\d+) Vsync\\s+(\\d+)"),
              our("Vertical Front Porch", "(\\d+)") + our("Vertical Sync Pulse Width", "(\\d+)"));
    // Range limits.
    EXPECT_EQ(ref("(\\d+)-(\\d+) Hz V, (\\d+)-(\\d+) kHz H, max dotclock (\\d+) MHz"),
              our("Vertical Rate", "Minimum (\\d+)") + our("Vertical Rate", "Maximum (\\d+)") +
                  our("Horizontal Rate", "Minimum (\\d+)") + our("Horizontal Rate", "Maximum (\\d+)") +
                  our("Maximum Pixel Clock", "(\\d+)MHz"));
    // Our row ends in a dot that the reference name does not have, so the pattern leaves it out of
    // the group.
    EXPECT_EQ(ref("Display Product Name: '([^']+)'"), our("Product Name", "(.+)\\.$"));
    // edid-decode prints lower-case hex digits and the module upper-case ones, hence the
    // conversion.
    EXPECT_EQ(ref("Checksum: 0x([0-9a-f]+)").value(0).toUpper(), our("CheckSum", "([0-9A-F]+)h").value(0));
}

} // namespace
