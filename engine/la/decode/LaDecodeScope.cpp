/*
 * Holds a copy of the scope channel records and answers a plug-in's reads through a table of
 * static functions, which get the object back as their first argument. The constructor settles one
 * common record length, and the length and channel checks both rely on it. Sample interval,
 * trigger position and sample format come from record 0 alone. A channel number outside the
 * records gives null or zero, not a failure.
 */
#include "engine/la/decode/LaDecodeScope.h"

#include <climits>
#include <cmath>

namespace {

// Two bytes a sample for GW Instek scopes (kind 3), one for the others.
int bytesPerSample(const DsoChannelRecord& r) {
    return r.kind == 3 ? 2 : 1;
}

// The stated count may exceed the bytes present: 1000 samples of kind 3 with 1500 bytes of data
// count as 750.
qint64 samplesHeld(const DsoChannelRecord& r) {
    const qint64 inData = qint64(r.data.size()) / bytesPerSample(r);
    return r.sampleCount < inData ? r.sampleCount : inData;
}

} // namespace

LaDecodeScope::LaDecodeScope(const DsoChannelRecord* records, int count) {
    if (records && count > 0)
        m_records.assign(records, records + count);
    // Every channel a plug-in may pair must hold the whole record: the
    // shortest one with samples sets its length.
    for (const DsoChannelRecord& r : m_records) {
        const qint64 n = samplesHeld(r);
        if (n > 0 && (m_length == 0 || n < m_length))
            m_length = n;
    }
    // recordLengthOf returns 32 bits; without this cap its cast could change the length.
    if (m_length > INT_MAX)
        m_length = INT_MAX;
    // The table carries this object's address, so the object must stay where it is for as long as
    // the table is in use.
    m_table.object = this;
    m_table.sampleInterval = sampleInterval;
    m_table.channelSamples = channelSamples;
    m_table.recordLength = recordLengthOf;
    m_table.timeToSampleIndex = timeToSampleIndex;
    m_table.channelOffset = channelOffset;
    m_table.channelScale = channelScale;
    m_table.channelZeroLevel = channelZeroLevel;
    m_table.sampleFormat = sampleFormat;
    m_table.channelEnabled = channelEnabled;
}

const DsoChannelRecord* LaDecodeScope::record(int32_t channel) const {
    return channel >= 0 && size_t(channel) < m_records.size() ? &m_records[size_t(channel)] : nullptr;
}

double LaDecodeScope::sampleInterval(void* object) {
    const LaDecodeScope& s = of(object);
    return s.m_records.empty() ? 0.0 : double(s.m_records[0].samplePeriodPs) * 1e-12;
}

const void* LaDecodeScope::channelSamples(void* object, int32_t channel) {
    const DsoChannelRecord* r = of(object).record(channel);
    return r && !r->data.isEmpty() ? r->data.constData() : nullptr;
}

int32_t LaDecodeScope::recordLengthOf(void* object, int32_t) {
    return int32_t(of(object).m_length);
}

// The record's time 0 is the trigger (the host sends the trigger's capture
// position as the time origin).
int64_t LaDecodeScope::timeToSampleIndex(void* object, double seconds) {
    const LaDecodeScope& s = of(object);
    if (s.m_records.empty())
        return 0;
    const DsoChannelRecord& r = s.m_records[0];
    const double interval = double(r.samplePeriodPs) * 1e-12;
    if (!(interval > 0) || !std::isfinite(seconds))
        return r.triggerIndex;
    // Rounds to the nearest sample: trigger index 100, a period of 1000 ps and 2.6e-9 s give
    // floor(103.1) = 103. The result is not limited to the record, so it may be negative or past
    // the end.
    const double index = std::floor(double(r.triggerIndex) + seconds / interval + 0.5);
    // Converting a double beyond the 64-bit range is undefined, so values near 2^63 are pinned
    // before the cast.
    if (index >= 9.2e18)
        return INT64_MAX;
    if (index <= -9.2e18)
        return INT64_MIN;
    return int64_t(index);
}

double LaDecodeScope::channelOffset(void* object, int32_t channel) {
    const DsoChannelRecord* r = of(object).record(channel);
    return r ? r->offset : 0.0;
}

double LaDecodeScope::channelScale(void* object, int32_t channel) {
    const DsoChannelRecord* r = of(object).record(channel);
    return r ? r->mvPerCode * 1000.0 : 0.0; // the driver's scale
}

double LaDecodeScope::channelZeroLevel(void* object, int32_t channel) {
    const DsoChannelRecord* r = of(object).record(channel);
    return r ? r->secondOffsetMv * 1000.0 : 0.0; // the driver's second offset
}

int32_t LaDecodeScope::sampleFormat(void* object) {
    const LaDecodeScope& s = of(object);
    return !s.m_records.empty() && bytesPerSample(s.m_records[0]) == 2 ? 2 : 1;
}

int32_t LaDecodeScope::channelEnabled(void* object, int32_t channel) {
    const LaDecodeScope& s = of(object);
    const DsoChannelRecord* r = s.record(channel);
    // m_length is the shortest non-empty channel, so a channel with samples passes and an empty
    // one does not.
    return r && s.m_length > 0 && samplesHeld(*r) >= s.m_length ? 1 : 0;
}
