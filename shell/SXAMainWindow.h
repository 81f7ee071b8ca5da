#pragma once
// The program's one top-level window. So far it carries what the start-up
// needs: the device manager, the start-up sequence with its dialog and
// worker, the remote-control slots and signals main wires to the server, and
// the close that ends the program.
#include "shell/ProgramStartup.h"

#include <QByteArray>
#include <QMainWindow>
#include <QStringList>
#include <atomic>

class PAInitDlg;
class cDeviceManager;
class cStartupThread;

class SXAMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SXAMainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~SXAMainWindow() override;

    // Start-up sequence, called once by main: the start-up dialog runs while
    // the worker reports the instruments found; returns when it closes.
    void startUp();

    cDeviceManager* deviceManager() const { return m_deviceManager; }
    PAInitDlg* startupDialogObject() const { return startupDialog; }
    bool isStartupDone() const { return startupDone.load(); }
    const StartupOptions& startupOptions() const { return m_options; }
    // "Velqor Strandix     (Ver:1.8.57)", with ", Demo mode" before the ")"
    // while the device manager is in demo.
    QString titleText() const;

    // A device-change notice (event and the device type of its header);
    // always handled.
    bool noteDeviceChange(quint32 event, quint32 deviceType);
    bool deviceArrived = false;
    bool devNodesChanged = false;
    bool deviceRemoved = false;
    bool removedWasHandle = false;

    QString pendingStartupFile;
    bool resumingLastEnvironment = false;
    int resumeIndex = 0;

signals:
    void exited();
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

public slots:
    // Remote commands; their handlers belong to the command interpreter.
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray baPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);

    // The start-up build: the window's first state after launch.
    void OnStartupBuild();
    void OnShowStartupText(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StartupOptions m_options;
    cDeviceManager* m_deviceManager;
    PAInitDlg* startupDialog = nullptr;
    cStartupThread* startupWorker = nullptr;
    std::atomic<bool> startupDone{false};
};
