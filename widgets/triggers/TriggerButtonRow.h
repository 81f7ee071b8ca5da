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
