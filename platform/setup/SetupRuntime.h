#pragma once
// The setup launcher's view of the system: whether the runtime the program's
// packages need is installed, and a run of the package manager with the
// administrator's consent. Interfaces, so that tests put fakes in their place.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace setup {

// The Qt 5 runtime packages of the program, for the 64-bit (amd64) or the
// 32-bit (i386) architecture: fixed names, never taken from a file.
QStringList runtimePackages(bool x64);

class RuntimeQuery {
public:
    virtual ~RuntimeQuery() = default;
    // True when every package is installed.
    virtual bool installed(const QStringList& packages) = 0;
};

// Asks dpkg-query for each package's status.
class DpkgRuntimeQuery : public RuntimeQuery {
public:
    explicit DpkgRuntimeQuery(QString program = QStringLiteral("dpkg-query"));
    bool installed(const QStringList& packages) override;

private:
    QString m_program;
};

enum class RunResult { Done, Refused, Failed };

class ElevatedRunner {
public:
    virtual ~ElevatedRunner() = default;
    // Installs the packages from the distribution's signed archive as the
    // administrator; returns at once and calls done on the caller's thread
    // once the run has ended. False when a run is still going.
    virtual bool install(const QStringList& packages, std::function<void(RunResult)> done) = 0;
};

// pkexec apt-get install -y <packages>, as an argument list (no shell).
class PkexecRunner : public QObject, public ElevatedRunner {
    Q_OBJECT
public:
    explicit PkexecRunner(QString program = QStringLiteral("pkexec"), QObject* parent = nullptr);
    ~PkexecRunner() override;
    bool install(const QStringList& packages, std::function<void(RunResult)> done) override;
    // The arguments a run of these packages passes to the program.
    static QStringList arguments(const QStringList& packages);

private:
    QString m_program;
    QProcess* m_process = nullptr;
};

} // namespace setup
