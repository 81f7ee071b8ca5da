#pragma once
// The report-save dialog "Save to TXT/CSV": edits a copy of the caller's
// cPASaveCSVDat; the caller takes the record back when it is accepted.
#include "engine/reports/cPASaveCSVDat.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>

class cPASaveCSV : public QDialog {
    Q_OBJECT
public:
    cPASaveCSV(const cPASaveCSVDat& dat, QWidget* parent = nullptr);
    ~cPASaveCSV() override;

    const cPASaveCSVDat& settings() const { return m_dat; }
    void updateControls();
    void updateData(bool toForm);
    // The name OK tests for an existing file: the first part's name when
    // the save is split (the name the writers then use).
    QString nameToTest() const;
    // The "SaveCSV" name history is read and written unless switched off (tests).
    static void setNameHistoryEnabled(bool on);

    // The form's widgets, by their object names.
    QGroupBox* FileSaveGroup = nullptr;
    QComboBox* cbFileType = nullptr;
    QLabel* m_txtTotalLines = nullptr;
    QGroupBox* gbNormal = nullptr;
    QRadioButton* m_rbSaveAll = nullptr;
    QRadioButton* m_rbSaveSplit = nullptr;
    QLineEdit* m_edSaveSplit_Lines = nullptr;
    QRadioButton* m_rbSaveRange = nullptr;
    QGroupBox* m_gbRangeSel = nullptr;
    QLineEdit* m_edRowFrom = nullptr;
    QLineEdit* m_edRowTo = nullptr;
    QComboBox* m_cbRangeFrom = nullptr;
    QComboBox* m_cbRangeTo = nullptr;
    QGroupBox* m_gbColSelect = nullptr;
    QLineEdit* m_edColFrom = nullptr;
    QLineEdit* m_edColTo = nullptr;
    QCheckBox* m_cbAdvReport = nullptr;
    QCheckBox* ckIncludeRowNum = nullptr;
    QCheckBox* ckIncTimestamp = nullptr;
    QCheckBox* ckSaveTime_s = nullptr;
    QCheckBox* ckSaveDuration_s = nullptr;
    QCheckBox* ckIncludeTimeUnit = nullptr;
    QCheckBox* m_cbSeparateTS = nullptr;
    QCheckBox* m_ckLimitSize = nullptr;
    QSpinBox* m_spLimitSize = nullptr;
    QLabel* m_stLimitSize = nullptr;
    QComboBox* cbSaveFileName = nullptr;
    QToolButton* m_btnBrowse = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;

public slots:
    void on_m_btnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_m_rbSaveAll_clicked() { updateControls(); }
    void on_m_rbSaveSplit_clicked() { updateControls(); }
    void on_m_rbSaveRange_clicked() { updateControls(); }
    void on_m_gbRangeSel_clicked() { updateControls(); }
    void on_m_gbColSelect_clicked() { updateControls(); }
    void on_cbFileType_currentIndexChanged(int) { updateControls(); }
    void on_ckIncTimestamp_clicked();
    void on_m_ckLimitSize_clicked(bool checked);

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildForm();
    void applyTexts();
    QCheckBox* optionBox(int bit) const;

    cPASaveCSVDat m_dat;
    bool m_fNameTyped = true;
    bool m_rangeCheckable = true;
    QLabel* m_lbTotal = nullptr;
    QLabel* m_lbLines = nullptr;
    QLabel* m_lbFrom = nullptr;
    QLabel* m_lbTo = nullptr;
    QLabel* m_lbColFrom = nullptr;
    QLabel* m_lbColTo = nullptr;
    QLabel* m_lbSaveType = nullptr;
    QGroupBox* m_gbLocation = nullptr;
};
