#include "engine/scope/VqDso.h"

#include "engine/scope/DsoSamples.h"
#include "engine/scope/VisaBinding.h"

#include <QLibrary>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Words of a model row.
enum { kTriggerDivisor = 0, kPositionRange = 1, kBufferPoints = 2, kXOffset = 3 };

DsoModelRecord row(const char* name, qint64 bandwidth, qint64 rate, qint32 length, qint32 channels,
                   qint32 divisor, qint32 range, qint32 points) {
    DsoModelRecord r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.bandwidth = bandwidth;
    r.sampleRate = rate;
    r.memoryDepth = length;
    r.channelCount = channels;
    r.words[kTriggerDivisor] = divisor;
    r.words[kPositionRange] = range;
    r.words[kBufferPoints] = points;
    r.driverCode = StackDso::CodeVq;
    return r;
}

// Process-wide: a connection renames its row and sets its channel count, and
// a read stores its x offset there, for the rest of the process.
DsoModelRecord g_models[] = {
    row("Velqor JX-457", 100000000, 50000000, 64000, 6, 2, 10000, 65536),
    row("Velqor JX-458", 200000000, 100000000, 64000, 6, 2, 10000, 65536),
    row("Velqor JX-467", 200000000, 100000000, 512000, 6, 16, 1250, 524288),
    row("Velqor JX-457B", 100000000, 50000000, 64000, 6, 2, 10000, 65536),
    row("Velqor JX-458B", 200000000, 100000000, 64000, 6, 2, 10000, 65536),
    row("Velqor JX-467B", 200000000, 100000000, 512000, 6, 2, 10000, 524288),
    row("Velqor JX-468B", 200000000, 100000000, 2048000, 6, 2, 10000, 2097152),
    row("Velqor RM-584A", 200000000, 500000000, 10000, 6, 2, 10000, 10240),
    row("Velqor RM-586A", 200000000, 500000000, 64000000, 6, 2, 10000, 67108864),
    row("Velqor RM-798A", 200000000, 500000000, 1000000, 4, 2, 10000, 67108864),
    row("End", 0, 0, 0, 0, 0, 0, 0),
};
constexpr int kModelCount = 10;

const VqDso::IdentityRow kIdentities[] = {
    {"--JX-457", 0, 0x0457},    {"--JX-458", 1, 0x0458},      {"--JX-467", 2, 0x0467},
    {"JX-457", 3, 0x0457},      {"JX-458", 4, 0x0458},        {"JX-467", 5, 0x0467},
    {"JX-468", 6, 0x0468},      {"RM584A", 7, 0x0584},        {"RM586A", 8, 0x0586},
    {"RM584B", 7, 0x0584},      {"RM586B", 8, 0x0586},        {"RM584E", 7, 0x0584},
    {"RM586E", 8, 0x0586},      {"RM584F", 7, 0x0584},        {"RM586F", 8, 0x0586},
    {"RM586H", 8, 0x0586},      {"Ostrivo RM586", 8, 0x0586}, {"Ostrivo RM584", 7, 0x0584},
    {"NJX738S", 4, 0x0458},     {"NJX738", 3, 0x0457},        {"NJX739S", 4, 0x0458},
    {"NJX749S", 4, 0x0458},     {"NJX-873S-10k", 7, 0x0584},  {"NJX-873S-64M", 8, 0x0586},
    {"NJX-873S-HR", 8, 0x0586}, {"YVS759D", 9, 0x07980501},   {"YVS759E", 9, 0x07980502},
    {"YVS759B", 9, 0x07980503}, {"YVS759H", 9, 0x07980500},   {"YVS759V", 9, 0x07980504},
    {"RM798H", 9, 0x07980550},  {"RM798B", 9, 0x07980551},    {"RM798E", 9, 0x07980552},
    {"RM798V", 9, 0x07980554},
};
constexpr int kIdentityCount = int(sizeof kIdentities / sizeof kIdentities[0]);
static_assert(kIdentityCount == 34, "34 identity texts");

