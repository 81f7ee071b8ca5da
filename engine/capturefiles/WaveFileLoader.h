#pragma once
// Reads a capture file written by another analyzer family of the same maker:
// the header names the family by its content code, and the LA body has the
// outer shape of ours with the family's own capture-settings block. The whole
// body is read into this record, samples skipped, without touching a view;
// the LA window takes its device values and the view its labels, cursors and
// decoders from here. Qt Core only.
//
// The file comes from outside: every count, length and size is checked
// against the record and the data before it is used, and a refused file is a
// false result with the reason in errorString().
#include "engine/capturefiles/LaBodyItems.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/la/capture/LaTrigSettingStore.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class vQDataStream;

// One row's decoder settings as the family stores them.
struct ForeignDecoderSlot {
    quint8 present;
    quint8 pad1;
    qint16 flags;
    quint8 pad4[4];
    qint64 sampleRate;
    qint32 words[32];
    qint32 roles[256];
    qint64 roleCountOverride;
    qint32 displayFlags;
    quint8 pad1180[4];
};
static_assert(sizeof(ForeignDecoderSlot) == 1184, "decoder slot size");
static_assert(offsetof(ForeignDecoderSlot, sampleRate) == 8, "offset");
static_assert(offsetof(ForeignDecoderSlot, roles) == 144, "offset");
static_assert(offsetof(ForeignDecoderSlot, roleCountOverride) == 1168, "offset");

// The family's capture settings, stored as read.
struct ForeignCaptureSettings {
    qint32 blockCode = 0;
    qint32 blockVersion = 0;
    qint32 laMode = 0;
    qint32 thresholdCount = 0;
    qint32 thresholds[16] = {};
    qint64 memorySize = 0;
    qint32 clockMode = 0;
    TRIG trig{};
    qint64 sampleRate = 0;
    qint64 capturedRate = 0;
    QByteArray triggerProgram;
    bool flag = false;
    quint8 block36[36] = {};
    bool options[3] = {};
    quint8 glitch[24] = {};
    std::unique_ptr<LaTrigSettingStore> store;
    qint64 values[3] = {};
    quint8 block136[136] = {};
    bool block136Flag = false;
    std::unique_ptr<quint8[]> block160; // 160 bytes
    double rate = 200000000.0;
    qint32 rateWord = 0;
    bool option = false;
    qint32 optionWord = 0;
    QString text;
    qint32 textWord = 1;
    qint64 extra64 = 0;
    qint64 innerValues[2] = {}; // layout 3's two after its last word
    qint16 extra16[2] = {};
    qint32 extra32 = 0;
    qint32 layoutValues[3] = {-1, -1, -1}; // layout 2's value and its two of v 121
};

class WaveFileLoader {
public:
    static constexpr int kLabelRows = 260;
    static constexpr int kMeasRows = 200;
    static constexpr int kMeasRowSize = 136;
    static constexpr int kMaxDevices = 8;
    // Bounds on what a file may state, checked before use (the LAW block's
    // own are those of LawFile.h; the report sections' those of LaBodyItems.h).
    static constexpr int kMaxScopeRecords = 64;                 // oscilloscope channel records
    static constexpr qint64 kMaxScopeSamples = qint64(1) << 36; // samples of one channel
    static constexpr int kMaxTriggerProgram = 1 << 20;          // stored trigger program bytes

    WaveFileLoader();
    ~WaveFileLoader();
    WaveFileLoader(const WaveFileLoader&) = delete;
    WaveFileLoader& operator=(const WaveFileLoader&) = delete;

    bool loadFile(const QString& fileName);
    bool readLaBody(vQDataStream& s, int deviceType);
    bool readWaveformBlock(vQDataStream& s);
    bool readCaptureSettingsLayout1(vQDataStream& s);
    bool readCaptureSettingsLayout2(vQDataStream& s);
    bool readCaptureSettingsLayout3(vQDataStream& s);
    bool readCursorMeasSettings(vQDataStream& s);
    QString errorString() const { return m_error; }

    // The header.
    quint8 deviceType = 255;
    quint32 headerVersion = 0;
    qint32 modeCode = 0;
    qint32 headerValueA = 0;
    qint32 headerValueB = 0;
    qint32 modelCode = 0;
    int deviceCount = 1;
    QString deviceStrings[kMaxDevices];

    // The body's framing.
    qint64 dateVersion = 0;
    qint64 zoomSelection = 0;
    qint32 reportViewSelection = 0;

    // The LAW block's view values.
    qint32 lawVersion = 0;
    bool settingsOnly = false;
    qint64 displayStart = 0;
    qint64 endTime = 0;
    qint64 visibleSpan = 0;
    qint32 zoomLevel = 0;
    qint32 secondViewIndex = 0;
    qint32 labelCount = 0;
    QRect labelRect;
    QRect waveRect;
    qint64 triggerPosition = 0;
    qint64 scopeTimeOffset = 0;
    bool triggerValid = false;
    qint32 scrollOffset = 0;
    qint32 selectedReportLabel = -1;

    // Label rows: labelCount of each, the CHINFO with its channel list.
    std::vector<CHINFO> labels;
    std::vector<LawLabelRecord> rawLabels;
    CURSOR_INFO cursor{};
    std::vector<ForeignDecoderSlot> decoders; // one per label, zeroed

    ForeignCaptureSettings capture;
    LaCursorMeasBlock cursorMeas;
    QByteArray measRows; // kMeasRows x kMeasRowSize
    int measRowCount = 0;
    qint32 measTag = 0;
    LaCustomReportBlock customReport;

private:
    bool fail(const QString& why);
    struct ScopeForm {
        bool count64;
        int before; // int32 words after the record's fixed fields, before the kind
        bool kind;  // an int32 kind; without one a block holds 2n bytes
        int after;  // int32 words after the kind
    };
    bool readScopeRecords(vQDataStream& s, qint64 records, const ScopeForm& form);
    bool readScopeSection(vQDataStream& s, int perChannel, const ScopeForm& form);
    bool readThresholds(vQDataStream& s, qint32 count);
    bool readLayout3Fields(vQDataStream& s, bool inner);
    bool readMeasurementSection(vQDataStream& s);
    bool readTailSections(vQDataStream& s);
    bool cut(vQDataStream& s, const char* where);
    void clearLabels();

    QString m_error;
};
