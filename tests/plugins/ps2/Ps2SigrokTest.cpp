// Random PS/2 traffic of the python3 encoder read by sigrok-cli's PS/2
// decoder and by the plug-in in Other mode: every frame's byte, parity and
// last bit, and a device frame's bits at the same falling edges.
#include "Ps2Kit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sstream>

using namespace ps2test;

namespace {

// One frame: the samples of its start, first data, parity and 11th bits,
// its byte, whether its parity is right, and its 11th bit (the stop bit of a
// device frame, the acknowledge of a host frame).
struct Ps2SigrokFrame {
    int64_t start = -1, data0 = -1, parity = -1, last = -1;
    int byte = -1, parityOk = -1, lastBit = -1;
    bool host = false;
};

std::ostream& operator<<(std::ostream& os, const Ps2SigrokFrame& f) {
    return os << (f.host ? "H " : "D ") << f.start << " " << f.data0 << " " << f.parity << " " << f.last
              << " byte " << f.byte << " parity " << f.parityOk << " last " << f.lastBit;
}

bool ps2SigrokRun(const QString& program, const QStringList& args, QString* out) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *out = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// sigrok's annotations "A-B ps2-1: text": a frame's 11 bits, then its word
// ("Data: xx") and its parity.
bool ps2SigrokFrames(const QString& vcd, std::vector<Ps2SigrokFrame>* frames, QString* why) {
    QString out;
    if (!ps2SigrokRun(QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")),
                      {"-i", vcd, "-I", "vcd", "-P", "ps2:clk=clk:data=data", "-A",
                       "ps2=bit:word:parity-ok:parity-err", "--protocol-decoder-samplenum"},
                      &out)) {
        *why = out;
        return false;
    }
    std::vector<std::pair<int64_t, int>> bits;
    for (const QString& l : out.split('\n', Qt::SkipEmptyParts)) {
        const int64_t at = l.section('-', 0, 0).toLongLong();
        const QString t = l.section(QStringLiteral(": "), 1).trimmed();
        if (t == QLatin1String("0") || t == QLatin1String("1")) {
            bits.emplace_back(at, t == QLatin1String("1"));
        } else if (t.startsWith(QLatin1String("Data: "))) {
            if (bits.size() != 11) {
                *why = QStringLiteral("a word after %1 bits at %2").arg(bits.size()).arg(at);
                return false;
            }
            Ps2SigrokFrame f;
            f.start = bits[0].first;
            f.data0 = bits[1].first;
            f.parity = bits[9].first;
            f.last = bits[10].first;
            f.lastBit = bits[10].second;
            f.byte = t.mid(6).toInt(nullptr, 16);
            frames->push_back(f);
            bits.clear();
        } else if (t.startsWith(QLatin1String("Parity")) && !frames->empty()) {
            frames->back().parityOk = t == QLatin1String("Parity OK");
        }
    }
    return true;
}

// The Other-mode items as frames.
std::vector<Ps2SigrokFrame> ps2OurFrames(const std::vector<Item>& items) {
    std::vector<Ps2SigrokFrame> frames;
    for (const Item& i : items) {
        const uint32_t kind = i.code >> 20;
        if (kind == 0xB00) {
            frames.emplace_back();
            frames.back().start = i.pos;
            continue;
        }
        if (frames.empty())
            continue;
        Ps2SigrokFrame& f = frames.back();
        if (kind == 0xC00 || kind == 0xD00) {
            f.host = kind == 0xC00;
            f.byte = int(i.code & 0xFF);
            f.data0 = i.pos;
        } else if (kind == 0x800 || kind == 0x700) {
            f.parityOk = kind == 0x800;
            f.parity = i.pos;
        } else if (!f.host && (kind == 0xA00 || kind == 0xA10)) {
            f.lastBit = kind == 0xA00;
            f.last = i.pos;
        } else if (kind == 0x600 || kind == 0x500) {
            f.lastBit = kind == 0x500;
            f.last = i.pos;
        }
    }
    return frames;
}

} // namespace

// sigrok's decoder reads device-to-host frames at falling clock edges and
// has no timeout: it hands a frame on only at the falling edge after its
// 11th bit, which it takes as that frame's end; an edge that is the next
// frame's start bit is lost. The encoder therefore follows each frame with
// the host inhibiting the line (clock low, data high), whose falling edge
// ends sigrok's frame and which both read as no frame. A host frame sigrok
// reads at falling edges as well, where the data the host set in the low
// time before stand: the start, the 8 bits and the parity at the falls of
// the host's bits, and the acknowledge at its own fall, never the stop bit
// (taken at a rising edge). Its bits then sit at other edges than ours; its
// byte, parity and acknowledge are compared.
TEST_F(Ps2PluginTest, OtherModeAgreesWithSigrok) {
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed (Debian package python3)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    size_t hostFrames = 0;
    for (int seed : {5, 6, 7}) {
        SCOPED_TRACE(seed);
        const QString vcd = dir.filePath(QStringLiteral("ps2_sigrok_%1.vcd").arg(seed));
        QString out;
        ASSERT_TRUE(ps2SigrokRun(
            QStringLiteral("python3"),
            {QStringLiteral(PS2_TRAFFIC_SCRIPT), "encode", vcd, QString::number(seed), "300", "inhibit"},
            &out))
            << out.toStdString();
        std::vector<Ps2SigrokFrame> theirs;
        ASSERT_TRUE(ps2SigrokFrames(vcd, &theirs, &out)) << out.toStdString();
        ASSERT_TRUE(loadVcd(vcd.toStdString()));
        setOptions(0x140000u);
        const std::vector<Ps2SigrokFrame> ours = ps2OurFrames(decode());
        ASSERT_EQ(ours.size(), 300u);
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t k = 0; k < ours.size(); ++k) {
            const Ps2SigrokFrame& o = ours[k];
            const Ps2SigrokFrame& t = theirs[k];
            SCOPED_TRACE(::testing::Message() << "frame " << k << ": ours " << o << ", sigrok's " << t);
            EXPECT_EQ(o.byte, t.byte);
            EXPECT_EQ(o.parityOk, t.parityOk);
            EXPECT_EQ(o.lastBit, t.lastBit);
            if (o.host) {
                ++hostFrames;
                continue;
            }
            EXPECT_EQ(o.start, t.start);
            EXPECT_EQ(o.data0, t.data0);
            EXPECT_EQ(o.parity, t.parity);
            EXPECT_EQ(o.last, t.last);
        }
    }
    EXPECT_GT(hostFrames, 200u);
}
