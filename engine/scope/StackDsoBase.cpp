/*
 * Keeps the state a stacked scope driver needs between its instrument exchanges and answers the
 * interface from it. The identified row of the model table gives the channel count, which sizes
 * one sample buffer where the channels follow each other, each m_recordLength samples long. A
 * driver therefore sets m_modelIndex first, then allocates, fills the areas samples() hands out
 * and stores offset and scale; computeLevelRange and timeToIndex work from those. The setters here
 * just remember their values, so a driver overrides those that must reach its scope.
 */
#include "engine/scope/StackDsoBase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// Any width but 2 counts as 1 byte, so a stride computed from it is never zero. The table is kept
// by pointer and must outlive the driver.
StackDsoBase::StackDsoBase(const DsoModelRecord* models, int sampleBytes)
    : m_models(models), m_sampleBytes(sampleBytes == 2 ? 2 : 1) {}

StackDsoBase::~StackDsoBase() = default;

// Null while m_modelIndex is still -1; the methods here that need the row then answer 0 or false.
const DsoModelRecord* StackDsoBase::model() const {
    return m_models && m_modelIndex >= 0 ? m_models + m_modelIndex : nullptr;
}

// Bounded by the model's count and by kMaxChannels, so a true result is also a valid index into
// the per-channel arrays.
bool StackDsoBase::channelInRange(int channel) const {
    const DsoModelRecord* m = model();
    return m && channel >= 0 && channel < qMin<int>(m->channelCount, kMaxChannels);
}

bool StackDsoBase::disconnect() {
    return true;
}

bool StackDsoBase::connectAddress(quint32 address, int type) {
    return connectResource(addressText(address), type);
}

bool StackDsoBase::connectAny() {
    return connectResource(QString(), ConnectAny);
}

// The period is derived here because timeToIndex divides by it: 250000000 gives 4e-9 s.
qint64 StackDsoBase::setSampleRate(qint64 rate) {
    m_sampleRate = rate;
    // A rate of 0 has no period; the last one stays.
    if (rate > 0)
        m_samplePeriod = 1.0 / double(rate);
    return rate;
}

qint64 StackDsoBase::querySampleRate() {
    return m_sampleRate;
}

double StackDsoBase::samplePeriod() {
    return m_samplePeriod;
}

int StackDsoBase::setVoltsPerDiv(int, int) {
    return 1000000;
}

int StackDsoBase::voltsPerDiv(int) {
    return 1000000;
}

// Needs an identified model, while coupling() reads any slot below kMaxChannels without one.
bool StackDsoBase::setCoupling(int channel, int coupling) {
    return channelInRange(channel) && setPerChannel(m_coupling, channel, coupling);
}

int StackDsoBase::coupling(int channel) {
    return anyChannel(channel) ? m_coupling[channel] : 0;
}

bool StackDsoBase::setBandwidthLimit(int channel, int on) {
    return channelInRange(channel) && setPerChannel(m_bandwidthLimit, channel, on);
}

int StackDsoBase::bandwidthLimit(int channel) {
    return anyChannel(channel) ? m_bandwidthLimit[channel] : 0;
}

bool StackDsoBase::setHorizontalPosition(const double* seconds) {
    if (!seconds)
        return false;
    m_position = *seconds;
    return true;
}

double StackDsoBase::horizontalPosition() {
    return m_position;
}

quint8 StackDsoBase::setStateFlags(quint8 flags) {
    m_stateFlags = flags;
    return flags;
}

quint8 StackDsoBase::stateFlags() {
    return m_stateFlags;
}

bool StackDsoBase::clearStateFlags() {
    m_stateFlags = 0;
    return true;
}

// Four channels of 10000 one-byte samples take 40000 bytes. The capacity counts samples per
// channel, for the channel count at the time of growth, so the model must be identified before the
// first call. Growing zeroes the buffer and can invalidate pointers from samples(); reuse keeps
// the old bytes.
void* StackDsoBase::allocateSamples(int length) {
    if (length < 0)
        return nullptr;
    const int channels = qMax(1, channelCount());
    // Grows only: a shorter record reuses the buffer it has.
    if (length > m_capacity) {
        const size_t bytes = size_t(length) * size_t(channels) * size_t(m_sampleBytes);
        try {
            m_buffer.assign(bytes, 0);
        } catch (const std::bad_alloc&) {
            // No buffer rather than a crash; the caller sees null.
            m_buffer.clear();
            // clear() alone would keep the memory reserved.
            m_buffer.shrink_to_fit();
            m_capacity = 0;
            m_recordLength = 0;
            return nullptr;
        }
        m_capacity = length;
    }
    // Set on reuse too, as this length is the stride by which samples() finds a channel.
    m_recordLength = length;
    return m_buffer.empty() ? nullptr : m_buffer.data();
}

