/*
 * Drives an oscilloscope through text lines over a numbered port and stores its waveforms as
 * 16-bit samples. connectAny finds the port and the model, whose family then selects the commands
 * in armTrigger and the read routine in readWaveforms. armTrigger also records the timebase scale
 * and the time, and armState and isAcquisitionDone judge by these alone, without asking the scope.
 * Replies arrive on the same stream as the sample blocks, so each query must be read, and each
 * unwanted block drained, before the next command.
 */
#include "engine/scope/GwDso.h"

#include "engine/scope/DsoSamples.h"
#include "engine/scope/GwDsoModels.h"

#include <QElapsedTimer>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// queryScale multiplies a channel's scale reply by one of these, chosen by the family's read
// routine.
constexpr double kScale0 = 43000.0;
constexpr double kScale1 = 38000.0;
constexpr double kScale23 = 39000.0;

qint16 bigEndian16(const char* p) {
    // The casts to quint8 prevent sign extension of the low byte; FF 38 gives -200.
    return qint16(quint16(quint8(p[0]) << 8 | quint8(p[1])));
}

float bigEndianFloat(const char* p) {
    const quint32 bits = quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 |
                         quint32(quint8(p[2])) << 8 | quint32(quint8(p[3]));
    float f;
    // Copies the bit pattern instead of converting the number: 3F 80 00 00 becomes 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

qint64 rateValueOf(double period) {
    // Yields ten times the rate, 10000000000 for a period of 1e-9 s. The range test precedes the
    // cast because converting an infinite or too large double to an integer is undefined.
    const double v = 10.0 / period;
    return std::isfinite(v) && v > 0 && v < 9e18 ? qint64(v) : 0;
}

} // namespace

GwDso::GwDso() : StackDsoBase(gwDsoModels(), 2) {
    m_mode = Mode16Bit;
    for (double& s : m_scale)
        s = kScale0;
}

GwDso::~GwDso() = default;

bool GwDso::writeLine(const std::string& text) {
    return m_link.write(text + "\r\n");
}

std::string GwDso::reply() {
    return m_link.readLine(kReplyMs);
}

// A missing number returns 0.0; callers that must tell this from a real zero pass `got`.
double GwDso::replyNumber(bool* got) {
    const std::string r = reply();
    double v = 0;
    const bool ok = leadingNumber(QByteArray::fromStdString(r), &v);
    if (got)
        *got = ok;
    return ok ? v : 0.0;
}

// The resource and the timeout are not used; like connectAddress, this searches the ports.
bool GwDso::connectResource(const QString&, int) {
    return connectAny();
}

bool GwDso::connectAddress(quint32, int) {
    return connectAny();
}

// Tries ports 1 to kPorts and keeps the first that answers with a known model. On success the link
// stays open, and the record length starts at the model's depth.
bool GwDso::connectAny() {
    for (int n = 1; n <= kPorts; ++n) {
        if (!m_link.open(n, kBaud))
            continue;
        writeLine("*IDN?");
        const int row = gwDsoModelOf(reply().c_str());
        if (row >= 0) {
            m_modelIndex = row;
            m_recordLength = gwDsoModels()[row].memoryDepth;
            // All channels start as enabled: four channels give 15.
            m_enabledMask = (1 << channelCount()) - 1;
            return true;
        }
        // A port that answers with no known model is let go at once.
        m_link.close();
    }
    return false;
}

// Checks that a known model still answers, without changing the stored model index.
bool GwDso::identify() {
    if (!writeLine("*IDN?"))
        return false;
    const std::string r = reply();
    return !r.empty() && gwDsoModelOf(r.c_str()) >= 0;
}

bool GwDso::isAcquisitionDone() {
    // The scale is in seconds and the clock in milliseconds: a scale of 0.5 means done once more
    // than 500 ms have passed.
    return double(dsoClockMs() - m_armTime) > m_timebaseScale * 1000.0;
}

int GwDso::armState() {
    if (double(dsoClockMs() - m_armTime) > m_timebaseScale * 1000.0 + 2000.0) {
        // Restarting the time here makes isAcquisitionDone count from the moment of arming. With a
        // scale of 0.5 that moment comes after more than 2500 ms.
        m_armTime = dsoClockMs();
        return kArmedBit;
    }
    return 0;
}

qint64 GwDso::setSampleRate(qint64 rate) {
    // The driver keeps ten times the rate, and its period as 10 / that.
    m_sampleRate = rate;
    // A rate of 10000000000 gives 1e-9 s; zero or less keeps the previous period.
    if (rate > 0)
        m_samplePeriod = 10.0 / double(rate);
    return rate;
}

bool GwDso::setCoupling(int channel, int coupling) {
    return setPerChannel(m_coupling, channel, coupling);
}

