#pragma once
// One external-scope channel as the window takes it from the stacked
// oscilloscope after a capture and hands it to the waveform view.
#include <QByteArray>
#include <QtGlobal>

struct ExternalScopeChannelData {
    double dbP = 0;
    double dbQ = 0;
    double dbScale = 0;  // O
    double dbOffset = 0; // R
    qint32 iMultiplier = 0;
    qint32 iUnit = 0; // 1 current, otherwise voltage
    quint64 u64ByteCount = 0;
    qint64 i64TrigIndex = 0;
    qint64 i64PsPerSample = 0;
    QByteArray data;
    // 0, 1 16-bit; 2, 4..8 8-bit; 3 16-bit in millivolt scale; 9 64-bit float.
    qint32 iSampleType = 0;
    qint32 iFlags = 0; // bit 1: 16-bit samples are signed
};

// Bytes of one sample of a type.
int externalScopeSampleBytes(int sampleType);
// Samples the record holds: its byte count over the sample width, never more
// than its data carries.
qint64 externalScopeSampleCount(const ExternalScopeChannelData& d);
