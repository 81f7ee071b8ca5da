#pragma once
// The one way modal message boxes are run. Tests install a hook that answers
// every box without showing it, so that no test waits on a box.
//
// As a dialog it is the program's own box with "Don't show this message
// again for this session": once ticked and answered with a button, later
// boxes of the same parent widget answer at once until the program ends. A
// parent that is destroyed leaves the registry, so that a new widget at the
// same address starts unsuppressed.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QMessageBox;
class QPushButton;
class QWidget;

class vQMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit vQMessageBox(QWidget* parent = nullptr);

    void setIcon(int icon) { iIcon = icon; }
    void setText(const QString& text) { strText = text; }
    void addButton(QPushButton* button, int role);
    // Null for a role outside 0..8.
    QPushButton* addTextButton(const QString& text, int role);
    // 0 when an accept button answered or the box was suppressed, else the
    // answering button's role (1 when closed without one).
    int exec() override;

    int iMsgId = 0;
    int iIcon = 0;
    QString strText;
    QList<QPushButton*> buttons;
    QList<int> roles;
    QPushButton* pClicked = nullptr;
    int iResult = 1;
    QCheckBox* pDontShow = nullptr;

    // Answers a box of this kind in place of its modal loop, once its
    // contents are built: the hook may tick pDontShow and click a button, as
    // a user would. Suppressed boxes never reach it.
    using DialogHook = std::function<void(vQMessageBox& box)>;
    static void setDialogTestHook(DialogHook hook);

public slots:
    void onBtnClicked();

private:
    void buildContents();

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
