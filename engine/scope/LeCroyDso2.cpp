/*
 * Drives a LeCroy oscilloscope over VISA, from matching its identity reply to a model row through
 * arming it to reading its samples. armTrigger clears the polling state and starts a single
 * acquisition; armState and isAcquisitionDone then judge progress from the INR register, sharing
 * m_polls, m_acquisitionSeen and m_armRetries. readWaveforms sizes the record from the waveform
 * descriptors, stores the scale and timing of each enabled channel, and has readChannelBlock fill
 * the samples. A failed exchange ends the method at once, and what it had already stored stays
 * stored.
 */
#include "engine/scope/LeCroyDso2.h"

#include "engine/scope/DsoSamples.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Family 0, 8-bit samples.
using LeCroyRow = StackDsoBase::ModelEntry;

using dsounit::G;
using dsounit::M;

// After the name and a first figure come the sample rate, the memory depth that caps a record, and
// the channel count. identifyReply takes the first row whose name occurs in the reply, so row
// order decides where one name contains another, as with WR44XI and WR44XI-A.
const LeCroyRow kLeCroyRows[] = {
    {"WR44XI", 400, 5 * G, 10000000, 4},         {"WR64XI", 600, 10 * G, 10000000, 4},
    {"WR62XI", 600, 10 * G, 10000000, 2},        {"WR104XI", 1000, 10 * G, 10000000, 4},
    {"WR204XI", 2000, 10 * G, 10000000, 4},      {"WR44MXI", 400, 5 * G, 10000000, 4},
    {"WR64MXI", 600, 10 * G, 10000000, 4},       {"WR104MXI", 1000, 10 * G, 10000000, 4},
    {"WR204MXI", 2000, 10 * G, 10000000, 4},     {"WR104XI-A", 1000, 10 * G, 10000000, 4},
    {"WR204MXI-A", 2000, 10 * G, 10000000, 4},   {"WR204XI-A", 2000, 10 * G, 10000000, 4},
    {"WR104MXI-A", 1000, 10 * G, 10000000, 4},   {"WR64MXI-A", 600, 10 * G, 10000000, 4},
    {"WR64XI-A", 600, 10 * G, 10000000, 4},      {"WR62XI-A", 600, 10 * G, 10000000, 4},
    {"WR44MXI-A", 400, 5 * G, 10000000, 4},      {"WR44XI-A", 400, 5 * G, 10000000, 4},
    {"WR6030A", 350, 2500 * M, 4000000, 4},      {"WR6050A", 500, 5 * G, 4000000, 4},
    {"WR6051A", 500, 5 * G, 4000000, 2},         {"WR6100A", 1000, 5 * G, 4000000, 4},
    {"WR6200A", 2000, 5 * G, 4000000, 4},        {"WR604ZI", 400, 10 * G, 16000000, 4},
    {"WR606ZI", 600, 10 * G, 16000000, 4},       {"WR610ZI", 1000, 20 * G, 16000000, 4},
    {"WR620ZI", 2000, 20 * G, 16000000, 4},      {"WR625ZI", 2500, 40 * G, 16000000, 4},
    {"WR640ZI", 4000, 40 * G, 16000000, 4},      {"WAVERUNNER9404", 4000, 40 * G, 16000000, 4},
    {"WRHRO64ZI", 400, 2 * G, 64000000, 4},      {"WRHRO66ZI", 600, 2 * G, 64000000, 4},
    {"WS24MXS-B", 200, 2500 * M, 10000000, 4},   {"WS42MXS-B", 400, 5 * G, 10000000, 2},
    {"WS44MXS-B", 400, 5 * G, 10000000, 4},      {"WS62MXS-B", 600, 5 * G, 10000000, 2},
    {"WS64MXS-B", 600, 5 * G, 10000000, 4},      {"WS104MXS-B", 1000, 5 * G, 10000000, 4},
    {"WS24XS", 200, 2500 * M, 10000000, 4},      {"WS44XS", 400, 5 * G, 10000000, 4},
    {"WS42XS", 400, 5 * G, 10000000, 2},         {"WS64XS", 600, 5 * G, 10000000, 4},
    {"WS62XS", 600, 5 * G, 10000000, 2},         {"WS104XS", 1000, 5 * G, 10000000, 4},
    {"WS24XS-A", 200, 2500 * M, 10000000, 4},    {"WS44XS-A", 400, 5 * G, 10000000, 4},
    {"WS42XS-A", 400, 5 * G, 10000000, 2},       {"WS64XS-A", 600, 5 * G, 10000000, 4},
    {"WS62XS-A", 600, 5 * G, 10000000, 2},       {"WS104XS-A", 1000, 5 * G, 10000000, 4},
    {"WS24MX-A", 200, 2500 * M, 10000000, 4},    {"WS44MX-A", 400, 5 * G, 10000000, 4},
    {"WS42MX-A", 400, 5 * G, 10000000, 2},       {"WS64MX-A", 600, 5 * G, 10000000, 4},
    {"WS62MX-A", 600, 5 * G, 10000000, 2},       {"WS104MX-A", 1000, 5 * G, 10000000, 4},
    {"WS422", 200, 2 * G, 10000000, 2},          {"WS432", 350, 2 * G, 10000000, 2},
    {"WS452", 500, 2 * G, 10000000, 2},          {"WS424", 200, 2 * G, 10000000, 4},
    {"WS434", 350, 2 * G, 10000000, 4},          {"WS454", 500, 2 * G, 10000000, 4},
    {"MSO44MXS-B", 400, 5 * G, 10000000, 4},     {"MSO64MXS-B", 600, 5 * G, 10000000, 4},
    {"MSO104MXS-B", 1000, 5 * G, 10000000, 4},   {"SDA804ZI-A", 4000, 40 * G, 32000000, 4},
    {"SDA806ZI-A", 6000, 40 * G, 32000000, 4},   {"SDA808ZI-A", 8000, 40 * G, 32000000, 4},
    {"SDA813ZI-A", 13000, 40 * G, 32000000, 4},  {"SDA816ZI-A", 16000, 40 * G, 32000000, 4},
    {"SDA820ZI-A", 20000, 80 * G, 32000000, 4},  {"SDA825ZI-A", 25000, 80 * G, 32000000, 4},
    {"SDA830ZI-A", 30000, 80 * G, 32000000, 4},  {"SDA845ZI-A", 45000, 120 * G, 32000000, 4},
    {"DDA808ZI-A", 8000, 40 * G, 32000000, 4},   {"DDA820ZI-A", 20000, 80 * G, 32000000, 4},
    {"DDA830ZI-A", 30000, 80 * G, 32000000, 4},  {"WP940", 4000, 20 * G, 16000000, 4},
    {"WP950", 5000, 20 * G, 16000000, 4},        {"WP954", 5000, 20 * G, 16000000, 4},
    {"WP960", 6000, 20 * G, 16000000, 4},        {"HDO4022", 200, 2500 * M, 12500000, 2},
    {"HDO4024", 200, 2500 * M, 12500000, 4},     {"HDO4032", 350, 2500 * M, 12500000, 2},
    {"HDO4034", 350, 2500 * M, 12500000, 4},     {"HDO4054", 500, 2500 * M, 12500000, 4},
    {"HDO4104", 1000, 2500 * M, 12500000, 4},    {"HDO4022-MS", 200, 2500 * M, 12500000, 2},
    {"HDO4024-MS", 200, 2500 * M, 12500000, 4},  {"HDO4032-MS", 350, 2500 * M, 12500000, 2},
    {"HDO4034-MS", 350, 2500 * M, 12500000, 4},  {"HDO4054-MS", 500, 2500 * M, 12500000, 4},
    {"HDO4104-MS", 1000, 2500 * M, 12500000, 4}, {"HDO6034", 350, 2500 * M, 50000000, 4},
    {"HDO6054", 500, 2500 * M, 50000000, 4},     {"HDO6104", 1000, 2500 * M, 50000000, 4},
    {"HDO6034-MS", 350, 2500 * M, 50000000, 4},  {"HDO6054-MS", 500, 2500 * M, 50000000, 4},
    {"HDO6104-MS", 1000, 2500 * M, 50000000, 4}, {"WP254HD", 2500, 20 * G, 100000000, 4},
    {"WP404HD", 4000, 20 * G, 100000000, 4},     {"WP604HD", 6000, 20 * G, 100000000, 4},
    {"WP804HD", 8000, 20 * G, 100000000, 4},     {"WP254HD-MS", 2500, 20 * G, 100000000, 4},
    {"WP404HD-MS", 4000, 20 * G, 100000000, 4},  {"WP604HD-MS", 6000, 20 * G, 100000000, 4},
    {"WP804HD-MS", 8000, 20 * G, 100000000, 4},
};

