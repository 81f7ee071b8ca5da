// The digital generators' binary waveform file: header, setting block, the
// signal records, the command table (holds, loops, repeat) and the 16-byte
// vectors, plain, timestamped or packed. Little-endian throughout.
#include "engine/capturefiles/GeneratorWriter.h"
#include "engine/foundation/SampleStore.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Writes the file front to back with a provisional header and an empty command table, then seeks
// back to fill in both once the vector count and the commands are known. Each record is held until
// the next sample's time, and its run goes out through RhwVectors as timestamped, packed or plain
// vectors, where a long plain run can shrink to a few vectors with commands. The counter u follows
// what was written, and commands refer to vectors by index, so the two have to move together.
// Signal records are built separately by buildRhwSignalList and moved here to the file's channel
// numbering.
constexpr int kHeaderSize = 88;
constexpr int kSettingSize = 816;
constexpr int kSignalSize = 100;
constexpr int kCommandSize = 12;
constexpr int kVectorSize = 16;
constexpr int kNameField = 32;
constexpr int kNameCut = 29; // bytes a name keeps before its suffix
constexpr quint32 kIdleSlots = 7999;
constexpr quint32 kIdleCommandsMax = 7995; // room for one more step's four
constexpr quint64 kHoldMax = 8388607;
constexpr quint64 kBigLoopSpan = 8388619; // vectors one pass of a big loop stands for
constexpr quint64 kBigLoopFrom = 25165821;
constexpr quint64 kBigLoopBelow = 70368727400449ull;
constexpr quint64 kStampMax = 524288;
constexpr double kRateMax = 300000000.0;

enum CommandType : quint32 { LoopStart = 1, LoopEnd = 2, Repeat = 3, Hold = 7 };

// The meaning of value depends on type: passes for LoopStart, the vector index to return to for
// LoopEnd, the vectors one stands for with Hold, and how far back to go for Repeat.
struct Command {
    quint32 vector, type, value;
};

void le32(char* p, quint32 v) {
    qToLittleEndian(v, p);
}
void le64(char* p, quint64 v) {
    qToLittleEndian(v, p);
}

// The text with characters dropped from its end (never half a pair) until
// its 8-bit form and the suffix fit the name field with its zero.
QByteArray fitName(QString name, const QByteArray& suffix) {
    // Encoded anew after each cut, since one character takes one to four bytes in UTF-8. With the
    // suffix "_1" the name itself keeps at most 29 bytes.
    QByteArray b = name.toUtf8();
    while (!name.isEmpty() && b.size() + suffix.size() > kNameField - 1) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        b = name.toUtf8();
    }
    return b + suffix;
}

// Its first `n` characters, a pair kept whole.
QString firstChars(const QString& s, int n) {
    int units = 0;
    for (int c = 0; c < n && units < s.size(); ++c)
        units += s.at(units).isHighSurrogate() && units + 1 < s.size() ? 2 : 1;
    return s.left(units);
}

// 128 bits, little-endian word order.
struct Bits128 {
    quint64 lo = 0, hi = 0;
    void set(int b) {
        if (b < 64)
            lo |= quint64(1) << b;
        else if (b < 128)
            hi |= quint64(1) << (b - 64);
    }
    Bits128 shifted(int s) const { // s below 64
        // Needs its own case: lo >> 64 would be undefined.
        if (s == 0)
            return *this;
        return {lo << s, (hi << s) | (lo >> (64 - s))};
    }
    void orWith(const Bits128& o) {
        lo |= o.lo;
        hi |= o.hi;
    }
    void store(char* p) const {
        le64(p, lo);
        le64(p + 8, hi);
    }
};

class RhwVectors {
public:
    RhwVectors(laexport::Out& out, int width, int source, int target)
        : m_out(out), m_width(width), m_source(source), m_target(target) {}

    // Data bytes of a plain (15) or timestamped (12) vector; the rest zero.
    void load(const unsigned char* rec, int room, quint32 control = 0) {
        // Clears the control word and the bytes the record does not reach, so nothing of the
        // previous vector remains.
        std::memset(m_vec, 0, sizeof m_vec);
        // Limited by the space after target and by the bytes from source on; either can be zero or
        // negative, which leaves the data zero. Width 16 and source 4 give min(15, 12) = 12 bytes
        // for a plain vector.
        const int n = std::min(room - m_target, m_width - m_source);
        if (n > 0)
            std::memcpy(m_vec + m_target, rec + m_source, size_t(n));
        if (room == 12)
            setControl(control);
    }
    void setControl(quint32 control) { le32(m_vec + 12, control); }
    void put(quint64 n) { m_out.putRepeated(m_vec, kVectorSize, n); }

