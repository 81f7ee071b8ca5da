#pragma once
// What the scope drivers keep alike: the identified model of their table,
// the rate and period, the sample buffer, the per-channel values and the
// flags. A brand driver derives from it, adds its instrument exchanges and
// overrides where its scope behaves otherwise.
#include "engine/scope/StackDso.h"

#include <initializer_list>
#include <iterator>
#include <vector>

// Units of the model tables' bandwidths and sample rates.
namespace dsounit {
constexpr qint64 M = 1000000;
constexpr qint64 G = 1000000000;
} // namespace dsounit

class StackDsoBase : public StackDso {
public:
    // `models` ends with a row named "End"; `sampleBytes` is 1 or 2.
    StackDsoBase(const DsoModelRecord* models, int sampleBytes);
    ~StackDsoBase() override;

    bool disconnect() override;
    bool connectAddress(quint32 address, int type) override;
    bool connectAny() override;
    qint64 setSampleRate(qint64 rate) override;
    qint64 querySampleRate() override;
    double samplePeriod() override;
    int setVoltsPerDiv(int channel, int microvolts) override;
    int voltsPerDiv(int channel) override;
    bool setCoupling(int channel, int coupling) override;
    int coupling(int channel) override;
    bool setBandwidthLimit(int channel, int on) override;
    int bandwidthLimit(int channel) override;
    bool setHorizontalPosition(const double* seconds) override;
    double horizontalPosition() override;
    quint8 setStateFlags(quint8 flags) override;
    quint8 stateFlags() override;
    void* allocateSamples(int length) override;
    void* samples(int channel) override;
    int channelCount() override;
    int recordLength(int current) override;
    bool setRecordLength(int length) override;
    qint64 timeToIndex(double seconds) override;
    bool stop() override;
    bool clearStateFlags() override;
    bool modelName(QString* name) override;
    bool modelNumber(int* number) override;
    bool modelRecord(DsoModelRecord* record) override;
    bool reserved() override;
    double channelOffset(int channel) override;
    double channelScale(int channel) override;
    double channelOffsetB(int channel) override;
    bool setChannelOffset(int channel, double offset) override;
    bool setChannelScale(int channel, double scale) override;
    bool setChannelOffsetB(int channel, double offset) override;
    int mode() override;
    bool setMode(int mode) override;
    int modeBit() override;
    int enabledChannels(int channel) override;
    bool setEnabledChannels(int mask) override;
    int lastError() override;
    double clearChannelFactor(int channel) override;
    bool setChannelFactor(int channel, double value) override;
    quint8 applyPending() override;
    void setApplyPending(quint8 flag) override;
    // 8-bit codes around 128, as most brands deliver them.
    void computeLevelRange() override;
    bool sendSetup(const QByteArray& text) override;
    bool sendSetupRecord(void* buffer, int size) override;

    // The leading decimal number of a reply (blanks skipped); false when it
    // starts with none.
    static bool leadingNumber(const QByteArray& text, double* value);
    // A reply's number as a whole count; 0 when it is not finite or too large.
    static qint64 truncated(double v);
    // A zeroed table row with its name and driver; a table ends with
    // modelRow("End").
    static DsoModelRecord modelRow(const char* name, int driverCode = 0);
    // A brand's table: a row per entry, named as it and filled further by
    // fill(entry, row), then the "End" row.
    template <typename Entries, typename Fill>
    static std::vector<DsoModelRecord> modelTable(const Entries& entries, int driverCode, Fill fill) {
        std::vector<DsoModelRecord> list;
        list.reserve(std::size(entries) + 1);
        for (const auto& e : entries) {
            list.push_back(modelRow(e.name, driverCode));
            fill(e, list.back());
        }
        list.push_back(modelRow("End"));
        return list;
    }

    // A table entry as most brands write it: the bandwidth in MHz, the family
    // (words[0]) and the sample format (words[2]).
    struct ModelEntry {
        const char* name;
        qint64 bandwidthMHz;
        qint64 rate;
        int depth;
        int channels;
        int family = 0;
        int format = 1;
    };
    template <size_t N>
    static std::vector<DsoModelRecord> modelTable(const ModelEntry (&entries)[N], int driverCode) {
        return modelTable(entries, driverCode, [](const ModelEntry& e, DsoModelRecord& m) {
            m.bandwidth = e.bandwidthMHz * 1000000;
            m.sampleRate = e.rate;
            m.memoryDepth = e.depth;
            m.channelCount = e.channels;
            m.words[0] = e.family;
            m.words[2] = e.format;
        });
    }

    // The command family of a row: words[0] in the brands' tables.
    static int familyOf(const DsoModelRecord& row) { return row.words[0]; }
    // The identified model's family; -1 before identification.
    int family() const;

protected:
    // The identified row, or null.
    const DsoModelRecord* model() const;
    // 0 <= channel < the model's channel count.
    bool channelInRange(int channel) const;
    bool inFamilies(std::initializer_list<int> families) const;
    // The format's "%d" as the 1-based channel number.
    static QByteArray channelCommand(const char* format, int channel);
    static bool anyChannel(int channel) { return channel >= 0 && channel < kMaxChannels; }
    // v as the channel's entry of a per-channel array; false for a channel
    // beyond every scope's.
    template <typename T, typename V> static bool setPerChannel(T (&values)[kMaxChannels], int channel, V v) {
        if (!anyChannel(channel))
            return false;
        values[channel] = v;
        return true;
    }
    // Sets the record length to `length` samples per channel while keeping
    // the samples of the first `channelsHeld` channels at their new places
    // (cut, or held at their last sample); the buffer grows when it must.
    // False, with nothing changed, when the buffer cannot be had.
    bool restride(int channelsHeld, int length);

    const DsoModelRecord* m_models;
    int m_sampleBytes;
    int m_modelIndex = -1;
    qint64 m_sampleRate = 1000000000;
    double m_samplePeriod = 1e-9;
    int m_recordLength = 0;
    int m_capacity = 0;
    std::vector<quint8> m_buffer;
    double m_position = -0.0;
    int m_coupling[kMaxChannels] = {};
    int m_bandwidthLimit[kMaxChannels] = {};
    double m_offset[kMaxChannels] = {};
    double m_scale[kMaxChannels] = {};
    double m_offsetB[kMaxChannels] = {};
    double m_factor[kMaxChannels] = {};
    int m_enabledMask = 0;
    quint8 m_stateFlags = 0;
    quint8 m_applyPending = 0;
    int m_mode = Mode8Bit;
    int m_error = ErrorNone;
};

// Declares in a brand driver the exchanges every brand writes its own way:
// whether the scope is done and armed, its channel inputs, the arming and the
// waveform read.
#define SXA_DSO_DRIVER_OPERATIONS                                                                            \
    bool isAcquisitionDone() override;                                                                       \
    int armState() override;                                                                                 \
    bool setCoupling(int channel, int coupling) override;                                                    \
    bool setBandwidthLimit(int channel, int on) override;                                                    \
    bool armTrigger(void* scratch) override;                                                                 \
    bool readWaveforms() override

// Declares in a driver that opens its own link to the scope (not through the
// VISA library) how it connects and identifies the scope.
#define SXA_DSO_LINK_OPERATIONS                                                                              \
    bool connectResource(const QString& resource, int type) override;                                        \
    bool connectAddress(quint32 address, int type) override;                                                 \
    bool connectAny() override;                                                                              \
    bool identify() override
