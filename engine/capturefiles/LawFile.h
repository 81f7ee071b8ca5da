#pragma once
// The waveform view's part of an LA capture-file body: the LAW block (view
// values, labels, cursors, samples, decoder settings, notes) and the shorter
// sample block. Typed values go through the stream big-endian; the label,
// cursor and note records and the samples are raw little-endian bytes.
//
// Reading parses and checks the whole block before the view changes: a
// refused block leaves the view's rows, cursors and decoders as they were.
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

class LaDecodeHandler;
class LaLabelTable;
class cSampleStore;
class vQDataStream;
class WaveFileLoader;

constexpr qint32 kLawMagic = qint32(0x62179694);
constexpr qint32 kLawVersion = 107;

// Limits on what a file may state, checked before anything is allocated.
constexpr int kLawMaxLabels = 250;
constexpr int kLawMaxLabelChannels = 256;
constexpr int kLawMaxComments = 4096;
constexpr quint32 kLawMaxCommentPayload = 1u << 20;
constexpr int kLawMaxRecordWidth = 32; // bytes: 256 channels
constexpr quint64 kLawMaxSampleBytes = quint64(1) << 40;
constexpr int kLawTimeDivSteps = 52;
constexpr int kLawChunkBytes = 0x100000;

// One row as the file stores it.
struct LawLabelRecord {
    qint32 iLabelType;
    qint32 iChCount;
    quint32 uColorIdx;
    qint32 iHeight;
    qint32 iDecoderIdx;
    qint32 iValueDisplayType;
    quint32 dwFlags;
    quint8 zero28[4];
    qint64 i64VoltDiv;
    qint32 iVoltOffset;
    quint8 zero44[4];
    char szDecoderName[16];
    char szLabelName[32];
};
static_assert(sizeof(LawLabelRecord) == 96, "LAW label record size");
static_assert(offsetof(LawLabelRecord, dwFlags) == 24, "offset");
static_assert(offsetof(LawLabelRecord, i64VoltDiv) == 32, "offset");
static_assert(offsetof(LawLabelRecord, iVoltOffset) == 40, "offset");
static_assert(offsetof(LawLabelRecord, szDecoderName) == 48, "offset");
static_assert(offsetof(LawLabelRecord, szLabelName) == 64, "offset");

void lawRecordFromChInfo(const CHINFO& r, LawLabelRecord* out);
// Fills r (zeroed first, no channel array) from the record.
void chInfoFromLawRecord(const LawLabelRecord& rec, CHINFO* r);

// A user note: its 136-byte record (payload length at bytes 120-123) and payload.
struct LawComment {
    static constexpr int kRecordSize = 136;
    static constexpr int kLengthOffset = 120;
    QByteArray record;
    QByteArray payload;
};

// The view values the LAW block holds.
struct LawViewState {
    quint64 viewLeft = 0;
    quint64 dataEnd = 0;
    quint64 viewSpan = 1;
    qint32 timeDivIdx = 0;
    QRect rcLabel;
    QRect rcWave;
    quint64 trigPos = 0;
    qint64 dsoStackDelay = 0;
    bool trigValid = false;
    qint32 vScrollOffset = 0;
    qint32 selectedReport = -1; // written; a read one goes to the extras
    CURSOR_INFO cursor{};
};

// The waveform view as the LAW block writes and rebuilds it; the view
// implements it. A read takes the rows, values and decoders in on the view's
// thread (lawRemoveFirstRow to lawFinishLoad); the rest runs where it runs.
class LawView {
public:
    virtual ~LawView() = default;
    // The extras hang from it and its thread applies a read block.
    virtual QObject* lawObject() = 0;
    virtual LawViewState lawState() = 0;
    virtual cSampleStore* lawSampleStore() = 0;
    virtual qint64 lawSampleCount() = 0;
    // The first and last sample index of the range start..end (0, 0: all).
    virtual void lawSampleRange(quint64 start, quint64 end, qint64* first, qint64* last) = 0;
    virtual LaLabelTable& lawLabels() = 0;
    // Around a read of samples into the store; resuming also drops the
    // view's pixel index.
    virtual void lawSuspendUpdates() = 0;
    virtual void lawResumeUpdates() = 0;
    // The owner's choice of RAM or file-backed lists for n samples.
    virtual void lawChooseStorage(qint64 samples) = 0;
    // Removes the first row; false when a running decode keeps it.
    virtual bool lawRemoveFirstRow() = 0;
    // Every value but the cursor record and the selected report.
    virtual void lawApplyState(const LawViewState& state) = 0;
    // A row at height y, decoder index resolved.
    virtual void lawAddRow(const CHINFO& record, int y) = 0;
    virtual void lawApplyCursor(const CURSOR_INFO& cursor) = 0;
    // A decoder for a row, wired to the view.
    virtual LaDecodeHandler* lawNewDecoder() = 0;
    // The zoom limit for the data read, the view kept inside it.
    virtual void lawFinishLoad(bool samplesRead) = 0;
    // The view's capture let go after a saved sample block (GUI thread).
    virtual void lawReleaseSamples() = 0;
};

// What the LAW block holds of a view beyond the view's own members: the
// second view index, the notes and the selected decode report as read. One
// per view, a child named "lawViewExtras", made on first use (GUI thread).
class LawViewExtras : public QObject {
    Q_OBJECT
public:
    explicit LawViewExtras(QObject* parent);
    static LawViewExtras* of(QObject* view);
    static const LawViewExtras* find(const QObject* view);

    qint32 secondViewIndex = 0;
    qint32 loadedSelectedReport = -1;
    // Samples the last block read stated; -1 when it held none.
    qint64 statedSamples = -1;
    QVector<LawComment> comments;
};

struct LawSaveOptions {
    bool settingsOnly = false;
    int* progress = nullptr;
    quint64 start = ~quint64(0); // all ones: the data's own start
    quint64 end = ~quint64(0);
    int swFilterSize = 0;   // samples in the software filter's backup files
    int swFilterWindow = 0; // the window number in their names
    bool* forceStop = nullptr;
    qint32 version = kLawVersion;
    // Each label's decoder settings as its saveSettings wrote them, empty for
    // a label without one: taken on the window's thread by a save that runs
    // on a worker while the window paints (and so converts with) its decoders.
    const QVector<QByteArray>* decoderSettings = nullptr;
};

// Writes one LAW block. False when a write failed, a filter file could not be
// read, or the force-stop flag stopped it; *error says which.
bool lawSave(LawView* view, vQDataStream* s, const LawSaveOptions& o, QString* error = nullptr);
// Reads one LAW block (versions 100 to 107) and rebuilds the view from it.
// False, with the reason, when the block is refused, the stream ends early
// or the force-stop flag is set (which a short stream also sets).
bool lawLoad(LawView* view, vQDataStream* s, int* progress, bool* forceStop, QString* error = nullptr);

// Gives the view what a family file loader read: labels, view values, cursors
// and decoders (the view's samples stay). False when a running decode keeps
// the view's rows.
bool lawLoadForeign(LawView* view, const WaveFileLoader& loader, QString* error = nullptr);

// The sample block. fromFilterFiles: the values come from the software
// filter's result files of window filterWindow.
bool lawSaveSampleData(LawView* view, vQDataStream* s, bool release, int* progress, bool fromFilterFiles,
                       int filterWindow = 0, QString* error = nullptr);
// True at once on a stream at its end.
bool lawLoadSampleData(LawView* view, vQDataStream* s, int* progress, QString* error = nullptr);

// The bit width a reader gives a record width of w bytes: the next power of
// two of 8 x w, at least 8.
int lawBitWidthOf(int w);
