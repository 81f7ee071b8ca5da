/*
 * Implements the RemoteCommandHost interface on top of one SXAMainWindow, so that code asking
 * about windows, devices or the schema table needs only that interface.
 */
#pragma once
// The main window as the remote command interpreter sees it.
#include "remote/SXACommandInterpreter.h"
#include "shell/core/JsonSchemaTable.h"

class QMdiSubWindow;
class SXAMainWindow;
class VirtualSubWindow;

class MainWindowRemoteHost : public RemoteCommandHost {
public:
    explicit MainWindowRemoteHost(SXAMainWindow* window);

    int remoteSubWindowCount() override;
    int remoteActiveWindowKind() override;
    bool remoteActiveWindowBusy() override;
    bool remoteModalWindowOpen() override;
    int remoteActiveReportView() override;
    bool remoteActiveDevices(QList<int>* modelCodes, QStringList* serials) override;
    const JsonSchemaTable& remoteSchemaTable() override;

private:
    VirtualSubWindow* activeWindow();

    SXAMainWindow* m_window;
    // remoteSchemaTable() returns a reference, so the table behind it has to outlive the call, as
    // a member does.
    JsonSchemaTable m_ownTable;
};
