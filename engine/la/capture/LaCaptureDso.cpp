// The stacked oscilloscope of an LA capture: the link to the process-wide
// driver, arming around a capture, the read-out into per-channel records and
// the scope data of waveform-only files.
#include "engine/foundation/TextFields.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/scope/StackDso.h"

#include <QDateTime>
#include <cmath>
#include <cstring>


// The link's driver while it is still the process-wide one (another window
// may have replaced or removed it).
static StackDso* linkedDriver(const StackDsoLink& link) {
    return link.driver && link.driver == stackDsoDriver() ? link.driver : nullptr;
}

// Deleting null is harmless, so this may run repeatedly. The count is zeroed with the pointer
// because loops over the records trust it.
void LaCapture::freeDsoRecords() {
    delete[] m_dsoRecords;
    m_dsoRecords = nullptr;
    m_dsoRecordCount = 0;
}

// Clears the link only: the dialog settings, the records and m_dsoPairs stay as they are.
void LaCapture::resetDsoLink() {
    m_dso.driver = nullptr;
    m_dsoStacked = 0;
    m_dso.channelCount = 0;
    m_dso.name.clear();
    std::memset(m_dso.nameBuffer, 0, sizeof m_dso.nameBuffer);
}

void LaCapture::on_ConnectDSO() {
    // The dialog edits a copy, so m_dso.settings changes only once a choice is accepted and a
    // driver exists.
    DsoStackSettings settings = m_dso.settings;
    const int result = runDsoStackDialog(&settings, m_owner ? m_owner->dialogParent() : nullptr);
    if (result == 1) {
        // Brand 0 removes the driver for the whole process, so linkedDriver() then yields null in
        // other windows too.
        if (settings.brand == 0) {
            setStackDsoDriver(nullptr);
            resetDsoLink();
        } else if (!stackDsoDriver()) {
            resetDsoLink();
            emit sig_UpdateDsoInfo(QString(), 0);
        } else {
            m_dso.settings = settings;
            m_dso.driver = stackDsoDriver();
            // The bound of 128 channels keeps the pair count within the kMaxDsoPairs that
            // readDsoChannelData() accepts.
            m_dso.channelCount = qBound(0, m_dso.driver->channelCount(), 2 * kMaxDsoPairs);
            emit sig_UpdateDsoInfo(settings.modelName, m_dso.channelCount);
            m_dso.name = settings.modelName;
            setUtf8Field(m_dso.nameBuffer, int(sizeof m_dso.nameBuffer), m_dso.name);
            freeDsoRecords();
            if (m_dso.channelCount > 0) {
                m_dsoRecords = new DsoChannelRecord[size_t(m_dso.channelCount)];
                m_dsoRecordCount = m_dso.channelCount;
            }
            m_dsoStacked = 1;
        }
    } else if (!stackDsoDriver() && m_dso.name.isEmpty()) {
        resetDsoLink();
        emit sig_UpdateDsoInfo(QString(), 0);
    }
    // The brand 0 path emits nothing itself; its empty info goes out here, since resetDsoLink()
    // left both values zero.
    if (!m_dsoStacked && m_dso.channelCount == 0)
        emit sig_UpdateDsoInfo(QString(), 0);
}

// Readies the scope side for a capture. A linked, stacked scope keeps its records and returns
// early; the other cases fall through to freeing them.
void LaCapture::prepareDsoStack() {
    StackDso* d = linkedDriver(m_dso);
    if (d && !m_dso.name.isEmpty()) {
        // A zero count marks the previous capture's samples as gone until readDsoWaveforms() fills
        // the records again.
        for (int i = 0; i < m_dsoRecordCount; ++i)
            m_dsoRecords[i].sampleCount = 0;
        if (m_dsoStacked) {
            // Integer division leaves an odd last channel out: 5 channels make 2 pairs.
            m_dsoPairs = m_dso.channelCount / 2;
            // The low 32 bits, as the capture keeps the rate.
            m_dsoSampleRate = qint32(quint32(quint64(d->querySampleRate())));
            d->clearStateFlags();
            if (m_trig.triggerType != 7) {
                // The first pass arms the driver and sets the flag; later passes just fetch the
                // arm state.
                if (m_dso.armed) {
                    m_dso.armedState = d->armState();
                } else {
                    QByteArray work(StackDso::kArmBufferSize, '\0');
                    // A refused arm unstacks the scope, so readDsoWaveforms() returns at once for
                    // this capture.
                    if (!d->armTrigger(work.data()))
                        m_dsoStacked = 0;
                    m_dso.armed = 1;
                }
            }
            return;
        }
        m_dso.channelCount = 0;
    } else {
        m_dsoPairs = 0;
    }
    freeDsoRecords();
}

