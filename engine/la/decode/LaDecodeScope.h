#pragma once
// The stacked oscilloscope's last record as a decoder plug-in reads it: a copy
// of the capture's scope channel records behind the C table of nine read
// operations that the host lends at +176 of the DecodeDataSetting. Immutable
// once made, so a decode worker reads it while the GUI thread holds it too.
#include "engine/la/capture/DsoLink.h"
#include "engine/plugins/PluginInterface.h"

#include <vector>

class LaDecodeScope {
public:
    // Copies the records (their sample bytes are shared, not copied).
    LaDecodeScope(const DsoChannelRecord* records, int count);
    LaDecodeScope(const LaDecodeScope&) = delete;
    LaDecodeScope& operator=(const LaDecodeScope&) = delete;

    const StackDsoTable* table() const { return &m_table; }
    // No channel with samples: nothing to lend.
    bool isEmpty() const { return m_length <= 0; }
    // The sample-encoding kind that message type 7 carries in word 0's upper half.
    qint32 encodingKind() const { return m_records.empty() ? 0 : m_records[0].kind; }
    // Samples every usable channel holds.
    qint64 recordLength() const { return m_length; }

private:
    static const LaDecodeScope& of(void* object) { return *static_cast<const LaDecodeScope*>(object); }
    static double sampleInterval(void* object);
    static const void* channelSamples(void* object, int32_t channel);
    static int32_t recordLengthOf(void* object, int32_t which);
    static int64_t timeToSampleIndex(void* object, double seconds);
    static double channelOffset(void* object, int32_t channel);
    static double channelScale(void* object, int32_t channel);
    static double channelZeroLevel(void* object, int32_t channel);
    static int32_t sampleFormat(void* object);
    static int32_t channelEnabled(void* object, int32_t channel);
    const DsoChannelRecord* record(int32_t channel) const;

    std::vector<DsoChannelRecord> m_records;
    qint64 m_length = 0;
    StackDsoTable m_table;
};
