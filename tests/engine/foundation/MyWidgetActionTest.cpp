/*
 * Checks menu entries that show a custom widget, either two texts side by side or a picture of
 * fixed size. The first tests ask the action for its widget directly and inspect labels, fonts,
 * style and layout; the last adds entries to a menu and follows the widget's lifetime. The menu is
 * the parent of each action, so it frees those that the tests do not delete.
 */
#include "widgets/foundation/MyWidgetAction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace {

TEST(MyWidgetAction, TwoTextsEntry) {
    QMenu menu;
    auto* action = new MyWidgetAction("16CH@200MHz", "(5ns)", &menu);
    EXPECT_EQ(action->kind(), MyWidgetAction::TwoTexts);
    EXPECT_EQ(action->mainText(), "16CH@200MHz");
    EXPECT_EQ(action->secondText(), "(5ns)");

    QWidget* w = action->requestWidget(&menu);
    ASSERT_NE(w, nullptr);
    const auto labels = w->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // Children are listed in the order they were added, so the main text must stay the first
    // label.
    QLabel* rate = labels[0];
    QLabel* period = labels[1];
    EXPECT_EQ(rate->text(), "16CH@200MHz");
    // The mask drops the vertical flags, so only the horizontal alignment is fixed here.
    EXPECT_EQ(rate->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(rate->font().family(), "Arial");
    EXPECT_EQ(rate->font().pointSize(), 9);
    EXPECT_EQ(rate->minimumWidth(), 60);
    EXPECT_EQ(period->text(), "(5ns)");
    EXPECT_EQ(period->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_EQ(period->font().pointSize(), 7);
    EXPECT_EQ(period->styleSheet(), "color: gray;");
    EXPECT_EQ(period->minimumWidth(), 40);
    // The labels cover the entry, so they let mouse events through to the widget beneath, which
    // carries the hover style.
    for (QLabel* l : labels)
        EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w->styleSheet(), "QWidget:hover{background:rgb(154, 182, 205);}");
    EXPECT_EQ(w->layout()->indexOf(rate), 0);
}

TEST(MyWidgetAction, PictureEntryOfTheLanguageMenu) {
    QMenu menu;
    QPixmap flag(120, 40);
    flag.fill(Qt::red);
    auto* action = new MyWidgetAction(flag, 85, 22, &menu);
    EXPECT_EQ(action->kind(), MyWidgetAction::Picture);
    QWidget* w = action->requestWidget(&menu);
    ASSERT_NE(w, nullptr);
    const auto labels = w->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->size(), QSize(85, 22));
    // Equal minimum and maximum sizes keep the layout from stretching the picture.
    EXPECT_EQ(labels[0]->minimumSize(), labels[0]->maximumSize());
    EXPECT_FALSE(labels[0]->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(labels[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    // The margins of 2 on each side add up: 85 + 4 = 89 and 22 + 4 = 26.
    EXPECT_EQ(w->size(), QSize(89, 26));
    EXPECT_EQ(w->styleSheet(), "QWidget:hover{background:rgb(154, 182, 205);}");
}

// The entry's widget may be deleted by the widget-action base (entry taken out
// of its menu) before the entry itself, or by the entry's destructor.
TEST(MyWidgetAction, WidgetLifetimeEitherWay) {
    QMenu menu;
    auto* first = new MyWidgetAction("a", "b", &menu);
    menu.addAction(first);
    // Adding the action made the menu create the widget. This entry's labels are the only ones in
    // the menu, so the parent of the first one found is the entry's widget.
    QPointer<QWidget> w1 = menu.findChild<QLabel*>()->parentWidget();
    ASSERT_FALSE(w1.isNull());
    menu.removeAction(first);
    // Removal merely queues the delete, so it has to be run before the pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w1.isNull());
    delete first; // must not touch the widget again

    auto* second = new MyWidgetAction(QPixmap(4, 4), 4, 4, &menu);
    menu.addAction(second);
    QPointer<QWidget> w2 = menu.findChild<QLabel*>()->parentWidget();
    ASSERT_FALSE(w2.isNull());
    // Here the widget must go together with the action, so no events are processed before the
    // check.
    delete second;
    EXPECT_TRUE(w2.isNull());
}

} // namespace