const qint64 kRatesA[] = {200000000, 100000000, 50000000, 20000000, 10000000, 5000000, 2000000,
                          1000000,   500000,    200000,   100000,   50000,    20000,   10000,
                          5000,      2000,      1000,     500,      200,      100,     0};
const qint64 kRatesB[] = {500000000, 250000000, 100000000, 50000000, 25000000, 10000000, 5000000, 2500000,
                          1000000,   500000,    250000,    100000,   50000,    25000,    10000,   5000,
                          2500,      1000,      500,       250,      100,      0};
const qint64 kScaleRatesA[] = {100000000, 40000000, 20000000, 10000000, 4000000, 2000000, 1000000,
                               400000,    200000,   100000,   40000,    20000,   10000,   4000,
                               2000,      1000,     400,      200,      100,     40,      20};
const qint64 kVoltsPerDiv[] = {10000000, 5000000, 2000000, 1000000, 500000, 200000,
                               100000,   50000,   20000,   10000,   5000,   2000};
const qint64 kRecordLengths[] = {64000000, 25000000, 10000000, 5000000, 1000000,
                                 500000,   100000,   50000,    10000};

bool largeModel(int record) {
    return record >= 7 && record <= 9;
}

double roundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

} // namespace

struct VqDso::Library {
    std::unique_ptr<QLibrary> lib;
    int (*openRM)(void*) = nullptr;
    int (*closeRM)() = nullptr;
    int (*write)(const char*) = nullptr;
    int (*read)(void*, int) = nullptr;
    int (*errCode)() = nullptr;
    int (*selectAppType)(int) = nullptr;
};

VqDso::VqDso() : StackDsoBase(g_models, 2) {
    m_mode = Mode16Bit;
    m_enabledMask = 0;
    for (double& s : m_scale)
        s = 1.0;
}

VqDso::~VqDso() {
    freeBuffer();
    release();
}

const DsoModelRecord* VqDso::models() {
    return g_models;
}

const VqDso::IdentityRow* VqDso::identities(int* count) {
    if (count)
        *count = kIdentityCount;
    return kIdentities;
}

QByteArray VqDso::modelText(const QByteArray& reply) {
    QByteArray text = reply.left(reply.indexOf('\0') < 0 ? reply.size() : reply.indexOf('\0'));
    const int comma = text.indexOf(',');
    if (comma < 0 || text.size() < 7)
        return QByteArray();
    // The comma ends the text only where it comes at the seventh character
    // or later; an earlier one leaves the whole rest.
    QByteArray model = comma >= 6 ? text.mid(6, comma - 6) : text.mid(6);
    return model.size() > 31 ? QByteArray() : model;
}

// ---- library ----

bool VqDso::openLibrary(int which) {
    auto lib = std::make_unique<Library>();
    lib->lib =
        VisaBinding::loadLibrary({which == 1 ? QStringLiteral("VqVisa64") : QStringLiteral("VqRM7QVisa64")});
    if (!lib->lib) {
        m_error = ErrorLibrary;
        return false;
    }
    QLibrary& l = *lib->lib;
    lib->openRM = reinterpret_cast<int (*)(void*)>(l.resolve("viOpenRM"));
    lib->closeRM = reinterpret_cast<int (*)()>(l.resolve("viCloseRM"));
    lib->write = reinterpret_cast<int (*)(const char*)>(l.resolve("viWrite"));
    lib->read = reinterpret_cast<int (*)(void*, int)>(l.resolve("viRead"));
    lib->errCode = reinterpret_cast<int (*)()>(l.resolve("viErrCode"));
    if (which == 1)
        lib->selectAppType = reinterpret_cast<int (*)(int)>(l.resolve("viSelectAppType"));
    if (!lib->openRM || !lib->closeRM || !lib->write || !lib->read || !lib->errCode ||
        (which == 1 && !lib->selectAppType)) {
        m_error = ErrorLibrary;
        return false;
    }
    if (which == 1 && lib->selectAppType(101) == 0)
        return false;
    if (lib->openRM(nullptr) == 0) {
        m_error = lib->errCode() == 7 ? ErrorDriver : ErrorLibrary;
        return false;
    }
    m_lib = std::move(lib);
    m_active = which;
    return true;
}

