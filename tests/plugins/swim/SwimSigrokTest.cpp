// The encoder's SWIM traffic read by sigrok-cli's SWIM decoder and by the
// plug-in: the same frames (start bit, value, acknowledge) at the same
// places, and the same commands, byte counts, addresses, data and entry
// sequences.
#include "SwimPlugin.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <set>

using namespace swimtest;

namespace {

struct SwimFrame {
    int64_t pos; // the start bit's falling edge
    int dir;     // the start bit: 0 host, 1 target
    int value;
    int ack; // 1 ack, 0 nack
    bool operator==(const SwimFrame& o) const {
        // sigrok finds an edge up to a sample after the change.
        return pos - o.pos <= 1 && o.pos - pos <= 1 && dir == o.dir && value == o.value && ack == o.ack;
    }
};

std::ostream& operator<<(std::ostream& os, const SwimFrame& f) {
    return os << "{" << f.pos << " s" << f.dir << " " << f.value << " a" << f.ack << "}";
}

struct SwimReading {
    std::vector<SwimFrame> frames;
    // Commands, counts, addresses, data and entry sequences, as texts.
    std::vector<std::string> protocol;
};

QString swimSigrokCli() {
    return QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
}

bool swimRunSigrok(const QStringList& args, QString* out) {
    QProcess p;
    p.start(swimSigrokCli(), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// A 20-ns timescale gives sigrok the 50 MHz rate. Its SWIM decoder wants the
// rate when it starts, which its VCD input gives only later: the capture
// goes through a session file, whose rate is known at once.
bool swimSessionFile(const SwimCase& c, const QString& dir, QString* sr) {
    const QString vcd = dir + "/swim.vcd";
    FILE* f = fopen(vcd.toLocal8Bit().constData(), "w");
    if (!f)
        return false;
    fputs("$timescale 20 ns $end\n$scope module bus $end\n$var wire 1 ! swim $end\n$upscope $end\n"
          "$enddefinitions $end\n",
          f);
    int level = -1;
    for (const auto& ch : c.changes)
        if (int(ch.levels & 1) != level) {
            level = int(ch.levels & 1);
            fprintf(f, "#%lld\n%d!\n", (long long)ch.position, level);
        }
    fprintf(f, "#%lld\n", (long long)c.tail);
    if (fclose(f) != 0)
        return false;
    *sr = dir + "/swim.sr";
    QFile::remove(*sr);
    return swimRunSigrok({"-i", vcd, "-I", "vcd", "-o", *sr}, nullptr);
}

std::string swimHex(const char* format, unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, format, v);
    return buf;
}

// sigrok's annotations "A-B swim-1: text": a frame's "start", its value
// ("0x.."), "ack"/"nack", then the protocol's reading of an acknowledged
// frame (a data byte again as "0x..").
bool sigrokReading(const QString& sr, SwimReading* r) {
    QString all, target;
    if (!swimRunSigrok({"-i", sr, "-P", "swim", "--protocol-decoder-samplenum", "-A",
                        "swim=enterseq:start-host:start-target:ack:nack:byte-write:byte-read:cmd:cmd-unknown:"
                        "bytes:address:data-write:data-read"},
                       &all) ||
        !swimRunSigrok({"-i", sr, "-P", "swim", "--protocol-decoder-samplenum", "-A", "swim=start-target"},
                       &target))
        return false;
    std::set<int64_t> targetStarts;
    for (const QString& l : target.split('\n', Qt::SkipEmptyParts))
        targetStarts.insert(l.section('-', 0, 0).toLongLong());
    bool valueSeen = false;
    for (const QString& l : all.split('\n', Qt::SkipEmptyParts)) {
        const int64_t at = l.section('-', 0, 0).toLongLong();
        const QString t = l.section(QStringLiteral(": "), 1).trimmed();
        if (t == QLatin1String("start")) {
            r->frames.push_back({at, int(targetStarts.count(at)), -1, -1});
            valueSeen = false;
        } else if (r->frames.empty()) {
            if (t == QLatin1String("enter sequence"))
                r->protocol.push_back("enter@" + std::to_string(at));
        } else if (t.startsWith(QLatin1String("0x"))) {
            const unsigned v = t.mid(2).toUInt(nullptr, 16);
            if (!valueSeen)
                r->frames.back().value = int(v);
            else
                r->protocol.push_back(swimHex(r->frames.back().dir ? "R %02X" : "W %02X", v));
            valueSeen = true;
        } else if (t == QLatin1String("ack") || t == QLatin1String("nack")) {
            r->frames.back().ack = t == QLatin1String("ack");
        } else if (t == QLatin1String("system reset")) {
            r->protocol.push_back("SRST");
        } else if (t == QLatin1String("read on-the-fly")) {
            r->protocol.push_back("ROTF");
        } else if (t == QLatin1String("write on-the-fly")) {
            r->protocol.push_back("WOTF");
        } else if (t == QLatin1String("unknown")) {
            r->protocol.push_back("UNK");
        } else if (t.startsWith(QLatin1String("byte count 0x"))) {
            r->protocol.push_back(swimHex("N %02X", t.mid(13).toUInt(nullptr, 16)));
        } else if (t.startsWith(QLatin1String("address 0x"))) {
            r->protocol.push_back(swimHex("A %06X", t.mid(10).toUInt(nullptr, 16)));
        } else if (t == QLatin1String("enter sequence")) {
            r->protocol.push_back("enter@" + std::to_string(at));
        }
    }
    return true;
}

// The plug-in's items as the same reading: a 1 kHz train straight followed
// by a 2 kHz one is the entry sequence.
SwimReading ourReading(const std::vector<SwimItem>& items) {
    SwimReading r;
    unsigned address = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const uint32_t c = items[i].code;
        if (c == 0x20000u && i + 1 < items.size() && items[i + 1].code == 0x80000u)
            r.protocol.push_back("enter@" + std::to_string(items[i].pos));
        if ((c & 0xF00000u) == kHdr) {
            r.frames.push_back({items[i].pos, int(c & 1), -1, -1});
            continue;
        }
        if ((c & 0xF00000u) != kVal || r.frames.empty())
            continue;
        SwimFrame& f = r.frames.back();
        f.value = int(c & 0xFF);
        if (c & 0x400)
            f.ack = (c & 0x200) ? 1 : 0;
        if (f.ack != 1)
            continue;
        const uint32_t kind = c & 0xFC000000u;
        if (kind == kCmd)
            r.protocol.push_back(f.value == 0   ? "SRST"
                                 : f.value == 1 ? "ROTF"
                                 : f.value == 2 ? "WOTF"
                                                : "UNK");
        else if (kind == kLen)
            r.protocol.push_back(swimHex("N %02X", unsigned(f.value)));
        else if (kind == kAddrE || kind == kAddrH)
            address = (kind == kAddrE ? 0 : address << 8) | unsigned(f.value);
        else if (kind == kAddrL)
            r.protocol.push_back(swimHex("A %06X", address << 8 | unsigned(f.value)));
        else if (kind == kData)
            r.protocol.push_back(swimHex(f.dir ? "R %02X" : "W %02X", unsigned(f.value)));
    }
    return r;
}

// The cases sigrok reads as the plug-in does. Left out, as sigrok reads
// them otherwise: a frame whose acknowledge never comes (sigrok takes the
// next frame's start bit as it, however late, where the line's 100 us of
// silence end the frame), frames of a wrong bit count (sigrok counts bits
// on across them), lone pulse trains (sigrok names only the whole entry
// sequence) and a return from high to low speed without a synchronisation
// frame (sigrok measures a frame's bits against the previous frame's start
// bit and cuts the longer one; on a real target only a reset brings the low
// speed back).
const char* const kSigrokCases[] = {"entry",   "late_ack",    "nine",    "registers",
                                    "no_data", "quick_reply", "silence", "soak"};

} // namespace

TEST_F(SwimPluginTest, SigrokReadsTheFramesAndTransactionsWeRead) {
    if (swimSigrokCli().isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    std::string why;
    const auto& cases = generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    size_t frames = 0;
    for (const char* name : kSigrokCases) {
        SCOPED_TRACE(name);
        const auto it = cases.find(name);
        ASSERT_NE(it, cases.end());
        QString sr;
        ASSERT_TRUE(swimSessionFile(it->second, dir.path(), &sr));
        SwimReading theirs;
        ASSERT_TRUE(sigrokReading(sr, &theirs));
        it->second.install();
        const SwimReading ours = ourReading(decodeAll());
        EXPECT_EQ(ours.frames, theirs.frames);
        EXPECT_EQ(ours.protocol, theirs.protocol);
        frames += theirs.frames.size();
    }
    // The soak alone holds 40 transactions of up to 13 frames.
    EXPECT_GT(frames, 300u);
}
