/*
 * Opens and closes a generator conversion around the sample loop a writer runs. open() settles the
 * first sample, the vector period and the limit, and finish() flushes the buffer before it commits
 * the file. The range that finish() hands out begins as everything from the first sample on, and
 * stopBefore() shortens it through setRange(). finish() uses the objects open() creates, so open()
 * must have returned true.
 */
#include "engine/capturefiles/GeneratorWriter.h"

#include "engine/foundation/SampleStore.h"

namespace generatorfile {

Run::Run(const cSampleStore& store, const GeneratorConvertSetting& s, double* progress, const bool* cancel,
         QString* error)
    : setting(s), walk(store), m_progress(progress), m_cancel(cancel), m_error(error) {
    if (m_error)
        m_error->clear();
}

bool Run::open(const QString& fileName) {
    count = walk.count();
    if (count == 0 || walk.width() == 0)
        return false;
    // The last sample at or before the start; a start after the last sample
    // leaves nothing to convert, and no file is made for it.
    const quint64 i = walk.firstAtOrAfter(setting.startTime);
    if (i >= count && walk.time(count - 1) < setting.startTime)
        return false;
    // With samples at 0, 100 and 200, a start of 100 gives index 1, and a start of 150 finds i = 2
    // and steps back to index 1. A start before the first sample gives 0.
    first = i < count && walk.time(i) == setting.startTime ? i : (i > 0 ? i - 1 : 0);
    period = generatorVectorPeriod(setting);
    if (period == 0) {
        if (m_error)
            *m_error = laexport::text("The working frequency of the generator is not valid.");
        return false;
    }
    file = std::make_unique<SafeSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (m_error)
            *m_error = file->errorString();
        return false;
    }
    out = std::make_unique<laexport::Out>(file.get());
    limit = setting.deviceLimit != 0 ? 0.95 * double(setting.deviceLimit) : 0.0;
    m_perSample = 1.0 / double(count - first);
    setRange(count - 1);
    if (m_progress)
        setProgress(m_progress, 0.0);
    return true;
}

void Run::setRange(quint64 endIndex) {
    m_range.startIndex = first;
    m_range.endIndex = endIndex;
    m_range.startTime = walk.time(first);
    m_range.endTime = walk.time(endIndex);
}

bool Run::finish(GeneratorConvertInfo* info) {
    if (m_progress)
        setProgress(m_progress, 1.0);
    if (info)
        *info = m_range;
    out->flush();
    if (out->failed() || !file->commit()) {
        if (m_error)
            *m_error = out->failed() ? out->errorString() : file->errorString();
        return false;
    }
    return true;
}

} // namespace generatorfile
