#pragma once
// The remote-control server. Other programs reach the application through it:
// each command that arrives on a transport becomes one receivedCommand for the
// main window's interpreter, whose answer comes back through storeResponse and
// is pushed to the stream clients.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

struct RemoteCommandEntry;
class VqVISAPrivate;

class VqVISA : public QObject {
    Q_OBJECT
public:
    VqVISA();
    ~VqVISA() override;

    // The table is not copied and must outlive the server.
    void setCommandTable(const RemoteCommandEntry* table, int count);
    // False, changing nothing, while a local transport listens; otherwise a
    // new transport started on the name (see VqVISALocal::start).
    bool startLocalServer(const QString& name);
    // False while an RPC transport listens; otherwise a new one with the five
    // handlers, started on the port (and the address, 127.0.0.1 when empty).
    bool startRpcServer(quint16 port, const QString& address = QString());

    VqVISAPrivate* privateData() const { return d; }

signals:
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray baPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);

public slots:
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

private:
    friend class VqVISAPrivate;
    VqVISAPrivate* d;
};
