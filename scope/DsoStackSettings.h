#pragma once
// The stacking settings of an LA window's scope link and the way the
// stacking dialog is run for it. The dialog itself registers its runner;
// without one, stacking cannot be set up and the link stays as it is.
#include <QString>
#include <QtGlobal>

class QWidget;

struct DsoStackSettings {
    qint32 kind = 0; // 0 none, 1..8 StackDso::Kind
    QString identity;
    quint8 stackFlag = 0;
    qint32 channelWord = 0;
};

// Runs the dialog modally on a copy of `settings` and, when accepted, copies
// it back; returns the dialog's result code (QDialog::Accepted = 1).
using DsoStackDialogRunner = int (*)(DsoStackSettings* settings, QWidget* parent);
void setDsoStackDialogRunner(DsoStackDialogRunner runner);
// QDialog::Rejected (0) when no dialog is registered.
int runDsoStackDialog(DsoStackSettings* settings, QWidget* parent);
