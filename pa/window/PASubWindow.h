#pragma once
// The protocol-analyzer window. So far it carries what the main window and the
// sub-window base ask of it: its tool bar and wiring, the status tick that
// notices a lost device and reconnects it, its title and icon, and the
// queries of the conversion and the PA add. Protocols, reports and the
// capture-file body come with their own parts.
#include "shell/VirtualSubWindow.h"

class QTimer;

class PASubWindow : public VirtualSubWindow {
    Q_OBJECT
public:
    explicit PASubWindow(SXAMainWindow* parent);
    ~PASubWindow() override;

    void startStatusTimer() override;
    void stopStatusTimer() override;
    void onStatusTimer() override;
    void updateDeviceStatus() override;
    qint64 sampleRate() override;
    void applyEnvSettings(QList<int> changed) override;
    void selectSampleStorage(int samples) override;
    void unstackScope() override;
    void clearData() override;
    void stopDecoding() override;
    void releaseData() override;
    QString titleText() override;
    bool saveBody(vQDataStream& stream, int mode, bool wholeWindow, qint64 rangeStart, qint64 rangeEnd,
                  void* extra) override;
    bool saveSettingsOnly(vQDataStream& stream) override;
    bool loadBody(vQDataStream& stream, int mode) override;
    bool exportReport(const SAVE_AS_OPTION& option, int* status) override;
    int* fileProgressPointer() override;
    int fileProgress() override;
    void setFileProgress(int value) override;
    QString iconPath() override;
    bool applyDeviceCapabilities() override;
    void refreshOnActivation() override;
    bool finishReload() override;
    bool isBusy() override;

    // Runtime information 1 of the first device is above 0: the device offers
    // hardware protocols (the PA add refuses the window otherwise).
    bool isLAPodConnected();
    // The protocol settings as one block of at most `capacity` bytes; the
    // length written, 0 when there is nothing.
    int settingsBlock(char* buffer, int capacity);
    // Row counts of the two report models.
    int reportRowCount(int report) const;
    // Re-applies the report filters after a save-as job.
    void resumeAfterSaveAs();

    QTimer* statusTimer() const { return m_statusTimer; }
    bool busy = false;

public slots:
    void onStopCapture(bool fDevFull);
    // Asks the search and hide-items workers of both reports to stop.
    void BreakBackgroundThread();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_statusTimer;
};
