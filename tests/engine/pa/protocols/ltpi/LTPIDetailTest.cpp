// The Detail pane's documents of LTPI records: tunnel documents of every
// array form and frame documents, against the HTML of
// tests/fixtures/pa/ltpi/record_detail.txt.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/LTPIRecordDetail.h"
#include "engine/pa/protocols/ltpi/LTPIVendor.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QModelIndex>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The fixture's documents by name: "### <name>" lines, each followed by
// one document (an empty one for no document).
const std::map<std::string, std::string>& fixtureDocuments() {
    static std::map<std::string, std::string> docs;
    // The map is filled on the first call and kept for later ones, so the fixture is parsed once
    // as long as it holds at least one heading.
    if (docs.empty()) {
        const QByteArray text = sxatest::readFixture("pa/ltpi/record_detail.txt");
        std::string name;
        for (const QByteArray& line : text.split('\n')) {
            // Indexing with the new name creates the entry at once. A heading with no lines below
            // it is therefore still found, with an empty string as its document, and that is how a
            // case expecting no document is written.
            if (line.startsWith("### "))
                docs[name = line.mid(4).toStdString()];
            else if (!name.empty() && !line.isEmpty())
                docs[name] += (docs[name].empty() ? "" : "\n") + line.toStdString();
        }
    }
    return docs;
}

// The fatal assertion leaves this function only, so a missing name fails its own case and the
// caller's loop goes on to the next one.
void checkDocument(const char* name, const QString& html) {
    // LTPI_DUMP=<file>: the documents written there instead of compared.
    if (qEnvironmentVariableIsSet("LTPI_DUMP")) {
        QFile f(qEnvironmentVariable("LTPI_DUMP"));
        // Append mode lets the documents of successive cases collect in one file, in the same
        // heading form that fixtureDocuments parses. An existing file is added to, not replaced.
        if (f.open(QIODevice::Append))
            f.write(QByteArray("### ") + name + "\n" + html.toUtf8() + "\n");
        return;
    }
    const auto& docs = fixtureDocuments();
    const auto it = docs.find(name);
    ASSERT_NE(it, docs.end()) << name;
    EXPECT_EQ(it->second, html.toStdString()) << name;
}

// One hand-written tunnel record and the name of its expected document. In "uart burst", for
// example, the bytes 80 25 00 00 are little-endian 0x2580, the 9600 baud of the status, and 03 00
// is the count of the three bytes 48 69 0A that end the array.
struct TunnelCase {
    const char* name;
    const char* array; // hex, the raw cell without its 0x03
    int channel, dir, event;
    const char* status;
};

