#pragma once
// The main window as the remote command interpreter sees it.
#include "engine/remote/SXACommandInterpreter.h"
#include "engine/remote/JsonSchemaTable.h"

class QMdiSubWindow;
class MainWindowServices;
class VirtualSubWindow;

class MainWindowRemoteHost : public RemoteCommandHost {
public:
    // appTable: the application's schema table; null where there is no
    // application object of the program.
    MainWindowRemoteHost(MainWindowServices* window, const JsonSchemaTable* appTable);

    int remoteSubWindowCount() override;
    int remoteActiveWindowKind() override;
    bool remoteActiveWindowBusy() override;
    bool remotePageBeingAdded() override;
    bool remoteModalWindowOpen() override;
    int remoteActiveReportView() override;
    bool remoteActiveDevices(QList<int>* modelCodes, QStringList* serials) override;
    const JsonSchemaTable& remoteSchemaTable() override;

private:
    VirtualSubWindow* activeWindow();

    MainWindowServices* m_window;
    const JsonSchemaTable* m_appTable;
    JsonSchemaTable m_ownTable;
};
