// Packet files of crafted report records: byte for byte the fixtures written
// from the PCAP and PCAPNG layouts (tests/fixtures/pa_packets), the cell
// rules that make a frame, and a save that finds no packet or cannot write
// leaving an earlier file intact. Read back by tshark when it is installed.
#include "engine/reports/PAPacketExport.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/reports/PacketRecords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// this result says something only when the expected bytes are not empty.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The returned function holds a reference to the list, not a copy, so the list must outlive it.
// The record pointer passed as second argument is left unused, since the list can hand out its own
// records.
PAPacketExport::RecordAt over(const PARecordList& list) {
    return [&list](qint64 i, PAReportRecord*) -> const PAReportRecord* { return list.at(quint64(i)); };
}

// Reads four bytes at the offset, lowest byte first, with no bounds check: the caller has to know
// that at + 4 lies within the array.
quint32 le32(const QByteArray& a, int at) {
    return qFromLittleEndian<quint32>(a.constData() + at);
}

// Googletest builds a new object of this class for each test, so each one starts with an empty
// folder and a newly filled list, and files of one test are not seen by another.
class PAPacketExportTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes into a folder that
    // was not created.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        packetrecords::fill(&list);
    }
    // Puts the time setting and the shared capture start through timesOf first, then saves with
    // the result. Tests that need another list, record source or cell count call
    // PAPacketExport::save directly.
    PAPacketExport::Result save(const QString& name, PAPacketExport::Format f, int mode,
                                qint64* packets = nullptr) {
        const auto times = PAPacketExport::timesOf(&list, mode, packetrecords::captureStart());
        return PAPacketExport::save(name, f, qint64(list.count()), over(list), packetrecords::kCells, times,
                                    packets);
    }
    // The folder and what was saved in it are removed when the fixture is destroyed.
    QTemporaryDir tmp;
    PARecordList list;
};

TEST_F(PAPacketExportTest, FilesMatchTheFixturesInEveryTimeSetting) {
    struct Case {
        int mode;
        PAPacketExport::Format format;
        const char* fixture;
    } const cases[] = {
        {0, PAPacketExport::Pcap, "packets_mode0.pcap"},
        {0, PAPacketExport::Pcapng, "packets_mode0.pcapng"},
        {2, PAPacketExport::Pcap, "packets_mode0.pcap"}, // sample counts: times as setting 0
        {1, PAPacketExport::Pcapng, "packets_mode1.pcapng"},
        {3, PAPacketExport::Pcap, "packets_mode3.pcap"},
    };
    for (const Case& c : cases) {
        const QString name = tmp.path() + QStringLiteral("/out%1").arg(c.mode) +
                             (c.format == PAPacketExport::Pcap ? ".pcap" : ".pcapng");
        // Starts at a value no count can have, so a save that leaves the number unset does not
        // pass for one that found packets.
        qint64 packets = -1;
        ASSERT_EQ(save(name, c.format, c.mode, &packets), PAPacketExport::Saved) << c.fixture;
        EXPECT_EQ(packets, 5) << c.fixture;
        const QByteArray expected = sxatest::readFixture(QStringLiteral("pa_packets/") + c.fixture);
        // Without this check a missing fixture and an unreadable output would both be empty and
        // compare equal.
        ASSERT_FALSE(expected.isEmpty()) << c.fixture;
        EXPECT_EQ(contentOf(name).toHex(), expected.toHex()) << c.fixture;
    }
    // The 61-byte frame's block: three bytes of padding, 96 bytes in all.
    const QByteArray ng = sxatest::readFixture(QStringLiteral("pa_packets/packets_mode0.pcapng"));
    // The first packet block starts at 48, after a section header of 28 bytes and an interface
    // description of 20, both without options. The size check must come before the reads below,
    // because le32 does not check its offset.
    ASSERT_GE(ng.size(), 48 + 96);
    // The total length is 28 bytes of block header + 61 of frame + 3 of padding + 4 for the
    // repeated length = 96. The same number stands at offset 4 and in the last four bytes, at 92,
    // so that a reader can walk the blocks in both directions.
    EXPECT_EQ(le32(ng, 48 + 4), 96u);
    EXPECT_EQ(le32(ng, 48 + 20), 61u);
    EXPECT_EQ(ng.mid(48 + 28 + 61, 3), QByteArray(3, '\0'));
    EXPECT_EQ(le32(ng, 48 + 92), 96u);
    // With date and time the seconds count from 1970.
    const QByteArray abs = sxatest::readFixture(QStringLiteral("pa_packets/packets_mode1.pcapng"));
    // PCAPNG stores the 64-bit time as two 32-bit words, the high one first, though each word is
    // little-endian. The high word is widened before the shift, as shifting a 32-bit value by 32
    // is undefined.
    const quint64 us = quint64(le32(abs, 48 + 12)) << 32 | le32(abs, 48 + 16);
    // 56.789 s + 1.5 s = 58.289 s, and the division drops the fraction, which leaves the start's
    // whole second 56 plus 2.
    EXPECT_EQ(us / 1000000u,
              quint64(packetrecords::captureStart().toSecsSinceEpoch()) + 2); // 56.789 s + 1.5 s
}