bool GwDso::setBandwidthLimit(int channel, int on) {
    return setPerChannel(m_bandwidthLimit, channel, on);
}

bool GwDso::setMode(int mode) {
    return mode == Mode16Bit;
}

int GwDso::enabledChannels(int channel) {
    // -1 asks for the whole mask. A single channel returns its bit, not 1: channel 2 gives 4 when
    // enabled.
    if (channel == -1)
        return m_enabledMask & ((1 << channelCount()) - 1);
    return anyChannel(channel) ? (m_enabledMask & (1 << channel)) : 0;
}

double GwDso::clearChannelFactor(int channel) {
    if (anyChannel(channel))
        m_factor[channel] = 0.0;
    return 0.0;
}

void GwDso::queryDisplayed() {
    m_enabledMask = 0;
    for (int k = 0; k < channelCount(); ++k) {
        writeLine(":CHAN" + std::to_string(k + 1) + ":DISP?");
        const std::string r = reply();
        // Accepts both spellings of a shown channel; anything else, an empty reply included,
        // leaves its bit clear.
        if (r.compare(0, 1, "1") == 0 || r.compare(0, 2, "ON") == 0)
            m_enabledMask |= 1 << k;
    }
}

bool GwDso::armTrigger(void*) {
    // Joins the lines into one write. Each list holds a single query, :TIM:SCAL?, so the next
    // replyNumber reads the scale and not another answer.
    const auto block = [this](std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* l : lines)
            text += std::string(l) + "\r\n";
        m_link.write(text);
    };
    switch (family()) {
    case 1:
        block({"*rst", ":CHAN1:DISP 1", ":CHAN2:DISP 1", ":TIM:SCAL?", ":TRIG:MOD 1", ":TRIG:SOUR 2",
               ":TRIG:TYP 0", ":TRIG:SLOP 0", ":TRIG:LEV 1.4"});
        m_timebaseScale = replyNumber();
        // The scale is raised to at least 5e-8, in the scope and here alike; a missing reply reads
        // as 0 and is raised too.
        if (m_timebaseScale < 5e-8) {
            writeLine(":TIM:SCAL 5.000E-08");
            m_timebaseScale = 5e-8;
        }
        writeLine(":SING");
        break;
    case 2:
    case 3:
        block({":TIM:SCAL?", ":TRIG:MOD NORM", ":TRIG:SOUR EXT", ":TRIG:TYP EDGE", ":TRIG:EDG:SLOP RIS",
               ":TRIG:COUP DC", ":TRIG:LEV 1.4"});
        m_timebaseScale = replyNumber();
        if (family() == 3) {
            writeLine(":ACQ:RECO?");
            // A record of 10000000 points is reduced to 1000000 before the acquisition starts.
            if (qint64(replyNumber()) == 10000000)
                writeLine(":ACQ:RECO 1000000");
        }
        writeLine(":SING");
        break;
    case 0:
        if (channelCount() == 2)
            block({":TIM:SCAL?", ":TRIG:MOD 3", ":TRIG:SOUR 4", ":TRIG:TYP 0", ":RUN", ":ACQ:LENG 1", ":STOP",
                   ":TRIG:SLOP 0", ":TRIG:COUP 1", ":TRIG:LEV 1.4"});
        else // the fourth input serves as the trigger input
            block({":TIM:SCAL?", ":TRIG:MOD 3", ":TRIG:SOUR 3", ":TRIG:TYP 0", ":RUN", ":ACQ:LENG 1", ":STOP",
                   ":CHAN4:SCAL 1", ":CHAN4:OFFS -3", ":CHAN4:INV 0", ":CHAN4:PROB 0", ":CHAN4:BWL 0",
                   ":CHAN4:COUP 1", ":CHAN4:DISP 0", ":TRIG:SLOP 0", ":TRIG:COUP 1", ":TRIG:LEV 1.4"});
        m_timebaseScale = replyNumber();
        writeLine(":RUN");
        break;
    default:
        break;
    }
    // Taken after the commands and replies, so their duration does not count as waiting time.
    m_armTime = dsoClockMs();
    return true;
}

