#include "engine/la/decode/LaDecodeItems.h"

#include "engine/foundation/vQListRAM.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vqitems {

qint64 findPositionIndex(const int64_t* positions, qint64 lo, qint64 hi, int64_t key) {
    if (lo >= hi)
        return lo;
    while (hi - lo > 1) {
        const qint64 m = (lo + hi) / 2;
        if (key < positions[m])
            hi = m;
        else if (key == positions[m])
            return m;
        else
            lo = m;
    }
    return positions[lo] >= key ? lo : hi;
}

int collectCodeGroup(const int64_t* positions, const uint32_t* codes, qint64 end, qint64 start,
                     DataConvCodeList* out) {
    int n = 0;
    if (start >= 0 && start < end)
        while (start + n < end && n < kMaxGroup && positions[start + n] == positions[start]) {
            out->codes[n] = codes[start + n];
            ++n;
        }
    out->count = n;
    return n;
}

qint64 disorderReach(const int64_t* positions, qint64 count) {
    qint64 k = 1;
    while (k < count && positions[k - 1] <= positions[k])
        ++k;
    if (k >= count)
        return 0; // sorted: the binary search alone finds every result
    // The running maximum is sorted: the first index above a position is the
    // farthest result before it that stands later.
    std::vector<int64_t> highest(static_cast<size_t>(count));
    highest[0] = positions[0];
    for (qint64 i = 1; i < count; ++i)
        highest[size_t(i)] = qMax(highest[size_t(i - 1)], positions[i]);
    qint64 reach = 0;
    for (qint64 i = k; i < count; ++i) {
        if (highest[size_t(i - 1)] <= positions[i])
            continue;
        const auto above = std::upper_bound(highest.begin(), highest.begin() + i, positions[i]);
        reach = qMax(reach, i - qint64(above - highest.begin()));
    }
    return reach;
}

void visibleIndexRange(const int64_t* positions, qint64 count, int64_t a, int64_t b, qint64* first,
                       qint64* last, qint64 reach) {
    qint64 i = findPositionIndex(positions, 0, count, a);
    qint64 j = findPositionIndex(positions, i, count, b);
    if (i > count)
        i = count;
    if (i > 0) {
        --i;
        while (i > 0 && positions[i - 1] == positions[i])
            --i;
    }
    if (j < count) {
        ++j;
        while (j < count - 1 && positions[j + 1] == positions[j])
            ++j;
    }
    if (reach > 0) {
        // Each step of the search leaves no result of the window farther
        // than the reach on the side it passed over.
        i = qMax<qint64>(0, i - reach - 1);
        j = qMin<qint64>(count, j + reach + 1);
    }
    *first = i;
    *last = qMin(j, count);
}

namespace {

// The plug-in's text of a group into buf (128 bytes, NUL-terminated), its
// colours in the setting; whether the group is an item and not idle.
bool convertGroupBytes(PFN_DataConv dataConv, DecodeDataSetting* setting, const DataConvCodeList& group,
                       char (&buf)[128]) {
    memset(buf, 0, sizeof buf);
    bool ok = false;
    setting->textColour = 0xFFFFFF;
    setting->backColour = 0;
    const bool list = group.count > 1;
    if (list)
        setting->displayFlags |= VQ_DISPLAY_CODE_LIST;
    else
        setting->displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
    const uint64_t arg = list ? uint64_t(reinterpret_cast<quintptr>(&group)) : uint64_t(group.codes[0]);
    try {
        if (group.count > 0)
            ok = dataConv(setting, arg, buf, int32_t(sizeof buf)) != 0;
    } catch (...) {
        ok = false; // a plug-in that throws gives no text
        buf[0] = 0;
    }
    setting->displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);
    return ok;
}

// The texts an item list has made lately, by their bytes: a bus repeats a
// few hundred texts ("A", "Wr", each byte value), and a text found here is
// shared, not converted and allocated again.
class ItemTextCache {
public:
    const QString& text(const char* bytes) {
        const size_t n = strnlen(bytes, kLongest + 1);
        if (n > kLongest)
            return make(bytes);
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < n; ++i)
            h = (h ^ uint8_t(bytes[i])) * 16777619u;
        Entry& e = m_entries[h % kEntries];
        if (e.length == n && memcmp(e.bytes, bytes, n) == 0)
            return e.text;
        memcpy(e.bytes, bytes, n);
        e.length = n;
        e.text = QString::fromUtf8(bytes, int(n));
        return e.text;
    }

private:
    static constexpr size_t kLongest = 23, kEntries = 509;
    struct Entry {
        char bytes[kLongest];
        size_t length = kLongest + 1; // none yet
        QString text;
    };
    // A text too long to keep: made afresh (the plug-in's buffer holds 128 bytes).
    const QString& make(const char* bytes) {
        m_long = QString::fromUtf8(bytes, int(strnlen(bytes, 128)));
        return m_long;
    }
    Entry m_entries[kEntries];
    QString m_long;
};

} // namespace

bool convertGroup(PFN_DataConv dataConv, DecodeDataSetting* setting, const DataConvCodeList& group,
                  QString* text, qint32* textColour, qint32* backColour) {
    char buf[128];
    const bool ok = convertGroupBytes(dataConv, setting, group, buf);
    *text = QString::fromUtf8(buf, int(strnlen(buf, sizeof buf)));
    if (textColour)
        *textColour = qint32(setting->textColour);
    if (backColour)
        *backColour = qint32(setting->backColour);
    return ok;
}

void appendItems(PFN_DataConv dataConv, DecodeDataSetting* setting, const int64_t* positions,
                 const uint32_t* codes, qint64 first, qint64 last, quint64 psPerSample,
                 vQListRAM<LA_DECODE_DATA>* list) {
    DataConvCodeList group;
    const auto cache = std::make_unique<ItemTextCache>();
    char buf[128];
    for (qint64 d = first; d < last;) {
        const int n = collectCodeGroup(positions, codes, last, d, &group);
        if (n <= 0)
            break;
        LA_DECODE_DATA item;
        item.time = quint64(positions[d]) * psPerSample;
        item.idle = !convertGroupBytes(dataConv, setting, group, buf);
        item.text = cache->text(buf);
        item.textColour = qint32(setting->textColour);
        item.backColour = qint32(setting->backColour);
        list->append(&item);
        d += n;
    }
}

qint64 findByText(const int64_t* positions, qint64 count, quint64 psPerSample, quint64 timePs, bool forward,
                  const std::function<bool(qint64 index)>& matches, qint32* index, bool* found) {
    const quint64 ps = psPerSample ? psPerSample : 1;
    if (count <= 0 || !positions) {
        *found = false;
        return -1;
    }
    int64_t a = int64_t(timePs / ps);
    qint64 d = *found ? qBound<qint64>(0, *index, count - 1) : (forward ? 0 : count - 1);
    if (forward) {
        while (d < count && positions[d] <= a)
            ++d;
        for (; d < count; ++d) {
            if (positions[d] == a)
                continue;
            if (matches(d)) {
                *index = qint32(d);
                *found = true;
                return qint64(quint64(positions[d]) * ps);
            }
            a = positions[d];
        }
    } else {
        while (d > 0 && positions[d] >= a)
            --d;
        for (; d >= 0; --d) {
            if (positions[d] >= a) // only earlier positions count
                continue;
            while (d > 0 && positions[d - 1] == positions[d])
                --d;
            if (matches(d)) {
                *index = qint32(d);
                *found = true;
                return qint64(quint64(positions[d]) * ps);
            }
            a = positions[d];
        }
    }
    *found = false;
    return -1;
}

} // namespace vqitems
