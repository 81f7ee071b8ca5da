// The two about boxes: the tool bar's box and its self-ending update check,
// and "About Protocol Analyzer", which any click closes.
#include "app/PAAboutDlg.h"
#include "tests/app/MainWindowTestKit.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/VqAbout.h"
#include "subwindow/VqUpdateChecker.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using sxatest::waitFor;

// A label that is not found gives "<missing lbName>" instead of a null access, so the failed
// comparison names the absent child.
QString labelText(QWidget* w, const char* name) {
    QLabel* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}

TEST(VqAbout, ClosedAtOnceLeavesNoCheckerBehind) {
    // Declared outside the inner block so that it outlives the box; it turns null by itself when
    // the checker is deleted.
    QPointer<VqUpdateChecker> checker;
    {
        VqAbout box;
        checker = box.updateChecker();
        ASSERT_TRUE(checker);
        // A parented checker would be deleted together with the box, and Qt aborts the program
        // when a QThread object is destroyed while its thread still runs.
        EXPECT_TRUE(checker->parent() == nullptr);
        EXPECT_EQ(checker->version(), QStringLiteral("1.8.57"));
        box.findChild<QPushButton*>("bnClose")->click();
    }
    // The box is gone before the check reports: the checker ends and deletes itself.
    EXPECT_TRUE(waitFor([&] { return checker.isNull(); }, 10000));
}

TEST(VqAbout, CheckReportsNoUpdateAndStopsTheDots) {
    VqAbout box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About "));
    EXPECT_EQ(labelText(&box, "lbName"), QStringLiteral("Strandix Series (x64)"));
    EXPECT_EQ(labelText(&box, "lbVersion"), QStringLiteral("Version 1.8.57"));
    // The year comes from the clock, so a label with a fixed year would fail as soon as the year
    // changes.
    EXPECT_TRUE(labelText(&box, "lbCopyRight").contains(QString::number(QDate::currentDate().year())));
    const QLabel* logo = box.findChild<QLabel*>("lbLogo");
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap(Qt::ReturnByValue).isNull());
    QLabel* status = box.findChild<QLabel*>("lbUpdateAvailable");
    QPushButton* update = box.findChild<QPushButton*>("bnUpdate");
    // The box is never shown here, so isVisible() would be false for every child; isHidden() tells
    // whether the widget itself is set to stay hidden.
    EXPECT_TRUE(status->isHidden());
    EXPECT_TRUE(update->isHidden());
    EXPECT_TRUE(box.isChecking());

    // The ticks add a dot each up to six more, then start over; the check's
    // answer waits in the queue meanwhile.
    const QString base = QStringLiteral("Checking for new updates.");
    EXPECT_EQ(box.statusText(), base);
    // The base text already ends in one dot, so 6 here means seven dots in a row. The seventh call
    // goes back to the base text and the eighth adds one dot again. Calling the slot by hand keeps
    // the sequence independent of the timer.
    for (int dots : {1, 2, 3, 4, 5, 6, 0, 1}) {
        box.on_UpdateNewVersionText();
        EXPECT_EQ(box.statusText(), base + QString(dots, QLatin1Char('.'))) << dots;
    }

    QPointer<VqUpdateChecker> checker = box.updateChecker();
    EXPECT_TRUE(waitFor([&] { return checker.isNull(); }, 10000));
    EXPECT_EQ(box.statusText(), QStringLiteral("The Software is the latest version!"));
    EXPECT_FALSE(box.isChecking());
    EXPECT_TRUE(update->isHidden());
    EXPECT_TRUE(status->isHidden()); // the user sees no trace of the check

    // The checker's run() only ever reports false, so the found-update branch is reached by
    // calling the slot directly with a version.
    box.on_UpdataCheckDone(true, QStringLiteral("2.0.1"));
    EXPECT_EQ(box.statusText(), QStringLiteral("New update available!(2.0.1)"));
    EXPECT_FALSE(update->isHidden());
}

TEST(VqAbout, ToolBarRunsItModallyAsItsChild) {
    LaToolBar bar(nullptr);
    bool seen = false;
    // Queued before the click because the click does not return while the modal box is open; the
    // shot fires inside the box's own event loop and closes it from there.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<VqAbout*>(QApplication::activeModalWidget());
        seen = box && box->parentWidget() == &bar;
        if (box)
            box->findChild<QPushButton*>("bnClose")->click();
    });
    bar.findChild<QToolButton*>("bnAbout")->click();
    EXPECT_TRUE(seen);
    // The box has to be deleted once it closes, or each click would leave another child on the
    // tool bar.
    EXPECT_TRUE(bar.findChildren<VqAbout*>().isEmpty());
}

