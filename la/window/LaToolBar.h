#pragma once
// The tool bar of the LA and PA windows. Its buttons only emit signals; the
// owning window connects them to the main window and to its own handlers.
#include <QToolBar>

class QAction;

class LaToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit LaToolBar(QWidget* parent = nullptr);

    // Capture-running state: start off, stop on; idle the other way round.
    void setCaptureRunning(bool running);
    bool isCaptureRunning() const { return m_captureRunning; }
    // Whether windows may be added, the device's model code and demo mode.
    void updateDeviceModel(bool canAdd, int modelCode, bool demo);
    int deviceModelCode() const { return m_modelCode; }
    bool isDemo() const { return m_demo; }
    // USB connection code of the window's device (0..3).
    void setConnectionCode(int code) { m_connectionCode = code; }
    int connectionCode() const { return m_connectionCode; }

    QAction* startAction() const { return m_start; }
    QAction* stopAction() const { return m_stop; }
    QAction* addLaAction() const { return m_addLa; }
    QAction* addPaAction() const { return m_addPa; }

signals:
    void sig_bnStartCapture_clicked();
    void sig_bnStopCapture_clicked();
    void sig_bnImportClicked();
    void sig_bnSaveFile_clicked();
    void sig_bnSaveAsFile_clicked();
    void sig_bnSaveAllFile_clicked();
    void sig_bnSaveAnalogClicked();
    void sig_bnOpenFile_clicked();
    void sig_bnOpenSelFile(QString strFile);
    void sig_bnAddLA_clicked();
    void sig_bnAddPA_clicked();
    void sig_bnCh2Language(QString& language);
    void sig_bnEnvSettingClicked();
    void sig_bnFontSettingClicked();
    void sig_bnVISAMonitorClicked();
    // The user hides the tool bar; the window shows its "&Show Toolbar" button.
    void sig_HideToolbar();

private:
    QAction* m_start;
    QAction* m_stop;
    QAction* m_addLa;
    QAction* m_addPa;
    QAction* m_open;
    QAction* m_save;
    bool m_captureRunning = false;
    int m_modelCode = 0;
    bool m_demo = true;
    int m_connectionCode = 0;
};
