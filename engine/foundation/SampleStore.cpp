#include "engine/foundation/SampleStore.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/foundation/vQListMapFile.h"
#include "engine/foundation/vQListRAM.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

cSampleStore::cSampleStore() {
    allocateRamLists();
}

cSampleStore::~cSampleStore() {
    deleteLists();
}

void cSampleStore::deleteLists() {
    delete timestamps;
    delete values;
    timestamps = nullptr;
    values = nullptr;
}

void cSampleStore::allocateRamLists() {
    deleteLists();
    timestamps = new vQListRAM<unsigned long long>;
    values = new vQListRAM<unsigned char>;
}

void cSampleStore::allocateMapFileLists() {
    deleteLists();
    timestamps = new vQListMapFile<unsigned long long>;
    values = new vQListMapFile<unsigned char>;
}

bool cSampleStore::finishAndMap() {
    bool ok = false;
    for (int d : {1, 2, 4}) {
        const bool t = timestamps->finish(d);
        const bool v = values->finish(d);
        ok = t && v;
        if (ok)
            break;
    }
    return ok;
}

quint64 cSampleStore::sampleCount() const {
    if (recordWidth == 0)
        return 0;
    return qMin(timestamps->count(), values->count() / recordWidth);
}

bool cSampleStore::valueAt(quint64 i, void* out) const {
    auto* dst = static_cast<unsigned char*>(out);
    const quint64 first = i * recordWidth;
    quint64 run = 0;
    const unsigned char* src = i < sampleCount() ? values->constRun(first, &run) : nullptr;
    if (src && run >= recordWidth) {
        std::memcpy(dst, src, recordWidth);
        return true;
    }
    // A record that straddles two chunks (a width that does not divide 2^20).
    for (quint16 k = 0; k < recordWidth; ++k) {
        const unsigned char* b = src ? values->constAt(first + k) : nullptr;
        if (!b) {
            std::memset(dst, 0, recordWidth);
            return false;
        }
        dst[k] = *b;
    }
    return true;
}

quint64 cSampleStore::loadFromStream(qint64 n, vQDataStream* stream, int* progress) {
    constexpr int kRecord = 10;
    constexpr int kBlock = 8192;
    if (n <= 0 || !stream || recordWidth != 2)
        return 0;
    std::vector<char> raw(size_t(kBlock) * kRecord);
    std::vector<unsigned long long> times(kBlock);
    std::vector<unsigned char> bits(size_t(kBlock) * 2);
    const double step = 3000.0 / double(n) * kBlock;
    double p = progress ? *progress : 0;
    quint64 remaining = quint64(n);
    quint64 loaded = 0;
    int held = 0; // bytes of a record cut by the end of a compressed block
    while (remaining > 0) {
        const int want = int(qMin<quint64>(remaining, kBlock)) * kRecord - held;
        const int got = stream->readRawData(raw.data() + held, want);
        if (got <= 0)
            break;
        held += got;
        const int r = held / kRecord;
        if (r == 0)
            continue;
        for (int k = 0; k < r; ++k) {
            const char* rec = raw.data() + size_t(k) * kRecord;
            times[size_t(k)] = qFromLittleEndian<quint64>(rec);
            bits[size_t(k) * 2] = uchar(rec[8]);
            bits[size_t(k) * 2 + 1] = uchar(rec[9]);
        }
        timestamps->appendMany(times.data(), r);
        values->appendMany(bits.data(), 2 * r);
        held -= r * kRecord;
        std::memmove(raw.data(), raw.data() + size_t(r) * kRecord, size_t(held));
        remaining -= quint64(r);
        loaded += quint64(r);
        if (progress) {
            p += step;
            setProgress(progress, int(p));
        }
    }
    return loaded;
}

cSampleOverview::cSampleOverview()
    : timestamps(new vQListRAM<unsigned long long>), orValues(new vQListRAM<unsigned char>),
      andValues(new vQListRAM<unsigned char>) {}

cSampleOverview::~cSampleOverview() {
    delete timestamps;
    delete orValues;
    delete andValues;
}

void cSampleOverview::rebuild(const cSampleStore& store) {
    timestamps->clear();
    orValues->clear();
    andValues->clear();
    channelBits = store.channelBits;
    recordWidth = quint16(channelBits / 8);
    const quint16 w = store.recordWidth;
    if (w == 0 || w != recordWidth)
        return;
    const quint64 samples = store.sampleCount();
    std::vector<unsigned char> orAcc(w), andAcc(w);
    for (quint64 first = 0; first < samples; first += kBlockSamples) {
        const unsigned long long* t = store.timestamps->constAt(first);
        if (!t)
            return;
        std::fill(orAcc.begin(), orAcc.end(), 0);
        std::fill(andAcc.begin(), andAcc.end(), 0xff);
        quint64 pos = first * w;
        const quint64 end = qMin(samples, first + kBlockSamples) * w;
        int j = 0;
        while (pos < end) {
            quint64 run = 0;
            const unsigned char* b = store.values->constRun(pos, &run);
            if (!b)
                return;
            run = qMin(run, end - pos);
            quint64 k = 0;
            if (j == 0 && 8 % w == 0 && run >= 8) {
                // Whole records side by side in 64-bit words: byte j of every
                // record sits at j + w·m of a word, so folding the word's
                // halves down to w bytes gives the same OR and AND.
                quint64 o = 0, a = ~quint64(0);
                const quint64 words = run / 8;
                for (quint64 m = 0; m < words; ++m) {
                    quint64 x;
                    std::memcpy(&x, b + 8 * m, 8);
                    o |= x;
                    a &= x;
                }
                for (quint16 half = 4; half >= w; half /= 2) {
                    o |= o >> (8 * half);
                    a &= a >> (8 * half);
                }
                for (quint16 q = 0; q < w; ++q) {
                    orAcc[q] |= uchar(o >> (8 * q));
                    andAcc[q] &= uchar(a >> (8 * q));
                }
                k = words * 8;
            }
            for (; k < run; ++k) {
                orAcc[size_t(j)] |= b[k];
                andAcc[size_t(j)] &= b[k];
                if (++j == w)
                    j = 0;
            }
            pos += run;
        }
        timestamps->append(t);
        orValues->appendMany(orAcc.data(), w);
        andValues->appendMany(andAcc.data(), w);
    }
}

BitValue::BitValue(int w, const void* bytes) : width(w > 0 ? w : 0) {
    if (width > 0) {
        data = new unsigned char[size_t(width)]();
        if (bytes)
            std::memcpy(data, bytes, size_t(width));
    }
}

BitValue::BitValue(const BitValue& other) : BitValue(other.width, other.data) {}

BitValue& BitValue::operator=(const BitValue& other) {
    if (this != &other) {
        BitValue copy(other);
        std::swap(data, copy.data);
        std::swap(width, copy.width);
    }
    return *this;
}

BitValue::~BitValue() {
    delete[] data;
}

void BitValue::andWith(const BitValue& mask) {
    const int n = qMin(width, mask.width);
    if (n <= 0 || !data || !mask.data)
        return;
    int k = 0;
    if (n == 2 || n == 4 || n == 8 || n == 16) {
        const int word = n == 2 ? 2 : n == 4 ? 4 : 8;
        for (; k + word <= n; k += word) {
            quint64 a = 0, m = 0;
            std::memcpy(&a, data + k, size_t(word));
            std::memcpy(&m, mask.data + k, size_t(word));
            a &= m;
            std::memcpy(data + k, &a, size_t(word));
        }
    }
    for (; k < n; ++k)
        data[k] &= mask.data[k];
}
