#pragma once
// The two-page wizard of the generator export: the pattern or digital
// generator model (which fixes the file format), the file, the range and the
// repeat choice, then the working frequency, the idle and waveform convert
// methods. It only collects choices; the caller reads the getters once it
// was accepted and builds the conversion record from them.
#include "engine/capturefiles/GeneratorConvertSetting.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <functional>

struct CURSOR_INFO;
class QButtonGroup;
class QStackedWidget;

// One row of the generator model table.
struct GeneratorModelInfo {
    qint32 index;
    const char* name;
    quint64 maxClock; // Hz; 0 ends the table
    quint32 maxCount; // most vectors the model holds
    quint32 channels;
    quint32 flags;
    quint32 modelCode;
};

class KTVExpWizard : public QDialog {
    Q_OBJECT
public:
    // Flag bits of a model row.
    enum : quint32 {
        kTimestampedModel = 1, // takes the timestamped format, no idle conversion
        kCommandResources = 2, // shows the 8000-resource limit
        kHoldCommand = 4,      // idle runs become hold commands
    };
    // The model rows, ended by a row whose maximum clock is 0.
    static const GeneratorModelInfo* modelTable();
    // The working frequencies offered, highest first, in Hz.
    static const quint64* workingFrequencies(int* count);

    KTVExpWizard(qint64 laSampleRate, CURSOR_INFO* cursors, QWidget* parent);

    QString fileName() const;
    quint32 deviceLimitCount() const;
    quint64 workingFrequency() const;
    quint32 modelChannelCount() const;
    quint64 rangeStartTime() const;
    quint64 rangeEndTime() const;
    bool isSlowerSignalMode() const;
    qint32 idleConvertThreshold() const;
    bool isTimestampedFormat() const;
    bool isRepeatOutput() const;
    bool isDigitalVectorModel() const;
    bool isDigitalWaveformModel() const;
    quint32 modelResourceParam() const;
    // All of them at once.
    GeneratorExportChoices choices() const;

    // Stands in for the system's save-file dialog (tests): gets the proposed
    // name and the filter, returns the chosen name ("" for none).
    static std::function<QString(const QString& proposed, const QString& filter)> s_browseHook;

public slots:
    void on_bnNext_clicked();
    void on_bnPrevious_clicked();
    void on_bnCancel_clicked();
    void on_bnBrowse_clicked();
    void on_cbWorkFreq_currentIndexChanged(int index);
    void on_KTModelSelChanged(int iCurIdx);
    void on_ConvertMethodChanged();

private:
    void buildForm();
    void fillModelList();
    void fillRangeLists();
    void fillWorkFrequencyList(int model);
    void showModelInfo(int model);
    void updateFrequencyOptions();
    void updateConvertInfo();
    void updatePageButtons();
    int modelIndex() const;
    const GeneratorModelInfo& model() const;
    quint64 cursorTime(int code) const;

    qint64 m_laRate;
    CURSOR_INFO* m_cursors;

    QStackedWidget* stackedWidget = nullptr;
    QPushButton* bnPrevious = nullptr;
    QPushButton* bnNext = nullptr;
    QPushButton* bnCancel = nullptr;
    QComboBox* cbModel = nullptr;
    QLabel* lbModelInfo = nullptr;
    QComboBox* cbFileDir = nullptr;
    QPushButton* bnBrowse = nullptr;
    QComboBox* cbRangeStart = nullptr;
    QComboBox* cbRangeEnd = nullptr;
    QLabel* lbChRemap = nullptr;
    QLineEdit* lineChRemap = nullptr;
    QComboBox* cbChRemapping = nullptr;
    QCheckBox* ckRepeat = nullptr;
    QLabel* lbModelSelected = nullptr;
    QLabel* lbSampleRate = nullptr;
    QComboBox* cbWorkFreq = nullptr;
    QRadioButton* raNoIdleCmp = nullptr;
    QRadioButton* raUseIdleCmp = nullptr;
    QSpinBox* spIdleConv = nullptr;
    QLabel* lbIdleCvt = nullptr;
    QRadioButton* raTimestamp = nullptr;
    QLabel* lbCmdResource = nullptr;
    QRadioButton* raRealSample = nullptr;
    QRadioButton* raSlowerSig = nullptr;
    QLabel* lbConvertInfo = nullptr;
    QButtonGroup* m_formatGroup = nullptr;
    QButtonGroup* m_methodGroup = nullptr;
};
