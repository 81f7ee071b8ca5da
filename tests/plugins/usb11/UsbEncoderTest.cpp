// The decoder against traffic that tests/plugins/usb11/usb11_encoder.py writes
// from the bus definition (CRC16 by crcmod): each case a VCD of D+ and D-
// and the items a receiver has to find.
#include "UsbLine.h"
#include "engine/plugins/DsoSource.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One block of cases.txt. mode goes into settingsFlags as it stands, with 0 for low speed, and
// option is added to the default option word.
struct UsbEncodedCase {
    std::string name, vcd;
    int64_t rate = 0;
    uint16_t mode = 0;
    uint32_t option = 0;
    std::vector<uint32_t> codes;
    std::vector<std::vector<std::string>> rows; // the duration cell "-" where one stands
    std::vector<uint32_t> dso;                  // the compact codes
};

// D+ (!) and D- (") of a VCD as channels 0 and 1 of the fake host.
bool loadUsbVcd(const QString& path) {
    QFile v(path);
    if (!v.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    // The capture is shared by the whole program, so the previous case is wiped before this one is
    // read.
    c = fakehost::Capture();
    int64_t now = 0;
    uint64_t levels = 0;
    bool body = false;
    // Stores the current levels at the time now. Unchanged levels add nothing, and a second store
    // at the same time replaces the first, so the positions of the changes stay strictly rising in
    // a file with rising timestamps.
    const auto flush = [&] {
        if (c.changes.empty() || c.changes.back().levels != levels) {
            if (!c.changes.empty() && c.changes.back().position == now)
                c.changes.back().levels = levels;
            else
                c.changes.push_back({now, levels});
        }
    };
    while (!v.atEnd()) {
        const QByteArray line = v.readLine().trimmed();
        if (line.startsWith("$enddefinitions")) {
            body = true;
        } else if (body && line.startsWith('#')) {
            // Levels are stored when the next timestamp arrives, because D+ and D- changing
            // together come as two lines; storing after each would invent a state between them. At
            // the first timestamp no level is known yet and nothing is stored.
            if (!c.changes.empty() || levels)
                flush();
            // Moves on only after the store, so the levels read so far keep their own time. The
            // lines #0, 1!, #4, 0!, 1", #8 give level 1 at 0, level 2 at 4 and a tail of 8.
            now = line.mid(1).toLongLong();
        } else if (body && line.size() == 2) {
            // A value line is one digit and one identifier; D+ maps to bit 0 and D- to bit 1.
            const uint64_t bit = line[1] == '!' ? 1u : 2u;
            levels = line[0] == '1' ? levels | bit : levels & ~bit;
        }
    }
    // The last timestamp carries no change of its own and marks the end of the line.
    c.tail = now;
    return !c.changes.empty();
}

QString usbPython() {
    // The system interpreter carries crcmod (python3-crcmod).
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// Runs the encoder, which writes its files into dir, and parses cases.txt. A case line opens a
// case, and the lines after it add to the newest one, so their order matters. The directory goes
// away with its QTemporaryDir, so the caller has to keep it while the VCDs are in use.
std::vector<UsbEncodedCase> usbEncodedCases(const QTemporaryDir& dir) {
    std::vector<UsbEncodedCase> cases;
    QProcess p;
    p.start(usbPython(), {QStringLiteral(USB11_ENCODER_SCRIPT), dir.path()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the caller stops on the empty list.
        ADD_FAILURE() << "encoder: " << p.readAllStandardError().toStdString();
        return cases;
    }
    QFile m(dir.filePath(QStringLiteral("cases.txt")));
    if (!m.open(QIODevice::ReadOnly))
        return cases;
    while (!m.atEnd()) {
        const QByteArray line = m.readLine();
        // Handled before the line is trimmed and split at spaces, since cells may contain spaces
        // and the last ones may be blank. Only the line end is cut off, so "row a||b c" gives the
        // cells "a", "" and "b c".
        if (line.startsWith("row ") && !cases.empty()) {
            std::vector<std::string> row;
            for (const QByteArray& cell : line.mid(4).chopped(1).split('|'))
                row.push_back(cell.toStdString());
            cases.back().rows.push_back(row);
            continue;
        }
        // value(0) gives an empty array for a missing field, so a blank line matches nothing and
        // is passed over.
        const QList<QByteArray> f = line.trimmed().split(' ');
        // Exactly six fields: a name or path with a space in it would make more, and the line
        // would be ignored.
        if (f.value(0) == "case" && f.size() == 6) {
            UsbEncodedCase c;
            c.name = f[1].toStdString();
            c.rate = f[2].toLongLong();
            c.mode = uint16_t(f[3].toUInt());
            // Mode and option are read as decimal, unlike the code lists, which are hexadecimal.
            c.option = f[4].toUInt();
            c.vcd = f[5].toStdString();
            cases.push_back(c);
        } else if (f.value(0) == "codes" && !cases.empty()) {
            for (int i = 1; i < f.size(); ++i)
                cases.back().codes.push_back(f[i].toUInt(nullptr, 16));
        } else if (f.value(0) == "dso" && !cases.empty()) {
            for (int i = 1; i < f.size(); ++i)
                cases.back().dso.push_back(f[i].toUInt(nullptr, 16));
        }
    }
    return cases;
}

TEST(UsbEncoder, DecodesEveryEncodedCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<UsbEncodedCase> cases = usbEncodedCases(dir);
    // Without a minimum an encoder run that wrote nothing would pass the loop below unnoticed.
    ASSERT_GE(cases.size(), 8u);
    for (const UsbEncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadUsbVcd(QString::fromStdString(c.vcd)));
        // Decodes the capture that loadUsbVcd has just filled; the line itself is not passed on.
        const usbline::UsbRun r = usbline::usbDecode(c.rate, c.mode, c.option);
        EXPECT_EQ(r.codes, c.codes);
        // Several items may share one position, but none may stand before the item ahead of it.
        for (size_t i = 1; i < r.positions.size(); ++i)
            ASSERT_LE(r.positions[i - 1], r.positions[i]) << "item " << i;
    }
}

// The report rows of each case against the rows the encoder expects of the
// packets it wrote.
TEST(UsbEncoder, ReportsEveryEncodedCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<UsbEncodedCase> cases = usbEncodedCases(dir);
    ASSERT_GE(cases.size(), 8u);
    for (const UsbEncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadUsbVcd(QString::fromStdString(c.vcd)));
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = c.rate;
        // D- is bit 1 of the levels that loadUsbVcd stores, and D+ stays on channel 0.
        ctx.roleChannels[1] = 1;
        ctx.settingsFlags = c.mode;
        usb11::writeDefaults(&ctx);
        // Set again after writeDefaults, so that the mode of the case stands whatever the defaults
        // put there.
        ctx.settingsFlags = c.mode;
        ctx.settingWords[usb11::kWordOption] = int32_t(usb11::kDefaultOptionWord | c.option);
        ctx.reportTextCallback = fakehost::reportText;
        snprintf(ctx.reportName, sizeof ctx.reportName, "usbEncoded");
        // The pieces are shared as well; text left by an earlier report would add rows to this
        // case.
        fakehost::reportPieces().clear();
        CVkUsb d;
        ASSERT_GT(d.analysis(&ctx), 0);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::string> cells = rows[i].cells;
            ASSERT_EQ(cells.size(), 11u) << "row " << i;
            // The duration stands on a packet's last row.
            if (cells[9].find(" us(") != std::string::npos)
                cells[9] = "-";
            EXPECT_EQ(cells, c.rows[i]) << "row " << i;
        }
    }
}