// The table is built once, on first use, and lives until the program ends, so the pointers taken
// from it stay valid.
const std::vector<DsoModelRecord>& leCroyTable() {
    static const std::vector<DsoModelRecord> t = StackDsoBase::modelTable(kLeCroyRows, StackDso::CodeLeCroy);
    return t;
}

// Zero, infinities and NaN are refused because the values tested here serve as divisors.
bool usable(double v) {
    return std::isfinite(v) && v != 0.0;
}

// Block replies start with a short text ("DAT1,") before their header.
constexpr int kHeaderSearch = 32;
// The most bytes one viRead may deliver; a longer reply takes several reads.
constexpr int kChunk = 1000;

} // namespace

LeCroyDso2::LeCroyDso2()
    : VisaDso(leCroyTable().data(), 1, {QStringLiteral("VISA64")},
              VisaBinding::kCommon & ~quint32(VisaBinding::FnSetBuf), 10000) {}

const DsoModelRecord* LeCroyDso2::models() {
    return leCroyTable().data();
}

QByteArray LeCroyDso2::tcpipResource(const QByteArray& address) const {
    return "TCPIP0::" + address + "::inst0::INSTR";
}

bool LeCroyDso2::connectResource(const QString& resource, int type) {
    return VisaDso::connectResource(resource, type == ConnectUsb || type == ConnectTcpIp ? type : -1);
}