void VqDso::release() {
    if (m_lib && m_lib->lib && m_lib->lib->isLoaded()) {
        if (m_lib->closeRM)
            m_lib->closeRM();
        m_lib->lib->unload();
    }
    m_lib.reset();
    m_active = 0;
}

bool VqDso::write(const QByteArray& command) {
    if (!m_lib)
        return false;
    if (m_lib->write(command.constData()) == 0) {
        m_linkOk = false;
        return false;
    }
    return true;
}

bool VqDso::exchange(const QByteArray& command, QByteArray* reply, int size) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_lib)
        return false;
    if (!command.isEmpty())
        write(command);
    QByteArray buffer(qMax(2, size) + 1, '\0');
    if (m_lib->read(buffer.data(), qMax(2, size)) == 0)
        return false;
    buffer.truncate(int(strnlen(buffer.constData(), size_t(qMax(2, size)))));
    if (reply)
        *reply = buffer;
    return true;
}

bool VqDso::exchangeInt(const QByteArray& command, long long* value, int size) {
    QByteArray reply;
    if (!exchange(command, &reply, size))
        return false;
    *value = std::strtoll(reply.constData(), nullptr, 10);
    return true;
}

bool VqDso::exchangeNumber(const QByteArray& command, double* value, int size) {
    QByteArray reply;
    if (!exchange(command, &reply, size))
        return false;
    double v = 0;
    if (!StackDsoBase::leadingNumber(reply, &v))
        return false;
    *value = v;
    return true;
}

bool VqDso::exchangeIs(const QByteArray& command, const char* text) {
    QByteArray reply;
    return exchange(command, &reply) && reply == text;
}

// ---- connection ----

bool VqDso::connectResource(const QString&, int) {
    return connectAny();
}

bool VqDso::connectAddress(quint32, int) {
    return connectAny();
}

void VqDso::queryProbe(int channel) {
    const QByteArray n = QByteArray::number(channel + 1);
    long long v = 0;
    if (exchangeIs("CH" + n + ":PROBETYPE?", "CURRENT")) {
        if (exchangeInt("CH" + n + ":PROBECURRENT?", &v))
            m_probe[channel] = qint32(quint32(qint32(double(v) * 0.001)) | 0x80000000u);
    } else if (exchangeInt("CH" + n + ":PROBE?", &v)) {
        m_probe[channel] = qint32(v);
    }
}

bool VqDso::connectAny() {
    m_modelIndex = -1;
    if (m_lib && m_lib->closeRM)
        m_lib->closeRM();
    release();
    if (!openLibrary(1) && !openLibrary(2))
        return false;

    long long n = 0;
    if (!exchangeInt("*NUMCHS?", &n) || n <= 0 || n > kMaxChannels) {
        // A channel count beyond the driver's arrays is no scope it can serve.
        release();
        m_error = ErrorLibrary;
        return false;
    }
    m_settings = 0;
    QByteArray reply;
    const QByteArray model = exchange("*IDN?", &reply) ? modelText(reply) : QByteArray();
    const IdentityRow* found = nullptr;
    for (const IdentityRow& r : kIdentities) {
        if (!model.isEmpty() && model.contains(r.text)) {
            found = &r;
            break;
        }
    }
    if (!found) {
        m_error = ErrorLibrary;
        return false;
    }
    DsoModelRecord& rec = g_models[found->record];
    std::memset(rec.name, 0, sizeof rec.name);
    std::strncpy(rec.name, found->text, sizeof rec.name - 1);
    rec.channelCount = qint32(n);
    m_modelIndex = found->record;
    const int channels = int(n);
    for (int k = 0; k < channels; ++k)
        queryProbe(k);
    if (found->code == 0x0586 && rec.memoryDepth == 64000000) {
        if (n == 6)
            rec.memoryDepth = 16000000;
        else if (n == 4)
            rec.memoryDepth = 32000000;
    }
    m_position = double(rec.words[kPositionRange]) / 200.0;
    m_triggerOffset = -4.5e-8;
    m_sampleRate = 100000000;
    m_samplePeriod = 1e-8;
    for (qint64& v : m_voltsPerDiv)
        v = 100000;
    m_settings = 0;
    m_enabledMask = (1 << channels) - 1;
    if (!allocateForModel()) {
        // No memory for the model's record: no connection rather than a crash.
        m_error = ErrorDriver;
        m_modelIndex = -1;
        release();
        return false;
    }
    m_error = ErrorNone;
    m_applyPending = 0;
    m_linkOk = true;
    return true;
}