// Record times are in picoseconds and file times in microseconds, cut and not rounded:
// 2000001999999 ps gives 2000001 µs. Setting 1 adds the start date, and setting 3 subtracts the
// time of record 1, with earlier records held at 0 because the unsigned result must not wrap. A
// record without a time gives 0 even with a date, not the capture start.
TEST_F(PAPacketExportTest, PacketTimes) {
    const quint64 none = PAReportRecord::kNoTime;
    const QDateTime start = packetrecords::captureStart();
    const quint64 startUs = quint64(start.toMSecsSinceEpoch()) * 1000u;
    struct Case {
        const char* name;
        int mode;
        quint64 ps, us;
    } const cases[] = {
        {"relative, truncated", 0, 2000001999999ULL, 2000001},
        {"no time", 0, none, 0},
        {"no time with date", 1, none, 0},
        {"with date", 1, 1500000123456ULL, startUs + 1500000},
        {"from record 1", 3, 2000001999999ULL, 500001},
        {"record 1 itself", 3, 1500000123456ULL, 0},
        {"before record 1", 3, 1000000000000ULL, 0},
        {"sample count", 2, 5000000, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PAPacketExport::pcapTimestampMicros(c.ps, PAPacketExport::timesOf(&list, c.mode, start)),
                  c.us)
            << c.name;

    // Begin at 0 needs a record 1 with a time; a start at or before 1970 adds nothing.
    PARecordList one;
    // This record gets index 0, while record 1 is the one at index 1. Were its 7 µs taken as the
    // base, the 9 µs below would come out as 2.
    PAReportRecord r;
    r.timestamp = 7000000;
    one.append(&r);
    EXPECT_EQ(PAPacketExport::pcapTimestampMicros(9000000, PAPacketExport::timesOf(&one, 3, start)), 9u);
    // Now there is a record at index 1, but it has no time, so there is still nothing to subtract.
    r.timestamp = none;
    one.append(&r);
    EXPECT_EQ(PAPacketExport::pcapTimestampMicros(9000000, PAPacketExport::timesOf(&one, 3, start)), 9u);
    // A start of exactly 0 ms and a null QDateTime both leave the relative 9 µs as it is.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    EXPECT_EQ(PAPacketExport::pcapTimestampMicros(9000000, PAPacketExport::timesOf(&one, 1, epoch)), 9u);
    EXPECT_EQ(PAPacketExport::pcapTimestampMicros(9000000, PAPacketExport::timesOf(&one, 1, QDateTime())),
              9u);
}

// The text must come to exactly count pairs of hexadecimal digits once spaces, dashes and colons
// are set aside; otherwise the result is empty, never a partial address. The case ending in a
// letter past ASCII is 12 characters long after decoding, so a check of the length alone would let
// it through.
TEST(PAPacketCells, AddressAndTypeTexts) {
    const QByteArray mac = QByteArray::fromHex("0123456789AB");
    struct Case {
        const char* text;
        int count;
        QByteArray bytes; // empty: nothing
    } const cases[] = {
        {"01-23-45-67-89-AB", 6, mac},
        {"01:23:45:67:89:AB", 6, mac},
        {"01 23 45 67 89 AB", 6, mac},
        {"0123456789ab", 6, mac},
        {"01-23:45 67-89:ab", 6, mac},
        {"1-2-3-4-5-6", 6, {}},         // single digits: too few
        {"0123456789A", 6, {}},         // 11 digits
        {"0123456789ABC", 6, {}},       // 13 digits
        {"0123456789AG", 6, {}},        // a pair that is not hexadecimal
        {"01.23.45.67.89.AB", 6, {}},   // dots are not separators
        {"01\t23456789AB", 6, {}},      // nor tabs
        {"0123456789A\xc3\xa9", 6, {}}, // nor letters past ASCII
        {"", 6, {}},
        {"08 00", 2, QByteArray::fromHex("0800")},
        {"86dd", 2, QByteArray::fromHex("86DD")},
        {"800", 2, {}},
        {"-0x800", 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PAPacketExport::hexFieldBytes(QString::fromUtf8(c.text), c.count).toHex(), c.bytes.toHex())
            << c.text;
}

// The first byte of a cell is a tag that says where the payload lies. Tags 1, 4 and 5 take all
// that follows. Tag 2 takes the first half, rounded down: AABBCC0102 is five bytes, so two are
// kept. Tag 3 skips four more bytes and a sub-tag, and sub-tag 2 halves the rest in the same way.
// Other tags give nothing.
TEST(PAPacketCells, PayloadByTag) {
    struct Case {
        const char* name;
        const char* cell;
        const char* payload;
    } const cases[] = {
        {"tag 1", "01AABBCC", "AABBCC"},
        {"tag 4", "0477", "77"},
        {"tag 4 longer", "047788", "7788"},
        {"tag 5", "05DEADBEEF", "DEADBEEF"},
        {"tag 2 data half", "02AABB0102", "AABB"},
        {"tag 2 odd", "02AABBCC0102", "AABB"},
        {"tag 2 one byte", "02AA", ""},
        {"tag 3 data", "03000000010011223344", "11223344"},
        {"tag 3 sub-tag 2", "030000000102AABB0101", "AABB"},
        {"tag 3 one data byte", "0300000001007F", "7F"},
        {"tag 3 too short", "030000000100", ""},
        {"tag 0", "00AABB", ""},
        {"tag 6", "06AABB", ""},
        {"tag 255", "FFAABB", ""},
        {"tag only", "01", ""},
        {"empty", "", ""},
    };
    // toHex writes lower-case digits, so the result is raised to match the table.
    for (const Case& c : cases)
        EXPECT_EQ(PAPacketExport::payloadBytes(QByteArray::fromHex(c.cell)).toHex().toUpper(),
                  QByteArray(c.payload))
            << c.name;
}

// Layout 1 has destination, source, type and payload in cells 1, 2, 3 and 4; layout 2 has them in
// 0, 1, 2 and 7. A payload cell counts only if its index is below the number of shown cells: with
// 5 shown, cell 4 is still read, with 4 it is not. In the text payload the literal is split
// because \x01 would otherwise take the A and B as further hexadecimal digits.
TEST(PAPacketCells, CellLayoutsAndReportWidth) {
    const QString dst = QStringLiteral("0123456789AB"), src = QStringLiteral("CDEF01020304");
    const QString type = QStringLiteral("0800");
    const QByteArray head = QByteArray::fromHex("0123456789ABCDEF010203040800");
    // The two payloads differ so that the frame shows which cell was read: 11 comes from cell 4,
    // 22 from cell 7.
    const QByteArray one("\x01\x11", 2), two("\x01\x22", 2);
    struct Case {
        const char* name;
        QVariant cells[8];
        int count;        // cells the report shows
        QByteArray frame; // empty: not a packet
    } const cases[] = {
        {"layout 1", {{}, dst, src, type, one, {}, {}, two}, 8, head + "\x11"},
        {"layout 2", {dst, src, type, {}, {}, {}, {}, two}, 8, head + "\x22"},
        {"layout 2 past the report", {dst, src, type, {}, {}, {}, {}, two}, 7, {}},
        {"layout 1 past the report", {{}, dst, src, type, one, {}, {}, {}}, 4, {}},
        {"layout 1 at the edge", {{}, dst, src, type, one, {}, {}, {}}, 5, head + "\x11"},
        {"no cells", {}, 8, {}},
        {"number cells", {{}, 1, 2, 800, one, {}, {}, {}}, 8, {}},
        {"text payload",
         {{},
          dst,
          src,
          type,
          QStringLiteral("\x01"
                         "AB"),
          {},
          {},
          {}},
         8,
         head + "AB"},
    };
    for (const Case& c : cases) {
        PAReportRecord r;
        for (int i = 0; i < 8; ++i)
            r.cells.setValue(i, c.cells[i]);
        bool isPacket = !c.frame.isEmpty();
        EXPECT_EQ(PAPacketExport::recordToEthernetFrame(r, c.count, &isPacket).toHex(), c.frame.toHex())
            << c.name;
        EXPECT_EQ(isPacket, !c.frame.isEmpty()) << c.name;
    }
}

// With 11 cells shown, indices 0 to 10, the numbers in 11 to 13 lie past the report and still
// supply the addresses and the type. The texts in cells 1 and 2 are there to show up in the frame
// if they were used instead.
TEST(PAPacketCells, NumbersPastTheShownCellsAreReadBeforeTheTexts) {
    PAReportRecord r;
    r.cells.setText(0, QStringLiteral("not an address"));
    r.cells.setText(1, QStringLiteral("11-11-11-11-11-11"));
    r.cells.setText(2, QStringLiteral("FFFF"));
    // Tag 03, four bytes, sub-tag 01, then the single payload byte AA.
    r.cells.setBytes(7, QByteArray::fromHex("030800080001AA"));
    // A number is written highest byte first, as on the wire: six bytes for an address, two for
    // the type.
    r.cells.setULongLong(11, 0x0123456789ABull);
    r.cells.setULongLong(12, 0xCDEF01020304ull);
    r.cells.setUInt(13, 0x0800);
    bool isPacket = false;
    EXPECT_EQ(PAPacketExport::recordToEthernetFrame(r, 11, &isPacket).toHex(),
              QByteArray("0123456789abcdef010203040800aa"));
    EXPECT_TRUE(isPacket);
}

// At most 65535 bytes of a frame are stored, but its full length of 70014 is kept beside the
// stored one, so a reader can tell that it was cut.
TEST(PAPacketFile, OverlongFrameIsCut) {
    QByteArray frame(70014, '\x5A');
    for (PAPacketExport::Format f : {PAPacketExport::Pcap, PAPacketExport::Pcapng}) {
        QByteArray out;
        // The time is larger than 32 bits on purpose: PCAPNG must split it into 1 and 0x23456789,
        // and PCAP into 4886 s and 718345 µs.
        PAPacketExport::appendPacket(out, f, frame, 0x123456789ULL);
        const int head = f == PAPacketExport::Pcap ? 16 : 28;
        // 65535 leaves a remainder of 3 when divided by 4, hence one byte of padding. PCAP records
        // are not padded.
        const int tail = f == PAPacketExport::Pcap ? 0 : 1 + 4; // padding to 4, total length
        ASSERT_EQ(out.size(), head + 65535 + tail);
        // In both formats the stored length and the full length are the last two words before the
        // data, so counting back from head serves for either.
        EXPECT_EQ(le32(out, head - 8), 65535u);
        EXPECT_EQ(le32(out, head - 4), 70014u);
        if (f == PAPacketExport::Pcapng) {
            EXPECT_EQ(le32(out, 4), quint32(out.size()));
            EXPECT_EQ(le32(out, out.size() - 4), quint32(out.size()));
            EXPECT_EQ(le32(out, 12), 1u); // time stamp high
            EXPECT_EQ(le32(out, 16), 0x23456789u);
        } else {
            EXPECT_EQ(le32(out, 0), quint32(0x123456789ULL / 1000000));
            EXPECT_EQ(le32(out, 4), quint32(0x123456789ULL % 1000000));
        }
    }
}

// A .pcap or .pcapng ending, in any case, decides over the filter and leaves the name alone.
// Otherwise the filter decides and its ending is added, even after another one: cap.txt becomes
// cap.txt.pcap. An empty filter means PCAP.
TEST(PAPacketFile, FormatByNameAndFilter) {
    const QString pcap = QStringLiteral("PCAP files (*.pcap)"),
                  ng = QStringLiteral("PCAPNG files (*.pcapng)");
    struct Case {
        const char* name;
        QString filter;
        const char* written;
        PAPacketExport::Format format;
    } const cases[] = {
        {"cap.PCAPNG", pcap, "cap.PCAPNG", PAPacketExport::Pcapng},
        {"cap.pcapng", pcap, "cap.pcapng", PAPacketExport::Pcapng},
        {"cap.pcap", ng, "cap.pcap", PAPacketExport::Pcap},
        {"cap.PcAp", ng, "cap.PcAp", PAPacketExport::Pcap},
        {"cap", ng, "cap.pcapng", PAPacketExport::Pcapng},
        {"cap", pcap, "cap.pcap", PAPacketExport::Pcap},
        {"cap.txt", pcap, "cap.txt.pcap", PAPacketExport::Pcap},
        {"cap.pcap.bak", ng, "cap.pcap.bak.pcapng", PAPacketExport::Pcapng},
        {"cap", QString(), "cap.pcap", PAPacketExport::Pcap},
    };
    for (const Case& c : cases) {
        QString name = QString::fromLatin1(c.name);
        // The call changes the name in place, so the check of the name has to follow it.
        EXPECT_EQ(PAPacketExport::formatForName(&name, c.filter), c.format) << c.name;
        EXPECT_EQ(name, QString::fromLatin1(c.written)) << c.name;
    }
}

TEST_F(PAPacketExportTest, NoPacketOrNoFileKeepsTheEarlierFile) {
    PARecordList none;
    PAReportRecord r;
    // Six single digits are not an address, so the list has a record but no packet.
    r.cells.setText(1, QStringLiteral("1-2-3-4-5-6"));
    none.append(&r);
    for (PAPacketExport::Format f : {PAPacketExport::Pcap, PAPacketExport::Pcapng}) {
        const QString name = tmp.path() + (f == PAPacketExport::Pcap ? "/old.pcap" : "/old.pcapng");
        {
            // The inner block closes the file, and so writes out its buffer, before save is called
            // with the same name.
            QFile old(name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier capture");
        }
        EXPECT_EQ(PAPacketExport::save(name, f, 1, over(none), 8, {}), PAPacketExport::NoPackets);
        EXPECT_EQ(PAPacketExport::save(name, f, 0, over(none), 8, {}), PAPacketExport::NoPackets);
        EXPECT_EQ(contentOf(name), "earlier capture");
        const QString fresh = tmp.path() + "/fresh";
        EXPECT_EQ(PAPacketExport::save(fresh, f, 1, over(none), 8, {}), PAPacketExport::NoPackets);
        EXPECT_FALSE(QFile::exists(fresh));
        // This is the fixture's own save, whose list does hold packets, so the missing folder is
        // what makes it fail.
        EXPECT_EQ(save(tmp.path() + "/no/such/folder/x", f, 0), PAPacketExport::CannotOpen);
    }
    // Hidden files are listed too, as a temporary may have a name that starts with a dot. The
    // check must come before the save below, which adds gaps.pcap to the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"old.pcap", "old.pcapng"})); // no temporaries left behind
    // A record the list cannot give is passed over.
    const PAPacketExport::RecordAt gaps = [this](qint64 i, PAReportRecord*) -> const PAReportRecord* {
        // Odd indices give no record, so of the five packets in the list only those at even
        // indices remain.
        return i % 2 ? nullptr : list.at(quint64(i));
    };
    qint64 packets = 0;
    EXPECT_EQ(PAPacketExport::save(tmp.path() + "/gaps.pcap", PAPacketExport::Pcap, qint64(list.count()),
                                   gaps, packetrecords::kCells, {}, &packets),
              PAPacketExport::Saved);
    EXPECT_EQ(packets, 2); // records 4 and 6
}

// The files as a standard network analyser reads them.
TEST_F(PAPacketExportTest, ReadBackByTshark) {
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    const QString capinfos = QStandardPaths::findExecutable(QStringLiteral("capinfos"));
    // Both programs are needed, so the test is skipped if either is missing.
    if (tshark.isEmpty() || capinfos.isEmpty())
        GTEST_SKIP() << "tshark and capinfos are not installed (Debian package tshark)";
    // A program that does not start, runs past 120 seconds or exits with an error gives an empty
    // string, which then fails the comparisons below.
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Seconds after the capture start's whole second, and the fraction.
    auto at = [](int seconds, const char* fraction) {
        // The start's own .789 s is dropped here and has to be part of the fraction passed in:
        // 0.789 + 1.5 = 2.289 is written as at(2, ".289000000").
        return QString::number(packetrecords::captureStart().toSecsSinceEpoch() + seconds) + fraction;
    };
    struct Case {
        int mode;
        PAPacketExport::Format format;
        QStringList times; // frame.time_epoch per packet
    } const cases[] = {
        {0,
         PAPacketExport::Pcap,
         {"1.500000000", "2.000001000", "0.000000000", "3.000000000", "1.000000000"}},
        {1,
         PAPacketExport::Pcapng,
         {at(2, ".289000000"), at(2, ".789001000"), "0.000000000", at(3, ".789000000"), at(1, ".789000000")}},
    };
    // Destination, source, type and frame length, in the order of the -e options below and
    // separated by tabs as tshark prints them. The lengths include the 14-byte Ethernet header, so
    // 61 means 47 bytes of payload.
    const QStringList frames = {"01:23:45:67:89:ab\tcd:ef:01:02:03:04\t0x0800\t61",
                                "a0:b1:c2:d3:e4:f5\t00:11:22:33:44:55\t0x86dd\t17",
                                "01:23:45:67:89:ab\tcd:ef:01:02:03:04\t0x0800\t18",
                                "01:23:45:67:89:ab\tcd:ef:01:02:03:04\t0x0806\t16",
                                "01:23:45:67:89:ab\tcd:ef:01:02:03:04\t0x88b5\t15"};
    for (const Case& c : cases) {
        const QString name = tmp.path() + (c.format == PAPacketExport::Pcap ? "/read.pcap" : "/read.pcapng");
        ASSERT_EQ(save(name, c.format, c.mode), PAPacketExport::Saved);
        const QString out = run(tshark, {"-r", name, "-T", "fields", "-e", "frame.time_epoch", "-e",
                                         "eth.dst", "-e", "eth.src", "-e", "eth.type", "-e", "frame.len"});
        // The time is the first field asked for, so it is put in front of the rest of each line.
        QStringList expected;
        for (int i = 0; i < frames.size(); ++i)
            expected << c.times[i] + "\t" + frames[i];
        EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts), expected) << name.toStdString();
        const QString info = run(capinfos, {"-c", "-t", "-E", name});
        EXPECT_TRUE(info.contains(QRegularExpression("Number of packets:\\s+5\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("encapsulation:\\s+Ethernet\\n"))) << info.toStdString();
        const QString type = c.format == PAPacketExport::Pcap ? "pcap" : "pcapng";
        // The line break in the pattern matters: without it "pcap" would also match a file
        // reported as pcapng.
        EXPECT_TRUE(info.contains(QRegularExpression("File type:[^\\n]* - " + type + "\\n")))
            << info.toStdString();
    }
}

} // namespace