bool LeCroyDso2::identifyReply(const QByteArray& reply) {
    // Cleared first, so that an unrecognised reply does not leave an earlier model selected.
    m_modelIndex = -1;
    // The reply starts with the maker's name: a name at its very start is
    // no model.
    for (int i = 0; leCroyTable()[size_t(i)].channelCount != 0; ++i) {
        if (reply.indexOf(leCroyTable()[size_t(i)].name, 1) >= 1) {
            m_modelIndex = i;
            break;
        }
    }
    return m_modelIndex >= 0;
}

// Takes the first occurrence of the name, then the first colon after it: "VERTICAL_GAIN : 0.004"
// yields 0.004. Without the name or a colon *value is left untouched, which is why the callers
// start theirs at 0.
bool LeCroyDso2::descriptorField(const QByteArray& descriptor, const char* name, double* value) {
    const int at = descriptor.indexOf(name);
    if (at < 0)
        return false;
    const int colon = descriptor.indexOf(':', at + int(std::strlen(name)));
    if (colon < 0)
        return false;
    return leadingNumber(descriptor.mid(colon + 1, 64), value);
}

// Bits are only added here, so a caller that wants a fresh mask must zero m_enabledMask first, as
// armState and readWaveforms do.
bool LeCroyDso2::queryTrace(int channel) {
    QByteArray reply;
    if (!query(channelCommand("C%d:TRACE?", channel), &reply, 32))
        return false;
    // The last character is the line end; left in place it would keep the comparison with "ON"
    // from matching.
    reply.chop(1);
    if (reply == "ON")
        m_enabledMask |= 1 << channel;
    return true;
}

bool LeCroyDso2::queryDescriptor(int channel, QByteArray* descriptor) {
    return query(channelCommand("C%d:INSPECT? \"WAVEDESC\"", channel), descriptor, 8192);
}

