/*
 * Encodes the values of the I2S dialog into the I2S part of a trigger block and copies the device
 * command out of that block. rebuildI2SBlock does all the encoding: it fills the read-back fields
 * from +112 on and the 30 payload bytes at +252, and buildI2SCommand later copies those bytes
 * unchanged behind three channel masks. The block therefore has to be rebuilt before a command is
 * made from changed values. Integers go in little-endian on any host, doubles in host byte order.
 */
#include "engine/triggers/i2s/I2S_TrigBlock.h"

#include "engine/triggers/TrigPatternText.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Command byte of each timing entry, in I2STiming order.
constexpr int kTimingCodeAt[6] = {259, 258, 261, 260, 257, 256};
constexpr quint8 kMasterCodes[6] = {71, 87, 31, 31, 255, 19};
// Both preset rows are final device codes and do not pass through i2sTimingCode. They differ only
// in the setup and hold entries.
constexpr quint8 kSlaveCodes[6] = {71, 87, 31, 31, 11, 255};
// Comparison list index to device code.
constexpr quint8 kCompareCode[kI2SCompareCount] = {0, 1, 3, 2, 4, 5};

void putU32(quint8* b, int at, quint32 v) {
    qToLittleEndian(v, b + at);
}

quint32 getU32(const quint8* b, int at) {
    return qFromLittleEndian<quint32>(b + at);
}

void putF64(quint8* b, int at, double v) {
    std::memcpy(b + at, &v, sizeof v);
}

// The sample codes of one data width.
struct Width {
    int n;
    int shift;
    // Largest positive code of the width: 127 for 8 bits.
    qint64 full;
    quint32 lowMask;
    explicit Width(int bits)
        : n(bits), shift(32 - bits), full((qint64(1) << (bits - 1)) - 1),
          lowMask(bits == 32 ? 0u : (1u << (32 - bits)) - 1) {}
    // Moves the sample to the top of the word, so the sign bit sits at bit 31 for each width and
    // two words compare correctly as qint32. In 8 bits, -1 becomes 0xFF000000.
    quint32 align(qint64 v) const { return quint32(v) << shift; }
};

// Gives a magnitude only, as the sign of x is dropped: 20 or -20 at 8 bits is 127 * 0.1 = 12.7,
// cut to 12. An input of 0, which is also what text without a number reads as, gives 0.
qint64 dbCode(double x, const Width& w) {
    if (x == 0 || std::isnan(x))
        return 0;
    const double c = std::trunc(double(w.full) * std::pow(10.0, -std::fabs(x) / 20.0));
    return qint64(qMin(c, double(w.full)));
}

// Clamped to the N-bit sample range before the shift: a level beyond full
// scale would otherwise wrap into the sign bit.
qint64 voltageCode(double x, double fullScale, const Width& w) {
    const double c = std::trunc(x / fullScale * double(w.full));
    if (std::isnan(c))
        return 0;
    // The range is one wider below zero: with 2000 as full scale and 8 bits, -2000 gives -127,
    // while -3000 gives -190 and is held at -128.
    return qint64(qBound(-double(w.full) - 1, c, double(w.full)));
}

// Leaves *out untouched on failure, so callers set their fallback value in it first.
bool readDecimal(const QString& text, qint64* out) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

