#pragma once
// Helpers of the program's widgets: the standard message-box run and the walk
// up to the main window.
class QMessageBox;
class QPushButton;
class QString;
class QWidget;

// Gives the standard buttons the program's texts, the font Arial 10 pt, runs
// the box modally and returns the code of the button pressed.
int execMessageBox(QMessageBox& box);
// "The record has been modified..." with Save, Discard and Cancel.
int promptSaveChanges();
// w or its nearest ancestor named "SXAMainWindow"; null when none.
QWidget* findMainWindow(QWidget* w);
// A button of a dialog's button row: named, at least 80 pixels wide, with
// the icon at iconPath (when given), and never the default button, so that
// Enter does not close the dialog, not even through a focused button.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, const char* iconPath);
