#include "engine/capturefiles/GeneratorConvertSetting.h"

#include "engine/foundation/SampleStore.h"

#include <algorithm>
#include <cmath>

GeneratorFileKind generatorFileKind(const GeneratorExportChoices& c) {
    if (c.digitalVectorModel)
        return GeneratorFileKind::Rhv;
    if (c.digitalWaveformModel)
        return GeneratorFileKind::Rhw;
    return GeneratorFileKind::Ktv;
}

QString generatorFileExtension(GeneratorFileKind kind) {
    switch (kind) {
    case GeneratorFileKind::Rhv:
        return QStringLiteral(".RHV");
    case GeneratorFileKind::Rhw:
        return QStringLiteral(".RHW");
    case GeneratorFileKind::Ktv:
        break;
    }
    return QStringLiteral(".KTV");
}

QString completeGeneratorFileName(const QString& name, GeneratorFileKind kind) {
    const QString ext = generatorFileExtension(kind);
    return name.endsWith(ext, Qt::CaseInsensitive) ? name : name + ext;
}

GeneratorConvertSetting makeGeneratorConvertSetting(const GeneratorExportChoices& c,
                                                    const cSampleStore& store, qint64 laSampleRate) {
    GeneratorConvertSetting s;
    const quint64 n = store.sampleCount();
    quint64 first = 0, last = 0;
    if (n > 0) {
        const unsigned long long* a = store.timestamps->constAt(0);
        const unsigned long long* b = store.timestamps->constAt(n - 1);
        first = a ? *a : 0;
        last = b ? *b : first;
    }
    s.startTime = std::clamp(c.rangeStartTime, first, std::max(first, last));
    s.endTime = std::clamp(c.rangeEndTime, first, std::max(first, last));
    s.workingFrequency = c.workingFrequency;
    s.ratio =
        c.slowerSignalMode && c.workingFrequency ? double(laSampleRate) / double(c.workingFrequency) : 1.0;
    s.channelCount = qint32(std::min<quint32>(store.channelBits, c.modelChannelCount));
    s.deviceLimit = qint32(std::min<quint32>(c.deviceLimitCount, 0x7FFFFFFF));
    s.idleThreshold = c.idleConvertThreshold;
    s.repeat = c.repeatOutput;
    s.timestamped = c.timestampedFormat;
    s.upperBank = false;
    s.channelOffset = 0;
    s.modelCode = c.modelResourceParam;
    return s;
}

quint64 generatorVectorPeriod(const GeneratorConvertSetting& s) {
    if (s.workingFrequency == 0 || !(s.ratio > 0.0))
        return 0;
    const double p = 1e12 / double(s.workingFrequency) / s.ratio;
    return std::isfinite(p) && p < 1.8e19 ? quint64(p) : 0;
}