// Channel codes 16 + channel; I2C directions 10 C->T / 11 T->C, else lanes.
const TunnelCase kTunnelCases[] = {
    {"i2c write", "01 01 50 00 00 02 FF 00 01 00 41", 16, 10, 33,
     "OK | ACK | 1 data byte | STOP | 2 ACK events"},
    {"i2c read", "01 01 50 01 02 01 FF 00 01 00 61", 17, 11, 32,
     "OK | NACK(end, normal) | 1 data byte | STOP | 1 ACK event"},
    {"i2c address nack", "01 01 3C 00 01 01 00 00 00 00", 16, 10, 33,
     "ERROR | NACK at address | 0 data bytes | STOP | 1 ACK event"},
    {"i2c nack at data 2", "01 01 3C 00 01 04 03 01 03 00 01 02 03", 16, 10, 33, "ERROR | NACK at data[2]"},
    {"i2c nack index none", "01 01 3C FF 01 00 FF 02 00 00", 16, 12, 34, "ERROR | NACK at address"},
    {"i2c count beyond the bytes",
     "01 01 20 00 00 15 FF 00 2C 01 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 "
     "11 12 13",
     21, 10, 33, "OK | ACK"},
    {"i2c long transfer", "01 01 20 00 00 12 FF 00 11 00 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40",
     16, 10, 33, "OK | ACK"},
    {"i2c short", "01 01 50 00 00 02 FF 00 01", 16, 10, 33, "OK"},
    {"uart burst", "02 02 03 00 08 00 01 01 10 12 80 25 00 00 03 00 48 69 0A", 23, 0, 45,
     "OK | 3 bytes | 9600 baud 8N1"},
    {"uart burst stop missing", "02 02 03 04 07 02 02 00 05 05 00 C2 01 00 01 00 41", 24, 1, 45,
     "WARN | stop bit not captured | 1 byte | 115200 baud 7E2"},
    {"uart burst count beyond the bytes", "02 02 03 02 08 00 01 01 01 01 80 25 00 00 40 00 7E", 23, 0, 45,
     "ERROR | Framing ERR | 64 bytes | 9600 baud 8N1"},
    {"uart burst wrong event", "02 02 02 00 08 00 01 01 10 12 80 25 00 00 01 00 41", 23, 0, 45, "OK"},
    {"uart burst short", "02 02 03 00 08 00 01 01 10 12 80 25 00 00 01", 23, 0, 45, "OK"},
    {"uart byte", "02 01 00 0A 00 08 00 01 01 09 80 25 00 00", 23, 1, 46, "OK | 9600 baud 8N1"},
    {"uart byte parity and framing", "02 01 00 41 03 08 02 01 01 09 80 25 00 00", 23, 0, 46,
     "ERROR | Framing ERR | Parity ERR | 9600 baud 8E1"},
    {"uart byte stop missing", "02 01 00 61 04 08 00 01 00 09 80 25 00 00", 24, 0, 46,
     "WARN | stop bit not captured | 9600 baud 8N1"},
    {"uart flow control low", "02 01 01 00 00 08 00 01 01 2C 80 25 00 00", 24, 1, 47,
     "OK | RTS/CTS | 9600 baud 8N1"},
    {"uart clock warning", "02 01 02 01 08 08 00 01 01 0B 00 10 0E 00", 23, 0, 48,
     "OK | WARN | bit clock unavailable | 921600 baud 8N1"},
    {"uart event short", "02 01 00 41 00 08 00 01 01 09 80 25 00", 23, 0, 46, "OK"},
    {"gpio separate baseline", "03 01 00 34 12 00 00 07", 22, 0, 39, "OK | Frame #7 | baseline"},
    {"gpio separate nl change", "03 01 01 FF 01 FF 01 05", 22, 1, 42, "OK | Frame #5 | CHANGED 0X01FF"},
    {"gpio combined new slice", "03 02 09 08 01 00 01 00 22 00 22 00", 22, 0, 44,
     "OK | Frame #9 | NL new slice baseline"},
    {"gpio combined changes", "03 02 00 06 01 00 03 00 00 00 00 80", 22, 0, 43,
     "OK | Frame #0 | LL: bit1\u2191 | NL: bit15\u2191"},
    {"unknown form", "03 03 00 00 00 00 00 00 00 00 00 00", 22, 0, 43, "OK"},
    {"unknown tunnel", "04 01 00 00 00 00 00 00 00 00 00 00 00 00", 22, 0, 43, "OK"},
};

// Puts the case into the cells of a tunnel record: channel, direction and event in 0 to 2, an
// empty text in 3, the status in 4 and the raw array in 5. fromHex skips the spaces in the table's
// strings, and the status goes through fromUtf8 because some cases contain arrows.
PAReportRecord tunnelRecord(const TunnelCase& c) {
    PAReportRecord r;
    r.cells.setInt(0, c.channel);
    r.cells.setInt(1, c.dir);
    r.cells.setInt(2, c.event);
    r.cells.setText(3, QString());
    r.cells.setText(4, QString::fromUtf8(c.status));
    r.cells.setBytes(5, QByteArray::fromHex("03") + QByteArray::fromHex(c.array));
    return r;
}

// Calls the detail entry directly, without a window. Frame records go into mainList and tunnel
// records into second, the same two lists that are attached to the instance as its outputs.
struct LTPIDetail : ::testing::Test {
    LTPIDetail() {
        ltpiCreateInstance(&instance, kLTPIProtocolCode);
        protocolAttachOutputs(&instance, &mainList, nullptr, nullptr, &second);
    }
    LTPISettingsBlob& settings() { return static_cast<cLTPIParam*>(instance.param)->blob(); }
    cPALTPI_FWData* decoder() { return static_cast<cPALTPI_FWData*>(instance.decoder); }
    // The document the row's entry gives for row of list, as the model asks
    // for it (the payload of a tunnel cell starts inside its array).
    bool detail(PARecordList& list, int row, QString* out) {
        const QModelIndex index = model.index(row, 0);
        // The sign is tested before the conversion to quint64, since -1 would turn into a huge row
        // number. Without a record the payload stays empty and the entry is still called.
        const PAReportRecord* r = row >= 0 && quint64(row) < list.size() ? list.at(quint64(row)) : nullptr;
        QByteArray payload;
        if (r) {
            const QByteArray cell = r->cells.value(&list == &second ? 5 : 3).toByteArray();
            // Six bytes are skipped in both lists. In a frame cell these are the 03 tag, the four
            // leading bytes and the 01, which leaves exactly the 16 frame bytes; in a tunnel cell
            // they are the tag and the first five array bytes.
            payload = cell.mid(6);
        }
        return ltpiGetRecordDetail(&instance, &list, 0, &payload, &index, out);
    }
    // Supplies model indexes and no data. With 1000 rows, a row past the end of a short list still
    // has a valid index, so the entry has to check the list itself; row -1 gives an invalid index.
    struct Rows : QAbstractListModel {
        int rowCount(const QModelIndex&) const override { return 1000; }
        QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    } model;
    PAProtocolInstance instance;
    PARecordList mainList, second;
};

