#pragma once
// The logic-analyzer window. So far it carries what the main window and the
// sub-window base ask of it: its tool bar and wiring, the status tick with the
// settings snapshot, its title, icon and device capabilities. Capture, views,
// exports and the capture-file body come with their own parts.
#include "shell/VirtualSubWindow.h"

#include <QByteArray>

class QTimer;
class WaveformArea;

class LaSubWindow : public VirtualSubWindow {
    Q_OBJECT
public:
    explicit LaSubWindow(SXAMainWindow* parent);
    ~LaSubWindow() override;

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
    bool exportTransitionText(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportSampleText(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportMatlab(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportBinary(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportTransitionBinary(const QString& file, int startCursor, int endCursor, int flags,
                                int width) override;
    bool exportVcd(const QString& file, int startCursor, int endCursor, int flags) override;
    qint64 estimateTransitionTextSize(int startCursor, int endCursor) override;
    qint64 estimateSampleTextSize(int startCursor, int endCursor) override;
    qint64 estimateMatlabSize(int startCursor, int endCursor) override;
    qint64 estimateBinarySize(int startCursor, int endCursor) override;
    qint64 estimateTransitionBinarySize(int startCursor, int endCursor) override;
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
    int minSampleRate() override { return 10000000; }

    QTimer* statusTimer() const { return m_statusTimer; }
    // The window's waveform view, a child widget (deleted with the window).
    WaveformArea* waveform = nullptr;
    // Set by applyDeviceCapabilities: ports x channels per port x devices, and pods.
    int channelCount = 16;
    int podCount = 1;
    bool busy = false;

public slots:
    void onStopCapture(bool fDevFull);
    void onBreakCapture();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_statusTimer;
    // The settings as last seen by the status tick; null until the first tick.
    QByteArray m_settingsSnapshot;
};
