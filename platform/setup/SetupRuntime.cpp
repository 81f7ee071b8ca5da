/*
 * Names the Qt packages for one architecture, asks dpkg-query whether they are all installed, and
 * runs apt-get through pkexec to install them. The query blocks its caller for up to 30 seconds,
 * while the installation runs asynchronously and reports through a callback. A non-null m_process
 * marks a run in progress and keeps a second one from starting.
 */
#include "platform/setup/SetupRuntime.h"

#include <QProcess>

namespace setup {

QStringList runtimePackages(bool x64) {
    const QString arch = x64 ? QStringLiteral(":amd64") : QStringLiteral(":i386");
    QStringList names;
    for (const char* name : {"libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5"})
        names << QString::fromLatin1(name) + arch;
    return names;
}

DpkgRuntimeQuery::DpkgRuntimeQuery(QString program) : m_program(std::move(program)) {}

bool DpkgRuntimeQuery::installed(const QStringList& packages) {
    if (packages.isEmpty())
        return true;
    QProcess p;
    // The doubled backslash passes \n literally, and dpkg-query itself turns it into a line break
    // after each status.
    p.start(m_program, QStringList{QStringLiteral("-W"), QStringLiteral("-f=${Status}\\n")} + packages);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false; // an unknown package makes dpkg-query fail
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    int installedCount = 0;
    // The leading space matters: "install ok installed" counts, "install ok half-installed" does
    // not.
    for (const QByteArray& line : lines)
        installedCount += line.trimmed().endsWith(" installed") ? 1 : 0;
    return installedCount == packages.size();
}

PkexecRunner::PkexecRunner(QString program, QObject* parent)
    : QObject(parent), m_program(std::move(program)) {}

PkexecRunner::~PkexecRunner() {
    // Disconnecting first keeps the kill from reaching the finish handlers of an object being
    // destroyed, so done is not called for this run.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

QStringList PkexecRunner::arguments(const QStringList& packages) {
    return QStringList{QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"),
                       QStringLiteral("--")} +
           packages;
}

bool PkexecRunner::install(const QStringList& packages, std::function<void(RunResult)> done) {
    if (m_process)
        return false;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    // m_process is cleared before done runs, so the callback may start another installation. The
    // process is deleted later because this runs inside one of its own signals.
    auto finish = [this, done](RunResult result) {
        QProcess* p = m_process;
        m_process = nullptr;
        if (p)
            p->deleteLater();
        if (done)
            done(result);
    };
    // A failed start emits no finished signal. Other errors are left to that signal, as a crash
    // emits both and would otherwise report twice.
    connect(m_process, &QProcess::errorOccurred, this, [finish, this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(RunResult::Failed);
    });
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [finish](int code, QProcess::ExitStatus status) {
                // pkexec: 126 the user dismissed the request, 127 not authorised.
                if (status != QProcess::NormalExit)
                    finish(RunResult::Failed);
                else if (code == 0)
                    finish(RunResult::Done);
                else if (code == 126 || code == 127)
                    finish(RunResult::Refused);
                else
                    finish(RunResult::Failed);
            });
    m_process->start(m_program, arguments(packages));
    return true;
}

} // namespace setup