bool LeCroyDso2::queryInr(qint64* value) {
    QByteArray reply;
    if (!query("INR?", &reply, 512))
        return false;
    // A reply of "INR 8193" gives 8193, that is 0x2001, with both bits that the callers test set.
    // A reply without digits gives 0 and still counts as success. The bound is checked before each
    // multiplication, so v stays below about 1.1e13 and cannot overflow.
    qint64 v = 0;
    int i = 0;
    while (i < reply.size() && (reply[i] < '0' || reply[i] > '9'))
        ++i;
    // Bounded: only the low bits mean anything.
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && v < (qint64(1) << 40); ++i)
        v = v * 10 + (reply[i] - '0');
    *value = v;
    return true;
}

// Any nonzero coupling selects A1M, which is AC at 1 megohm; zero selects D1M, its DC counterpart.
bool LeCroyDso2::setCoupling(int channel, int coupling) {
    return writeChannelSetting(channel, m_coupling, coupling,
                               coupling ? "C%d:COUPLING A1M" : "C%d:COUPLING D1M");
}

bool LeCroyDso2::setBandwidthLimit(int channel, int on) {
    return writeChannelSetting(channel, m_bandwidthLimit, on,
                               on ? "BANDWIDTH_LIMIT C%d,ON" : "BANDWIDTH_LIMIT C%d,OFF");
}

bool LeCroyDso2::setHorizontalPosition(const double* seconds) {
    if (!seconds)
        return false;
    if (!write("TRIG_DELAY " + QByteArray::number(*seconds + m_positionBias, 'g', 4) + "PCT"))
        return false;
    // Stored only after the write succeeded, so a failed one leaves the former position standing.
    m_position = *seconds;
    return true;
}

bool LeCroyDso2::stop() {
    return write("STOP");
}

// The polling state is reset before anything is sent, so even a failed arming starts the count
// afresh. The argument is not used.
bool LeCroyDso2::armTrigger(void*) {
    m_polls = 0;
    m_acquisitionSeen = false;
    m_armRetries = 0;
    // The order matters: headers go off and the scope stops before the trigger is set up, and
    // SINGLE comes last because it starts the acquisition, which must find source, slope, coupling
    // and level in place. The first failed write leaves the rest unsent.
    for (const char* c :
         {"CHDR OFF", "STOP", "TRIG_SELECT EDGE,SR,EX10,HT,OFF", "EX10:TRIG_SLOPE POS",
          "EX10:TRIG_COUPLING DC", "EX10:TRIG_LEVEL 1.4V", "TRIG_MODE NORM", "TRIG_MODE SINGLE"})
        if (!write(c))
            return false;
    return true;
}

// Blocks the caller for the computed pause, then answers from the register value read before that
// pause. A failed query returns 0, the same answer as a scope that is not armed.
int LeCroyDso2::armState() {
    const DsoModelRecord* m = model();
    qint64 v = 0;
    if (!m || !queryInr(&v))
        return 0;
    // Rebuilt by the queryTrace calls below, so asking for the armed state also refreshes which
    // channels count as enabled.
    m_enabledMask = 0;
    qint64 points = 0;
    for (int k = 0; k < channelCount(); ++k) {
        QByteArray descriptor;
        if (!queryTrace(k) || !queryDescriptor(k, &descriptor))
            return 0;
        double p = 0;
        descriptorField(descriptor, "PNTS_PER_SCREEN", &p);
        // The scope's figure, within what the model holds: it sets a pause.
        points = std::isfinite(p) ? qint64(qBound(0.0, p, double(m->memoryDepth))) : 0;
    }
    // The division is in whole seconds, so anything shorter becomes 0 and is replaced by 2: four
    // channels of 10,000,000 points at 5 G samples per second come to 0.008 s and wait 2 s. The
    // cap of 3600 keeps the milliseconds within an int.
    qint64 seconds = m->sampleRate > 0 ? qint64(channelCount()) * points / m->sampleRate : 0;
    if (seconds == 0)
        seconds = 2;
    dsoSleep(int(qMin<qint64>(seconds, 3600) * 1000));

    // The register no longer counts once three polls were made, an acquisition was seen or two
    // tries were used up; this holds until armTrigger or readWaveforms resets the counters.
    if (m_polls == 3 || m_acquisitionSeen || m_armRetries >= 2)
        return 0;
    if (v & 0x2000)
        return kArmedBit;
    // Reached only when bit 0x2000 was clear; the second such miss makes later calls return 0
    // whatever the register says.
    ++m_armRetries;
    return 0;
}