bool LaCapture::isDsoAcquisitionComplete() {
    StackDso* d = linkedDriver(m_dso);
    if (!d)
        return false;
    if (d->isAcquisitionDone())
        return true;
    // After a requested stop the scope gets 2 s to finish. With the stop at 10000 ms, 12000 still
    // gives false and 12001 gives true, so waiting for a silent scope ends.
    return m_stopRequested && m_stopTime != 0 && QDateTime::currentMSecsSinceEpoch() - m_stopTime > 2000;
}

void LaCapture::readDsoWaveforms() {
    StackDso* d = linkedDriver(m_dso);
    if (!m_dsoStacked || !d)
        return;
    d->readWaveforms();
    const qint64 b = d->recordLength(1);
    const double position = d->horizontalPosition();
    // The cast truncates, so a period below 1 ps becomes 0; the trigger index below tests for that
    // before dividing.
    const qint64 periodPs = qint64(d->samplePeriod() * 1e12);
    const qint32 kind = m_dso.settings.brand;
    const int n = qMin(m_dso.channelCount, m_dsoRecordCount);
    for (int i = 0; i < n; ++i) {
        DsoChannelRecord& r = m_dsoRecords[i];
        r.offset = d->channelOffset(i);
        r.secondOffsetMv = d->channelOffsetB(i) / 1000.0;
        r.mvPerCode = d->channelScale(i) / 1000.0;
        r.reserved = 0;
        const qint32 probe = d->probeFactor(i, false);
        // The top bit marks a divider in the lower 31 bits. 0x8000000A holds 10 and is stored as
        // 1000 / 10 = 100 with probeThousandths 1. A marked value with divider 0 falls to the
        // other branch and becomes factor 1, which avoids dividing by zero.
        const qint32 divider = qint32(quint32(probe) & 0x7FFFFFFFu);
        if (probe < 0 && divider != 0) {
            r.probeFactor = 1000 / divider;
            r.probeThousandths = 1;
        } else {
            r.probeFactor = probe < 0 ? 1 : probe;
            r.probeThousandths = 0;
        }
        // The coupling sits above two low bits that hold 1 with the bandwidth limit and 2 without:
        // coupling 1 gives 5 or 6.
        r.couplingWord = qint16((d->coupling(i) << 2) | (d->bandwidthLimit(i) ? 1 : 2));
        r.kind = kind;
        r.sampleCount = kind == 1 ? 2 * b : b;
        // Kind 1 takes the position as a percentage of b: 1000 and 50 give index 500, although
        // sampleCount is 2000. Other kinds take it as seconds from the middle of the record, so
        // position 0 with b 1000 also gives 500.
        if (kind == 1)
            r.triggerIndex = qint32(std::trunc(double(b) * position / 100.0));
        else if (periodPs != 0)
            r.triggerIndex = qint32(std::trunc(position * 1e12 / double(periodPs) + double(b / 2)));
        else
            r.triggerIndex = qint32(b / 2);
        r.samplePeriodPs = periodPs;
        // dataBytes() works from the record itself, so the fields above must be filled first. The
        // bound keeps the size within an int.
        const qint64 bytes = qBound<qint64>(0, r.dataBytes(), 0x7FFFFFFF);
        const void* samples = d->samples(i);
        // QByteArray copies the bytes, so the record doesn't depend on the driver's buffer
        // afterwards. Without samples, zeros keep the data at its expected size.
        r.data = samples ? QByteArray(static_cast<const char*>(samples), int(bytes))
                         : QByteArray(int(bytes), '\0');
    }
}

// The controller keeps ownership; the pointer is valid only until the records are next freed.
DsoChannelRecord* LaCapture::dsoChannelData(int* count) {
    if (count)
        *count = qMin(2 * m_dsoPairs, m_dsoRecordCount);
    return m_dsoRecords;
}

// Only the flag drops here; the next prepareDsoStack() frees the records.
void LaCapture::unstackDso() {
    if (!m_dsoStacked)
        return;
    m_dsoStacked = 0;
    emit sig_UpdateDsoInfo(QString(), 0);
}

// ---- scope records in streams ----

void writeDsoRecord(vQDataStream& s, const DsoChannelRecord& r) {
    // Order and widths are the file format and must match what readDsoRecord() expects for
    // kSettingsVersion.
    s.writeDouble(r.reserved);
    s.writeDouble(r.mvPerCode);
    s.writeDouble(r.offset);
    s.writeDouble(r.secondOffsetMv);
    s.writeInt32(r.probeFactor);
    s.writeInt32(r.triggerIndex);
    s.writeInt64(r.sampleCount);
    s.writeInt64(r.samplePeriodPs);
    s.writeInt16(r.couplingWord);
    s.writeInt16(r.probeThousandths);
    s.writeInt32(r.kind);
    s.writeInt32(r.reservedWord);
}

