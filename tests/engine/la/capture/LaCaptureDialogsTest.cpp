// The capture controller's yes/no question as the widgets show it.
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/la/capture/LaCaptureDialogs.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

// Installs a hook on the message box wrapper that checks the box's look and buttons and answers it
// with a chosen button, then checks that the asking function returns true for Yes and false for
// No. Each round clears the hook before it ends, because the lambda refers to locals of that
// round.
TEST(LaCaptureDialogs, QuestionBoxDefaultsToYesAndAnswersWhatWasClicked) {
    for (int clicked : {int(QMessageBox::Yes), int(QMessageBox::No)}) {
        QWidget parent;
        bool seen = false;
        vQMessageBox::setTestHook([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.windowTitle(), "Manual Trigger");
            EXPECT_EQ(box.text(), "Move it?");
            EXPECT_EQ(box.parentWidget(), &parent);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
            return vQMessageBox::answer(box, clicked);
        });
        EXPECT_EQ(askCaptureQuestion(&parent, "Manual Trigger", "Move it?"), clicked == QMessageBox::Yes);
        vQMessageBox::setTestHook(nullptr);
        EXPECT_TRUE(seen);
    }
}
