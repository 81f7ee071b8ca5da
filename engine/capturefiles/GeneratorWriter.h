#pragma once
// What the digital-generator writers share: the start at the last sample at
// or before the start time, the range the file covers, the progress, the
// device limit and the file put in place only when whole.
#include "engine/capturefiles/GeneratorConvertSetting.h"
#include "engine/capturefiles/LaExportCommon.h"
#include "engine/foundation/SafeSaveFile.h"

#include <memory>

namespace generatorfile {

class Run {
public:
    Run(const cSampleStore& store, const GeneratorConvertSetting& setting, double* progress,
        const bool* cancel, QString* error);
    // Finds the start and opens the file; false when there is nothing to
    // convert (no error then) or no vector period or file (error set).
    bool open(const QString& fileName);
    // Before a step of sample j: the cancel flag, the counter past 95 % of
    // the device limit, or a step cut to fit it, ends the file with the
    // samples before j (so the range says where the file ends). The limit
    // counts vectors; a counter of samples packed perVector to a vector is
    // held against perVector times the limit.
    bool stopBefore(quint64 j, quint64 counter, quint64 perVector = 1) {
        if (!m_full && !stopRequested(m_cancel) &&
            !(limit != 0.0 && double(counter) > limit * double(perVector)))
            return false;
        setRange(j > 0 ? j - 1 : 0);
        return true;
    }
    // A step's n vectors (or samples, perVector to a vector) cut to what
    // still fits under the limit.
    quint64 cutToLimit(quint64 counter, quint64 n, quint64 perVector = 1) {
        const double most = limit * double(perVector);
        if (limit == 0.0 || double(counter + n) <= most)
            return n;
        m_full = true;
        const double room = most - double(counter);
        return room > 0.0 ? quint64(room) : 0;
    }
    // The same for a count cut by other means.
    void setFull() { m_full = true; }
    void stepDone(quint64 j) {
        if (m_progress && (j - first) % 4096 == 0)
            setProgress(m_progress, double(j - first + 1) * m_perSample);
    }
    void setRange(quint64 endIndex);
    // Progress 1, the range, and the file put in place; false with the error
    // when a write failed.
    bool finish(GeneratorConvertInfo* info);

    const GeneratorConvertSetting& setting;
    laexport::SampleWalk walk;
    std::unique_ptr<SafeSaveFile> file;
    std::unique_ptr<laexport::Out> out;
    quint64 count = 0, first = 0, period = 0;
    double limit = 0.0; // 95 % of the device limit, 0: none

private:
    double* m_progress;
    const bool* m_cancel;
    QString* m_error;
    double m_perSample = 0.0;
    bool m_full = false;
    GeneratorConvertInfo m_range;
};

} // namespace generatorfile