TEST(VqAbout, CtrlRightPressOnLogoOpensTimingSettingsFromLaBarOnly) {
    // Only the first row opens the dialog; each of the others changes exactly one condition: the
    // bar's kind, the modifier or the button.
    const struct {
        bool laBar;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        bool opens;
    } cases[] = {
        {true, Qt::RightButton, Qt::ControlModifier, true},
        {false, Qt::RightButton, Qt::ControlModifier, false},
        {true, Qt::RightButton, Qt::NoModifier, false},
        {true, Qt::LeftButton, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        LaToolBar bar(nullptr);
        // The argument is the inverse of the case's flag: false makes the bar a logic-analyzer
        // one.
        bar.setWindowKind(!c.laBar);
        VqAbout box(&bar);
        QWidget* logo = box.findChild<QLabel*>("lbLogo");
        ASSERT_NE(logo, nullptr);
        bool opened = false;
        // Ticks are delivered only while an event loop runs, here the one of the opened dialog. In
        // the rows that open nothing, the timer is started and stopped without firing, and opened
        // stays false.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == "AdvTrigSetting") {
                opened = modal->parentWidget() == &box;
                modal->findChild<QPushButton*>("bnCancel")->click();
            }
        });
        closer.start(0);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), c.button, c.button, c.mods);
        const bool taken = QApplication::sendEvent(logo, &press) && press.isAccepted();
        closer.stop();
        EXPECT_EQ(opened, c.opens) << c.laBar << c.button << int(c.mods);
        // Whether the press was consumed matters only where it opened the dialog; the other rows
        // leave that unchecked.
        if (c.opens)
            EXPECT_TRUE(taken);
        EXPECT_TRUE(box.findChildren<QDialog*>().isEmpty()); // deleted after it ran
        emit box.sig_ForceStop();
    }
}

TEST(PAAboutDlg, FormAndFrame) {
    PAAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Protocol Analyzer"));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dlg.minimumSize(), QSize(395, 150));
    EXPECT_EQ(dlg.maximumSize(), QSize(395, 150));
    // The mask joins two flags, so either one being set fails the check.
    EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
    const QLabel* image = dlg.findChild<QLabel*>("imageLabel");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixmap(Qt::ReturnByValue).size(), QSize(161, 61));
}

TEST(PAAboutDlg, AnyClickCloses) {
    // Each target: a child by name, or the dialog itself for "".
    for (const char* target : {"imageLabel", "nameLabel", "verLabel", "copyrightLabel", "", "pushButton"}) {
        // A fresh dialog for each target, since the previous one has been closed by its click.
        PAAboutDlg dlg;
        dlg.show();
        ASSERT_TRUE(dlg.isVisible()) << target;
        QWidget* w = *target ? dlg.findChild<QWidget*>(target) : &dlg;
        ASSERT_TRUE(w) << target;
        // Through the application, which hands an unused press on to the parent.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPoint(3, 3)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPoint(3, 3)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // A push button reports its click on the release, and only after a press on it, so both
        // events are sent before the check. The dialog lives on the stack, so the release still
        // has a valid target if the press already closed it.
        QApplication::sendEvent(w, &release);
        EXPECT_FALSE(dlg.isVisible()) << target;
    }
}

// Adds nothing to the fixture; it only gives the test a suite name of its own.
class AboutFromMainWindow : public MainWindowFixture {};

TEST_F(AboutFromMainWindow, AboutActionRunsTheProtocolAnalyzerBox) {
    QAction* about = main->findChild<QAction*>("action_About");
    ASSERT_TRUE(about);
    bool seen = false;
    // As with the tool bar's box, the closing step must be queued first, because trigger() returns
    // only after the modal dialog has ended.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<PAAboutDlg*>(QApplication::activeModalWidget());
        seen = dlg && dlg->parentWidget() == main.get();
        if (dlg)
            dlg->findChild<QPushButton*>("pushButton")->click();
    });
    about->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(main->findChildren<PAAboutDlg*>().isEmpty());
}

} // namespace
