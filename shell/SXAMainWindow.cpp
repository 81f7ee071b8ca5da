#include "shell/SXAMainWindow.h"

#include "shell/DeviceManager.h"
#include "shell/PAInitDlg.h"
#include "shell/StartupThread.h"
#include "platform/sys/SysNotifier.h"

#include <QCloseEvent>
#include <QThread>

SXAMainWindow::SXAMainWindow(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_deviceManager(new cDeviceManager()) {
    setObjectName(QStringLiteral("SXAMainWindow"));
    setAccessibleName(QStringLiteral("SXAMainWindow"));
    setWindowTitle(titleText());
    resize(1280, 800);
    connect(vqsys::SysNotifier::instance(), &vqsys::SysNotifier::sig_DeviceChange, this,
            &SXAMainWindow::noteDeviceChange);
}

SXAMainWindow::~SXAMainWindow() {
    delete m_deviceManager;
    delete startupDialog;
}

QString SXAMainWindow::titleText() const {
    QString title =
        QStringLiteral("Velqor Strandix") + QStringLiteral("     (Ver:") + QStringLiteral("1.8.57");
    if (m_deviceManager->demo)
        title += QStringLiteral(", ") + tr("Demo mode");
    return title + QLatin1Char(')');
}

void SXAMainWindow::startUp() {
    startupDone = false;
    delete startupDialog;
    startupDialog = new PAInitDlg(nullptr);
    startupDialog->setWindowTitle(tr("SXA Startup"));

    m_deviceManager->quietScan();

    startupWorker = new cStartupThread(this);
    auto* thread = new QThread();
    startupWorker->moveToThread(thread);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(startupWorker, &cStartupThread::finished, thread, &QThread::quit);
    connect(startupWorker, &cStartupThread::finished, startupWorker, &QObject::deleteLater);
    connect(startupWorker, &cStartupThread::finished, startupDialog, &QWidget::close);
    connect(startupWorker, &cStartupThread::sig_OnStartupBuild, this, &SXAMainWindow::OnStartupBuild);
    connect(startupWorker, &cStartupThread::sig_ShowStartupText, this, &SXAMainWindow::OnShowStartupText);
    connect(thread, &QThread::started, startupWorker, &cStartupThread::process);
    thread->start(QThread::InheritPriority);

    startupDialog->exec();
    startupWorker = nullptr;
    setWindowTitle(titleText());
}

void SXAMainWindow::OnStartupBuild() {
    // The first state after launch is the empty window for now.
    setWindowTitle(titleText());
    show();
    startupDone = true;
}

void SXAMainWindow::OnShowStartupText(QString text) {
    if (startupDialog)
        startupDialog->ShowStartupText(text);
}

bool SXAMainWindow::noteDeviceChange(quint32 event, quint32 deviceType) {
    switch (event) {
    case vqsys::DBT_DEVICEARRIVAL:
        deviceArrived = true;
        devNodesChanged = false;
        break;
    case vqsys::DBT_DEVNODES_CHANGED:
        devNodesChanged = true;
        deviceRemoved = false;
        break;
    case vqsys::DBT_DEVICEREMOVECOMPLETE:
        deviceRemoved = true;
        removedWasHandle = deviceType == vqsys::DBT_DEVTYP_HANDLE;
        break;
    default:
        break;
    }
    if (deviceRemoved && devNodesChanged) {
        QThread::msleep(10);
        deviceRemoved = devNodesChanged = false;
    }
    if (devNodesChanged && deviceArrived)
        devNodesChanged = deviceArrived = false;
    return true;
}

void SXAMainWindow::receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                                    QStringList iaRegExpStr) {}

void SXAMainWindow::receivedJSONFile(uint uiJobId, QByteArray baPayload) {}

void SXAMainWindow::requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count) {}

void SXAMainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit exited();
}
