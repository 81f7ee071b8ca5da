// The capture settings block of LA file bodies: every setting the controller
// needs to show and repeat a capture, in block versions 100 to 116.
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/TextFields.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/LaCapture.h"

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// writeSettings puts out 257 and writeConvertedSettings 258. Both share one layout, and the reader
// uses the code only to decide on the renumbering of trigger types.
constexpr qint32 kBlockCode = 257;
constexpr qint32 kConvertedCode = 258;
constexpr qint32 kOldestVersion = 100;

// Indexed by the kind of a scope record, 0 to 8. The kinds come from files, so the order of the
// entries is part of the format.
const char* const kVendorWords[9] = {"",          ":Velqor", ":Agilent", ":GwInstek", ":HAMEG",
                                     ":Keysight", ":LeCroy", ":R & S",   ":Tektronix"};

QString settingsText(const char* text) {
    return QCoreApplication::translate("LaCapture", text);
}

// Everything a block carries, read whole before any of it is applied.
struct ParsedSettings {
    qint32 code = 0, version = 0;
    qint32 laMode = 0;
    qint32 threshold0 = 0, threshold1 = 0;
    // The has flags mark fields that only newer versions carry. Where one is false, readSettings
    // leaves the controller's own value alone, except for the captured rate, which falls back to
    // the sample rate.
    bool hasThreshold1 = false;
    qint64 memory = 0;
    qint32 clockMode = 0;
    bool hasClockMode = false;
    TRIG trig;
    qint64 capturedRate = 0;
    bool hasCapturedRate = false;
    quint8 glitch[24] = {};
    SWFilterSetting sw;
    LaTrigSettingStore store;
    qint64 startTime = 0, triggerTime = 0, stopTime = 0;
    qint8 stopAfter = 0;
    qint32 stopLimit = 0;
    qint32 dsoRate = 0, constant = 0, pairs = 0;
    std::vector<DsoChannelRecord> records;
    QString dsoName;
    bool hasDsoName = false;
    qint32 mappedPort = -1;
    bool hasMappedPort = false;
};

