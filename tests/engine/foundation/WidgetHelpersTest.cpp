/*
 * Runs the message box helpers, the search for the main window and the dialog button factory
 * without a user at the screen. A hook set on vQMessageBox receives the box that would have been
 * shown, records what the test wants to see and supplies the answer. The hook stays set until it
 * is replaced, so the tests that set one clear it with nullptr straight after the call.
 */
#include "widgets/foundation/WidgetHelpers.h"
#include "widgets/foundation/vQMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QPushButton>
#include <QMessageBox>
#include <QWidget>

namespace {

TEST(WidgetHelpers, SaveChangesPromptThroughHook) {
    QString title, text;
    QStringList buttons;
    // The lambda writes to locals by reference, so it must be cleared before they go out of scope.
    vQMessageBox::setTestHook([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        for (QAbstractButton* b : box.buttons())
            buttons << b->text();
        EXPECT_EQ(qobject_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Save));
        return vQMessageBox::answer(box, QMessageBox::Discard);
    });
    EXPECT_EQ(promptSaveChanges(), int(QMessageBox::Discard));
    vQMessageBox::setTestHook(nullptr);
    EXPECT_EQ(title, "Protocol Analyzer");
    EXPECT_EQ(text, "The record has been modified.\n\nDo you want to save your changes?");
    // Button order follows the platform's dialog layout, so the texts are sorted and only the set
    // of buttons is compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Discard", "Save"}));
}

TEST(WidgetHelpers, StandardButtonTextsAndClickedButton) {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::NoToAll | QMessageBox::Yes);
    QAbstractButton* clicked = nullptr;
    vQMessageBox::setTestHook([&](QMessageBox& b) {
        // The answer comes first: clickedButton() is null until a button of the box has been
        // clicked.
        const int r = vQMessageBox::answer(b, QMessageBox::NoToAll);
        clicked = b.clickedButton();
        return r;
    });
    EXPECT_EQ(execMessageBox(box), int(QMessageBox::NoToAll));
    vQMessageBox::setTestHook(nullptr);
    EXPECT_EQ(clicked, box.button(QMessageBox::NoToAll));
    // Qt's own labels for these buttons are written differently, with spaces, so these texts show
    // that execMessageBox replaced them.
    EXPECT_EQ(box.button(QMessageBox::SaveAll)->text(), "SaveAll");
    EXPECT_EQ(box.button(QMessageBox::NoToAll)->text(), "NoToAll");
    EXPECT_EQ(box.font().family(), "Arial");
    EXPECT_EQ(box.font().pointSize(), 10);
}

TEST(WidgetHelpers, FindMainWindowWalksUp) {
    QWidget main;
    // The search goes by object name. The starting widget counts too, and a parent chain without
    // that name ends in nullptr.
    main.setObjectName("SXAMainWindow");
    QWidget* mid = new QWidget(&main);
    QWidget* leaf = new QWidget(mid);
    EXPECT_EQ(findMainWindow(leaf), &main);
    EXPECT_EQ(findMainWindow(&main), &main);
    QWidget alone;
    EXPECT_EQ(findMainWindow(&alone), nullptr);
    EXPECT_EQ(findMainWindow(nullptr), nullptr);
}

// No row button may become the dialog's default button: Enter must never
// close a dialog through one.
TEST(WidgetHelpers, DialogButtonNeverDefault) {
    QTemporaryDir dir;
    const QString iconPath = dir.filePath("ok.png");
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::green);
    ASSERT_TRUE(pixmap.save(iconPath));
    QDialog dialog;
    // The bytes from toUtf8() live only until the end of this statement, so the path pointer is
    // good for the duration of the call and no longer.
    QPushButton* ok = dialogButton(&dialog, "bnOK", "OK", iconPath.toUtf8().constData());
    QPushButton* plain = dialogButton(&dialog, "bnDefault", "Default", nullptr);
    EXPECT_EQ(ok->objectName(), "bnOK");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->parentWidget(), &dialog);
    EXPECT_EQ(ok->minimumWidth(), 80);
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_TRUE(plain->icon().isNull());
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { closed = true; });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    // Checked after show() because QDialog picks a default from its autoDefault buttons when it is
    // shown.
    for (QPushButton* b : {ok, plain}) {
        EXPECT_FALSE(b->autoDefault());
        EXPECT_FALSE(b->isDefault());
    }
    // QDialog answers Return by clicking its default button. Were that the OK button, accept()
    // would run and finished would set closed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