// A channel starts at its index times the length, so a new length moves every channel but the
// first. From 1000 to 400 one-byte samples, channel 1 moves from offset 1000 to 400 and loses its
// last 600; from 400 to 1000 it moves back up and its samples 400 to 999 repeat sample 399.
bool StackDsoBase::restride(int channelsHeld, int length) {
    if (length < 0)
        return false;
    const int channels = qMax(1, channelCount());
    const int held = qBound(0, channelsHeld, channels);
    // setRecordLength can set a length past the buffer; no more than the capacity is there to
    // move.
    const int old = qMin(m_recordLength, m_capacity);
    const size_t width = size_t(m_sampleBytes);
    if (length > m_capacity) {
        std::vector<quint8> grown;
        try {
            grown.assign(size_t(length) * size_t(channels) * width, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int c = 0; c < held; ++c)
            std::memcpy(grown.data() + size_t(c) * size_t(length) * width,
                        m_buffer.data() + size_t(c) * size_t(old) * width, size_t(old) * width);
        // Swapped in after the copy, so a failed allocation above leaves the old samples in place.
        m_buffer.swap(grown);
        m_capacity = length;
    } else if (length < old) {
        // Moving down, in channel order, never overwrites a channel not yet moved.
        for (int c = 1; c < held; ++c)
            std::memmove(m_buffer.data() + size_t(c) * size_t(length) * width,
                         m_buffer.data() + size_t(c) * size_t(old) * width, size_t(length) * width);
    } else if (length > old) {
        // Moving up, from the last channel down.
        for (int c = held - 1; c >= 1; --c)
            std::memmove(m_buffer.data() + size_t(c) * size_t(length) * width,
                         m_buffer.data() + size_t(c) * size_t(old) * width, size_t(old) * width);
    }
    // With old at 0 there is no last sample to hold.
    if (length > old && old > 0) {
        for (int c = 0; c < held; ++c) {
            quint8* base = m_buffer.data() + size_t(c) * size_t(length) * width;
            for (int i = old; i < length; ++i)
                std::memcpy(base + size_t(i) * width, base + size_t(old - 1) * width, width);
        }
    }
    m_recordLength = length;
    return true;
}

// Channel 2 of a record of 10000 two-byte samples starts at byte 40000. The pointer holds until
// the buffer grows or the record length changes.
void* StackDsoBase::samples(int channel) {
    const int channels = qMax(1, channelCount());
    // Never a pointer past the buffer, whatever record length was set.
    if (channel < 0 || channel >= channels || m_buffer.empty() || m_recordLength > m_capacity)
        return nullptr;
    return m_buffer.data() + size_t(channel) * size_t(m_recordLength) * size_t(m_sampleBytes);
}

int StackDsoBase::channelCount() {
    const DsoModelRecord* m = model();
    return m ? qBound(0, int(m->channelCount), int(kMaxChannels)) : 0;
}

int StackDsoBase::recordLength(int current) {
    if (current)
        return m_recordLength;
    const DsoModelRecord* m = model();
    return m ? m->memoryDepth : 0;
}

// Changes the number alone: the samples stay where they were, so channels after the first are then
// looked for at other places. restride() moves the samples along.
bool StackDsoBase::setRecordLength(int length) {
    m_recordLength = length;
    return true;
}

// Time 0 is the middle of the record, shifted by m_position. With 1000 samples of 1e-9 s, position
// 0 and 1e-7 s, the index is 500 + 100 + 0.5, cut to 600. The result is not limited to the record,
// so the caller must check it.
qint64 StackDsoBase::timeToIndex(double seconds) {
    // Written as a negation so that a NaN period ends here too.
    if (!(m_samplePeriod > 0.0))
        return 0;
    const double index =
        (double(m_recordLength) * m_samplePeriod * 0.5 + m_position + seconds) / m_samplePeriod + 0.5;
    // Converting a double beyond the qint64 range is undefined; 9.0e18 lies just inside it.
    if (!std::isfinite(index) || std::fabs(index) > 9.0e18)
        return 0;
    return qint64(index);
}

bool StackDsoBase::stop() {
    return true;
}

bool StackDsoBase::modelName(QString* name) {
    const DsoModelRecord* m = model();
    if (!m || !name)
        return false;
    *name = QString::fromLatin1(m->name, int(strnlen(m->name, sizeof m->name)));
    return true;
}

bool StackDsoBase::modelNumber(int* number) {
    const DsoModelRecord* m = model();
    if (!m || !number)
        return false;
    // One zeroed byte longer than the field, so atoi finds an end even when the name fills all 32
    // bytes.
    char name[sizeof m->name + 1] = {};
    std::memcpy(name, m->name, sizeof m->name);
    *number = std::atoi(name);
    return true;
}

bool StackDsoBase::modelRecord(DsoModelRecord* record) {
    const DsoModelRecord* m = model();
    if (!m || !record)
        return false;
    *record = *m;
    return true;
}

bool StackDsoBase::reserved() {
    return true;
}

double StackDsoBase::channelOffset(int channel) {
    return anyChannel(channel) ? m_offset[channel] : 0.0;
}

double StackDsoBase::channelScale(int channel) {
    return anyChannel(channel) ? m_scale[channel] : 0.0;
}

// A driver that fills m_offsetB overrides this to hand it out.
double StackDsoBase::channelOffsetB(int) {
    return 0.0;
}

bool StackDsoBase::setChannelOffset(int channel, double offset) {
    return setPerChannel(m_offset, channel, offset);
}

bool StackDsoBase::setChannelScale(int channel, double scale) {
    return setPerChannel(m_scale, channel, scale);
}

bool StackDsoBase::setChannelOffsetB(int channel, double) {
    return true;
}

int StackDsoBase::mode() {
    return m_mode;
}

// Changes nothing; true confirms that the asked format is the one in use.
bool StackDsoBase::setMode(int mode) {
    return mode == m_mode;
}

int StackDsoBase::modeBit() {
    return 1;
}

// With four channels and no mask, -1 gives (1 << 4) - 1 = 15. A single channel is answered with
// its bit, not with 1: channel 2 of mask 5 gives 4.
int StackDsoBase::enabledChannels(int channel) {
    if (channel == -1) {
        const int count = channelCount();
        return m_enabledMask ? m_enabledMask : (1 << count) - 1;
    }
    return channelInRange(channel) ? (m_enabledMask & (1 << channel)) : 0;
}

bool StackDsoBase::setEnabledChannels(int mask) {
    m_enabledMask = mask;
    return true;
}

int StackDsoBase::lastError() {
    return m_error;
}

double StackDsoBase::clearChannelFactor(int channel) {
    return anyChannel(channel) ? m_factor[channel] : 0.0;
}

bool StackDsoBase::setChannelFactor(int channel, double value) {
    return setPerChannel(m_factor, channel, value);
}

quint8 StackDsoBase::applyPending() {
    return m_applyPending;
}

void StackDsoBase::setApplyPending(quint8 flag) {
    m_applyPending = flag;
}

void StackDsoBase::computeLevelRange() {
    const int n = recordLength(1);
    const int channels = channelCount();
    for (int i = 0; i < channels; ++i) {
        const quint8* p = static_cast<const quint8*>(samples(i));
        if (!p || n <= 0)
            continue;
        const double o = channelOffset(i);
        const double s = channelScale(i);
        double high = double(int((p[0] - 128) * s + o));
        double low = high;
        for (int j = 1; j < n; ++j) {
            const double v = double(int((p[j] - 128) * s)) + o;
            high = qMax(high, v);
            low = qMin(low, v);
        }
        // Levels beyond the qint32 range are held at its ends, since converting them would be
        // undefined.
        const auto toInt = [](double v) {
            return qint32(qBound(double(std::numeric_limits<qint32>::min()), v,
                                 double(std::numeric_limits<qint32>::max())));
        };
        maxLevel[i] = toInt(high);
        minLevel[i] = toInt(low);
        // Called for its effect: a driver can query and store the attenuation here.
        queryProbeAttenuation(i);
    }
}

bool StackDsoBase::sendSetup(const QByteArray&) {
    return true;
}

bool StackDsoBase::sendSetupRecord(void*, int) {
    return true;
}

bool StackDsoBase::leadingNumber(const QByteArray& text, double* value) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    int end = i;
    while (end < text.size()) {
        const char c = text[end];
        // A sign counts at the start or after an exponent letter, so "5-3" ends at the 5.
        const bool sign =
            (c == '+' || c == '-') && (end == i || text[end - 1] == 'e' || text[end - 1] == 'E');
        if (!(sign || (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E'))
            break;
        ++end;
    }
    // An exponent letter without digits after it belongs to no number.
    while (end > i &&
           (text[end - 1] == 'e' || text[end - 1] == 'E' || text[end - 1] == '+' || text[end - 1] == '-'))
        --end;
    // An empty run, or one such as "1.2.3" that passes the scan, fails here.
    bool ok = false;
    const double v = text.mid(i, end - i).toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

qint64 StackDsoBase::truncated(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return 0;
    return qint64(v);
}

// Zeroing gives the "End" row a channelCount of 0, on which a search can stop. A name longer than
// 31 characters is cut but stays terminated.
DsoModelRecord StackDsoBase::modelRow(const char* name, int driverCode) {
    DsoModelRecord m;
    std::memset(&m, 0, sizeof m);
    std::strncpy(m.name, name, sizeof m.name - 1);
    m.driverCode = driverCode;
    return m;
}

int StackDsoBase::family() const {
    const DsoModelRecord* m = model();
    return m ? familyOf(*m) : -1;
}

bool StackDsoBase::inFamilies(std::initializer_list<int> families) const {
    const int f = family();
    for (int x : families)
        if (x == f)
            return true;
    return false;
}

// "CH%d:COUP AC" with channel 0 becomes "CH1:COUP AC".
QByteArray StackDsoBase::channelCommand(const char* format, int channel) {
    return QByteArray(format).replace("%d", QByteArray::number(channel + 1));
}
