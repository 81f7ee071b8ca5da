#pragma once
// The stacking settings record of an LA window's scope link and the way the
// stacking dialog is run for it. The dialog itself registers its runner;
// without one, stacking cannot be set up and the link stays as it is.
#include <QString>
#include <QtGlobal>

class QWidget;

struct DsoStackSettings {
    qint32 brand = 0;             // StackDso::Brand; 0 "Emulation", no scope
    quint8 connectionType = 0xFF; // 0 USB, 1 TCP/IP, 0xFF before any choice
    QString modelName;            // of the last successful test
    qint64 reserved = 65000;      // read by nothing
    qint32 address[4] = {192, 168, 1, 3};
    quint8 valid = 0;     // the record holds a confirmed choice
    quint8 connected = 0; // the dialog's last test succeeded
    qint32 channelCount = 0;
};

// Runs the dialog modally on a copy of `settings` and, when accepted, copies
// it back; returns the dialog's result code (QDialog::Accepted = 1).
using DsoStackDialogRunner = int (*)(DsoStackSettings* settings, QWidget* parent);
void setDsoStackDialogRunner(DsoStackDialogRunner runner);
DsoStackDialogRunner dsoStackDialogRunner();
// QDialog::Rejected (0) when no dialog is registered.
int runDsoStackDialog(DsoStackSettings* settings, QWidget* parent);
