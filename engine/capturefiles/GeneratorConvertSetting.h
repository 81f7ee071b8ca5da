#pragma once
// A generator export: the choices it is run with, the range the written file
// covers, and the rules the pattern- and digital-generator writers share
// (start search, vector period, rounding, device limit). The writers run on
// a worker while the GUI thread reads the progress and may raise the cancel
// flag; the sample store must not change meanwhile.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class cSampleStore;

struct GeneratorConvertSetting {
    quint64 startTime = 0;        // ps, first instant to convert
    quint64 endTime = 0;          // ps, last instant to convert
    quint64 workingFrequency = 0; // Hz, output vector rate
    double ratio = 1.0;           // LA rate / working frequency when slowed down
    qint32 channelCount = 0;
    qint32 deviceLimit = 0;    // most vectors the target holds, 0: no limit
    qint32 idleThreshold = -1; // us, -1: idle conversion off
    bool repeat = false;
    bool timestamped = false;
    bool upperBank = false;   // the waveform writer only
    qint32 channelOffset = 0; // the waveform writer only
    quint32 modelCode = 0;
};

// Filled by the writer: the samples the file covers and their times.
struct GeneratorConvertInfo {
    quint64 startTime = 0;
    quint64 endTime = 0;
    quint64 startIndex = 0;
    quint64 endIndex = 0;
};

// What the export wizard hands the window once accepted.
struct GeneratorExportChoices {
    QString fileName;
    quint32 deviceLimitCount = 0;
    quint64 workingFrequency = 0;
    quint32 modelChannelCount = 0;
    quint64 rangeStartTime = 0;
    quint64 rangeEndTime = ~quint64(0);
    bool slowerSignalMode = false;
    qint32 idleConvertThreshold = -1;
    bool timestampedFormat = false;
    bool repeatOutput = false;
    bool digitalVectorModel = false;
    bool digitalWaveformModel = false;
    quint32 modelResourceParam = 0;
};

enum class GeneratorFileKind { Ktv = 0, Rhv = 1, Rhw = 2 };

GeneratorFileKind generatorFileKind(const GeneratorExportChoices& c);
// ".KTV", ".RHV", ".RHW".
QString generatorFileExtension(GeneratorFileKind kind);
// The name with the kind's extension added unless it ends with it, in any
// letter case.
QString completeGeneratorFileName(const QString& name, GeneratorFileKind kind);

// The record for a capture: the range clamped to the first and last sample
// (an open end becomes the last sample's time), the ratio of the slowed-down
// mode, the channel count the model and the store both have. The store must
// hold samples.
GeneratorConvertSetting makeGeneratorConvertSetting(const GeneratorExportChoices& c,
                                                    const cSampleStore& store, qint64 laSampleRate);

// The vector period in ps: 10^12 / frequency / ratio, truncated; 0 when the
// frequency or the ratio cannot give one.
quint64 generatorVectorPeriod(const GeneratorConvertSetting& s);
// Vectors for a duration: D / P + 0.5, truncated (round half up).
inline quint64 generatorVectorCount(quint64 durationPs, quint64 periodPs) {
    return quint64(double(durationPs) / double(periodPs) + 0.5);
}

// Writes the pattern-generator vector file. True when the file was written
// to its end (also when it was cancelled: the closing lines are there);
// false when nothing was converted (no samples, none at or after the start
// time: no file then) or the file could not be written, *error saying why
// in the second case only. The file is put in place only when whole, so a
// failure leaves an earlier file as it was. *progress goes from 0 to 1.
bool writeKtvFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info, QString* error = nullptr);

// Writes the digital generators' vector text file (.RHV): from the last
// sample at or before the start time, runs as plain, repeat or counted-loop
// lines. Results, errors and the atomic save as writeKtvFile; false with no
// file when the start lies after the last sample.
bool writeRhvFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info, QString* error = nullptr);

// One exported signal of the waveform file.
struct RhwSignalRecord {
    qint32 channel = 0;
    QByteArray name;      // 8-bit local text, at most 31 bytes
    quint32 position = 1; // 1 alone, 2 first, 12 inner, 9999 last of its label
};

// A label row as the signal list reads it: kinds 0 and 1 with their own
// channels, kind 2 with the decoder's channels and role names.
struct RhwLabelRow {
    QString name;
    qint32 kind = 0;
    std::vector<qint32> channels;
    QStringList roleNames;
};

// The signal records of the rows in order. Names longer than 29 bytes are cut
// to 29 characters, then given a "_<n>" suffix while taken; a name that with
// its suffix exceeds the 31 bytes of the field loses characters from its end.
std::vector<RhwSignalRecord> buildRhwSignalList(const std::vector<RhwLabelRow>& rows);

// Writes the digital generators' binary waveform file (.RHW): header,
// setting block, the signal records, the command table and the vectors
// (plain, timestamped, or packed 2, 4 or 8 samples a vector above 300 MHz).
// Results, errors and the atomic save as writeRhvFile.
bool writeRhwFile(const QString& fileName, const cSampleStore& store, const GeneratorConvertSetting& setting,
                  double* progress, const bool* cancel, GeneratorConvertInfo* info,
                  std::vector<RhwSignalRecord> signalList, QString* error = nullptr);