bool VqDso::disconnect() {
    release();
    return true;
}

bool VqDso::identify() {
    if (!m_lib)
        return false;
    if (!exchange("*STB?", nullptr)) {
        m_linkOk = false;
        return false;
    }
    return m_linkOk;
}

// ---- buffer ----

void VqDso::freeBuffer() {
    std::free(m_samples);
    m_samples = nullptr;
}

void* VqDso::allocateSamples(int length) {
    if (m_samples && length == m_recordLength)
        return m_samples;
    freeBuffer();
    m_recordLength = qMax(0, length);
    const size_t bytes = size_t(m_recordLength) * size_t(qMax(0, channelCount())) * sizeof(quint16);
    m_samples = static_cast<quint16*>(dsoAllocateZeroed(bytes));
    if (!m_samples && bytes) {
        m_error = ErrorDriver;
        m_recordLength = 0;
    }
    return m_samples;
}

bool VqDso::allocateForModel() {
    freeBuffer();
    const DsoModelRecord* m = model();
    if (!m)
        return false;
    qint64 length = 0;
    if (!largeModel(m_modelIndex))
        length = m->memoryDepth;
    else if (m_recordIndex >= 0 && m_recordIndex < 9)
        length = kRecordLengths[m_recordIndex];
    m_recordLength = int(length);
    if (length == 0)
        return true;
    return allocateSamples(int(length)) != nullptr;
}

void* VqDso::samples(int channel) {
    if (!m_samples || channel < 0 || channel >= channelCount())
        return nullptr;
    return m_samples + size_t(channel) * size_t(m_recordLength);
}

void VqDso::selectRecordLengthIndex(int index) {
    if (m_samples && index == m_recordIndex)
        return;
    m_recordIndex = index;
    if (model() && !allocateForModel())
        m_error = ErrorDriver;
}

// ---- settings ----

const qint64* VqDso::rateList() const {
    return largeModel(m_modelIndex) ? kRatesB : kRatesA;
}

qint64 VqDso::setSampleRate(qint64 rate) {
    const qint64* list = rateList();
    qint64 pick = 0;
    for (int i = 0; list[i]; ++i) {
        if (list[i] == rate) {
            pick = list[i];
            break;
        }
        if (list[i] < rate) {
            pick = i == 0 ? list[0] : list[i - 1];
            break;
        }
        pick = list[i]; // below every entry: the last one
    }
    const DsoModelRecord* m = model();
    if (m && m->sampleRate > 0)
        pick = qMin(pick, m->sampleRate);
    if (pick > 0) {
        m_sampleRate = pick;
        m_samplePeriod = 1.0 / double(pick);
    }
    return m_sampleRate;
}

qint64 VqDso::scaleValue(qint64 rate) const {
    if (largeModel(m_modelIndex)) {
        const qint64* list = kRatesB;
        int pick = 0;
        for (int i = 0; list[i]; ++i)
            if (list[i] >= rate)
                pick = i;
        return qint64(1e15 / double(list[pick]));
    }
    int pick = 0;
    for (int i = 0; i < int(sizeof kScaleRatesA / sizeof kScaleRatesA[0]); ++i)
        if (kScaleRatesA[i] >= rate)
            pick = i;
    return qint64(2e14 / double(kScaleRatesA[pick]));
}