// Whole requests through the loaded plug-in's oscilloscope-source exports,
// over 16-bit records of the full-speed cases (the scope decode has no
// low-speed timing and no request decoding).
TEST(UsbEncoder, ScopeRecordsGiveTheCompactCodes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<UsbEncodedCase> cases = usbEncodedCases(dir);
    PluginLibrary lib("VqUSB64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto dllInfo = lib.fn<int32_t (*)(char*, int32_t*)>("DsoDllInfo");
    auto dsoAnalysis = lib.fn<int32_t (*)(void*, const uint16_t*)>("DsoAnalysis");
    auto dsoDataConv = lib.fn<int32_t (*)(uint32_t, char*, int32_t)>("DsoDataConv");
    auto dsoFreeRes = lib.fn<int32_t (*)(void*)>("DsoFreeRes");
    // All four entries are needed below, and a missing one must stop the test before a null
    // pointer is called.
    ASSERT_TRUE(dllInfo && dsoAnalysis && dsoDataConv && dsoFreeRes);
    char name[32];
    int32_t ok = 0;
    EXPECT_EQ(dllInfo(name, &ok), 1);
    EXPECT_STREQ(name, "DSPLUGINUSB1.1");
    EXPECT_EQ(ok, 1);
    int compared = 0;
    for (const UsbEncodedCase& c : cases) {
        // Skipped cases are not counted, which is why the total is checked after the loop.
        if (c.mode == usb11::kSpeedLow || c.option != 0)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadUsbVcd(QString::fromStdString(c.vcd)));
        const fakehost::Capture& capture = fakehost::capture();
        // The samples start as 0, which is also what stands before a first change that does not
        // begin at position 0.
        std::vector<uint16_t> record(size_t(capture.tail));
        for (size_t k = 0; k < capture.changes.size(); ++k) {
            const int64_t end =
                k + 1 < capture.changes.size() ? capture.changes[k + 1].position : capture.tail;
            for (int64_t p = capture.changes[k].position; p < end; ++p)
                record[size_t(p)] = uint16_t(capture.changes[k].levels);
        }
        uint8_t request[vqplugin::dso::kRequestSize] = {};
        vqplugin::dso::writeU64(request, vqplugin::dso::kSampleRate, uint64_t(c.rate));
        vqplugin::dso::writeI32(request, vqplugin::dso::kSampleCount, int32_t(record.size()));
        vqplugin::dso::writeI32(request, 256, 1); // D- on channel 1, D+ on 0
        vqplugin::dso::writeI32(request, 260, 2); // any speed choice decodes at full-speed timing
        ASSERT_EQ(dsoAnalysis(request, record.data()), 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(request + vqplugin::dso::kName), "USB1.1");
        const int32_t n = vqplugin::dso::readI32(request, vqplugin::dso::kPackedCount);
        // The request is a byte block that stores addresses as 64-bit numbers, so they are turned
        // back into pointers. The arrays belong to the plug-in; the codes are copied into a vector
        // for the comparison and the positions are read in place.
        const auto* codes = reinterpret_cast<const uint32_t*>(
            uintptr_t(vqplugin::dso::readU64(request, vqplugin::dso::kCodes)));
        const auto* positions = reinterpret_cast<const uint32_t*>(
            uintptr_t(vqplugin::dso::readU64(request, vqplugin::dso::kPositions)));
        ASSERT_TRUE(n > 0 && codes && positions);
        EXPECT_EQ(std::vector<uint32_t>(codes, codes + n), c.dso);
        for (int32_t i = 1; i < n; ++i)
            ASSERT_LE(positions[i - 1], positions[i]) << "item " << i;
        ++compared;
    }
    EXPECT_GE(compared, 3);
    char text[32];
    // Shows the compact codes from the record above being turned into text through the same export
    // set: the low bits 0x123 appear in hexadecimal.
    EXPECT_EQ(dsoDataConv(0x80000123u, text, sizeof text), 1);
    EXPECT_STREQ(text, "FR 123");
    // A fresh request with only the free word set; no sample data or results have to be passed
    // along.
    uint8_t request[vqplugin::dso::kRequestSize] = {};
    vqplugin::dso::writeI32(request, vqplugin::dso::kFreeRequest, 1);
    EXPECT_EQ(dsoFreeRes(request), 1);
}

