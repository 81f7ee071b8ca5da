#pragma once
// The one way modal message boxes are run. Tests install a hook that answers
// every box without showing it, so that no test waits on a box.
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

class vQMessageBox {
public:
    // Answers a box in place of its modal loop; returns what exec() would.
    // The hook may click one of the box's buttons (QAbstractButton::click) so
    // that clickedButton() tells the caller which one answered.
    using TestHook = std::function<int(QMessageBox& box)>;

    // Process-wide; an empty hook restores showing the boxes.
    static void setTestHook(TestHook hook);
    static bool hasTestHook();

    // Runs the box modally, or hands it to the hook when one is set.
    static int run(QMessageBox& box);

    // A warning box with one "OK" button. Without a GUI application, or off
    // the GUI thread, the text goes to the log instead.
    static int warning(QWidget* parent, const QString& title, const QString& text);
    // The program's own "OK" button (icon, Arial 9), made the box's default.
    static void addOkButton(QMessageBox& box);
    // A warning box with that button, run as run() does.
    static int warningWithOkButton(QWidget* parent, const QString& title, const QString& text);

    // For hooks: clicks the box's button with that standard code and returns the
    // code, or returns -1 when the box has no such button.
    static int answer(QMessageBox& box, int standardButton);
    // For hooks: clicks the box's default button (else its first) and returns
    // its code; Ok for a box without buttons.
    static int answerDefault(QMessageBox& box);

    // Shows the engine's user notices as boxes from now on (a warning box, or
    // a critical box with one "OK" button); off the GUI thread they are logged.
    static void installUserNotices();
};
