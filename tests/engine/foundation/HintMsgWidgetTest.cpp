/*
 * Exercises a pop-up hint that fades out by timer ticks, is held by the mouse when it has links,
 * and hides and deletes itself when it is finished or loses the focus. The fixture owns a parent
 * window and a guarded pointer to the pop-up, so tests can still ask about it after it has gone.
 * Ticks and hover events are delivered by direct calls, without waiting for real time, while the
 * focus tests need real window activation. Deletion is deferred, so it shows only after the
 * fixture has run the pending deletes.
 */
#include "tests/common/TestSupport.h"
#include "widgets/foundation/HintMsgWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// Window activation reaches the widgets through the event queue.
bool waitActive(QWidget* w) {
    return sxatest::waitFor([w] { return QApplication::activeWindow() == w; }, 2000);
}

// The offscreen platform keeps opacity and masks on the widget but says on
// every call that it cannot show them.
QtMessageHandler g_previousHandler = nullptr;
void dropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support"))
        return;
    // Everything else is passed on, so genuine warnings still show.
    g_previousHandler(type, context, text);
}

struct HintFixture : ::testing::Test {
    QWidget window;
    // Becomes null when the pop-up deletes itself, which makes deleted() possible and the delete
    // in TearDown harmless.
    QPointer<HintMsgWidget> hint;

    void SetUp() override {
        // Installed before the window is shown, so that the notices are caught from the start. Qt
        // returns its default handler if no other was set, so the saved pointer can be called.
        g_previousHandler = qInstallMessageHandler(dropPlatformNotices);
        window.resize(400, 300);
        window.show();
        hint = new HintMsgWidget(&window);
    }
    void TearDown() override {
        // The pop-up goes while the message filter is still in place and its parent window still
        // exists.
        delete hint.data();
        qInstallMessageHandler(g_previousHandler);
    }

    QTimer* timer() const { return hint->findChild<QTimer*>("fadeTimer"); }
    QPushButton* link(int i) const { return hint->findChild<QPushButton*>(QString("bnText%1").arg(i)); }
    // Calls the timer slot directly, so a fade of 20 ticks at 150 ms does not cost the test 3
    // seconds. The pop-up must still exist for each call.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            hint->onTimer();
    }
    void send(QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(hint, &e);
    }
    // Runs the pending deleteLater of a dismissed pop-up; true when it is gone.
    bool deleted() {
        // The event type has to be named: a plain sendPostedEvents() call may leave deferred
        // deletes waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return hint.isNull();
    }
};

TEST_F(HintFixture, MessageOnlyFadesAfterTwentyTicksAndIgnoresHover) {
    hint->setMessage("Target File Already Opened!", "", "", "");
    EXPECT_EQ(hint->findChild<QLabel*>("lbMessage")->text(), "Target File Already Opened!");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(link(i)->isHidden()) << i;
    EXPECT_EQ(hint->size(), hint->sizeHint());
    hint->show();
    ASSERT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 150);

    send(QEvent::Enter); // no links: the mouse changes nothing
    EXPECT_TRUE(timer()->isActive());
    send(QEvent::Leave);
    EXPECT_EQ(timer()->interval(), 150);

    ticks(9);
    EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0);
    // Ticks 10 to 19 fade through 0.9 .. 0.1 (opacity is held in 1/255 steps).
    for (int t = 10; t <= 19; ++t) {
        ticks(1);
        // After tick t, 20 - t ticks remain and the opacity is a tenth of that: still 1.0 at tick
        // 10, 0.9 at tick 11 and 0.1 at tick 19.
        EXPECT_NEAR(hint->windowOpacity(), (20 - t) / 10.0, 1.0 / 255) << "tick " << t;
        EXPECT_TRUE(hint->isVisible());
    }
    // Tick 20 ends it: the pop-up hides, the timer stops and the delete is queued.
    ticks(1);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(deleted());
}