// Reads the block; an empty text when it reads whole.
QString parseSettings(vQDataStream& s, ParsedSettings& p, int* progress) {
    const QString cut = settingsText("The capture settings are cut short.");
    s.readInt32(p.code);
    s.readInt32(p.version);
    if (s.hasError())
        return cut;
    // Checked before any other field, since every gate below relies on the version. With older
    // versions refused here, "not 100" further down means 101 or later.
    if (p.version < kOldestVersion || p.version > LaCapture::kSettingsVersion)
        return settingsText("The capture settings are of an unknown version (%1).").arg(p.version);
    const int v = p.version;
    s.readInt32(p.laMode);
    s.readInt32(p.threshold0);
    if (v > 112) {
        s.readInt32(p.threshold1);
        p.hasThreshold1 = true;
    }
    s.readInt64(p.memory);
    if (v != 100) {
        s.readInt32(p.clockMode);
        p.hasClockMode = true;
    }
    // The struct is read as raw bytes, so its size and member layout are part of the file format.
    // Changing TRIG shifts every field behind it.
    if (!laReadRaw(s, &p.trig, int(sizeof p.trig)))
        return cut;
    if (v > 107) {
        s.readInt64(p.capturedRate);
        p.hasCapturedRate = true;
    }
    if (v > 101 && !laReadRaw(s, p.glitch, int(sizeof p.glitch)))
        return cut;
    // Versions up to 111 carry no software filter. They leave the setting all zero, with fValid 0
    // as well.
    std::memset(&p.sw, 0, sizeof p.sw);
    if (v > 111 && !laReadRaw(s, &p.sw, int(sizeof p.sw)))
        return cut;
    // A store can be refused while the stream itself is still good, hence the two different
    // messages.
    if (v > 102 && !p.store.read(s))
        return s.hasError() ? cut : settingsText("The capture settings hold a bad trigger store.");
    if (v > 104)
        s.readInt64(p.startTime);
    if (v > 109) {
        s.readInt64(p.triggerTime);
        s.readInt64(p.stopTime);
    }
    if (v > 106) {
        s.readInt8(p.stopAfter);
        s.readInt32(p.stopLimit);
    }
    s.readInt32(p.dsoRate);
    s.readInt32(p.constant);
    s.readInt32(p.pairs);
    if (s.hasError())
        return cut;
    // The count decides how much memory is allocated next, so it is bounded before the resize.
    if (p.pairs < 0 || p.pairs > kMaxDsoPairs)
        return settingsText("The capture settings hold a bad scope channel count (%1).").arg(p.pairs);
    if (progress)
        setProgress(progress, *progress + 1000);
    // Each pair has two records: 3 pairs give 6.
    p.records.resize(size_t(2 * p.pairs));
    for (DsoChannelRecord& r : p.records) {
        readDsoRecord(s, r, v);
        if (s.hasError())
            return cut;
        // Kinds are checked from version 111 on, where dataBytes() sets the data size. For older
        // blocks a negative sample count is the only ground for refusal here.
        if (r.sampleCount < 0 || (v > 110 && (r.kind < 0 || r.kind > 8)))
            return settingsText("The capture settings hold a bad scope record.");
    }
    // The sample data follows after all the record heads, so it needs a second loop in the same
    // order.
    for (DsoChannelRecord& r : p.records) {
        // Blocks before 111 keep two bytes per sample whatever the scope.
        const qint64 bytes = v > 110 ? r.dataBytes() : 2 * r.sampleCount;
        if (!readDsoData(s, r, bytes))
            return s.hasError() ? cut : settingsText("The capture settings hold a bad scope record.");
    }
    if (progress)
        setProgress(progress, *progress + 1000);
    if (v > 110) {
        char* name = nullptr;
        s.readCString(name);
        // Takes ownership of the allocated name at once, so that it is freed on every way out. A
        // null name becomes an empty string.
        std::unique_ptr<char[]> owned(name);
        p.dsoName = name ? QString::fromUtf8(name) : QString();
        p.hasDsoName = true;
    }
    if (v > 115) {
        s.readInt32(p.mappedPort);
        p.hasMappedPort = true;
    }
    // The name and the mapped port are read without checks of their own, so this test covers them
    // both.
    if (s.hasError())
        return cut;
    return QString();
}

} // namespace

// The order and width of the fields must match what parseSettings reads for the newest version. A
// new field needs a higher kSettingsVersion and a gate in the reader, or existing files would be
// misread.
void LaCapture::writeSettings(vQDataStream& s, int* progress, bool settingsOnly) {
    s.writeInt32(kBlockCode);
    s.writeInt32(kSettingsVersion);
    s.writeInt32(qint32(m_laMode));
    s.writeInt32(m_threshold[0]);
    s.writeInt32(m_threshold[1]);
    s.writeInt64(m_memorySize);
    s.writeInt32(m_clockMode);
    s.writeRawData(reinterpret_cast<const char*>(&m_trig), int(sizeof m_trig));
    s.writeInt64(m_capturedSampleRate);
    s.writeRawData(reinterpret_cast<const char*>(m_glitch), int(sizeof m_glitch));
    s.writeRawData(reinterpret_cast<const char*>(&m_swFilter), int(sizeof m_swFilter));
    m_store.write(s);
    s.writeInt64(m_startTime);
    s.writeInt64(m_triggerTime);
    s.writeInt64(m_stopTime);
    s.writeInt8(qint8(m_stopAfterTime ? 1 : 0));
    s.writeInt32(m_stopAfterTimeMs);
    s.writeInt32(m_dsoSampleRate);
    s.writeInt32(1);
    // A pair count without its records would make every later field misread.
    const bool records =
        !settingsOnly && m_dsoPairs > 0 && m_dsoRecords && m_dsoRecordCount >= 2 * m_dsoPairs;
    // With settingsOnly, or when the array holds fewer than two records per pair, the count goes
    // out as 0 and both loops below write nothing.
    const int pairs = records ? m_dsoPairs : 0;
    s.writeInt32(pairs);
    if (progress)
        setProgress(progress, *progress + 1000);
    // All record heads go before the sample data, because the reader takes the data sizes from the
    // heads.
    for (int i = 0; i < 2 * pairs; ++i)
        writeDsoRecord(s, m_dsoRecords[i]);
    for (int i = 0; i < 2 * pairs; ++i)
        writeDsoData(s, m_dsoRecords[i]);
    char name[32];
    setUtf8Field(name, int(sizeof name), m_dso.name);
    s.writeCString(name);
    s.writeInt32(m_mappedPort);
    // Together with the step above this adds 3000, the same total a successful readSettings adds
    // in three steps of 1000.
    if (progress)
        setProgress(progress, *progress + 2000);
}

