#pragma once
// The receiving end of the remote-control server: checks a command's
// preconditions against the windows, runs its handler and turns the handler's
// code into the answer the server sends back. The main window drives it
// through RemoteCommandHost, so that it can be run against any window state.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class JsonSchemaTable;

// What the interpreter reads of the main window and its sub-windows.
class RemoteCommandHost {
public:
    virtual ~RemoteCommandHost() = default;
    virtual int remoteSubWindowCount() = 0;
    // Kind (1 LA, 2 PA) of the active sub-window, else of the first one, which
    // the lookup activates; 0 when there is none.
    virtual int remoteActiveWindowKind() = 0;
    virtual bool remoteActiveWindowBusy() = 0;
    virtual bool remoteModalWindowOpen() = 0;
    // A page is still being set up: commands wait for it (busy) rather than
    // finding no window or a half-built one.
    virtual bool remotePageBeingAdded() { return false; }
    // Report view shown by the active LA window (1 transition, 2 decode or
    // customized, 3 measurement, 4 restored from a file); 0 for none.
    virtual int remoteActiveReportView() = 0;
    // Devices of the active sub-window, in order: model code and serial
    // (empty for a demo device). False when there is no sub-window.
    virtual bool remoteActiveDevices(QList<int>* modelCodes, QStringList* serials) = 0;
    virtual const JsonSchemaTable& remoteSchemaTable() = 0;
};

// What a handler gives back besides its code.
struct RemoteReply {
    QString text;      // code 1
    QByteArray binary; // code 129
};

// Handler codes: 0 done, 1 text reply, 129 binary reply, else a status code.
using RemoteHandler = std::function<int(const QStringList& para, RemoteReply& reply)>;

class SXACommandInterpreter : public QObject {
    Q_OBJECT
public:
    explicit SXACommandInterpreter(RemoteCommandHost* host, QObject* parent = nullptr);
    ~SXACommandInterpreter() override;

    // Installs the handler of a function index (the command handler groups
    // add theirs).
    void setHandler(uint fnpIndex, RemoteHandler handler);
    // 0 when a command with these path bits may run, else the status of the
    // first condition that fails.
    uint checkRemotePreconditions(uint uiFlag);
    // The handler's code for a command that passed its preconditions.
    int dispatch(uint uiFnpIndex, const QStringList& iaPara, RemoteReply& reply);

signals:
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

public slots:
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray szPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);

private:
    int identify(RemoteReply& reply);

    RemoteCommandHost* m_host;
    QHash<uint, RemoteHandler> m_handlers;
};