// Only polls that got an answer are counted, so a failed query does not bring the third one
// nearer.
bool LeCroyDso2::isAcquisitionDone() {
    qint64 v = 0;
    if (!queryInr(&v))
        return false;
    ++m_polls;
    // The third answered poll reports completion whatever the register holds, which keeps a caller
    // from waiting on bit 0 without end.
    if (m_polls == 3)
        return true;
    if (!(v & 1))
        return false;
    ++m_armRetries;
    m_acquisitionSeen = true;
    return true;
}

// Parses the header byte by byte, since it may be split between two reads, and copies what follows
// straight into the sample area. After a malformed header or a full record it goes on reading to
// the end of the reply, so that no leftover bytes are taken for the answer to the next query.
bool LeCroyDso2::readChannelBlock(int k) {
    quint8* area = static_cast<quint8*>(samples(k));
    // Without a sample area the length is 0: the reply is still read to its end, but nothing is
    // copied.
    const qint64 length = area ? m_recordLength : 0;
    QByteArray head;
    qint64 declared = -1; // the block's byte count once its header is read
    qint64 placed = 0;
    bool malformed = false;
    for (;;) {
        ViByte chunk[kChunk];
        ViUInt32 got = 0;
        const ViStatus st = m_visa.viRead(m_session, chunk, kChunk, &got);
        if (st < 0) {
            // A reply cut off leaves the stream unknown.
            m_status = st;
            discardInput();
            return false;
        }
        qint64 at = 0;
        const qint64 n = qMin<qint64>(got, kChunk);
        while (declared < 0 && !malformed && at < n) {
            head += char(chunk[at++]);
            const int hash = head.indexOf('#');
            if (hash < 0) {
                // With no "#" among the first 32 bytes the reply is taken to carry no block.
                malformed = head.size() >= kHeaderSearch;
                continue;
            }
            if (head.size() < hash + 2)
                continue;
            // The digit after "#" says how many digits the byte count has: "#9000001000" has nine
            // of them and declares 1000 bytes. A digit of 0 is refused, as it gives no count, and
            // nine digits fit a qint64 easily.
            const int digits = head[hash + 1] - '0';
            if (digits < 1 || digits > 9) {
                malformed = true;
                break;
            }
            if (head.size() < hash + 2 + digits)
                continue;
            qint64 count = 0;
            for (int i = 0; i < digits && !malformed; ++i) {
                const char c = head[hash + 2 + i];
                malformed = c < '0' || c > '9';
                count = count * 10 + (c - '0');
            }
            if (!malformed)
                declared = count;
        }
        // The block's bytes fill the record from its start; those beyond
        // it or beyond the block are dropped with the rest of the reply.
        if (declared >= 0 && at < n) {
            // The smallest of three limits: bytes left in this chunk, room left in the record,
            // bytes left in the block. After the 16 header bytes of "DAT1,#9000001000" a full
            // chunk of 1000 gives 984 samples, and the next read supplies the other 16.
            const qint64 take = qMin(n - at, qMin(length, declared) - placed);
            if (take > 0) {
                std::memcpy(area + placed, chunk + at, size_t(take));
                placed += take;
            }
        }
        // VI_SUCCESS_MAX_CNT means the chunk was filled and more may follow; any other success
        // ends the reply. The test for zero bytes prevents an endless loop.
        if (st != VI_SUCCESS_MAX_CNT || got == 0)
            break;
    }
    // Turns signed samples into unsigned ones centred on 128: -128 becomes 0, 0 becomes 128 and
    // 127 becomes 255. Only bytes placed by this call are shifted.
    for (qint64 j = 0; j < placed; ++j)
        area[j] = quint8(area[j] - 128);
    // A block shorter than the record fails too, because the rest of the area would hold samples
    // that are not from this reply.
    if (malformed || declared < 0 || placed < length) {
        m_status = VI_ERROR_IO;
        return false;
    }
    return true;
}

