#pragma once
// A window state for the interpreter, set field by field by the tests.
#include "engine/remote/SXACommandInterpreter.h"
#include "engine/remote/JsonSchemaTable.h"

#include <QStringList>

struct StandInHost : RemoteCommandHost {
    int windows = 0;
    int kind = 0; // of the active-or-first window
    bool busy = false;
    bool modal = false;
    bool adding = false; // a page is being set up
    int view = 0;
    QList<int> models;
    QStringList serials;
    JsonSchemaTable table;

    StandInHost() { table.init(JsonSchemaTable::builtinRows(), JsonSchemaTable::builtinRowCount()); }
    int remoteSubWindowCount() override { return windows; }
    int remoteActiveWindowKind() override { return windows > 0 ? kind : 0; }
    bool remoteActiveWindowBusy() override { return busy; }
    bool remoteModalWindowOpen() override { return modal; }
    bool remotePageBeingAdded() override { return adding; }
    int remoteActiveReportView() override { return view; }
    bool remoteActiveDevices(QList<int>* m, QStringList* s) override {
        if (windows == 0)
            return false;
        *m = models;
        *s = serials;
        return true;
    }
    const JsonSchemaTable& remoteSchemaTable() override { return table; }
};
