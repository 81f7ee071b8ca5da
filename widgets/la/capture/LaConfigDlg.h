#pragma once
// The "Memory Usage" dialog of an LA capture: memory size, trigger position,
// stop condition and the protocol port on the spare channels. It edits one
// LaMemorySetting record and talks to nothing else.
#include "engine/la/capture/LaMemorySetting.h"

#include <QDialog>
#include <QList>
#include <QString>

namespace Ui {
class LaConfigDlg;
}

class LaConfigDlg : public QDialog {
    Q_OBJECT
public:
    LaConfigDlg(const LaMemorySetting& setting, QWidget* parent = nullptr);
    ~LaConfigDlg() override;

    LaMemorySetting setting() const { return m_setting; }
    // Runs the dialog modally on *setting; accepted, it holds the result.
    // The capture controller's memory dialog (setLaMemoryDialogRunner).
    static bool runFor(LaMemorySetting* setting, QWidget* parent);

    // MiB for the slider's percentage of the budget; never below 16.
    qint64 memorySize() const;
    qint32 selectedChannelCount() const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_MemorySliderChange(int iValue);
    void on_raStopCondChanged();
    void on_cbTrigPosChanged(int iValue);
    void on_spStopTimeChanged(int iValue);
    void on_raStoreModeChanged();
    void on_cbMapping_currentIndexChanged(int index);

private:
    void refreshStopTexts();
    void refreshMemoryBar();
    void refreshStopControls();
    bool transitional() const;

    Ui::LaConfigDlg* ui;
    LaMemorySetting m_setting;
    bool m_transitional = false;
};
