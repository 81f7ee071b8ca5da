// The decoder against an encoder of its own (no independent decoder reads
// HDQ): tests/plugins/hdq/hdq_encoder.py writes each case of its table as a
// VCD of the line and the items a receiver has to find, with their starts.
#include "plugins/hdq/HdqAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the Python encoder once into a temporary directory, reads back its case list, then replays
// the cases one after another through the decoder. encodeCases turns cases.txt into records, and
// loadLine puts a record's VCD into the fake host's capture, which is shared state, so loading,
// decoding and comparing must finish for one case before the next is loaded. The expected codes
// and starts come from the encoder's items and must match the decoder's results exactly, in number
// and order.
struct EncodedCase {
    std::string name, vcd;
    int64_t rate = 0;
    uint32_t option = 0;
    std::vector<uint32_t> codes;
    std::vector<int64_t> starts; // each item's start, then the capture end
};

// The line of a VCD of one wire as the fake host's capture on channel 0.
bool loadLine(const QString& path) {
    // Relies on the wire having the VCD identifier '!' and on value lines of exactly two
    // characters. For example "#250" followed by "0!" gives the change {250, 0}.
    QFile v(path);
    if (!v.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t now = 0;
    // Lines before $enddefinitions are header and must not be taken for times or levels.
    bool body = false;
    while (!v.atEnd()) {
        const QByteArray line = v.readLine().trimmed();
        if (line.startsWith("$enddefinitions"))
            body = true;
        else if (body && line.startsWith('#'))
            now = line.mid(1).toLongLong();
        else if (body && line.size() == 2 && line[1] == '!')
            c.changes.push_back({now, line[0] == '1' ? 1u : 0u});
    }
    // The last time stamp ends the capture even when no level change follows it.
    c.tail = now;
    return !c.changes.empty();
}

std::vector<EncodedCase> encodeCases(const QTemporaryDir& dir) {
    std::vector<EncodedCase> cases;
    QProcess p;
    // The script gets the directory as its only argument and leaves cases.txt and the VCD files
    // there.
    p.start(QStringLiteral("python3"), {QStringLiteral(HDQ_ENCODER_SCRIPT), dir.path()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "encoder: " << p.readAllStandardError().toStdString();
        return cases;
    }
    QFile m(dir.filePath(QStringLiteral("cases.txt")));
    // Without a list the result is empty, which the caller's minimum count turns into a failure.
    if (!m.open(QIODevice::ReadOnly))
        return cases;
    while (!m.atEnd()) {
        const QByteArray line = m.readLine().trimmed();
        if (line.startsWith("case ")) {
            const QList<QByteArray> f = line.mid(5).split('|');
            if (f.size() != 4)
                continue;
            EncodedCase c;
            c.name = f[0].toStdString();
            c.vcd = dir.filePath(QString::fromUtf8(f[3])).toStdString();
            c.rate = f[1].toLongLong();
            c.option = f[2].toUInt();
            cases.push_back(c);
        } else if (!cases.empty() && line.startsWith("item ")) {
            const QList<QByteArray> f = line.split(' ');
            // Codes are hexadecimal, starts decimal. QList::value gives an empty array for a
            // missing field, which converts to 0.
            cases.back().codes.push_back(f.value(1).toUInt(nullptr, 16));
            cases.back().starts.push_back(f.value(2).toLongLong());
        } else if (!cases.empty() && line.startsWith("end ")) {
            // The closing position makes starts one longer than codes, like the decoder's position
            // list.
            cases.back().starts.push_back(line.mid(4).toLongLong());
        }
    }
    return cases;
}

TEST(HdqEncoder, DecodesEveryEncodedCase) {
    // Has to outlive the loop: the VCD files are deleted with it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<EncodedCase> cases = encodeCases(dir);
    ASSERT_GE(cases.size(), 19u);
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadLine(QString::fromStdString(c.vcd)));
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = c.rate;
        ctx.settingWords[hdq::kWordOption] = int32_t(c.option);
        HDQ_Analysis d;
        const int32_t count = d.analysis(&ctx);
        // Stops here on a null list or a count of 0, because the next lines use both pointers as
        // ranges.
        ASSERT_TRUE(count > 0 && ctx.resultCodes && ctx.resultPositions);
        std::vector<uint32_t> codes(ctx.resultCodes, ctx.resultCodes + count);
        std::vector<int64_t> starts(ctx.resultPositions, ctx.resultPositions + count + 1);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(starts, c.starts);
    }
}

} // namespace
