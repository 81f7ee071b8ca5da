/*
 * Sends key presses straight to a cDoubleInputEdit and checks which reach its text and which raise
 * a message box. The answer hook takes the box's place: it records title and text in the globals,
 * counts the call and returns Ok at once, so no dialog waits for a click.
 */
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QApplication>

namespace {

QString g_title, g_text;
int g_boxes = 0;

QMessageBox::StandardButton answer(QWidget*, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
    g_title = title;
    g_text = text;
    ++g_boxes;
    return QMessageBox::Ok;
}

void typeKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

TEST(DoubleInputEdit, TakesDigitsPointMinusAndBackspaceOnly) {
    vqplugin::setMessageBoxHook(answer);
    cDoubleInputEdit edit;
    typeKey(&edit, Qt::Key_Minus, "-");
    typeKey(&edit, Qt::Key_1, "1");
    typeKey(&edit, Qt::Key_Period, ".");
    typeKey(&edit, Qt::Key_5, "5");
    EXPECT_EQ(edit.text(), "-1.5");
    EXPECT_EQ(g_boxes, 0);
    // Each refused key raises its own box, so two keys take the count from 0 to 2.
    typeKey(&edit, Qt::Key_A, "a");
    typeKey(&edit, Qt::Key_Comma, ",");
    EXPECT_EQ(edit.text(), "-1.5");
    EXPECT_EQ(g_boxes, 2);
    EXPECT_EQ(g_title, "Tips");
    EXPECT_EQ(g_text, "Numbers only!");
    typeKey(&edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "-1.");
    vqplugin::setMessageBoxHook(nullptr);
}

} // namespace