TEST_F(LTPIDetail, TunnelDocumentOfEachArrayForm) {
    for (const TunnelCase& c : kTunnelCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list so that its record is row 0.
        second.clear();
        PAReportRecord r = tunnelRecord(c);
        second.append(&r);
        QString html;
        const bool built = detail(second, 0, &html);
        // The return value and the text must agree: true comes with a document, false leaves the
        // string empty.
        EXPECT_EQ(built, !html.isEmpty());
        checkDocument(c.name, html);
    }
}

// A Default I/O frame with the given payload bytes and its CRC (normal bit
// order unless reflected), as the decoder writes its record.
PAReportRecord frameRecord(int lane, const QByteArray& infoHex, bool badCrc = false, bool reflected = false) {
    quint8 f[16] = {0xFC, 0x00, 0x07, 0x34, 0x12, 0x22, 0x00, 0x35, 0x21, 0x00, 0x00, 0xA5, 0x80, 0xF5, 0x64};
    // The CRC covers bytes 1 to 14, so it leaves out the comma and its own place at byte 15, which
    // the initializer left at zero.
    f[15] = reflected ? ltpiCrcReflected(f + 1, 14) : ltpiCrcNormal(f + 1, 14);
    if (badCrc)
        f[15] ^= 0x5A;
    PAReportRecord r;
    r.cells.setInt(0, lane);
    r.cells.setInt(1, 0xFC05);
    r.cells.setInt(2, 0xFC07);
    // The raw cell has 22 bytes: tag, first four frame bytes, 01, then the whole frame.
    QByteArray raw = QByteArray::fromHex("03") + QByteArray(reinterpret_cast<const char*>(f), 4) +
                     QByteArray::fromHex("01") + QByteArray(reinterpret_cast<const char*>(f), 16);
    r.cells.setBytes(3, raw);
    r.cells.setInt(4, badCrc ? 3 : 2);
    // With an empty infoHex, cell 5 is never set, which is the case of a record without clock
    // information. Otherwise the four given bytes are followed by the frame.
    if (!infoHex.isEmpty()) {
        QByteArray info = QByteArray::fromHex(infoHex);
        info.append(reinterpret_cast<const char*>(f), 16);
        r.cells.setBytes(5, info);
    }
    return r;
}

TEST_F(LTPIDetail, FrameDocuments) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VqLTPI_Vendor.csv"));
    {
        // The inner block closes the file, and so writes out its buffer, before it is loaded. The
        // added row has markup characters in its name and its enum text.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ltpiVendorDefaultText() + "IO_OEM,13,3,0,<Temp & \"x\">,enum,5=<hot>\n");
    }
    ltpiLoadVendorFileAt(path);
    const struct {
        const char* name;
        int lane;
        // The third byte is the clock index and bit 0 of the fourth marks DDR: A1050700 is 1 GHz
        // SDR, A1050101 is 10 MHz DDR, and index 0 gives no speed line.
        const char* info; // the info cell's first four bytes, empty for none
        bool badCrc;
        int oem; // 0 off, 1 Basic, 2 Advanced
    } cases[] = {
        {"frame good crc 1GHz SDR", 0, "A1050700", false, 0},
        {"frame bad crc no speed line", 1, "A1050000", true, 0},
        {"frame 10MHz DDR", 1, "A1050101", false, 0},
        {"frame 1.5GHz", 0, "A1050900", false, 0},
        {"frame without info cell", 0, "", false, 0},
        {"frame vendor basic", 0, "A1050701", false, 1},
        {"frame vendor advanced", 0, "A1050701", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Basic has parsing on with the advanced flag off; Advanced sets both.
        settings().oemParseEnable = c.oem != 0;
        settings().oemAdvanced = c.oem == 2;
        mainList.clear();
        PAReportRecord r = frameRecord(c.lane, QByteArray(c.info), c.badCrc);
        mainList.append(&r);
        QString html;
        EXPECT_TRUE(detail(mainList, 0, &html));
        checkDocument(c.name, html);
    }
    // The load takes no instance, so this call points it away from the test's own file, which is
    // deleted together with dir.
    ltpiLoadVendorFileAt(dir.filePath(QStringLiteral("missing/VqLTPI_Vendor.csv")));
}

