#pragma once
// The "Save Waveform" dialog the main window's Save As shows: file type,
// path, range and text-export options, with a size estimate for exports
// above 1 GiB. The LA form offers all eleven types and a range between the
// buffer ends and the shown cursors; the PA form the capture file only, with
// a range of record numbers. It only collects the choices; the main window
// reads the result fields after acceptance and saves.
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class SaveAsSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTypeCount = 11;
    static constexpr int kCursorCount = 26;
    // Estimates above this many bytes are shown.
    static constexpr qint64 kShowEstimateAbove = qint64(1) << 30;

    // The estimated size in bytes of an export of `fileType` (1, 2, 3, 4 or
    // 6) between two range codes (0 a buffer end, 'A'..'Z' a cursor).
    using Estimator = std::function<qint64(int fileType, int rangeStart, int rangeEnd)>;

    // The type box's texts, the recent-list prefixes and the extensions, by type.
    static QStringList laFileTypes();
    static QString typePrefix(int fileType);
    static QString typeExtension(int fileType);

    // LA form: cursorShown holds the 26 visibility bytes of the window's
    // cursor record (null: no cursor shown).
    SaveAsSettingDlg(const quint8* cursorShown, const QString& proposedPath, QWidget* mainWindow,
                     Estimator estimator = {});
    // PA form.
    SaveAsSettingDlg(int recordCount, const QString& proposedPath, QWidget* mainWindow);

    // The SAVE_AS_OPTION flag bits of the check-box results.
    int optionBits() const;
    // The estimate shown, "" while hidden.
    QString estimateText() const;

    bool isPaMode = false;
    int recordCount = 0;
    QString initialPath;
    QString settingsFile;

    // Valid after acceptance.
    QString filePath;
    int fileType = 0;
    int rangeStart = 0;
    int rangeEnd = 0;
    bool includeTimeColumn = true;
    bool includeHeader = true;
    bool includeTimeUnitText = false;
    bool useSecondsUnit = false;
    bool settingsOnly = false;

    // Stands in for the system's save-file dialog (tests): gets the proposed
    // name and the filter, returns the chosen name ("" for none).
    static std::function<QString(const QString& proposed, const QString& filter)> s_browseHook;

public slots:
    void on_bnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbFileType_currentIndexChanged(int index);
    void on_cbRangeStart_currentIndexChanged(int index);
    void on_cbRangeEnd_currentIndexChanged(int index);
    void on_cbFileDir_currentTextChanged(const QString& text);
    void on_bnLast_clicked();

private:
    void buildForm();
    void fillRecentFiles(bool preferRecent);
    void updateSizeEstimate();
    void storeLastSettings();
    void restoreLastSettings();
    void rememberRecentFile();

    Estimator m_estimator;

    QComboBox* cbFileType = nullptr;
    QLabel* lbEstSizeTitle = nullptr;
    QLabel* lbEstSize = nullptr;
    QComboBox* cbFileDir = nullptr;
    QPushButton* bnBrowse = nullptr;
    QLabel* edSaveRangeTxt = nullptr;
    QLabel* edRangeStartTxt = nullptr;
    QLabel* edRangeEndTxt = nullptr;
    QLineEdit* edRangeStart = nullptr;
    QLineEdit* edRangeEnd = nullptr;
    QComboBox* cbRangeStart = nullptr;
    QComboBox* cbRangeEnd = nullptr;
    QGroupBox* wdSaveOption = nullptr;
    QCheckBox* ckIncludeHeader = nullptr;
    QCheckBox* ckIncludeTime = nullptr;
    QCheckBox* ckUseTimeS = nullptr;
    QCheckBox* ckIncludeTimeUnit = nullptr;
    QCheckBox* ckSaveSettingOnly = nullptr;
    QPushButton* bnLast = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;
};