// The fallback when a block cannot be read. It sets the same members a load would, so no
// half-loaded mixture of settings remains.
void LaCapture::resetSettingsToDefaults() {
    m_laMode = kLaModeCode;
    m_threshold[0] = m_threshold[1] = 1600;
    m_memorySize = kDefaultMemory;
    m_clockMode = 0;
    // Fills the whole block, so it has to come before the position and the sample rate are set in
    // it.
    initTriggerBlock(&m_trig);
    m_trig.triggerPosition = 50;
    m_sampleRate = 200000000;
    m_trig.sampleRate = quint64(m_sampleRate);
    m_capturedSampleRate = 0;
    std::memset(m_glitch, 0, sizeof m_glitch);
    std::memset(&m_swFilter, 0, sizeof m_swFilter);
    // The zeroed filter has no channel enabled and is marked valid, so a width entered later takes
    // effect on its first pass.
    m_swFilter.fValid = 1;
    m_store.clear();
    m_startTime = m_triggerTime = m_stopTime = 0;
    m_stopAfterTime = 0;
    m_stopAfterTimeMs = 0;
    m_dsoSampleRate = 0;
    m_constantWord = 1;
    freeDsoRecords();
    m_dsoPairs = 0;
    m_mappedPort = -1;
    m_portMapping = 0;
    deleteTriggerProgram();
}

// Parses into a separate object and applies it only when the block read whole. On failure the
// defaults are set, m_settingsError holds the text and the result is false. The display signals at
// the end go out in both cases.
bool LaCapture::readSettings(vQDataStream& s, int* progress) {
    auto parsed = std::make_unique<ParsedSettings>();
    ParsedSettings& p = *parsed;
    m_settingsError = parseSettings(s, p, progress);
    if (!m_settingsError.isEmpty()) {
        m_settingsError += QLatin1Char(' ') + settingsText("The default capture settings are used.");
        qWarning("%s", qPrintable(m_settingsError));
        resetSettingsToDefaults();
        emit sig_UpdateDsoInfo(QString(), 0);
    } else {
        const int v = p.version;
        m_laMode = quint32(p.laMode);
        m_threshold[0] = p.threshold0;
        if (p.hasThreshold1)
            m_threshold[1] = p.threshold1;
        m_memorySize = p.memory;
        if (p.hasClockMode)
            m_clockMode = p.clockMode;
        m_trig = p.trig;
        // Older blocks numbered the trigger types differently.
        if (v <= 103 && m_trig.triggerType >= 4)
            m_trig.triggerType += 1;
        // This step can follow the one above: in an ordinary version 103 block type 4 becomes 5
        // and then 6, while type 3 becomes 4. Versions 104 to 108 take only this step. Converted
        // blocks are written as version 106 but keep their type, which is why their code exempts
        // them.
        if (v <= 108 && m_trig.triggerType >= 0 && p.code != kConvertedCode)
            m_trig.triggerType += 1;
        // A block without a positive rate keeps the controller's present one. This comes before
        // the captured rate, which may fall back to m_sampleRate.
        if (qint64(m_trig.sampleRate) > 0)
            m_sampleRate = qint64(m_trig.sampleRate);
        m_capturedSampleRate = p.hasCapturedRate ? p.capturedRate : m_sampleRate;
        std::memcpy(m_glitch, p.glitch, sizeof m_glitch);
        m_swFilter = p.sw;
        m_store = p.store;
        m_startTime = p.startTime;
        m_triggerTime = p.triggerTime;
        m_stopTime = p.stopTime;
        m_stopAfterTime = p.stopAfter ? 1 : 0;
        m_stopAfterTimeMs = p.stopLimit;
        m_dsoSampleRate = p.dsoRate;
        m_constantWord = p.constant;
        // The old records are released before the new count and array replace them.
        freeDsoRecords();
        m_dsoPairs = p.pairs;
        if (p.pairs > 0) {
            m_dsoRecordCount = int(p.records.size());
            m_dsoRecords = new DsoChannelRecord[p.records.size()];
            // Moved rather than copied, as the parsed object is thrown away at the end anyway.
            for (size_t i = 0; i < p.records.size(); ++i)
                m_dsoRecords[i] = std::move(p.records[i]);
            m_dso.channelCount = m_dsoRecordCount;
        }
        if (p.hasDsoName) {
            m_dso.name = p.dsoName;
            setUtf8Field(m_dso.nameBuffer, int(sizeof m_dso.nameBuffer), m_dso.name);
            QString text = m_dso.name;
            if (v > 115 && m_dsoRecordCount > 0) {
                // The last record's kind selects the word shown before the name. Only the
                // displayed text gets it: m_dso.name stays plain, so saving the settings again
                // does not add the word to the name.
                const qint32 kind = m_dsoRecords[m_dsoRecordCount - 1].kind;
                if (kind >= 0 && kind <= 8)
                    text = QString::fromLatin1(kVendorWords[kind]) + QLatin1Char(' ') + m_dso.name;
            }
            emit sig_UpdateDsoInfo(text, 0);
        }
        if (p.hasMappedPort)
            m_mappedPort = p.mappedPort;
        // The stored program belonged to the settings before the load.
        deleteTriggerProgram();
    }
    // Runs after a load as well as after the fallback, since either may have changed the filter
    // bytes and the rate. The signal below sends its result.
    computeEffectiveGlitchFilter();
    emitCaptureInfo();
    emit sig_UpdateMemory(formatMegabytes(m_memorySize), QString(), QString());
    emitGlitchFilter(m_glitchEffective, triggerClockFromSampleRate(m_sampleRate));
    emit sig_UpdateCaptureTime(qulonglong(m_startTime));
    if (progress)
        setProgress(progress, *progress + 1000);
    return m_settingsError.isEmpty();
}

