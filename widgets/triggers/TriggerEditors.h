#pragma once
// The trigger dialogs behind the capture controller's trigger editors: the
// basic LA dialogs, the clause dialogs of the protocol triggers and the I2S
// dialog. Running one shows it modally; its title is the window title.
#include "engine/triggers/TriggerEditor.h"
#include "widgets/triggers/VirtualClauseTrig_UI.h"

#include <QDialog>

// LaTrigSingle, LaTrigWidth and LaTrigTimeout.
class LaBasicTrig_UI : public QDialog, public BasicTriggerEditor {
public:
    using QDialog::QDialog;
    bool runEditor() override { return exec() == QDialog::Accepted; }
    void setEditorTitle(const QString& title) override { setWindowTitle(title); }
};

// The I2S dialog: a command of its own length.
class VirtualSimpleTrig_UI : public QDialog, public SimpleTriggerEditor {
public:
    using QDialog::QDialog;
    bool runEditor() override { return exec() == QDialog::Accepted; }
    void setEditorTitle(const QString& title) override { setWindowTitle(title); }
};