// The record's CRC cell says good (2) throughout, yet the first document shows ERROR. The verdict
// is thus worked out from the frame bytes when the document is built, using the order the decoder
// holds at that moment.
TEST_F(LTPIDetail, VerdictTakesTheDecodersCurrentCrcOrder) {
    PAReportRecord r = frameRecord(0, "A1050701", false, true);
    mainList.append(&r);
    QString html;
    ASSERT_TRUE(detail(mainList, 0, &html));
    EXPECT_TRUE(html.contains("CRC: <b style='color:#e33'>ERROR</b>"));
    // Frames whose CRC only the reflected order matches switch the decoder.
    std::vector<quint32> words;
    quint8 f[16] = {0xFC, 0x01, 0x10, 0x20};
    f[15] = ltpiCrcReflected(f + 1, 14);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 16; ++i) {
            words.push_back(0xC0000000u | 100);
            // 0x8000 marks a lane 0 byte as present and 0x100 marks the comma, which is set on the
            // first byte of each frame only.
            words.push_back(0x80008000u | f[i] | (i == 0 ? 0x100u : 0));
        }
    // Phase 3 is not the final call, so the three frames stay in the decoder's window and row 0 of
    // mainList is still the hand-made record. The length is in bytes, four per word.
    ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
    ASSERT_TRUE(decoder()->crcReflected());
    ASSERT_TRUE(detail(mainList, 0, &html));
    EXPECT_TRUE(html.contains("CRC: <b style='color:#2c7'>OK</b>"));
}

TEST_F(LTPIDetail, NoDocumentOutsideTheListOrWithoutAnArray) {
    // The preset text shows that a refused request leaves the output string untouched.
    QString html = "kept";
    EXPECT_FALSE(detail(mainList, 0, &html));
    EXPECT_FALSE(detail(mainList, -1, &html));
    // An incomplete frame (text in "Data(h)") and a tunnel record without
    // its raw array.
    PAReportRecord incomplete;
    incomplete.cells.setInt(0, 0);
    incomplete.cells.setLatin1(3, "FC 00 02", 8);
    mainList.append(&incomplete);
    EXPECT_FALSE(detail(mainList, 0, &html));
    // Row 1 has a valid model index but lies past the single record in the list.
    EXPECT_FALSE(detail(mainList, 1, &html));
    PAReportRecord tunnel;
    // Channel code 16 makes this a tunnel record, while its array cell 5 stays null.
    tunnel.cells.setInt(0, 16);
    second.append(&tunnel);
    EXPECT_FALSE(detail(second, 0, &html));
    EXPECT_EQ(html, "kept");
}

TEST(LTPIDetailRows, HexLinesBreakEverySixteenBytes) {
    quint8 b[33];
    for (int i = 0; i < 33; ++i)
        b[i] = quint8(i);
    const QString s = ltpiHexLines(b, 17);
    EXPECT_EQ(s.count(' '), 15);
    EXPECT_EQ(s.count('\n'), 1);
    // Sixteen bytes take 32 digits and 15 spaces, so the first break is at index 47. The
    // seventeenth byte stands alone on its line and adds no space.
    EXPECT_EQ(s.indexOf('\n'), 47);
    // 33 bytes make lines of 16, 16 and 1, so two breaks and none after the last line.
    EXPECT_EQ(ltpiHexLines(b, 33).count('\n'), 2);
    EXPECT_TRUE(ltpiHexLines(b, 0).isEmpty());
    QString row;
    // All three texts must be escaped, quotes included, and the row is appended to the string
    // passed in.
    ltpiDetailRow(row, "a<b", "\"&\"", "x>y", QString());
    EXPECT_EQ(row,
              "<tr><td><b>a&lt;b</b></td><td>&quot;&amp;&quot;</td><td style='color:#555;'>x&gt;y</td></tr>");
}

} // namespace
