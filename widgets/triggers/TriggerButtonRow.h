#pragma once
// The Default / OK / Cancel row at the foot of the trigger dialogs: Default
// on the left, OK and Cancel on the right, each with its icon.
class QHBoxLayout;
class QPushButton;
class QWidget;

// Creates the three buttons as children of dialog and returns their row;
// smallIcons gives OK and Cancel 12-pixel icons.
QHBoxLayout* makeTriggerButtonRow(QWidget* dialog, QPushButton** defaultButton, QPushButton** okButton,
                                  QPushButton** cancelButton, bool smallIcons);

// The row's buttons, held by the dialogs that show it.
struct TriggerButtons {
    QPushButton* bnDefault = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;

    // The row of the three buttons, made children of dialog.
    QHBoxLayout* makeButtonRow(QWidget* dialog, bool smallIcons) {
        return makeTriggerButtonRow(dialog, &bnDefault, &bnOK, &bnCancel, smallIcons);
    }
};
