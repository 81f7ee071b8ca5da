/*
 * Collects what an export needs from a capture session into one LaExportJob and passes it to a
 * writer or a size estimate picked by enum value. Decode results reach the job through walker
 * objects that read the decoder host on demand. The job holds bare pointers to those walkers and
 * to the window's stop and keep flags, so the walker vector and the window must live until the
 * writer returns. Both callers of the job builder keep the job and the walkers as locals of one
 * call.
 */
#include "windows/la/LaViewExport.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "engine/waveform/ChInfo.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/MainWindowServices.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The decoder host's items, one group of results at one position each,
// walked like its own export walk but with texts of any length.
class HandlerItems : public LaExportDecodeSource {
public:
    // dataEnd closes the last group. All bits set means no end is known, and the last group then
    // ends where it starts.
    HandlerItems(LaDecodeHandler* h, quint64 dataEnd) : m_h(h), m_dataEnd(dataEnd) {}
    void rewind() override { m_next = 0; }
    bool next(quint64* start, quint64* end, QString* text) override {
        // Count and positions are fetched again on each call, so the walker keeps nothing but an
        // index between calls.
        const qint64 count = m_h->hasResults() ? qint64(m_h->results()) : 0;
        const int64_t* pos = m_h->resultPositions();
        if (!pos || m_next >= count)
            return false;
        // Neighbours at one position form a group: positions 5, 5, 5, 9 give a group of three,
        // then one of one. A run longer than kMaxGroup is split over several calls.
        qint64 n = 1;
        while (m_next + n < count && n < vqitems::kMaxGroup && pos[m_next + n] == pos[m_next])
            ++n;
        m_h->itemText(qint32(m_next), text);
        *start = m_h->itemTime(quint32(m_next));
        // Once advanced, m_next is the first item of the following group, whose time serves as
        // this group's end.
        m_next += n;
        *end = m_next < count             ? m_h->itemTime(quint32(m_next))
               : m_dataEnd != ~quint64(0) ? m_dataEnd
                                          : *start;
        return true;
    }
    quint64 firstTime() override { return m_h->firstResultTime(); }
    std::vector<int> roleChannels() override {
        qint32 n = 0;
        const qint32* roles = m_h->channelRoles(&n);
        std::vector<int> out;
        for (qint32 i = 0; roles && i < n; ++i)
            out.push_back(roles[i]);
        return out;
    }

private:
    LaDecodeHandler* m_h;
    quint64 m_dataEnd;
    qint64 m_next = 0;
};

quint64 cursorTime(const LaCaptureSession* session, int code) {
    if (code < 'A' || code > 'Z')
        return ~quint64(0);
    // A reads slot 0 and C slot 2. A negative position is raised to 0, as the cast would otherwise
    // turn it into a huge time.
    return quint64(qMax<qint64>(session->cursorInfo.i64Pos[code - 'A'], 0));
}

} // namespace

void buildViewExportJob(LaCaptureSession* session, int startCursor, int endCursor, quint64 sampleRate,
                        int flags, LaExportJob* job,
                        std::vector<std::unique_ptr<LaExportDecodeSource>>* decoders) {
    job->store = session->sampleStore();
    job->sampleRate = sampleRate;
    job->flags = flags;
    job->timeOrigin = session->triggerPosition();
    job->startTime = cursorTime(session, startCursor);
    job->endTime = cursorTime(session, endCursor);
    const quint64 none = ~quint64(0);
    // Swapped only when both ends are real cursors: an open start is the largest quint64 and would
    // always compare as later than the end.
    if (job->startTime != none && job->endTime != none && job->startTime > job->endTime)
        std::swap(job->startTime, job->endTime);
    job->labels.clear();
    LaLabelTable& table = session->labels();
    for (int i = 0; i < table.count(); ++i) {
        const CHINFO& r = table.row(i);
        if (r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS && r.iLabelType != LABEL_PROTOCOL)
            continue;
        LaExportLabel l;
        l.name = labelName(r);
        l.kind = r.iLabelType;
        l.displayFormat = r.iValueDisplayType;
        for (int j = 0; r.piChList && j < r.iChCount; ++j)
            l.channels.push_back(r.piChList[j]);
        if (r.iLabelType == LABEL_PROTOCOL) {
            // A protocol row without a decoder still becomes a label, so the row order holds.
            if (LaDecodeHandler* h = table.decoder(i)) {
                // The walker sits on the heap behind a unique_ptr, so the raw pointer stored in
                // the label stays valid when the vector grows.
                decoders->push_back(
                    std::make_unique<HandlerItems>(h, job->store ? job->store->lastTimestamp : ~quint64(0)));
                l.decoder = decoders->back().get();
            }
        }
        job->labels.push_back(std::move(l));
    }
}

bool runWindowExport(LaSubWindow* window, LaExportKind kind, const QString& fileName, int startCursor,
                     int endCursor, int flags, int valueBits) {
    window->fileAbort = false;
    int* progress = window->fileProgressPointer();
    if (progress)
        setProgress(progress, 0);
    LaExportJob job;
    std::vector<std::unique_ptr<LaExportDecodeSource>> decoders;
    // Without a session the job keeps its default labels and times, and the writer is still called
    // and decides the result.
    if (window->session)
        buildViewExportJob(window->session, startCursor, endCursor,
                           quint64(qMax<qint64>(window->sampleRate(), 0)), flags, &job, &decoders);
    job.progress = progress;
    job.forceStop = &window->fileAbort;
    job.keepUnfinished = &window->keepUnfinishedFile;
    job.valueBits = valueBits;
    // The file writers in LaExportKind order.
    using FileExport = LaExportResult (*)(const LaExportJob& job, const QString& fileName);
    static const FileExport kExports[] = {
        exportTransitionText, exportSampleText, exportStateText,       exportVcd,
        exportMatlab,         exportBinary,     exportTransitionBinary};
    // Compares counts only; the order of the entries has to be kept by hand.
    static_assert(std::size(kExports) == size_t(LaExportKind::TransitionBinary) + 1, "a writer per kind");
    const LaExportResult r = kExports[size_t(kind)](job, fileName);
    if (r.failed() && window->mainWindow)
        window->mainWindow->lastSaveError = r.error;
    return !r.failed();
}

qint64 estimateWindowExport(LaSubWindow* window, LaEstimateKind kind, int startCursor, int endCursor) {
    if (!window->session)
        return 0;
    LaExportJob job;
    std::vector<std::unique_ptr<LaExportDecodeSource>> decoders;
    buildViewExportJob(window->session, startCursor, endCursor,
                       quint64(qMax<qint64>(window->sampleRate(), 0)), 0, &job, &decoders);
    // The estimates in LaEstimateKind order.
    static quint64 (*const kEstimates[])(const LaExportJob& job) = {
        estimateTransitionTextBytes, estimateSampleTextBytes, estimateMatlabBytes, estimateBinaryBytes};
    static_assert(std::size(kEstimates) == size_t(LaEstimateKind::Binary) + 1, "an estimate per kind");
    const quint64 n = kEstimates[size_t(kind)](job);
    // A larger estimate is cut to the qint64 maximum, since a plain cast would make it negative.
    return qint64(qMin<quint64>(n, quint64(std::numeric_limits<qint64>::max())));
}