    // Packed form: the bits of one sample in slot 0, F = 1 << h slots.
    void setPacking(int h) {
        m_f = 1 << h;
        // 60, 30 or 15 channels for F = 2, 4 or 8, fewer when the record is narrower. Slots thus
        // fill at most 120 bits, which with target 0 keeps byte 15 zero as in a plain vector.
        m_channels = std::min(120 / m_f, 8 * m_width);
    }
    Bits128 slotBits(const unsigned char* rec) const {
        Bits128 b;
        // Each channel owns F neighbouring bits, one per sample. With F = 4, channel 3 sets bit 12
        // here, and shifting by the slot number reaches bits 13 to 15.
        for (int ch = 0; ch < m_channels; ++ch)
            if (laexport::channelBit(rec, m_width, 8 * m_source + ch))
                b.set((8 * m_target + ch) * m_f);
        return b;
    }
    // n samples of these bits into the next slots; whole vectors of one
    // sample are made once and copied.
    void place(const Bits128& bits, quint64 n) {
        m_last = bits;
        // Fills up the open vector first, as output is strictly in order. With F = 4, slot 2 and n
        // = 11, two samples close it, eight make two whole vectors and one opens the next.
        for (; n && m_slot; --n)
            fill(bits);
        if (n >= quint64(m_f)) {
            Bits128 whole;
            for (int s = 0; s < m_f; ++s)
                whole.orWith(bits.shifted(s));
            char v[kVectorSize];
            whole.store(v);
            m_out.putRepeated(v, kVectorSize, n / quint64(m_f));
            n %= quint64(m_f);
        }
        for (; n; --n)
            fill(bits);
    }
    // Completes a partly filled vector with the last sample; the slots added.
    int completePacked() {
        int added = 0;
        // fill sets the slot back to 0 when the vector is full, which ends the loop; a vector not
        // yet begun adds nothing. The caller has to add the result to its sample count.
        for (; m_slot; ++added)
            fill(m_last);
        return added;
    }

private:
    void fill(const Bits128& bits) {
        m_packed.orWith(bits.shifted(m_slot));
        if (++m_slot == m_f) {
            char v[kVectorSize];
            m_packed.store(v);
            m_out.put(v, kVectorSize);
            m_packed = Bits128();
            m_slot = 0;
        }
    }

    laexport::Out& m_out;
    int m_width, m_source, m_target;
    char m_vec[kVectorSize] = {};
    int m_f = 1, m_channels = 0, m_slot = 0;
    Bits128 m_packed, m_last;
};

} // namespace

std::vector<RhwSignalRecord> buildRhwSignalList(const std::vector<RhwLabelRow>& rows) {
    std::vector<RhwSignalRecord> list;
    std::set<QByteArray> given;
    for (const RhwLabelRow& row : rows) {
        if ((row.kind != 0 && row.kind != 1 && row.kind != 2) || row.channels.empty())
            continue;
        const QStringList roles = row.kind == 2 ? row.roleNames : QStringList();
        const size_t n = row.channels.size();
        for (size_t j = 0; j < n; ++j) {
            RhwSignalRecord r;
            r.channel = row.channels[j];
            // Marks the place in the group: a single channel gets 1, and four channels get 2, 12,
            // 12, 9999.
            r.position = n == 1 ? 1 : j == 0 ? 2 : j == n - 1 ? 9999 : 12;
            QString name = row.name;
            if (int(j) < roles.size())
                name += QLatin1Char('_') + roles.at(int(j));
            else if (n > 1)
                name += QLatin1Char('_') + QString::number(r.channel);
            // The test counts bytes but the cut counts characters, so multibyte names can still be
            // too long afterwards; fitName does the final trim.
            if (name.toUtf8().size() > kNameCut)
                name = firstChars(name, kNameCut);
            QByteArray suffix;
            r.name = fitName(name, suffix);
            // Compared after trimming, so long names that differ only in the part cut off still
            // come out distinct. Three rows named CLK with one channel each give CLK, CLK_1 and
            // CLK_2.
            for (int k = 1; given.count(r.name); ++k) {
                suffix = "_" + QByteArray::number(k);
                r.name = fitName(name, suffix);
            }
            given.insert(r.name);
            list.push_back(r);
        }
    }
    return list;
}