double i2sLeadingNumber(const QString& text) {
    const QByteArray s = text.toLatin1();
    int i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const int begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" goes on while a lone sign or point ends
    // with 0.
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent counts only if a digit follows it: "3e2" reads as 300, "3eV" as 3.
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(s.mid(begin, end - begin)), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool i2sTimingEntryValid(const QString& text) {
    qint64 v = 0;
    return readDecimal(text, &v) && v >= 0 && v <= 255;
}

quint8 i2sTimingCode(quint8 ns) {
    // Rounds up to whole steps: 5 ns gives 0, 6 ns gives 1 and 255 ns gives 50. For 0 ns the
    // result is -1, which wraps to 255.
    return quint8((int(ns) + 4) / 5 - 1);
}

int i2sDataBits(const TRIG& block) {
    // The low five bits hold the width minus 1, so 32 fits as 31.
    return (block.bytes()[kI2SDataBitsAt] & 0x1F) + 1;
}

void rebuildI2SBlock(TRIG* block, const I2SFormValues& v) {
    // The memset below clears the header too, so the rate has to be saved across it.
    const quint64 rate = block->sampleRate;
    std::memset(block, 0, sizeof *block);
    block->sampleRate = rate;
    quint8* b = block->bytes();

    putU32(b, kI2SChannelsAt, quint32(v.sck));
    putU32(b, kI2SChannelsAt + 4, quint32(v.ws));
    putU32(b, kI2SChannelsAt + 8, quint32(v.sd));
    const int bits = (v.dataBits == 16 || v.dataBits == 24 || v.dataBits == 32) ? v.dataBits : 8;
    b[kI2SDataBitsAt] = quint8(bits - 1);
    const Width w(bits);
    const int method = v.method;
    b[kI2SMethodAt] = quint8(method);
    b[kI2SCompareAt] = quint8(v.compare);
    b[kI2SValidAt] = 1;
    b[kI2SEdgeAt] = quint8((v.audioChannel & 3) << 4);

    quint32 fullScale = 2000;
    if (!v.fullScale.isEmpty()) {
        qint64 fs = 0;
        fullScale = readDecimal(v.fullScale, &fs) && fs >= 0 && fs <= 0xFFFFFFFFll ? quint32(fs) : 0;
    }
    putU32(b, kI2SFullScaleAt, fullScale);
    const double a = i2sLeadingNumber(v.patternA);
    const double bNum = i2sLeadingNumber(v.patternB);
    putF64(b, kI2SPatternANumberAt, a);
    putF64(b, kI2SPatternBNumberAt, bNum);

    const bool edge = method >= kI2SRising && method <= kI2SGlitch;
    const bool level = method == kI2SMute || method == kI2SClip;
    quint32 wordA = 0, maskA = 0, wordB = 0, maskB = 0;
    if (v.unit == kI2SUnitDB || v.unit == kI2SUnitVoltage) {
        b[kI2SUnitAt] = quint8(v.unit);
        qint64 codeA = 0, codeB = 0;
        if (v.unit == kI2SUnitDB) {
            const qint64 m = dbCode(a, w);
            codeA = edge ? m : -m;
            codeB = m;
        } else {
            // A stored full scale of 0 stays 0 in the block, but the division uses 2000 instead.
            const double fs = fullScale ? double(fullScale) : 2000.0;
            codeA = voltageCode(a, fs, w);
            codeB = edge ? codeA : voltageCode(bNum, fs, w);
            if (level) {
                // The magnitude of -128 is 128, which 8 bits cannot hold as a positive code, hence
                // the limit to 127.
                const qint64 m = qMin(qAbs(codeA), w.full);
                codeA = -m;
                codeB = m;
            }
        }
        wordA = w.align(codeA);
        wordB = w.align(codeB);
        maskA = maskB = w.lowMask;
    } else {
        quint32 va = 0, ca = 0, vb = 0, cb = 0;
        patternBitsFromText(v.patternA.toLatin1().constData(), bits, &va, &ca);
        patternBitsFromText(v.patternB.toLatin1().constData(), bits, &vb, &cb);
        putU32(b, kI2SPatternABitsAt, va);
        putU32(b, kI2SPatternABitsAt + 4, ca);
        putU32(b, kI2SPatternBBitsAt, vb);
        putU32(b, kI2SPatternBBitsAt + 4, cb);
        wordA = va << w.shift;
        maskA = ca << w.shift;
        wordB = vb << w.shift;
        maskB = cb << w.shift;
        if (level) {
            // Mute and clip read pattern A as a signed sample and make a band around zero: F0h in
            // 8 bits is 240 - 256 = -16, giving -16 and 16. The lowest code is raised by one
            // first, since its magnitude would not fit.
            const quint32 sign = 1u << (bits - 1);
            qint64 s = (va & sign) ? qint64(va) - (qint64(sign) << 1) : qint64(va);
            if (va == sign)
                s += 1;
            const qint64 m = qAbs(s);
            wordA = w.align(-m);
            wordB = w.align(m);
        }
    }

    // Mute takes the same code as "In Range" and clip the same as "Not In Range", matching their
    // -m to m band. An index outside the list leaves 0.
    int compare = 0;
    if (method == kI2SMute)
        compare = 4;
    else if (method == kI2SClip)
        compare = 5;
    else if (v.compare >= 0 && v.compare < kI2SCompareCount)
        compare = kCompareCode[v.compare];
    b[265] = quint8(compare);

    // Stored minus 1 so that 65536 fits 16 bits. Unusable text leaves 0, the same as a duration of
    // 1.
    qint64 frames = 0;
    if (readDecimal(v.duration, &frames) && frames >= 1 && frames <= 65536)
        qToLittleEndian(quint16(frames - 1), b + kI2SDurationAt);

    // The edge methods are 1 to 3 and fit below the audio channel bits: falling on the right
    // channel gives 0x32.
    if (edge)
        b[kI2SEdgeAt] |= quint8(method);
    b[kI2SPayloadAt] = method == kI2STiming ? 0x20 : 0x80;

    if (v.preset == kI2SCustom) {
        b[kI2SPresetAt] = kI2SCustom;
        for (int i = 0; i < 6; ++i) {
            qint64 ns = 0;
            readDecimal(v.timing[i], &ns);
            // The dialog refuses what a byte cannot hold; saturate anything else.
            const quint8 t = quint8(qBound<qint64>(0, ns, 255));
            b[kI2STimingAt + i] = t;
            b[kTimingCodeAt[i]] = i2sTimingCode(t);
        }
    } else {
        const bool slave = v.preset == kI2SSlave;
        b[kI2SPresetAt] = slave ? kI2SSlave : kI2SMaster;
        const quint8* codes = slave ? kSlaveCodes : kMasterCodes;
        // With a preset, the bytes at +152 hold device codes, not nanoseconds as with Custom.
        for (int i = 0; i < 6; ++i)
            b[kI2STimingAt + i] = b[kTimingCodeAt[i]] = codes[i];
    }

    if (method == kI2SDataMatch) {
        if (v.compare == kI2SInRange || v.compare == kI2SNotInRange) {
            // The lower bound must come first, compared as signed: 10h and F0h in 8 bits are 16
            // and -16, so they swap, and each mask moves with its word.
            if (qint32(wordA) > qint32(wordB)) {
                std::swap(wordA, wordB);
                std::swap(maskA, maskB);
            }
        } else {
            wordB = wordA;
            maskB = maskA;
        }
    }
    putU32(b, 266, wordA);
    putU32(b, 270, maskA);
    putU32(b, 274, wordB);
    putU32(b, 278, maskB);
}

quint8* buildI2SCommand(const TRIG& block, QList<int>* channels) {
    const quint8* b = block.bytes();
    auto* cmd = new quint8[kI2SCommandSize];
    std::memset(cmd, 0, kI2SCommandSize);
    QList<int> used;
    for (int i = 0; i < 3; ++i) {
        const quint32 ch = getU32(b, kI2SChannelsAt + 4 * i);
        // Channel 3 gives 0x0008. Numbers 16 to 31 fall outside the 16 bits and give an empty
        // mask, though the channel is still listed.
        qToLittleEndian(quint16((1u << (ch % 32)) & 0xFFFF), cmd + 2 * i);
        used.append(int(ch));
    }
    std::memcpy(cmd + 20, b + kI2SPayloadAt, kI2SPayloadSize);
    if (channels)
        *channels = used;
    return cmd;
}

void writeI2SBlock(TRIG* to, const TRIG& from) {
    constexpr int from112 = kI2SFullScaleAt;
    std::memcpy(to->bytes() + from112, from.bytes() + from112, sizeof(TRIG) - from112);
}

void writeI2SDefaults(TRIG* block, const qint16* channels) {
    quint8* b = block->bytes();
    // Stops at the first negative entry: {4, -1, 7} sets SCK alone and leaves the other two fields
    // as they were.
    for (int i = 0; channels && i < 3 && channels[i] >= 0; ++i)
        putU32(b, kI2SChannelsAt + 4 * i, quint16(channels[i]));
    b[kI2SPayloadAt] |= 0x40;
    b[kI2SValidAt] = 1;
}