int VqDso::setVoltsPerDiv(int channel, int microvolts) {
    if (channel < 0 || channel >= kMaxChannels)
        return 0;
    qint64 pick = kVoltsPerDiv[11];
    for (qint64 v : kVoltsPerDiv) {
        if (v <= microvolts) {
            pick = v;
            break;
        }
    }
    m_voltsPerDiv[channel] = pick;
    return int(pick);
}

int VqDso::voltsPerDiv(int channel) {
    return anyChannel(channel) ? int(m_voltsPerDiv[channel]) : 0;
}

bool VqDso::setCoupling(int channel, int coupling) {
    if (!anyChannel(channel))
        return false;
    m_settings = coupling ? (m_settings | (1u << channel)) : (m_settings & ~(1u << channel));
    return true;
}

int VqDso::coupling(int channel) {
    return anyChannel(channel) && (m_settings & (1u << channel)) ? 1 : 0;
}

bool VqDso::setBandwidthLimit(int channel, int on) {
    if (!anyChannel(channel))
        return false;
    const quint32 bit = 1u << (16 + channel);
    m_settings = on ? (m_settings | bit) : (m_settings & ~bit);
    return true;
}

int VqDso::bandwidthLimit(int channel) {
    return anyChannel(channel) && (m_settings & (1u << (16 + channel))) ? 1 : 0;
}

bool VqDso::setHorizontalPosition(const double* percent) {
    const DsoModelRecord* m = model();
    if (!percent || !m)
        return false;
    const double range = double(m->words[kPositionRange]) / 100.0;
    double* p = const_cast<double*>(percent);
    if (*p < 0 || *p > range) {
        *p = range / 2;
        return false;
    }
    m_position = *p;
    m_triggerOffset = (*p - range / 2) * double(m_recordLength) * m_samplePeriod / 100.0 - m_latency;
    return true;
}

qint64 VqDso::timeToIndex(double t) {
    const DsoModelRecord* m = model();
    if (!m || !(m_samplePeriod > 0) || m->words[kTriggerDivisor] == 0)
        return 0;
    const double p = m_samplePeriod;
    const double v = ((double(m_recordLength / m->words[kTriggerDivisor]) * p + m_triggerOffset -
                       double(m->words[kXOffset]) * 1e-12 - 4.5e-8 + t) /
                      p) +
                     0.5;
    return std::isfinite(v) && std::fabs(v) < 9e18 ? qint64(v) : 0;
}

bool VqDso::modelNumber(int* number) {
    if (m_modelIndex < 0 || !number)
        return false;
    *number = m_modelIndex;
    return true;
}

double VqDso::channelOffsetB(int channel) {
    return anyChannel(channel) ? m_offsetB[channel] : 0.0;
}

bool VqDso::setChannelScale(int channel, double scale) {
    return StackDsoBase::setChannelScale(channel, scale / 1000.0);
}

bool VqDso::setChannelOffsetB(int channel, double offset) {
    if (anyChannel(channel))
        m_offsetB[channel] = offset;
    return true;
}

bool VqDso::setMode(int mode) {
    if (mode != 0 && mode != 2)
        return false;
    m_mode = mode;
    return true;
}

int VqDso::modeBit() {
    switch (m_mode) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 8;
    }
}

int VqDso::probeFactor(int channel, bool) {
    return anyChannel(channel) ? m_probe[channel] : 0;
}

void VqDso::setProbeFactor(int channel, int value) {
    if (anyChannel(channel))
        m_probe[channel] = value;
}

int VqDso::measurement(int channel, int item) {
    if (!anyChannel(channel) || item < 0 || item > 2)
        return 0;
    const double v = m_measure[channel][item];
    return std::isfinite(v) && std::fabs(v) < 2e9 ? int(v) : 0;
}

int VqDso::effectiveValue(int index, int value) {
    if (m_applyPending)
        return value;
    return anyChannel(index) ? m_screenPosition[index] : 0;
}

// ---- acquisition ----

int VqDso::statusBits(bool* ok) {
    long long v = 0;
    *ok = exchangeInt("*STB?", &v);
    return int(v);
}

