#include "engine/pa/framework/PADetectRate.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kClusters = 50;
constexpr int kMaxTransitions = 20000;
} // namespace

void paDetectSetupBlock(unsigned char out[256], quint16 channel) {
    std::memset(out, 0, 256);
    out[11] = 0x80;
    out[20] = 1;
    std::memset(out + 52, 0xFF, 64);
    out[118] = 1;
    out[122] = 1;
    const quint16 mask = quint16(1u << (channel & 15));
    out[192] = quint8(mask);
    out[193] = quint8(mask >> 8);
}

int paEstimateBitRate(const cSampleStore& store) {
    const quint64 n = store.sampleCount();
    if (n == 0)
        return -1;
    quint64 mean[kClusters] = {};
    quint64 cnt[kClusters] = {};
    quint64 prev = *store.timestamps->constAt(0);
    quint8 prevLevel = *store.values->constAt(0);
    int transitions = 0;
    for (quint64 i = 1; i < n && transitions < kMaxTransitions; ++i) {
        const quint8 level = *store.values->constAt(i);
        if (level == prevLevel)
            continue;
        prevLevel = level;
        const quint64 t = *store.timestamps->constAt(i);
        const quint64 d = t - prev;
        if (d != 0) {
            for (int c = 0; c < kClusters; ++c) {
                if (cnt[c] == 0) {
                    mean[c] = d;
                    cnt[c] = 1;
                    break;
                }
                const double r = double(mean[c]) / double(d);
                if (r > 0.8 && r < 1.2) {
                    mean[c] = (cnt[c] * mean[c] + d) / (cnt[c] + 1);
                    ++cnt[c];
                    break;
                }
            }
        }
        prev = t;
        ++transitions;
    }
    int order[kClusters];
    for (int c = 0; c < kClusters; ++c)
        order[c] = c;
    std::stable_sort(order, order + kClusters, [&](int a, int b) { return mean[a] < mean[b]; });
    const quint64 need = quint64(transitions / 20);
    for (int k = 0; k < kClusters; ++k) {
        const int c = order[k];
        if (cnt[c] > need && mean[c] != 0) {
            const quint64 f = 1000000000000ULL / mean[c];
            return int((f + 50) / 100 * 100);
        }
    }
    return -1;
}

int paConvertDetectWords(const uint32_t* words, int count, int channel, quint64 sampleRate,
                         cSampleStore* store) {
    if (!words || count <= 0 || sampleRate == 0)
        return -1;
    const quint64 unit = 1000000000000ULL / sampleRate;
    store->timestamps->clear();
    store->values->clear();
    store->recordWidth = 1;
    store->lastTimestamp = ~quint64(0);
    quint64 t = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t w = words[i];
        if ((w >> 30) != 2u)
            continue;
        t += quint64((w >> 16) & 0xFFF) * unit;
        const unsigned char level = (w >> (channel & 15)) & 1u;
        if (store->timestamps->isEmpty() || store->lastTimestamp < t) {
            store->timestamps->append(&t);
            store->values->append(&level);
            store->lastTimestamp = t;
        }
    }
    if (store->sampleCount() > 10)
        return paEstimateBitRate(*store);
    return -1;
}

QString paDurationText(quint64 ps) {
    const char* unit;
    double v;
    if (ps >= 1000000000000ULL) {
        v = ps / 1e12;
        unit = "S";
    } else if (ps >= 1000000000ULL) {
        v = ps / 1e9;
        unit = "ms";
    } else if (ps >= 1000000ULL) {
        v = ps / 1e6;
        unit = "us";
    } else if (ps >= 1000ULL) {
        v = ps / 1e3;
        unit = "ns";
    } else {
        return QStringLiteral("%1 ps").arg(ps);
    }
    QString s = QString::number(v, 'f', 3);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s + ' ' + unit;
}
