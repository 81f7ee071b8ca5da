#pragma once
// The LA data exports: transition, sample and state text and the Value Change
// Dump. Each takes a sample store, the label rows to write and the range and
// options, and writes one file; nothing here needs a window, so the remote
// commands, tests and benchmarks call them directly.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

class QIODevice;
class cSampleStore;

// The decoded items of a decode label as the exports walk them (times in ps).
class LaExportDecodeSource {
public:
    virtual ~LaExportDecodeSource() = default;
    // Back to the first item.
    virtual void rewind() = 0;
    // The next item; false past the last.
    virtual bool next(quint64* start, quint64* end, QString* text) = 0;
    // Start time of the first item; 0 when there is none.
    virtual quint64 firstTime() = 0;
    // The decoder's role channels in role order (the VCD vector).
    virtual std::vector<int> roleChannels() = 0;
};

struct LaExportLabel {
    QString name;
    int kind = 0; // 0 single channel, 1 bus, 2 decode label
    // The channel (kind 0: the first entry), the bus bits from bit 0 up.
    std::vector<int> channels;
    int displayFormat = 0;
    LaExportDecodeSource* decoder = nullptr; // kind 2; null: an empty column
};

// Bits of LaExportJob::flags.
enum : int {
    kLaExportHeader = 1,
    kLaExportTimestamp = 2,
    kLaExportSeconds = 4,
};

struct LaExportJob {
    const cSampleStore* store = nullptr;
    std::vector<LaExportLabel> labels;
    // The range in ps; all ones: the beginning and the end of the data.
    quint64 startTime = ~quint64(0);
    quint64 endTime = ~quint64(0);
    quint64 sampleRate = 0; // Hz
    int flags = 0;
    // Subtracted from every time the text exports write (the trigger time).
    quint64 timeOrigin = 0;
    // Every record counts once, whatever the time to the next (state mode);
    // the Matlab and binary exports need no sample rate then.
    bool stateMode = false;
    // Value bits of a transition-binary record (16, 32, 64 or 128).
    int valueBits = 16;
    // 0..10000, written by the export; the stop flag is polled between rows
    // and the keep flag read once a stopped export ends. Any may be null.
    int* progress = nullptr;
    const bool* forceStop = nullptr;
    const bool* keepUnfinished = nullptr;
};

struct LaExportResult {
    enum Status {
        Done,
        Cancelled,     // stopped; the file is gone unless it was to be kept
        NoData,        // empty sample store or no record width
        BadSampleRate, // 0 Hz, or above 1 THz
        OpenFailed,
        WriteFailed,
    };
    Status status = Done;
    QString error; // why, for the user, when the status is a failure
    bool failed() const { return status != Done && status != Cancelled; }
};

// Into a file: the file is written beside the final name and renamed over it
// only when whole, so a failure or a stop leaves any previous file as it was.
// A stopped export keeps its unfinished file only when *keepUnfinished.
LaExportResult exportTransitionText(const LaExportJob& job, const QString& fileName);
LaExportResult exportSampleText(const LaExportJob& job, const QString& fileName);
LaExportResult exportStateText(const LaExportJob& job, const QString& fileName);
LaExportResult exportVcd(const LaExportJob& job, const QString& fileName);

// Numbers for numeric tools: a Matlab script of one vector per label, the
// values at the sample rate as fixed-width binary, and timestamped records
// (int64 ps from the trigger, then valueBits / 8 value bytes).
LaExportResult exportMatlab(const LaExportJob& job, const QString& fileName);
LaExportResult exportBinary(const LaExportJob& job, const QString& fileName);
LaExportResult exportTransitionBinary(const LaExportJob& job, const QString& fileName);

// Into an open device (no temporary file).
LaExportResult exportTransitionText(const LaExportJob& job, QIODevice* out);
LaExportResult exportSampleText(const LaExportJob& job, QIODevice* out);
LaExportResult exportStateText(const LaExportJob& job, QIODevice* out);
LaExportResult exportVcd(const LaExportJob& job, QIODevice* out);
LaExportResult exportMatlab(const LaExportJob& job, QIODevice* out);
LaExportResult exportBinary(const LaExportJob& job, QIODevice* out);
LaExportResult exportTransitionBinary(const LaExportJob& job, QIODevice* out);

// Bytes per value of the binary export: the smallest of 1, 2, 4, 8 and 16
// that holds the store's channel bits.
int binaryValueBytes(const cSampleStore& store);
// The labels' names as Matlab variables: letters, digits and '_', starting
// with a letter, no keyword, at most 63 characters, no two alike.
std::vector<QByteArray> matlabVariableNames(const std::vector<LaExportLabel>& labels);

// File sizes in bytes the exports of a job would write, for the save-as
// dialog (rough: the text rows are taken at a fixed width).
quint64 estimateTransitionTextBytes(const LaExportJob& job);
quint64 estimateSampleTextBytes(const LaExportJob& job);
quint64 estimateMatlabBytes(const LaExportJob& job);
quint64 estimateBinaryBytes(const LaExportJob& job);

// The VCD timescale chosen for a sample period and range start (both ps) when
// every record time is a multiple of it: 10^k ps, k from 0 to 14.
int vcdTimescaleExponent(quint64 periodPs);
// "1 ps", "10 ns", "100 s", ... for 10^k ps.
const char* vcdTimescaleText(int exponent);
// A label name as a VCD reference: characters other than letters, digits
// and '_' become '_', and a name that would start with a digit or is empty
// gets a leading '_' (the empty name becomes the identifier).
QByteArray vcdReferenceName(const QString& name, int index);