// Our decode of each encoded case as the packet lines sigrok-cli's usb_packet
// decoder prints: "SOF 291", "SETUP ADDR 0 EP 0", "DATA0 [ 80 06 ]", "ACK".
std::vector<std::string> usbPacketLines(const std::vector<uint32_t>& codes) {
    // Keyed by the low byte of the PID item. A PID that is not listed prints as "?", which keeps
    // the packet in the list and makes the comparison fail visibly.
    static const std::map<uint32_t, const char*> kNames = {{0x6C, "SOF"}, {0x72, "SETUP"}, {0x4E, "IN"},
                                                           {0x50, "OUT"}, {0x28, "DATA0"}, {0x36, "DATA1"},
                                                           {0xD8, "ACK"}, {0xC6, "NAK"},   {0xFA, "STALL"}};
    std::vector<std::string> lines;
    std::string line;
    bool data = false;
    char text[32];
    // Ends the packet in hand, with the closing bracket for data packets. With no packet open it
    // adds nothing, so an EOP without a PID before it leaves no line.
    const auto close = [&] {
        if (!line.empty())
            lines.push_back(line + (data ? " ]" : ""));
        line.clear();
        data = false;
    };
    // Takes the decoder's own codes, not the compact ones. Kinds without a branch, such as the
    // CRCs, add no text: a DATA0 PID, the bytes 80 and 06, a CRC16 and an EOP give "DATA0 [ 80 06
    // ]".
    for (uint32_t c : codes) {
        const uint32_t kind = c & 0xFFFF0000u;
        if (c == usb11::kSync || c == usb11::kIdle || c == usb11::kReset) {
            continue;
        } else if (kind == usb11::kPid) {
            // A PID also ends the packet before it, in case no EOP was found for that one.
            close();
            const auto it = kNames.find(c & 0xFF);
            line = it != kNames.end() ? it->second : "?";
            data = line.rfind("DATA", 0) == 0;
            if (data)
                line += " [";
        } else if (kind == usb11::kFrame) {
            line += " " + std::to_string(c & 0x7FF);
        } else if (kind == usb11::kAddress) {
            line += " ADDR " + std::to_string(c & 0x7F);
        } else if (kind == usb11::kEndpoint) {
            line += " EP " + std::to_string(c & 0xF);
        } else if (kind == usb11::kData) {
            snprintf(text, sizeof text, " %02X", c & 0xFF);
            line += text;
        } else if (c == usb11::kEop) {
            close();
        }
    }
    // Keeps a packet that the end of the capture cut off before its EOP.
    close();
    return lines;
}

