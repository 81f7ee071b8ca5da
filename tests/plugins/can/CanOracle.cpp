/*
 * Provides both sides of the comparison with sigrok-cli. Random frames are put on a CanBus, the
 * plug-in's words are folded into FrameContent records, and sigrok-cli, run as a child process on
 * a VCD of the same bus, has its printed annotations parsed into records of the same type. The bit
 * rate is compared in the same way, through sigrok's guesser. Tests look for the program first and
 * skip if its path is empty.
 */
#include "CanOracle.h"
#include "plugins/can/VkCan.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <random>

namespace cantest {

// gtest prints mismatching frames through this. The id is in hex, the DLC and the data in decimal.
std::ostream& operator<<(std::ostream& os, const FrameContent& f) {
    os << (f.ext ? "ext " : "std ") << std::hex << f.id << (f.remote ? " remote" : "") << " dlc " << std::dec
       << f.dlc << " [";
    for (int d : f.data)
        os << d << " ";
    return os << "]";
}

void addRandomClassicFrames(CanBus& bus, uint32_t seed, int count) {
    // The output of mt19937 for a seed is fixed by the standard, so a seed gives the same frames
    // everywhere. Adding or reordering a draw below changes all that follow.
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        Frame f;
        f.ext = rng() % 2;
        f.id = f.ext ? rng() & 0x1FFFFFFF : rng() & 0x7FF;
        f.rtr = rng() % 5 == 0;
        // Remote frames get a DLC of 0, so the data loop adds nothing to them.
        f.dlc = f.rtr ? 0 : int(rng() % 9);
        for (int k = 0; k < f.dlc; ++k)
            f.data.push_back(uint8_t(rng()));
        bus.frame(f).idle(3 + int(rng() % 5));
    }
}

QString sigrokCli() {
    return QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
}

std::vector<FrameContent> framesOfWords(const std::vector<Word>& words) {
    std::vector<FrameContent> ours;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t c = words[i].word;
        // A last word without a successor gets the value 0 instead of a read past the end.
        const uint32_t v = i + 1 < words.size() ? words[i + 1].word : 0;
        if (c == can::kSof) {
            ours.emplace_back();
            continue;
        }
        if (ours.empty() || !can::codeHasValue(c))
            continue;
        FrameContent& f = ours.back();
        switch (c) {
        case can::kBaseId:
            f.id = v;
            break;
        case can::kExtendedId:
            f.id = f.id << 18 | v;
            f.ext = true;
            break;
        case can::kRtr:
            f.remote = v != 0;
            break;
        case can::kDlc:
            f.dlc = int(v);
            break;
        case can::kData:
        case can::kDataNext:
            f.data.push_back(int(v));
            break;
        default:
            break;
        }
        // Without this step a DLC of 3 would be read as code 3, the SOF, and open a false frame.
        ++i; // its value
    }
    return ours;
}

namespace {

bool runSigrok(const QStringList& args, QString* out) {
    QProcess p;
    p.start(sigrokCli(), args);
    // Covers a program that did not start, one still running after two minutes and one that
    // reported an error; out is left untouched then.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

bool sigrokFrames(const QString& vcd, int64_t bitRate, std::vector<FrameContent>* frames) {
    QString out;
    if (!runSigrok({"-i", vcd, "-I", "vcd", "-P",
                    QStringLiteral("can:can_rx=can_rx:nominal_bitrate=%1:sample_point=80").arg(bitRate), "-A",
                    "can=sof:id:full-id:rtr:dlc:data"},
                   &out))
        return false;
    std::vector<FrameContent>& theirs = *frames;
    theirs.clear();
    // Takes the decimal number after a label. Data bytes are printed as 0x.., where this finds
    // just the 0, so they are parsed as hex on their own.
    const QRegularExpression number(QStringLiteral(": (\\d+)"));
    for (const QString& line : out.split('\n')) {
        const QString text = line.section(QStringLiteral(": "), 1);
        const uint32_t n = number.match(line).hasMatch() ? number.match(line).captured(1).toUInt() : 0;
        if (text == QLatin1String("Start of frame"))
            theirs.emplace_back();
        else if (theirs.empty())
            continue;
        else if (text.startsWith(QLatin1String("Identifier:")))
            theirs.back().id = n;
        else if (text.startsWith(QLatin1String("Full Identifier:"))) {
            // The full identifier replaces the base part stored before it.
            theirs.back().id = n;
            theirs.back().ext = true;
        } else if (text.startsWith(QLatin1String("Remote transmission request:")))
            theirs.back().remote = text.endsWith(QLatin1String("remote frame"));
        else if (text.startsWith(QLatin1String("Data length code:")))
            theirs.back().dlc = int(n);
        else if (text.startsWith(QLatin1String("Data byte")))
            theirs.back().data.push_back(line.section(QStringLiteral(": 0x"), 1).toInt(nullptr, 16));
    }
    return true;
}

int64_t sigrokGuessedBitRate(const QString& vcd) {
    QString out;
    if (!runSigrok({"-i", vcd, "-I", "vcd", "-P", "guess_bitrate:data=can_rx"}, &out))
        return 0;
    // "guess_bitrate-1: 500000", the last line the final guess.
    int64_t rate = 0;
    // Lines without a number are passed over and later guesses replace earlier ones; 0 means none
    // was found.
    for (const QString& line : out.split('\n', QString::SkipEmptyParts)) {
        bool ok = false;
        const int64_t r = line.section(QStringLiteral(": "), 1).trimmed().toLongLong(&ok);
        if (ok)
            rate = r;
    }
    return rate;
}

} // namespace cantest
