#include "widgets/foundation/vQMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace {

// Answers the boxes that are shown: ticks the check box when asked and
// clicks the button of a role, or closes the box (-1); counts the shown ones.
struct BoxAnswers : ::testing::Test {
    int shown = 0;
    bool tick = false;
    int role = 0;
    void SetUp() override {
        vQMessageBox::setDialogTestHook([this](vQMessageBox& box) {
            ++shown;
            ASSERT_NE(box.pDontShow, nullptr);
            box.pDontShow->setChecked(tick);
            const int i = box.roles.indexOf(role);
            if (i >= 0)
                box.buttons.at(i)->click();
            else
                box.close();
        });
    }
    void TearDown() override { vQMessageBox::setDialogTestHook({}); }

    // A box with No, Yes and Cancel buttons.
    static std::unique_ptr<vQMessageBox> question(QWidget* parent) {
        auto box = std::make_unique<vQMessageBox>(parent);
        box->setIcon(4);
        box->setText(QStringLiteral("Delete the label?"));
        box->addTextButton(QStringLiteral("No"), 6);
        box->addTextButton(QStringLiteral("Yes"), 5);
        box->addTextButton(QStringLiteral("Cancel"), 1);
        return box;
    }
};

TEST_F(BoxAnswers, ATickedAnswerSuppressesLaterBoxesOfTheSameParent) {
    QWidget parent, other;
    tick = true;
    role = 6;
    auto first = question(&parent);
    EXPECT_EQ(first->exec(), 6);
    EXPECT_EQ(first->pClicked->text(), "No");
    EXPECT_EQ(shown, 1);

    // Answered unseen by its yes button.
    auto second = question(&parent);
    EXPECT_EQ(second->exec(), 0);
    ASSERT_NE(second->pClicked, nullptr);
    EXPECT_EQ(second->pClicked->text(), "Yes");
    EXPECT_EQ(shown, 1);

    // Accept, then apply, when there is no yes; none: 0 and no button.
    auto accept = std::make_unique<vQMessageBox>(&parent);
    accept->addTextButton(QStringLiteral("Apply"), 8);
    QPushButton* ok = accept->addTextButton(QStringLiteral("OK"), 0);
    EXPECT_EQ(accept->exec(), 0);
    EXPECT_EQ(accept->pClicked, ok);
    auto apply = std::make_unique<vQMessageBox>(&parent);
    QPushButton* ap = apply->addTextButton(QStringLiteral("Apply"), 8);
    EXPECT_EQ(apply->exec(), 0);
    EXPECT_EQ(apply->pClicked, ap);
    auto none = std::make_unique<vQMessageBox>(&parent);
    none->addTextButton(QStringLiteral("No"), 6);
    EXPECT_EQ(none->exec(), 0);
    EXPECT_EQ(none->pClicked, nullptr);
    EXPECT_EQ(shown, 1);

    // Another parent has a flag of its own.
    tick = false;
    auto elsewhere = question(&other);
    EXPECT_EQ(elsewhere->exec(), 6);
    EXPECT_EQ(shown, 2);
}

TEST_F(BoxAnswers, ClosingWithoutAButtonDoesNotSuppress) {
    QWidget parent;
    tick = true;
    role = -1; // the window's close button
    auto first = question(&parent);
    EXPECT_EQ(first->exec(), 1);
    EXPECT_EQ(first->pClicked, nullptr);
    role = 1;
    auto second = question(&parent);
    EXPECT_EQ(second->exec(), 1);
    EXPECT_EQ(shown, 2);
}

TEST_F(BoxAnswers, AnUntickedAnswerDoesNotSuppress) {
    QWidget parent;
    role = 5;
    EXPECT_EQ(question(&parent)->exec(), 5);
    EXPECT_EQ(question(&parent)->exec(), 5);
    EXPECT_EQ(shown, 2);
}

TEST_F(BoxAnswers, BoxesWithoutParentShareOneFlag) {
    // Runs last among the users of the null parent in this program.
    tick = true;
    role = 6;
    EXPECT_EQ(question(nullptr)->exec(), 6);
    EXPECT_EQ(question(nullptr)->exec(), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(BoxAnswers, ADestroyedParentLeavesTheRegistry) {
    tick = true;
    role = 6;
    auto parent = std::make_unique<QWidget>();
    EXPECT_EQ(question(parent.get())->exec(), 6);
    EXPECT_EQ(question(parent.get())->exec(), 0);
    const int idOfDead = vQMessageBox(parent.get()).iMsgId;
    parent.reset();
    // A new widget, wherever it lies, is asked again.
    for (int i = 0; i < 8; ++i) {
        QWidget fresh;
        auto box = question(&fresh);
        EXPECT_NE(box->iMsgId, idOfDead);
        tick = false;
        EXPECT_EQ(box->exec(), 6);
    }
    EXPECT_EQ(shown, 9);
}

TEST(vQMessageBoxButtons, RolesOutsideTheRangeAreRefused) {
    vQMessageBox box;
    EXPECT_EQ(box.addTextButton(QStringLiteral("x"), 9), nullptr);
    EXPECT_EQ(box.addTextButton(QStringLiteral("x"), -1), nullptr);
    EXPECT_TRUE(box.buttons.isEmpty());
    QPushButton* b = box.addTextButton(QStringLiteral("Reset"), 7);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent(), &box);
    EXPECT_EQ(box.roles, QList<int>{7});
    EXPECT_EQ(box.iResult, 1);
}

} // namespace
