/*
 * Answers the command interpreter's questions from the main window's state at the moment of each
 * call, keeping no copy of it. Questions about a page go through activeWindow(), whose null result
 * means there is no page and becomes kind 0, not busy, or no devices.
 */
#include "app/remote/MainWindowRemoteHost.h"

#include "windows/la/LaSubWindow.h"
#include "app/remote/RemoteWindowAccess.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"

#include <QApplication>
#include <QMdiSubWindow>

MainWindowRemoteHost::MainWindowRemoteHost(MainWindowServices* window, const JsonSchemaTable* appTable)
    : m_window(window), m_appTable(appTable) {
    // Stands in for the application's table where there is no application object.
    m_ownTable.init(JsonSchemaTable::builtinRows(), JsonSchemaTable::builtinRowCount());
}

VirtualSubWindow* MainWindowRemoteHost::activeWindow() {
    QMdiSubWindow* sub = m_window->activeOrLastSubWindow();
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

int MainWindowRemoteHost::remoteSubWindowCount() {
    return m_window->subWindowCount();
}

int MainWindowRemoteHost::remoteActiveWindowKind() {
    VirtualSubWindow* w = activeWindow();
    if (!w)
        return 0;
    // 0 is taken by "no page", so a kind other than 2 is reported as 1.
    return w->fileKind == 2 ? 2 : 1;
}

bool MainWindowRemoteHost::remoteActiveWindowBusy() {
    VirtualSubWindow* w = activeWindow();
    return w && w->isBusy();
}

bool MainWindowRemoteHost::remotePageBeingAdded() {
    return m_window->pagesBeingAdded > 0;
}

bool MainWindowRemoteHost::remoteModalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

int MainWindowRemoteHost::remoteActiveReportView() {
    return remotewin::laReportView(qobject_cast<LaSubWindow*>(activeWindow()));
}

bool MainWindowRemoteHost::remoteActiveDevices(QList<int>* modelCodes, QStringList* serials) {
    VirtualSubWindow* w = activeWindow();
    if (!w)
        return false;
    // Keeps the index inside the page's per-position arrays whatever count it holds.
    const int count = qBound(0, int(w->deviceCount), int(VirtualSubWindow::kPositions));
    for (int i = 0; i < count; ++i) {
        serials->append(w->deviceSerial[i]);
        // A position without a serial gets code 0 and is not queried, but still takes its place,
        // so both lists match index by index. Entries are appended; the caller's lists are not
        // cleared.
        modelCodes->append(w->deviceSerial[i].isEmpty() ? 0 : w->queryModelCode(i));
    }
    return true;
}

const JsonSchemaTable& MainWindowRemoteHost::remoteSchemaTable() {
    return m_appTable ? *m_appTable : m_ownTable;
}