void LaCapture::writeConvertedSettings(vQDataStream& s, int modeCode, qint64 paSampleRate, quint16 threshold,
                                       const TRIG& block) {
    static const qint64 kRates[] = {800000000, 400000000, 200000000, 100000000, 50000000, 20000000,
                                    10000000,  5000000,   2000000,   1000000,   500000,   200000,
                                    100000,    50000,     20000,     10000,     0};
    qint64 rate = 200000000;
    // Searches from the slowest rate upwards for the first one that is not below the request:
    // 30000000 becomes 50000000. A request of 0 matches the closing 0, and one above 800000000
    // matches nothing and keeps 200000000.
    for (int i = int(sizeof kRates / sizeof kRates[0]) - 1; i >= 0; --i) {
        if (kRates[i] >= paSampleRate) {
            rate = kRates[i];
            break;
        }
    }
    TRIG copy = block;
    copy.triggerPosition = 50;
    copy.sampleRate = quint64(rate);
    s.writeInt32(kConvertedCode);
    // The version decides which fields may follow. At 106 there is no second threshold, captured
    // rate, software filter, trigger or stop time, stop limit, scope name or mapped port, and
    // writing one would shift the rest.
    s.writeInt32(106);
    s.writeInt32(modeCode);
    s.writeInt32(threshold);
    s.writeInt64(250000000);
    s.writeInt32(0);
    s.writeRawData(reinterpret_cast<const char*>(&copy), int(sizeof copy));
    // Takes the place of the 24 hardware glitch filter bytes, all zero.
    s.writeRawData(QByteArray(24, '\0').constData(), 24);
    // The trigger store is read at this point, so this zero word is what its reader meets. The
    // start time, scope rate, constant and pair count follow, and with 0 pairs the block ends
    // here.
    s.writeInt32(0);
    s.writeInt64(0);
    s.writeInt32(500000000);
    s.writeInt32(1);
    s.writeInt32(0);
}
