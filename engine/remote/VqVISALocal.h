#pragma once
// The local-socket transport, the one that runs by default. Its socket lives
// in a folder only the program's user can write, and only that user may
// connect to it.
#include "engine/remote/VqVISAStream.h"

#include <QString>

class QLocalServer;

class VqVISALocal : public VqVISAStream {
    Q_OBJECT
public:
    explicit VqVISALocal(QObject* parent);
    ~VqVISALocal() override;

    // A bare name is placed in the user's runtime folder ($XDG_RUNTIME_DIR,
    // else a private folder below the temporary folder); a name holding '/'
    // is taken as the socket's path. The folder must belong to the user and be
    // writable by nobody else.
    bool start(const QString& name);
    void stop() override;
    bool isListening() const override;
    QString errorString() const override;
    QString serverName() const { return m_serverName; }
    // Where a name's socket lives; empty (and *error set) when its folder is
    // not private to the user.
    static QString socketPath(const QString& name, QString* error = nullptr);

private slots:
    void slotConnectionEstablished();

private:
    QLocalServer* m_server = nullptr;
    QString m_serverName;
};
