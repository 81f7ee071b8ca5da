/*
 * Converts byte counts to whole samples by type: with 10 bytes announced, 7 held and type 0, the
 * count is 3.
 */
#include "engine/scope/ExternalScopeChannelData.h"

int externalScopeSampleBytes(int sampleType) {
    switch (sampleType) {
    case 0:
    case 1:
    case 3:
        return 2;
    case 9:
        return 8;
    default:
        return 1;
    }
}

qint64 externalScopeSampleCount(const ExternalScopeChannelData& d) {
    const quint64 bytes = qMin<quint64>(d.u64ByteCount, quint64(d.data.size()));
    return qint64(bytes / quint64(externalScopeSampleBytes(d.iSampleType)));
}
