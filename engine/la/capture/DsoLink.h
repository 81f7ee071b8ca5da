#pragma once
// The capture controller's side of a stacked oscilloscope: the link to the
// process-wide driver and the per-channel records of the scope's waveforms.
#include "engine/scope/DsoStackSettings.h"

#include <QByteArray>
#include <QString>

class StackDso;
class vQDataStream;

struct DsoChannelRecord {
    double offset = 0;         // the driver's channel offset, in codes
    double secondOffsetMv = 0; // the driver's second offset / 1000
    double mvPerCode = 0;      // the driver's scale / 1000
    double reserved = 0;
    qint32 probeFactor = 0;
    qint16 probeThousandths = 0; // 1: probeFactor is 1000 / divider
    qint16 couplingWord = 0;     // coupling << 2, + 1 bandwidth limit on, + 2 off
    qint64 sampleCount = 0;
    qint32 triggerIndex = 0;
    qint64 samplePeriodPs = 0;
    QByteArray data; // dataBytes() bytes
    qint32 kind = 0;
    qint32 reservedWord = 0;

    // Bytes of sample data: two per sample for GW Instek scopes (kind 3).
    qint64 dataBytes() const { return kind == 3 ? 2 * sampleCount : sampleCount; }
};

struct StackDsoLink {
    StackDso* driver = nullptr; // not owned
    DsoStackSettings settings;
    qint32 channelCount = 0;
    QString name;
    qint32 armedState = 0;
    quint8 armed = 0;
    char nameBuffer[32] = {};
};

// A scope record in the stream's typed encoding; `version` is that of the
// capture settings block (fields that older blocks lack read as 0).
void writeDsoRecord(vQDataStream& s, const DsoChannelRecord& r);
void readDsoRecord(vQDataStream& s, DsoChannelRecord& r, int version);
// The record's dataBytes() of raw sample data (nothing for a count of 0).
void writeDsoData(vQDataStream& s, const DsoChannelRecord& r);
// False on a short stream or a size no byte array holds.
bool readDsoData(vQDataStream& s, DsoChannelRecord& r, qint64 bytes);
