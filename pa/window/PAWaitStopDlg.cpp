#include "pa/window/PAWaitStopDlg.h"

#include "foundation/Formatting.h"
#include "foundation/vQMessageBox.h"
#include "shell/SXAMainWindow.h"
#include "shell/VirtualSubWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

void PAWaitStopThread::process() {
    if (m_job)
        m_job();
    emit finished();
}

PAWaitStopDlg::PAWaitStopDlg(SXAMainWindow* mainWindow) : QDialog(mainWindow), m_main(mainWindow) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setWindowTitle(tr("Processing"));
    m_label = new QLabel(tr("Waiting..."), this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 10000);
    m_bar->setValue(0);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &PAWaitStopDlg::onCancel);
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &PAWaitStopDlg::pollProgress);
    if (m_main) {
        connect(m_main, &SXAMainWindow::sig_ForceStop, this, &QDialog::accept);
        connect(m_main, &SXAMainWindow::sig_OnFileProcStart, this, &PAWaitStopDlg::onFileProcStart);
    }
}

PAWaitStopDlg::~PAWaitStopDlg() = default;

void PAWaitStopDlg::setJob(int kind, std::function<void()> job, QList<VirtualSubWindow*> windows) {
    m_kind = kind;
    m_job = std::move(job);
    m_windows = std::move(windows);
    m_cancel->setVisible(kind == JobLoad || kind == JobSaveAs);
}

void PAWaitStopDlg::setCancelVisible(bool visible) {
    m_cancel->setVisible(visible);
}

bool PAWaitStopDlg::isCancelVisible() const {
    return !m_cancel->isHidden();
}

void PAWaitStopDlg::showConvertStage(SXAMainWindow*, int kind) {
    m_label->setText(kind == 0 ? tr("Preparing the Logic Analyzer...")
                               : tr("Preparing the Protocol Analyzer..."));
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
}

void PAWaitStopDlg::setProgressNow(int n) {
    m_bar->setValue(n);
    QCoreApplication::processEvents();
}

void PAWaitStopDlg::setLabelText(const QString& text) {
    m_label->setText(text);
}

QString PAWaitStopDlg::labelText() const {
    return m_label->text();
}

int PAWaitStopDlg::progressValue() const {
    return m_bar->value();
}

int PAWaitStopDlg::progressMaximum() const {
    return m_bar->maximum();
}

void PAWaitStopDlg::onFileProcStart(bool fLoading, QString strFileName) {
    m_label->setText((fLoading ? tr("Loading: ") : tr("Saving: ")) + elideText(strFileName, 32));
    m_label->setToolTip(strFileName);
    m_bar->setRange(0, 10000);
    m_bar->setValue(0);
    m_poll->start();
}

void PAWaitStopDlg::pollProgress() {
    if (m_main)
        m_bar->setValue(qBound(0, m_main->fileProgress, m_bar->maximum()));
}

void PAWaitStopDlg::onCancel() {
    if (m_kind == JobSaveAs) {
        QMessageBox box(QMessageBox::Question, tr("File Save"),
                        tr("Do you want to keep the unfinished file?"), QMessageBox::Yes | QMessageBox::No,
                        this);
        const bool keep = vQMessageBox::run(box) == QMessageBox::Yes;
        for (VirtualSubWindow* w : m_windows)
            w->keepUnfinishedFile = keep;
    }
    for (VirtualSubWindow* w : m_windows)
        w->fileAbort = true;
}

int PAWaitStopDlg::exec() {
    if (!m_job)
        return QDialog::Rejected;
    auto* worker = new PAWaitStopThread(m_job);
    QThread thread;
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &PAWaitStopThread::process);
    // A job that returns without the main window's signal still ends the wait.
    connect(worker, &PAWaitStopThread::finished, this, &QDialog::accept);
    connect(worker, &PAWaitStopThread::finished, &thread, &QThread::quit);
    thread.start();
    const int result = QDialog::exec();
    thread.quit();
    thread.wait();
    delete worker;
    m_poll->stop();
    return result;
}