bool writeRhwFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info,
                  std::vector<RhwSignalRecord> signalList, QString* error) {
    generatorfile::Run run(store, setting, progress, cancel, error);
    if (!run.open(fileName))
        return false;
    laexport::SampleWalk& walk = run.walk;
    laexport::Out& out = *run.out;

    // A positive b skips record bytes, a negative one leaves leading vector bytes empty: offset 0
    // in the upper bank gives b = -32, so source 0 and target 4. The vectors move by whole bytes
    // and the signal records by b itself, so the two agree when b is a multiple of 8.
    const int b = setting.channelOffset - (setting.upperBank ? 32 : 0);
    int source = b / 8, target = 0;
    if (source < 0) {
        target = -source;
        source = 0;
    }
    for (RhwSignalRecord& s : signalList)
        s.channel -= b;
    // Has to run before the offsets below are worked out, since they use the list's size.
    signalList.erase(std::remove_if(signalList.begin(), signalList.end(),
                                    [](const RhwSignalRecord& s) { return s.channel < 0; }),
                     signalList.end());

    const bool idleOn = setting.idleThreshold != -1 && !setting.timestamped;
    const qint64 idlePs = qint64(double(setting.idleThreshold) * 1e6 * setting.ratio);
    // The table's size is fixed before any run is seen, because the vectors start right behind it.
    // Slots left unused stay zero.
    const quint32 slotCount = (setting.repeat ? 1 : 0) + (idleOn ? kIdleSlots : 0);
    double rate = double(setting.workingFrequency);
    int h = 0;
    // Each halving of the rate doubles the samples per vector: 1 GHz becomes 250 MHz with h = 2
    // and four samples a vector. It stops after three, even if the rate is still above the
    // maximum.
    for (; rate > kRateMax && h < 3; ++h)
        rate /= 2;
    const bool packed = !setting.timestamped && h > 0;
    const quint64 f = quint64(1) << h;

    const quint32 signalOffset = kHeaderSize + kSettingSize;
    const quint32 commandOffset = signalOffset + quint32(signalList.size()) * kSignalSize;
    // With two signals, repeat and idle commands on: 904 + 200 + 8000 x 12 = 97104.
    const quint32 dataOffset = commandOffset + slotCount * kCommandSize;
    char header[kHeaderSize] = {};
    // Copies 31 bytes without the terminator; the zeroed byte after them ends the text before the
    // field at 32.
    std::memcpy(header, "Velqor Instruments Co RH-Editor", 31);
    le32(header + 32, 256);
    le32(header + 36, kHeaderSize);
    le32(header + 40, kHeaderSize);
    le32(header + 44, kSettingSize);
    le32(header + 48, signalOffset);
    le32(header + 52, quint32(signalList.size()) * kSignalSize);
    le32(header + 56, commandOffset);
    le32(header + 60, slotCount * kCommandSize);
    le32(header + 64, dataOffset);
    le64(header + 80, dataOffset);
    out.put(header, kHeaderSize);

    char block[kSettingSize] = {};
    le32(block, 16);
    qToLittleEndian(rate, block + 8);
    for (int i = 0; i < 8; ++i)
        le32(block + 16 + 4 * i, 5000);
    le32(block + 580, setting.modelCode);
    le32(block + 584, quint32(h));
    le32(block + 588, 2);
    out.put(block, kSettingSize);

    for (const RhwSignalRecord& s : signalList) {
        char rec[kSignalSize] = {};
        le32(rec, quint32(s.channel));
        std::memcpy(rec + 12, s.name.constData(), size_t(std::min<int>(s.name.size(), kNameField - 1)));
        le32(rec + 84, s.position);
        out.put(rec, kSignalSize);
    }
    const char zeroSlot[kCommandSize] = {};
    out.putRepeated(zeroSlot, kCommandSize, slotCount);

    const int width = walk.width();
    const quint64 first = run.first, count = run.count, period = run.period;
    RhwVectors vec(out, width, source, target);
    std::vector<Command> commands;
    quint64 u = 0;
    quint64 t = setting.startTime;
    if (packed) {
        vec.setPacking(h);
        // Eight samples fill whole vectors for F = 2, 4 and 8, so the first run starts in slot 0.
        vec.place(vec.slotBits(walk.record(first)), 8);
        u = 8;
    } else {
        vec.load(walk.record(first), setting.timestamped ? 12 : 15);
        vec.put(10);
        u = 10;
    }

    // A record lasts until the next one's time, so the last sample only marks an end and gets no
    // run of its own.
    for (quint64 j = first; j + 1 < count; ++j) {
        // Packed, u counts samples, f to a vector.
        if (run.stopBefore(j, u, packed ? f : 1))
            break;
        const quint64 next = walk.time(j + 1);
        const bool pastEnd = next > setting.endTime;
        if (pastEnd || next >= t) {
            const quint64 d = pastEnd ? (setting.endTime > t ? setting.endTime - t : 0) : next - t;
            quint64 n = generatorVectorCount(d, period);
            const unsigned char* rec = walk.record(j);
            if (setting.timestamped) {
                vec.load(rec, 12);
                // The limit counts vectors, and a stamped one covers up to kStampMax periods, so
                // the room left is multiplied back into periods.
                if (run.limit != 0.0 && double(u + n / kStampMax) > run.limit) {
                    const double room = run.limit - double(u);
                    n = room > 0.0 ? quint64(room * double(kStampMax)) : 0;
                    run.setFull();
                }
                // Has to come before the loop, which counts n down to zero.
                t += n * period;
                while (n) {
                    const quint64 k = std::min(n, kStampMax);
                    // The top bit marks a count, stored less 3 in the low 24 bits: 524288 is
                    // stored as 524285. A single period has no mark, and k = 2 wraps to 0xFFFFFF
                    // under the mask.
                    vec.setControl(k == 1 ? 0 : 0x80000000u | quint32((k - 3) & 0xFFFFFF));
                    vec.put(1);
                    ++u;
                    n -= k;
                }
                // The closing vector is this same one put once more, and must not carry the last
                // run's count.
                vec.setControl(0);
            } else if (packed) {
                n = run.cutToLimit(u, n, f);
                t += n * period;
                u += n;
                vec.place(vec.slotBits(rec), n);
            } else {
                vec.load(rec, 15);
                quint64 loops = 0, rest = n;
                // kBigLoopFrom is three times kHoldMax, so a run without a loop needs at most
                // three holds.
                if (n > kBigLoopFrom) {
                    // The bound is kHoldMax squared, which keeps the loop count below kHoldMax.
                    if (n < kBigLoopBelow) {
                        // One vector goes before the loop, hence n - 1. For n = 30000000 there are
                        // 3 loops and rest is 4834142: 1 + 3 x 8388619 + 4834142 = n.
                        loops = (n - 1) / kBigLoopSpan;
                        rest = n - 1 - loops * kBigLoopSpan;
                    } else {
                        rest = 0;
                    }
                }
                // Once the table is nearly full, long runs fall through to plain vectors.
                if (idleOn && qint64(d) > idlePs && commands.size() < kIdleCommandsMax) {
                    if (loops) {
                        const quint32 at = quint32(u);
                        commands.push_back({at, LoopStart, quint32(loops)});
                        commands.push_back({at + 1, Hold, quint32(kHoldMax)});
                        // The body is the 13 vectors from at + 1 to at + 13. The first is held for
                        // 8388607 and the other twelve count once, which makes kBigLoopSpan.
                        commands.push_back({at + 13, LoopEnd, at + 1});
                        commands.push_back({at + 14, Hold, quint32(rest)});
                        vec.put(15);
                        u += 15;
                        t += (loops * kBigLoopSpan + 1 + rest) * period;
                    } else {
                        quint64 holds = 0;
                        // One vector and one Hold per part: 10000000 becomes 8388607 and 1611393
                        // on two vectors.
                        for (quint64 left = rest; left; ++holds) {
                            const quint64 k = std::min(left, kHoldMax);
                            commands.push_back({quint32(u + holds), Hold, quint32(k)});
                            left -= k;
                        }
                        vec.put(holds);
                        u += holds;
                        t += rest * period;
                    }
                } else {
                    // Only runs written out in full are cut to the limit here; a run held by
                    // commands adds just a few vectors.
                    n = run.cutToLimit(u, n);
                    vec.put(n);
                    u += n;
                    t += n * period;
                }
            }
        }
        run.stepDone(j);
        if (pastEnd) {
            run.setRange(j);
            break;
        }
        if (out.failed())
            break;
    }

    quint64 vectors;
    if (packed) {
        // Makes u a multiple of f, so the division below is exact.
        u += quint64(vec.completePacked());
        vectors = u / f;
    } else {
        // Puts the last loaded vector again, which gives the repeat command a vector of its own.
        vec.put(1);
        ++u;
        vectors = u;
    }
    // The repeat goes back past the start vectors: ten, or the eight start
    // samples' 8 / F vectors when packed (a vector index, as every command's).
    if (setting.repeat)
        commands.push_back(
            {quint32(packed ? (u + f - 1) / f - 1 : u - 1), Repeat, packed ? quint32(8 / f) : 10u});
    // More commands than slots would overwrite the first vectors; the cut drops the latest ones,
    // the repeat first.
    if (commands.size() > slotCount)
        commands.resize(slotCount);

    // The header with the size of the vectors written, and the commands, in
    // their places.
    le64(header + 72, vectors * kVectorSize);
    // The offset just past the last vector, which replaces the provisional dataOffset.
    le64(header + 80, dataOffset + vectors * kVectorSize);
    // The flush has to come before the seek, or vector bytes still held back would land over the
    // header.
    bool placed = out.flush() && run.file->seek(0);
    if (placed) {
        out.put(header, kHeaderSize);
        placed = out.flush();
    }
    if (placed && !commands.empty()) {
        placed = run.file->seek(commandOffset);
        for (size_t i = 0; placed && i < commands.size(); ++i) {
            char p[kCommandSize];
            le32(p, commands[i].vector);
            le32(p + 4, commands[i].type);
            le32(p + 8, commands[i].value);
            out.put(p, kCommandSize);
        }
    }
    if (!placed)
        run.file->cancelWriting(); // a file without its header must not replace one
    return run.finish(info);
}
