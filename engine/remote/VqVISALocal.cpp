#include "engine/remote/VqVISALocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool privateFolder(const QString& folder, QString* why) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        *why = QStringLiteral("%1 is not private to the user").arg(folder);
        return false;
    }
    return true;
}

QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QDir::cleanPath(xdg);
    const QString folder = QDir::tempPath() + QStringLiteral("/Velqor-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

} // namespace

VqVISALocal::VqVISALocal(QObject* parent) : VqVISAStream(parent) {}

VqVISALocal::~VqVISALocal() {
    stop();
}

QString VqVISALocal::socketPath(const QString& name, QString* error) {
    QString why;
    QString path;
    if (name.isEmpty())
        why = QStringLiteral("no server name");
    else if (name.contains(QLatin1Char('/')))
        path = QDir::cleanPath(name);
    else
        path = runtimeFolder() + QLatin1Char('/') + name;
    if (!path.isEmpty() && !privateFolder(QFileInfo(path).absolutePath(), &why))
        path.clear();
    if (error)
        *error = why;
    return path;
}

bool VqVISALocal::start(const QString& name) {
    stop();
    const QString path = socketPath(name, &m_error);
    if (path.isEmpty())
        return false;
    // A socket another instance still listens on stays; only one left by an
    // earlier run is removed.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            probe.abort();
            m_error = QStringLiteral("%1 is in use").arg(path);
            return false;
        }
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return listenFailed(m_server);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    m_serverName = name;
    m_error.clear();
    connect(m_server, &QLocalServer::newConnection, this, &VqVISALocal::slotConnectionEstablished);
    return true;
}

void VqVISALocal::stop() {
    closeServer(m_server);
}

bool VqVISALocal::isListening() const {
    return serverListening(m_server);
}

QString VqVISALocal::errorString() const {
    return serverError(m_server);
}

void VqVISALocal::slotConnectionEstablished() {
    adoptPending(m_server);
}