bool LeCroyDso2::readWaveforms() {
    m_samplePeriod = double(float(1e-9));
    m_sampleRate = 10000000000LL;
    m_enabledMask = 0;
    const DsoModelRecord* m = model();
    // Headers must be off before the first query, since queryTrace compares the whole reply with
    // "ON".
    if (!m || !write("CHDR OFF"))
        return false;

    const int channels = channelCount();
    // One length serves all channels: the first positive figure is taken, even from a channel
    // whose trace is off.
    m_recordLength = 0;
    for (int k = 0; k < channels; ++k) {
        QByteArray descriptor;
        if (!queryTrace(k) || !queryDescriptor(k, &descriptor))
            return false;
        double p = 0;
        // The descriptor is the scope's word: never more than the model holds.
        if (m_recordLength <= 0 && descriptorField(descriptor, "PNTS_PER_SCREEN", &p) && std::isfinite(p))
            m_recordLength = int(qBound(0.0, p, double(m->memoryDepth)));
    }
    // The buffer is replaced only when the record outgrows it; a shorter record reuses the one at
    // hand.
    if (m_recordLength > m_capacity) {
        const int length = m_recordLength;
        m_recordLength = 0;
        if (!allocateSamples(length))
            return false;
    }

    double delay = 0;
    if (!queryNumber("TRIG_DELAY?", &delay, 32))
        return false;
    m_position = -delay - m_positionBias;

    for (int k = 0; k < channels; ++k) {
        if (!queryTrace(k))
            return false;
        if (!(m_enabledMask & (1 << k)))
            continue;
        double v = 0, factor = 0;
        QByteArray descriptor;
        // The attenuation is asked for but its value is not kept; a failure of that query still
        // ends the reading.
        if (!queryNumber(channelCommand("C%d:Volt_DIV?", k), &v, 32) ||
            !queryNumber(channelCommand("C%d:OFST?", k), &factor, 32) ||
            !query(channelCommand("C%d:ATTeNuation?", k), nullptr, 32) || !queryDescriptor(k, &descriptor))
            return false;
        m_voltsPerDiv[k] = v;
        m_factor[k] = factor;
        double offset = 0, gain = 0, interval = 0, horizOffset = 0;
        descriptorField(descriptor, "VERTICAL_OFFSET", &offset);
        descriptorField(descriptor, "VERTICAL_GAIN", &gain);
        descriptorField(descriptor, "HORIZ_INTERVAL", &interval);
        descriptorField(descriptor, "HORIZ_OFFSET", &horizOffset);
        m_horizInterval[k] = interval;
        m_horizOffset[k] = horizOffset;
        // A zero volts-per-division or gain has no scale rather than an
        // infinite one.
        const bool scaled = usable(v) && usable(gain);
        // Works out as 1000 * v * v / gain: 0.1 volts per division and a gain of 0.004 give 2500.
        // With a vertical offset of 0.05 the line below gives 32 / 0.1 * 0.05 = 16.
        m_scale[k] = scaled ? 1000.0 / (1.0 / v) * ((1.0 / gain) / (1.0 / v)) : 0.0;
        m_offset[k] = scaled ? 32.0 / v * offset : 0.0;
        // Period and rate are shared by all channels, so the last enabled channel with a usable
        // interval decides them.
        if (std::isfinite(interval) && interval > 0.0) {
            m_samplePeriod = interval;
            const double rate = 1.0 / interval;
            // Converting a double beyond the qint64 range is undefined, so a rate of 9.0e18 or
            // more becomes 0. An interval of 2e-10 gives about 5e9.
            m_sampleRate = rate < 9.0e18 ? qint64(rate) : 0;
        }
        // BYTE makes the scope send one byte per sample, which readChannelBlock relies on, so the
        // format goes out before the waveform is requested.
        if (!write("COMM_FORMAT OFF,BYTE,BIN") || !write(channelCommand("C%d:WF? DAT1", k)) ||
            !readChannelBlock(k))
            return false;
    }
    // Reached only when every enabled channel was read in full; the polling state is cleared for
    // the next acquisition.
    m_stateFlags = 1;
    m_polls = 0;
    m_acquisitionSeen = false;
    m_armRetries = 0;
    identify();
    return true;
}
