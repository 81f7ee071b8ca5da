#pragma once
// The driver of the maker's own oscilloscopes. It reaches the scope through
// one of the two in-house scope libraries ("VqVisa64", else "VqRM7QVisa64"),
// which take plain text commands and hand back text replies or a block of
// 16-bit samples. The horizontal position is a percentage of the record.
#include "engine/scope/StackDsoBase.h"

#include <QByteArray>

#include <memory>
#include <mutex>

class QLibrary;

class VqDso : public StackDsoBase {
public:
    VqDso();
    ~VqDso() override;

    // The model table (10 rows and "End"); a connection renames its row
    // after the identity that matched and sets its channel count.
    static const DsoModelRecord* models();
    struct IdentityRow {
        const char* text;
        int record;
        quint32 code;
    };
    // The 34 identity texts, searched in order.
    static const IdentityRow* identities(int* count);
    // The model text of an identity reply: from its seventh character to its
    // first comma; empty when the reply has no comma, is shorter than seven
    // characters or names more than 31.
    static QByteArray modelText(const QByteArray& reply);
    // Longest time the arming waits for the scope to leave its run state.
    static constexpr int kRunStateLimitMs = 10000;

    bool disconnect() override;
    SXA_DSO_LINK_OPERATIONS;
    SXA_DSO_DRIVER_OPERATIONS;
    qint64 setSampleRate(qint64 rate) override;
    int setVoltsPerDiv(int channel, int microvolts) override;
    int voltsPerDiv(int channel) override;
    int coupling(int channel) override;
    int bandwidthLimit(int channel) override;
    bool setHorizontalPosition(const double* percent) override;
    void* allocateSamples(int length) override;
    void* samples(int channel) override;
    qint64 timeToIndex(double seconds) override;
    bool stop() override;
    bool modelNumber(int* number) override;
    double channelOffsetB(int channel) override;
    bool setChannelScale(int channel, double scale) override;
    bool setChannelOffsetB(int channel, double offset) override;
    bool setMode(int mode) override;
    int modeBit() override;
    void selectRecordLengthIndex(int index) override;
    int probeFactor(int channel, bool high) override;
    void setProbeFactor(int channel, int value) override;
    int measurement(int channel, int item) override;
    int effectiveValue(int index, int value) override;
    void computeLevelRange() override;
    bool sendSetup(const QByteArray& text) override;
    bool sendSetupRecord(void* buffer, int size) override;

    bool linkOk() const { return m_linkOk; }
    // 1 or 2: the library in use; 0 none.
    int activeLibrary() const { return m_active; }
    double triggerOffset() const { return m_triggerOffset; }

private:
    struct Library;
    bool openLibrary(int which);
    void release();
    bool write(const QByteArray& command);
    // Writes and reads a reply of at most `size` bytes; false when either
    // failed, *reply then untouched.
    bool exchange(const QByteArray& command, QByteArray* reply, int size = 1024);
    bool exchangeInt(const QByteArray& command, long long* value, int size = 1024);
    bool exchangeNumber(const QByteArray& command, double* value, int size = 1024);
    bool exchangeIs(const QByteArray& command, const char* text);
    void queryProbe(int channel);
    bool allocateForModel();
    void freeBuffer();
    const qint64* rateList() const;
    qint64 scaleValue(qint64 rate) const;
    int statusBits(bool* ok);

    std::unique_ptr<Library> m_lib;
    int m_active = 0;
    std::mutex m_lock;
    bool m_linkOk = false;
    int m_recordIndex = 0;
    bool m_stopArming = false;
    quint32 m_settings = 0;
    qint64 m_voltsPerDiv[kMaxChannels] = {};
    qint32 m_probe[kMaxChannels] = {};
    int m_screenPosition[kMaxChannels] = {};
    double m_measure[kMaxChannels][3] = {};
    double m_triggerOffset = 0.0;
    double m_latency = 4.5e-8;
    quint16* m_samples = nullptr;
};