TEST_F(HintFixture, HoverKeepsLinkedHintAndLeavingFadesFaster) {
    hint->setMessage("Found", "Next", "", "Prev");
    EXPECT_FALSE(link(1)->isHidden());
    EXPECT_TRUE(link(2)->isHidden());
    EXPECT_FALSE(link(3)->isHidden());
    EXPECT_EQ(link(3)->text(), "Prev");
    hint->show();
    ticks(15);
    // Five ticks remain after 15, so the opacity is about 0.5.
    EXPECT_LT(hint->windowOpacity(), 0.6);

    send(QEvent::Enter);
    EXPECT_DOUBLE_EQ(hint->windowOpacity(), 1.0);
    EXPECT_FALSE(timer()->isActive());

    send(QEvent::Leave);
    ASSERT_TRUE(timer()->isActive());
    // Leaving restarts the fade at 100 ms instead of 150, so the 20 ticks now take 2 seconds
    // rather than 3.
    EXPECT_EQ(timer()->interval(), 100);
    ticks(19); // the counter was reset to 20 on entering
    EXPECT_TRUE(hint->isVisible());
    ticks(1);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(deleted());
}

TEST_F(HintFixture, MaskIsRoundedAndLeavesTheBottomFourRowsOut) {
    hint->setMessage("A message long enough", "", "", "");
    const QRegion mask = hint->mask();
    const int w = hint->width(), h = hint->height();
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h / 2)));
    EXPECT_TRUE(mask.contains(QPoint(w / 2, 0)));
    // Row h - 5 is the last one inside the mask. With a height of 40, row 35 belongs to the shape
    // and rows 36 to 39 do not.
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h - 5)));
    EXPECT_FALSE(mask.contains(QPoint(w / 2, h - 4)));
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));         // corner rounded off
    EXPECT_FALSE(mask.contains(QPoint(w - 1, h - 5))); // likewise at the bottom
    EXPECT_TRUE(mask.contains(QPoint(4, 0)));
}

TEST_F(HintFixture, FocusMovingElsewhereDismissesAtOnce) {
    hint->setMessage("Hint", "", "", "");
    hint->show();
    ASSERT_TRUE(waitActive(hint));
    // The pop-up must hold the focus first, or there would be no loss of focus to react to.
    EXPECT_EQ(QApplication::focusWidget(), hint.data());

    QLineEdit other;
    other.show();
    other.activateWindow();
    other.setFocus();
    ASSERT_TRUE(waitActive(&other));
    // The wait may already have run the deferred delete, so a null pointer counts as dismissed
    // too.
    EXPECT_TRUE(hint.isNull() || !hint->isVisible());
    EXPECT_TRUE(deleted());
}

TEST_F(HintFixture, EachLinkEmitsItsOwnSignalAndKeepsThePopup) {
    hint->setMessage("Hint", "one", "two", "three");
    QString clicked;
    QObject::connect(hint, &HintMsgWidget::sig_Text1Clicked, [&] { clicked += '1'; });
    QObject::connect(hint, &HintMsgWidget::sig_Text2Clicked, [&] { clicked += '2'; });
    QObject::connect(hint, &HintMsgWidget::sig_Text3Clicked, [&] { clicked += '3'; });
    hint->show();
    ASSERT_TRUE(waitActive(hint));
    // A press gives the button the focus before it clicks; losing the focus
    // to its own button must not dismiss the pop-up.
    for (int i = 3; i >= 1; --i) {
        link(i)->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(hint.isNull()) << i;
        EXPECT_TRUE(hint->isVisible()) << i;
        link(i)->click();
    }
    // The links are clicked from 3 down to 1, so this order also shows that no signal is swapped
    // or sent twice.
    EXPECT_EQ(clicked, "321");
    EXPECT_FALSE(deleted());
}

TEST(HintHelpers, CentreAndColours) {
    QWidget w;
    w.resize(101, 51);
    moveWidgetCenterTo(&w, QPoint(200, 100));
    // Odd sizes show the whole-number halving: 200 - 101 / 2 = 150 and 100 - 51 / 2 = 75.
    EXPECT_EQ(w.pos(), QPoint(150, 75));

    struct {
        QColor text, background;
        const char* sheet;
    } cases[] = {
        {Qt::black, Qt::lightGray, "background-color: rgb(192,192,192);color: rgb(0,0,0)"},
        {QColor(1, 2, 3), QColor(250, 128, 7), "background-color: rgb(250,128,7);color: rgb(1,2,3)"},
    };
    for (const auto& c : cases) {
        setWidgetColors(&w, c.text, c.background);
        EXPECT_EQ(w.styleSheet(), c.sheet);
    }
}

} // namespace
