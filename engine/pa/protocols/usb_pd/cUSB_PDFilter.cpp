#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"

#include <climits>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <cstring>

namespace {
// Whether one of the slots holds v: the hide worker asks it of every row,
// so all slots are compared at once.
template <int N> bool slotsHold(const qint32 (&held)[N], qint32 v) {
#if defined(__SSE2__) && defined(__x86_64__)
    static_assert(N % 4 == 0, "whole vectors of slots");
    const __m128i want = _mm_set1_epi32(v);
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < N; i += 4) {
        __m128i four;
        std::memcpy(&four, held + i, sizeof four);
        any = _mm_or_si128(any, _mm_cmpeq_epi32(four, want));
    }
    return _mm_movemask_epi8(any) != 0;
#else
    bool hit = false;
    for (int i = 0; i < N; ++i)
        hit |= held[i] == v;
    return hit;
#endif
}
} // namespace

int usbPdSopKindOf(const char* sequence, int n) {
    // "SOP", "SOP'", "SOP''", "SOP'_Debug", "SOP''_Debug" (kinds 0-4), then
    // "Hard Reset" and "Cable Reset"; the hide worker asks this of every row.
    const auto endsAt = [&](int at) { return n == at || (n > at && sequence[at] == ' '); };
    const auto startsWith = [&](int at, const char* text, int size) {
        return n - at >= size && std::memcmp(sequence + at, text, size_t(size)) == 0;
    };
    if (startsWith(0, "SOP", 3)) {
        int at = 3;
        while (at < n && at < 5 && sequence[at] == '\'')
            ++at;
        const int quotes = at - 3;
        if (endsAt(at))
            return quotes;
        if (quotes > 0 && startsWith(at, "_Debug", 6) && endsAt(at + 6))
            return quotes + 2;
        return -1;
    }
    if (startsWith(0, "Hard Reset", 10) && endsAt(10))
        return 5;
    if (startsWith(0, "Cable Reset", 11) && endsAt(11))
        return 6;
    return -1;
}

cUSB_PDFilter::cUSB_PDFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cUSB_PDFilter::matchListedRow(const PAReportRecord& record, quint64 row, int) const {
    return !isEnabled() || row > quint64(INT_MAX) || matchRecordAt(record, int(row));
}

bool cUSB_PDFilter::matchRecordAt(const PAReportRecord& record, int recordIndex) const {
    const USBPDFilterBlob& f = m_filter;
    if (f.sopRule) {
        QByteArray keep;
        int n = 0;
        const char* sequence = record.cells.textOf(kUSBPDCellSequence, &n, &keep);
        const int sopKind = usbPdSopKindOf(sequence, n);
        if (sopKind >= 0 && slotsHold(f.sopKinds, sopKind))
            return false;
    }
    if (!f.messageRule)
        return true;
    const int code = record.cells.isNull(kUSBPDCellMessage) ? 0 : record.cells.toInt(kUSBPDCellMessage);
    if (slotsHold(f.messageCodes, code)) {
        m_lastHiddenRecord = recordIndex;
        return false;
    }
    // A kept message ends the run: its own continuation rows stay.
    if (code != 0) {
        m_lastHiddenRecord = -1;
        return true;
    }
    // Only rows after the hidden one follow it: none before any message was
    // hidden, nor when a new pass starts again from the top.
    if (m_lastHiddenRecord >= 0 && recordIndex > m_lastHiddenRecord && recordIndex - m_lastHiddenRecord <= 6)
        return false;
    return true;
}