// The case's VCD with its timestamps in real time for sigrok-cli (which takes
// its sample rate from the timescale): only rates whose sample period is a
// whole number of 10 ns.
bool usbRealTimeVcd(const UsbEncodedCase& c, const QString& out) {
    // The division drops any remainder, which the product on the next line reveals: 48 MHz gives
    // 20 ns, and 20 * 48000000 is not 1000000000. 25 MHz gives exactly 40 ns and passes. The rate
    // must not be 0.
    const int64_t periodNs = 1000000000 / c.rate;
    if (periodNs * c.rate != 1000000000 || periodNs % 10 != 0)
        return false;
    QFile in(QString::fromStdString(c.vcd)), o(out);
    if (!in.open(QIODevice::ReadOnly) || !o.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        // The line keeps its line end, so the lines that are not replaced are written out
        // unchanged. At 25 MHz a timestamp of 5 samples becomes 20 units of 10 ns.
        QByteArray line = in.readLine();
        if (line.startsWith("$timescale"))
            line = "$timescale 10 ns $end\n";
        else if (line.startsWith('#'))
            line = "#" + QByteArray::number(line.mid(1).trimmed().toLongLong() * (periodNs / 10)) + "\n";
        o.write(line);
    }
    return true;
}

TEST(UsbEncoder, PacketsAgreeWithSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    // The tool is optional, so the test is skipped rather than failed where it is absent.
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int compared = 0;
    for (const UsbEncodedCase& c : usbEncodedCases(dir)) {
        // Plain packets only: request decoding (option 1) splits the SETUP
        // data into fields, and auto detect has no speed to hand sigrok.
        const QString vcd = dir.filePath(QString::fromStdString(c.name) + "_sigrok.vcd");
        // usbRealTimeVcd stands last because it writes the file, which is only wanted for a case
        // that passes the other two conditions.
        if (c.option != 0 || c.mode > 1 || !usbRealTimeVcd(c, vcd))
            continue;
        // At 25 MHz sigrok's signalling decoder cuts the packets at the
        // one-sample SE0 of a crossover; at 12 MHz it reads them as we do.
        if (c.name == "low_crossover_25000000")
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadUsbVcd(QString::fromStdString(c.vcd)));
        const usbline::UsbRun r = usbline::usbDecode(c.rate, c.mode, c.option);
        QProcess p;
        const QString speed = c.mode == 0 ? QStringLiteral("low-speed") : QStringLiteral("full-speed");
        // The dp and dm after the equals signs are the signal names in the VCD, so the encoder has
        // to use those names.
        p.start(sigrok, {"-I", "vcd", "-i", vcd, "-P",
                         "usb_signalling:signalling=" + speed + ":dp=dp:dm=dm,usb_packet", "-A",
                         "usb_packet=packet"});
        ASSERT_TRUE(p.waitForFinished(120000));
        std::vector<std::string> theirs;
        for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
            if (l.startsWith("usb_packet-1: "))
                theirs.push_back(l.mid(14).trimmed().toStdString());
        // No lines at all means that sigrok failed or found nothing, and its error output says
        // more than a list mismatch would.
        ASSERT_FALSE(theirs.empty()) << p.readAllStandardError().toStdString();
        EXPECT_EQ(usbPacketLines(r.codes), theirs);
        ++compared;
    }
    EXPECT_GE(compared, 2); // a full-speed and a low-speed line at least
}

} // namespace