bool VqDso::armTrigger(void* scratch) {
    if (!m_lib)
        return false;
    qint32 keep = 0;
    if (scratch)
        std::memcpy(&keep, static_cast<const char*>(scratch) + 32, sizeof keep);
    const bool ownTrigger = keep == 1;
    const int channels = channelCount();
    bool ok = false;
    if (!ownTrigger) {
        if (!exchangeIs("TRIGGER:A:METHOD?", "EDGE RISING"))
            write("TRIGGER:A:METHOD EDGE RISING");
        if (!exchangeIs("TRIGGER:A:MODE?", "2"))
            write("TRIGGER:A:MODE SINGLE");
        if (!exchangeIs("TRIGGER:A:SOURCE?", "EXT")) {
            write("TRIGGER:A:SOURCE EXT");
            const int stb = statusBits(&ok);
            if (ok && (stb & 0xF) == 4) {
                write("RUNSTOP");
                dsoSleep(200);
            }
        }
    }
    if (m_applyPending) {
        long long v = 0;
        for (int k = 0; k < channels; ++k) {
            const QByteArray ch = "CH" + QByteArray::number(k + 1);
            const qint64 mv = m_voltsPerDiv[k] / 1000;
            if (exchangeInt(ch + ":VOLTS?", &v) && v != mv)
                write(ch + ":VOLTS " + QByteArray::number(mv));
            if (exchangeInt(ch + ":Probe?", &v) && v != m_probe[k])
                write(ch + ":Probe " + QByteArray::number(m_probe[k]));
            const bool limit = bandwidthLimit(k);
            if (!exchangeIs(ch + ":BWLimit?", limit ? "20MHZ" : "FULL"))
                write(ch + (limit ? ":BWLimit 20MHZ" : ":BWLimit FULL"));
            const bool ac = coupling(k);
            if (!exchangeIs(ch + ":Coupling?", ac ? "AC" : "DC"))
                write(ch + (ac ? ":Coupling AC" : ":Coupling DC"));
        }
        if (exchangeInt("Horizontal:RecordLength?", &v) && v != m_recordLength)
            write("Horizontal:RecordLength " + QByteArray::number(m_recordLength));
        double position = 0;
        if (exchangeNumber("Horizontal:TRIGGER:POSITION?", &position) && position != m_position)
            write("Horizontal:TRIGGER:POSITION " + QByteArray::number(m_position, 'f', 6) + '%');
        write("Horizontal:Scale " + QByteArray::number(scaleValue(m_sampleRate)));
    } else {
        m_recordIndex = -1;
    }
    for (int k = 0; k < channels; ++k)
        queryProbe(k);
    if (!ownTrigger) {
        int stb = statusBits(&ok);
        if (!ok)
            return false; // a scope that does not answer is not armed
        if ((stb & 0xF) == 2)
            write("RUNSTOP");
        if ((stb & 0xF) == 4 || (stb & 0xF) == 2) {
            // A scope that keeps running, or stops answering, ends the wait
            // after a time limit; stacking is then off for this capture.
            int waited = 0;
            do {
                if (m_stopArming || waited >= kRunStateLimitMs)
                    return false;
                write("RUNSTOP");
                dsoSleep(400);
                waited += 400;
                stb = statusBits(&ok);
                if (!ok)
                    return false;
            } while ((stb & 0xF) == 4);
        }
    }
    return true;
}

int VqDso::armState() {
    if (!m_lib)
        return 0;
    bool ok = false;
    const int low = statusBits(&ok) & 0xF;
    if (!ok)
        return 0;
    return low == 0 ? kArmedBit : (low == 1 || low == 2) ? 8 : 0;
}

bool VqDso::isAcquisitionDone() {
    if (!m_linkOk || !m_lib)
        return false;
    bool ok = false;
    const int stb = statusBits(&ok);
    if (!ok || !(stb & 0x80))
        return false;
    long long length = 0;
    if (exchangeInt("HORIZONTAL:RECORDLENGTH?", &length) && length != m_recordLength && length >= 0 &&
        length <= recordLength(0) && length <= INT_MAX)
        allocateSamples(int(length));
    return true;
}

