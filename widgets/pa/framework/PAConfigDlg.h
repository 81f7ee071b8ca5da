#pragma once
// "Configuration": the capture options every protocol shares (repetition and
// the stop conditions), edited in place in the common header of the current
// protocol's settings blob. OK writes them; Cancel and Default write nothing.
#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;

class PAConfigDlg : public QDialog {
    Q_OBJECT
public:
    // blob: the settings blob (not owned) of blobSize bytes; one too small to
    // hold the fields is shown with the defaults and never written (OK is
    // disabled). memoryBudgetKiB: the budget the PC-memory percentage is of.
    PAConfigDlg(void* blob, int blobSize, int memoryBudgetKiB, QWidget* parent = nullptr);

    // Runs modally, or through the test hook when one is set.
    int exec() override;
    using TestHook = std::function<int(PAConfigDlg& dialog)>;
    static void setTestHook(TestHook hook);

    QCheckBox* m_cbRepeat;
    QSpinBox* m_sbRepeat_TimesEd;
    QLabel* m_sbRepeat_TimesTxt;
    QGroupBox* m_gbStop;
    QCheckBox* m_cbPCRAM;
    QLabel* m_PCRAM_txt;
    QLabel* m_PCRAM_AvaiableMem;
    QSlider* m_PCRAM_Slider;
    QProgressBar* m_PCRAM_progressBar;
    QFrame* line;
    QCheckBox* m_cbLineNum;
    QRadioButton* m_cbLineNum_Max;
    QRadioButton* m_cbLineNum_Min;
    QRadioButton* m_cbLineNum_Cust;
    QSpinBox* m_cbLineNum_CustEd;
    QFrame* line_3;
    QCheckBox* m_cbDeviceRAM;
    QSlider* m_DeviceRAM_Slider;
    QProgressBar* m_DeviceRAM_progressBar;
    QFrame* line_2;
    QWidget* layoutWidget;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_SliderChange();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildForm();
    void retranslateUi();
    void load();

    void* m_blob;
    int m_blobSize;
    int m_memoryBudgetKiB;
};