void readDsoRecord(vQDataStream& s, DsoChannelRecord& r, int version) {
    s.readDouble(r.reserved);
    s.readDouble(r.mvPerCode);
    s.readDouble(r.offset);
    s.readDouble(r.secondOffsetMv);
    s.readInt32(r.probeFactor);
    s.readInt32(r.triggerIndex);
    // Version 112, for example, has a 32-bit count and a kind but no reserved word, which then
    // stays 0.
    if (version <= 114) {
        qint32 c = 0;
        s.readInt32(c);
        r.sampleCount = c;
    } else {
        s.readInt64(r.sampleCount);
    }
    s.readInt64(r.samplePeriodPs);
    s.readInt16(r.couplingWord);
    s.readInt16(r.probeThousandths);
    r.kind = 0;
    r.reservedWord = 0;
    if (version > 110)
        s.readInt32(r.kind);
    if (version > 113)
        s.readInt32(r.reservedWord);
}

void writeDsoData(vQDataStream& s, const DsoChannelRecord& r) {
    const qint64 bytes = r.dataBytes();
    if (bytes <= 0)
        return;
    // No length is stored with the samples: the reader derives it from the record, so a local copy
    // is fitted to that size.
    QByteArray data = r.data;
    if (data.size() != bytes)
        data.resize(int(qMin<qint64>(bytes, 0x7FFFFFFF)));
    s.writeRawData(data.constData(), data.size());
}

// Reads `bytes` of sample data as it arrives, so a count from a corrupt file
// costs no more memory than the data that is really there.
bool readDsoData(vQDataStream& s, DsoChannelRecord& r, qint64 bytes) {
    r.data.clear();
    if (bytes <= 0)
        return true;
    if (bytes > 0x7FFFFFFF)
        return false;
    constexpr int kChunk = 1 << 20;
    while (r.data.size() < bytes) {
        const int want = int(qMin<qint64>(kChunk, bytes - r.data.size()));
        const int at = r.data.size();
        r.data.resize(at + want);
        int got = 0;
        // One read may deliver less than asked, so reading goes on until the chunk is full or
        // nothing more comes.
        while (got < want) {
            const int n = s.readRawData(r.data.data() + at + got, want - got);
            if (n <= 0)
                break;
            got += n;
        }
        if (got < want || s.hasError()) {
            r.data.clear();
            return false;
        }
    }
    return true;
}

int LaCapture::writeDsoChannelData(vQDataStream& s, int* progress) {
    s.writeInt32(m_dsoPairs);
    if (progress)
        setProgress(progress, *progress + 1000);
    const int n = 2 * m_dsoPairs;
    if (m_dsoPairs > 0 && m_dsoRecords && m_dsoRecordCount >= n) {
        // All records come before any samples, the order in which readDsoChannelData() reads them.
        for (int i = 0; i < n; ++i)
            writeDsoRecord(s, m_dsoRecords[i]);
        for (int i = 0; i < n; ++i)
            writeDsoData(s, m_dsoRecords[i]);
    }
    if (progress)
        setProgress(progress, *progress + 2000);
    return m_dsoPairs > 0 ? n : m_dsoPairs;
}

bool LaCapture::readDsoChannelData(vQDataStream& s, int* progress) {
    qint32 pairs = 0;
    s.readInt32(pairs);
    if (progress)
        setProgress(progress, *progress + 1000);
    if (s.hasError() || pairs > kMaxDsoPairs)
        return false;
    // A stored count of zero leaves scope data that is already present untouched.
    if (pairs <= 0 && m_dsoPairs != 0) {
        if (progress)
            setProgress(progress, *progress + 2000);
        return true;
    }
    freeDsoRecords();
    const int n = 2 * qMax(0, pairs);
    DsoChannelRecord* records = n ? new DsoChannelRecord[size_t(n)] : nullptr;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        readDsoRecord(s, records[i], kSettingsVersion);
        // A negative count must fail here, before a data size is derived from it.
        ok = !s.hasError() && records[i].sampleCount >= 0;
    }
    for (int i = 0; i < n && ok; ++i)
        ok = readDsoData(s, records[i], records[i].dataBytes());
    // The old records are already freed, so the pair count drops to 0 to agree with the empty
    // list.
    if (!ok) {
        delete[] records;
        m_dsoPairs = 0;
        return false;
    }
    m_dsoRecords = records;
    m_dsoRecordCount = n;
    m_dsoPairs = qMax(0, pairs);
    if (progress)
        setProgress(progress, *progress + 2000);
    return true;
}