bool VqDso::readWaveforms() {
    if (!m_linkOk || !m_lib)
        return false;
    m_stateFlags = 1;
    const int channels = channelCount();
    long long xOffset = 0;
    for (int k = 0; k < channels; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        write("DATA:SOURCE:CH" + n);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            write("WAVEFORM?");
            quint16* area = static_cast<quint16*>(samples(k));
            const qint64 bytes = 2 * qint64(m_recordLength);
            if (area && bytes > 0 && bytes <= INT_MAX)
                m_lib->read(area, int(bytes));
        }
        long long v = 0;
        if (exchangeInt("WFMPRE:XOFS?", &v, 64))
            xOffset = v;
        double d = 0;
        if (exchangeNumber("CH" + n + ":VOLTS?", &d, 64))
            m_voltsPerDiv[k] = qint64(std::trunc(d)) * 1000;
        exchange("CH" + n + ":OFFSET?", nullptr, 64);
        if (exchangeNumber("CH" + n + ":POSition?", &d, 64))
            m_screenPosition[k] = int(roundHalfAway(d * -4));
        const char* items[3] = {"MEASurement:VPP?", "MEASurement:VHIGH?", "MEASurement:VLOW?"};
        for (int i = 0; i < 3; ++i) {
            QByteArray reply;
            if (exchange(items[i], &reply, 64) && StackDsoBase::leadingNumber(reply, &d))
                m_measure[k][i] = reply.contains("mV") ? d : d * 1000.0;
        }
    }
    long long x = 0;
    if (exchangeInt("WFMPRE:XINCR?", &x, 64) && x > 0) {
        m_sampleRate = 1000000000000LL / x;
        if (m_sampleRate > 0)
            m_samplePeriod = 1.0 / double(m_sampleRate);
    }
    double position = 0;
    if (exchangeNumber("Horizontal:TRIGGER:POSITION?", &position))
        m_position = position;
    if (model() && channels > 0)
        g_models[m_modelIndex].words[kXOffset] = qint32(qBound<long long>(INT_MIN, xOffset, INT_MAX));
    for (int k = 0; k < channels; ++k)
        exchange("CH" + QByteArray::number(k + 1) + ":PROBE?", nullptr);
    for (int k = 0; k < channels; ++k) {
        write("DATA:SOURCE:CH" + QByteArray::number(k + 1));
        double d = 0;
        if (exchangeNumber("WFMPRE:YMUL?", &d))
            m_scale[k] = d;
        if (exchangeNumber("WFMPRE:YOFSA?", &d))
            m_offset[k] = d;
        if (exchangeNumber("WFMPRE:YOFSB?", &d))
            m_offsetB[k] = d;
    }
    computeLevelRange();
    return true;
}

void VqDso::computeLevelRange() {
    const int n = m_recordLength;
    const int channels = channelCount();
    for (int k = 0; k < channels; ++k) {
        const quint16* p = static_cast<const quint16*>(samples(k));
        if (!p || n <= 0 || m_mode != 2)
            continue;
        double high = 0, low = 0;
        for (int j = 0; j < n; ++j) {
            const double v = std::trunc((double(p[j]) - m_offset[k]) * m_scale[k] / 1000.0 + m_offsetB[k]);
            if (j == 0 || v > high)
                high = v;
            if (j == 0 || v < low)
                low = v;
        }
        maxLevel[k] = qint32(qBound(double(INT_MIN), high, double(INT_MAX)));
        minLevel[k] = qint32(qBound(double(INT_MIN), low, double(INT_MAX)));
    }
}

bool VqDso::stop() {
    if (m_lib) {
        std::lock_guard<std::mutex> lock(m_lock);
        write("RUNSTOP");
    }
    return true;
}

bool VqDso::sendSetup(const QByteArray& text) {
    if (m_lib && !text.isNull())
        write(text);
    return true;
}

bool VqDso::sendSetupRecord(void* buffer, int size) {
    if (m_lib && buffer && size > 0)
        m_lib->read(buffer, size);
    return true;
}