// Parses a definite-length block header: in "#48008" the 4 announces four digits, and the block
// has 8008 bytes. "#0" is refused because it gives no length.
bool GwDso::blockHeader(long long* bytes) {
    char head[2] = {};
    if (m_link.read(head, 2, kReplyMs) != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9')
        return false;
    const size_t d = size_t(head[1] - '0');
    // Room for nine digits and the zero that ends the string for strtoll.
    char digits[10] = {};
    if (m_link.read(digits, d, kReplyMs) != d)
        return false;
    char* end = nullptr;
    *bytes = std::strtoll(digits, &end, 10);
    return end == digits + d && *bytes >= 0;
}

void GwDso::drainBlock() {
    char piece[1000];
    // A read that comes back short means the stream has run dry within the timeout.
    while (m_link.read(piece, sizeof piece, kReplyMs) == sizeof piece) {
    }
    m_link.discardInput();
}

void GwDso::zeroChannel(int channel) {
    if (void* p = samples(channel))
        std::memset(p, 0, size_t(m_recordLength) * 2);
}

// Stores the scale and returns the channel's number as text for the caller's next command. A reply
// of 0.5 with unit 43000 gives 21500; without a number the unit itself is used.
std::string GwDso::queryScale(int k, double unit) {
    const std::string n = std::to_string(k + 1);
    writeLine(":CHAN" + n + ":SCAL?");
    bool got = false;
    const double scale = replyNumber(&got);
    m_scale[k] = got ? scale * unit : unit;
    return n;
}

bool GwDso::askMemory(int k, double unit) {
    if (!(m_enabledMask & (1 << k)))
        return false;
    // queryScale finishes its own query and reply while this text is being built, so the memory
    // request goes out after it.
    writeLine(":ACQ" + queryScale(k, unit) + ":MEM?");
    return true;
}

bool GwDso::readBlock(int k, long long bytes, bool fits, std::vector<char>* block) {
    // A block of the wrong size is still consumed, and the channel zeroed, so that neither the
    // stream nor the buffer keeps old data.
    if (!fits) {
        drainBlock();
        zeroChannel(k);
        return false;
    }
    block->resize(static_cast<size_t>(bytes));
    if (m_link.read(block->data(), block->size(), kReplyMs) == block->size())
        return true;
    m_link.discardInput();
    zeroChannel(k);
    return false;
}

void GwDso::storeBlock(int k, const std::vector<char>& block, long count) {
    qint16* out = static_cast<qint16*>(samples(k));
    // The samples start after 8 leading bytes, so the block must hold 2 * count + 8 bytes.
    for (long j = 0; j < count; ++j)
        out[j] = bigEndian16(block.data() + 8 + 2 * j);
    m_link.readLine(100); // the line end after the block
    m_stateFlags = 1;
}

bool GwDso::readFamily0() {
    writeLine(":ACQ:LENG?");
    const long length = std::atol(reply().c_str());
    if (length < 1 || length > 25000)
        return false;
    queryDisplayed();
    if (!allocateSamples(int(length)))
        return false;
    m_position = 0;
    for (int k = 0; k < channelCount(); ++k) {
        if (!askMemory(k, kScale0))
            continue;
        long long bytes = 0;
        const bool header = blockHeader(&bytes);
        std::vector<char> block;
        // A length of 1000 requires exactly 2008 bytes. The block begins with the sampling period
        // as a float, read below.
        if (!readBlock(k, bytes, header && bytes == 2LL * length + 8, &block))
            continue;
        const float period = bigEndianFloat(block.data());
        if (period > 0 && std::isfinite(period)) {
            m_samplePeriod = period;
            m_sampleRate = rateValueOf(period);
        }
        storeBlock(k, block, length);
    }
    return m_stateFlags != 0;
}

bool GwDso::readFamily1() {
    writeLine(":TIM:SCAL?");
    const double s = replyNumber();
    const int index = gwDsoTimebaseIndex(s);
    if (index < 0)
        return false;
    const qint64 rate = gwDsoTimebaseRate(index);
    // m_sampleRate holds ten times the rate, while the period comes from the plain rate.
    m_sampleRate = rate * 10;
    m_samplePeriod = 1.0 / double(rate);
    writeLine(":TIM:DEL?");
    m_position = -replyNumber();
    bool first = true;
    for (int k = 0; k < channelCount(); ++k) {
        if (!askMemory(k, kScale1))
            continue;
        long long bytes = 0;
        if (!blockHeader(&bytes)) {
            m_link.discardInput();
            continue;
        }
        // Three sizes are accepted, each 8 bytes plus 2 per sample: 8008 gives 4000 samples. Other
        // blocks are drained.
        const long m = bytes == 8008 ? 4000 : bytes == 2000008 ? 1000000 : bytes == 4000008 ? 2000000 : 0;
        if (m == 0) {
            drainBlock();
            continue;
        }
        // The first usable channel fixes the record length; a later one of another length is
        // drained and zeroed.
        if (first) {
            first = false;
            if (!allocateSamples(int(m)))
                return false;
        }
        std::vector<char> block;
        if (!readBlock(k, bytes, m == m_recordLength, &block))
            continue;
        m_lastChannel = k;
        storeBlock(k, block, m);
    }
    return m_stateFlags != 0;
}

bool GwDso::readFamily23() {
    m_position = 0;
    const DsoModelRecord* model = this->model();
    long long previous = 0;
    bool first = true;
    for (int k = 0; k < channelCount(); ++k) {
        if (!(m_enabledMask & (1 << k)))
            continue;
        const std::string n = queryScale(k, kScale23);
        if (family() == 3) {
            writeLine(":ACQ:RECO?");
            long long d = qint64(replyNumber());
            if (d == 0)
                d = previous / 2;
            (void)d; // the block carries its own count; the depth bounds it below
        }
        writeLine(":ACQ" + n + ":MEM?");
        // The memory dump: text lines (sampling period, trigger address, …)
        // and the sample block, read until the block is whole.
        std::string data;
        size_t blockStart = std::string::npos;
        long long bytes = -1;
        QElapsedTimer clock;
        clock.start();
        // Collects data in short reads until the announced block is complete or kReplyMs has
        // passed. The header may arrive in pieces, so it is parsed again on each round until all
        // its digits are there.
        for (;;) {
            char chunk[65536];
            const int left = int(qMax<qint64>(0, kReplyMs - clock.elapsed()));
            const size_t got2 = m_link.read(chunk, sizeof chunk, qMin(left, 50));
            data.append(chunk, got2);
            if (bytes < 0) {
                const size_t hash = data.find('#');
                if (hash != std::string::npos && hash + 2 <= data.size() && data[hash + 1] >= '1' &&
                    data[hash + 1] <= '9') {
                    const size_t d = size_t(data[hash + 1] - '0');
                    if (hash + 2 + d <= data.size()) {
                        bytes = std::atoll(data.substr(hash + 2, d).c_str());
                        blockStart = hash + 2 + d;
                    }
                }
            }
            if (bytes >= 0 && data.size() >= blockStart + size_t(bytes))
                break;
            if (left <= 0)
                break;
        }
        if (bytes < 0)
            continue;
        // The count is outside data: never beyond the model's memory or what came.
        const long long samplesIn = qMin<long long>(bytes / 2, (long long)(data.size() - blockStart) / 2);
        // A count beyond the model's depth is dropped, but a block that merely came short is used
        // as far as it goes.
        if (bytes / 2 > model->memoryDepth || samplesIn <= 0) {
            m_link.discardInput();
            continue;
        }
        previous = bytes;
        if (first) {
            first = false;
            if (!allocateSamples(int(bytes / 2)))
                return false;
        }
        m_lastChannel = k;
        qint16* out = static_cast<qint16*>(samples(k));
        const long long count = qMin<long long>(m_recordLength, samplesIn);
        for (long long j = 0; j < count; ++j) {
            const qint16 v = bigEndian16(data.data() + blockStart + 2 * j);
            // A raw value of -1, bytes FF FF, is stored as 0.
            out[j] = v == -1 ? 0 : v;
        }
        // Clears the part of the record that this channel did not fill.
        for (long long j = count; j < m_recordLength; ++j)
            out[j] = 0;
        const size_t period = data.find("Sampling Period,");
        if (period != std::string::npos) {
            double p = 0;
            // The label is 16 characters long, so the number is looked for right behind it.
            if (leadingNumber(QByteArray::fromStdString(data.substr(period + 16, 32)), &p) && p > 0) {
                m_samplePeriod = p;
                m_sampleRate = rateValueOf(p);
            }
            const size_t trigger = data.find("Trigger Address,");
            if (trigger != std::string::npos)
                m_position = double(std::atol(data.c_str() + trigger + 16) - 12499) * m_samplePeriod;
        }
        m_stateFlags = 1;
    }
    return m_stateFlags != 0;
}

bool GwDso::readWaveforms() {
    // Starting values for replies without a usable period; the rate is again ten times the real
    // one. The cleared m_stateFlags lets the read routines report whether any channel was stored.
    m_samplePeriod = double(1e-9f);
    m_stateFlags = 0;
    m_sampleRate = 10000000000LL;
    switch (family()) {
    case 0:
        return readFamily0();
    case 1:
        return readFamily1();
    case 2:
    case 3:
        return readFamily23();
    default:
        return false;
    }
}

void GwDso::computeLevelRange() {
    const int n = m_recordLength;
    for (int k = 0; k < channelCount(); ++k) {
        const qint16* p = static_cast<const qint16*>(samples(k));
        if (!p || n <= 0)
            continue;
        const double o = m_offset[k], s = m_scale[k];
        double high = std::trunc(p[0] * s + o), low = high;
        for (int j = 1; j < n; ++j) {
            const double v = std::trunc(p[j] * s) + o;
            high = qMax(high, v);
            low = qMin(low, v);
        }
        // Limits the double to the int range before the cast, which would otherwise be undefined.
        maxLevel[k] = qint32(qBound(double(INT_MIN), high, double(INT_MAX)));
        minLevel[k] = qint32(qBound(double(INT_MIN), low, double(INT_MAX)));
    }
}
