// The start page with its recent-file entries and compact layout, the
// new-page buttons, and the crash-report dialog of the start-up build.
#include "app/ReportToVelqorDlg.h"
#include "app/SXAMainWindow.h"
#include "app/sxaNewPageWidget.h"
#include "app/sxaStartMenu.h"
#include "engine/core/SysEnv.h"
#include "engine/foundation/SettingsStore.h"
#include "subwindow/VirtualSubWindow.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Catches what the dialog hands to the mail program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this slot by the name given to setUrlHandler, so a rename here must be made there
    // too.
    void handle(const QUrl& url) { urls << url; }
};

// Fixture for the page on its own, without a main window. It supplies a folder for recent files
// and answers the message boxes the page raises.
class StartPage : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The trailing slash lets the tests append a bare file name.
        dir = tmp.path() + "/files/";
        QDir().mkpath(dir);
        // Boxes of the page are answered by the button text in `reply`.
        boxAnswer = [this](QMessageBox& box) {
            // The title is noted before the click, so a test can tell which box came up whatever
            // the answer was.
            titles << box.windowTitle();
            for (QAbstractButton* b : box.buttons())
                if (b->text() == reply) {
                    b->click();
                    break;
                }
            return 0;
        };
    }
    QString copyFixture(const char* name, const QString& as) {
        const QString path = dir + as;
        // QFile::copy does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(path);
        QFile::copy(sxatest::fixturePath(QString("capturefile/") + name), path);
        return path;
    }
    // The page is not shown in these tests, so isVisible() would be false for all entries.
    // isVisibleTo() tells whether an entry would appear if the page did. It takes a non-const
    // ancestor, hence the cast.
    static int shown(const sxaStartMenu& page) {
        int n = 0;
        for (int i = 0; i < sxaStartMenu::kEntryCount; ++i)
            n += page.entry(i)->isVisibleTo(const_cast<sxaStartMenu*>(&page)) ? 1 : 0;
        return n;
    }
    QString dir;
    QStringList titles;
    // Must equal the whole text of a button; with no match, no button is clicked.
    QString reply = "No";
};

TEST_F(StartPage, EntriesShowTheKindOfTheirFiles) {
    const QString fifo = dir + "pipe.SXW";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* name; // the name line
        bool icon;
    } cases[] = {
        {copyFixture("empty_la_v12.SXW", "la.SXW"), "[LA] la.SXW", true},
        {copyFixture("empty_pa_v12_plain.SXW", "pa.SXW"), "[PA] pa.SXW", true},
        {dir + "gone.SXW", "[Unknown] gone.SXW", false},
        {copyFixture("random.SXW", "foreign.SXW"), "[Unknown] foreign.SXW", false},
        // A named pipe would stall the page if it were opened.
        {fifo, "[Unknown] pipe.SXW", false},
        {"plain", "[Unknown] plain", false},
        {"C:\\data\\old.SXW", "[Unknown] old.SXW", false},
    };
    sxaStartMenu page;
    QStringList list;
    for (const Case& c : cases)
        list << c.path;
    page.setRecentFiles(list);
    EXPECT_EQ(shown(page), int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        const Case& c = cases[i];
        RecentFileWidget* e = page.entry(i);
        // The kind in brackets comes from the file's content, not its suffix: foreign.SXW has the
        // right suffix and is still Unknown. The name is what follows the last separator, with a
        // backslash counted as one, so "C:\data\old.SXW" shows old.SXW.
        EXPECT_EQ(e->nameLabel()->text(), c.name);
        EXPECT_EQ(!e->iconLabel()->pixmap(Qt::ReturnByValue).isNull(), c.icon) << c.name;
        EXPECT_EQ(e->pathLabel()->toolTip(), c.path);
        EXPECT_EQ(e->filePath(), c.path);
    }
    // Kind 1 goes with the [LA] entry and kind 2 with the [PA] entry.
    EXPECT_EQ(page.entry(0)->kind(), 1);
    EXPECT_EQ(page.entry(1)->kind(), 2);
}

TEST_F(StartPage, ShowsAtMostTwentyEntries) {
    sxaStartMenu page;
    QStringList list;
    // Five more than the page shows: entry 19 holds the twentieth path, and the other five stay in
    // recentFileList() without a row.
    for (int i = 0; i < 25; ++i)
        list << QString("/none/%1.SXW").arg(i);
    page.setRecentFiles(list);
    EXPECT_EQ(shown(page), 20);
    EXPECT_EQ(page.entry(19)->filePath(), "/none/19.SXW");
    EXPECT_EQ(page.recentFileList().size(), 25);
    // An empty list must also hide the rows filled by the call before.
    page.setRecentFiles({});
    EXPECT_EQ(shown(page), 0);
}

TEST_F(StartPage, AMissingFileIsOfferedForRemoval) {
    const QString here = copyFixture("empty_la_v12.SXW", "here.SXW");
    const QString gone = dir + "gone.SXW";
    sxaStartMenu page;
    // The same name twice: the entry clicked is the one removed.
    const QStringList list{gone, here, "/x/other.SXW", gone};
    page.setRecentFiles(list);
    QStringList opened;
    // Each signal carries the complete new list, not just the entry removed.
    QList<QStringList> updates;
    QObject::connect(&page, &sxaStartMenu::sig_OpenFile, [&](QString f) { opened << f; });
    QObject::connect(&page, &sxaStartMenu::sig_UpdateRecentList, [&](QStringList l) { updates << l; });

    // A press of the left button on an existing file opens it, no question.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once and the connections are direct, so the result can be checked on
    // the next line.
    QCoreApplication::sendEvent(page.entry(1), &press);
    EXPECT_EQ(opened, QStringList{here});
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(page.entry(1), &right);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(titles.isEmpty());

    reply = "No";
    // Entry 3 is the second "gone". Answering No raises the box but must leave the list alone.
    QCoreApplication::sendEvent(page.entry(3), &press);
    EXPECT_EQ(titles, QStringList{"File Not Exist"});
    EXPECT_EQ(boxes, QStringList{"Do you wish to remove this index from recent file list?"});
    EXPECT_TRUE(updates.isEmpty());

    reply = "Yes";
    QCoreApplication::sendEvent(page.entry(3), &press);
    ASSERT_EQ(updates.size(), 1);
    // The last entry is dropped and the first "gone" stays. Removing by name would give {here,
    // other} or {here, other, gone} instead, so the removal has to go by position.
    EXPECT_EQ(updates.first(), (QStringList{gone, here, "/x/other.SXW"}));
    // The count is still the one from the existing file: a missing file is not passed on for
    // opening, whichever answer is given.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(StartPage, CompactOnceTheScreenIsTooLowAndStaysSo) {
    sxaStartMenu page;
    // Reads the sizes afresh at each call, by object name, so renaming a widget in the form breaks
    // this lookup.
    auto heights = [&] {
        return QList<int>{page.findChild<QToolButton*>("bnAddLA")->minimumHeight(),
                          page.findChild<QToolButton*>("bnAddPA")->minimumHeight(),
                          page.findChild<QToolButton*>("bnOpenFile")->minimumHeight(),
                          page.findChild<QToolButton*>("bnResumeLast")->minimumHeight(),
                          page.findChild<QWidget*>("wdGap")->minimumHeight(),
                          page.layout()->spacing()};
    };
    // Far more height than the page asks for, so the full layout stays.
    page.adjustLayout(100000);
    EXPECT_FALSE(page.isCompact());
    EXPECT_EQ(heights(), (QList<int>{60, 60, 40, 40, 15, 20}));
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(40, 30, 40, 30));
    // One pixel less than the page wants is enough to switch it.
    page.adjustLayout(page.sizeHint().height() - 1);
    EXPECT_TRUE(page.isCompact());
    // Both heights are worked out before the loop starts, the first from the page already compact.
    // Being too low again must not shrink it a second time, and ample room must not bring the full
    // layout back.
    for (int available : {page.sizeHint().height() - 1, 100000}) {
        page.adjustLayout(available);
        EXPECT_TRUE(page.isCompact());
        // Two thirds of the full sizes, rounded down: 60 gives 40, 40 gives 26, 15 gives 10 and 20
        // gives 13. The margins follow the same rule, 40 to 26 and 30 to 20.
        EXPECT_EQ(heights(), (QList<int>{40, 40, 26, 26, 10, 13}));
        EXPECT_EQ(page.layout()->contentsMargins(), QMargins(26, 20, 26, 20));
    }
}

TEST_F(StartPage, ButtonsOnlyEmitTheirSignals) {
    sxaStartMenu page;
    QStringList log;
    QObject::connect(&page, &sxaStartMenu::sig_AddPA, [&] { log << "pa"; });
    QObject::connect(&page, &sxaStartMenu::sig_AddLA, [&] { log << "la"; });
    QObject::connect(&page, &sxaStartMenu::sig_SelectFile, [&] { log << "select"; });
    QObject::connect(&page, &sxaStartMenu::sig_ResumeLast, [&] { log << "resume"; });
    for (const char* name : {"bnAddPA", "bnAddLA", "bnOpenFile", "bnResumeLast"}) {
        auto* b = page.findChild<QToolButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // One entry for each click, in click order, shows that no button is wired to another's signal
    // or emits twice.
    EXPECT_EQ(log, (QStringList{"pa", "la", "select", "resume"}));
    EXPECT_EQ(page.findChild<QToolButton*>("bnAddLA")->text(), "Add Logic Analyzer");
    EXPECT_EQ(page.findChild<QLabel*>("label")->text(), "Recent Files");
}

// ---- the new-page buttons ----

using NewPageButtons = MainWindowFixture;

TEST_F(NewPageButtons, OffFromFourWindows) {
    sxaNewPageWidget* w = main->newPageButtons();
    auto* pa = w->findChild<QToolButton*>("bnAddPA");
    auto* la = w->findChild<QToolButton*>("bnAddLA");
    ASSERT_TRUE(pa && la);
    EXPECT_EQ(w->layout()->itemAt(0)->widget(), pa) << "PA first";
    // The main window adds the page each button names.
    la->click();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(main->subWindowAt(0)->inherits("LaSubWindow"));
    pa->click();
    ASSERT_EQ(main->subWindowCount(), 2);
    EXPECT_TRUE(main->subWindowAt(1)->inherits("PASubWindow"));
    // Called directly instead of through the button, so the state checked below must follow the
    // number of windows and not the clicks.
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 3);
    EXPECT_TRUE(pa->isEnabled() && la->isEnabled()) << "3 windows";
    main->onAddLA_triggered();
    // The fourth window is the limit: both buttons were still enabled at three and go off together
    // here.
    ASSERT_EQ(main->subWindowCount(), 4);
    EXPECT_FALSE(pa->isEnabled());
    EXPECT_FALSE(la->isEnabled());
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

// ---- the crash report ----

class CrashReport : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The handler takes over the scheme for the whole process, so a click on the report button
        // reaches the catcher and no mail program starts.
        QDesktopServices::setUrlHandler("mailto", &mail, "handle");
    }
    // The URL handler and the hook outlive a test unless undone. The handler points at a member of
    // this fixture and the hook holds references to locals of the test body, so neither may remain
    // for the next test.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("mailto");
        ReportToVelqorDlg::setTestHook(nullptr);
        EnvFixture::TearDown();
    }
    UrlCatcher mail;
};

TEST_F(CrashReport, OnlyRetryLoadsTheFile) {
    struct Case {
        const char* button; // null: closed through the title bar
        int code;
        bool retry, mailed;
    } cases[] = {
        {"bnOK", ReportToVelqorDlg::Report, false, true},
        {"bnNoAndRetry", ReportToVelqorDlg::Retry, true, false},
        {"bnNoAndSkip", ReportToVelqorDlg::Skip, false, false},
        {nullptr, ReportToVelqorDlg::Skip, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "closed");
        // The catcher is shared by all the cases, so the count at the end of the loop needs a
        // fresh start.
        mail.urls.clear();
        int code = -1;
        // The hook plays the user on the dialog that askCrashRetry() makes. It is set anew for
        // each case because it captures that round's case and code by reference.
        ReportToVelqorDlg::setTestHook([&](ReportToVelqorDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), "Program Crash Report");
            EXPECT_EQ(dlg.findChild<QLabel*>("lbProgramName")->text(),
                      "Strandix Program crashed while loading:");
            EXPECT_EQ(dlg.findChild<QLabel*>("lbFileName")->text(), "/d/p1.SXW");
            if (c.button)
                dlg.findChild<QPushButton*>(c.button)->click();
            else
                dlg.reject();
            // Read inside the hook, while the dialog is certain to exist.
            code = dlg.resultCode();
        });
        // True for the retry button alone. Reporting, skipping and closing the dialog all give
        // false, and closing yields the same code as Skip.
        EXPECT_EQ(askCrashRetry(nullptr, "/d/p1.SXW"), c.retry);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(mail.urls.size(), c.mailed ? 1 : 0);
    }
}

TEST_F(CrashReport, TheMailKeepsEveryFieldInItsPlace) {
    // A file name that would end the body and add a recipient if it went in
    // unencoded.
    const QString file = "/d/a&cc=x@y.z#?b%20c.SXW";
    ReportToVelqorDlg dlg(file);
    // The dialog is neither shown nor run here; the click by itself must produce the mail.
    dlg.findChild<QPushButton*>("bnOK")->click();
    ASSERT_EQ(mail.urls.size(), 1);
    const QUrl url = mail.urls.first();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), ReportToVelqorDlg::kDefaultServiceAddress);
    // A raw '#' in the file name would have cut the URL there and left the rest as a fragment.
    EXPECT_TRUE(url.fragment().isEmpty());
    const QUrlQuery q(url);
    const auto items = q.queryItems(QUrl::FullyDecoded);
    // Exactly subject and body. An unencoded "&cc=" from the file name would show up as a third
    // item.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, "subject");
    EXPECT_EQ(items[0].second, "Strandix software crash report");
    EXPECT_EQ(items[1].first, "body");
    // Decoding once must give back the file name unchanged, including its literal "%20". That
    // holds only if the percent sign was itself encoded, as "%2520"; otherwise a space would stand
    // there.
    EXPECT_EQ(items[1].second, "Automatic Strandix software crash report\r\rName:\rTEL:\rModel:\rS/N:\r"
                               "Software version: 1.8.57\rOS version:\rDescription:\r\r"
                               "Please also attach your file in attachment: " +
                                   file);

    // The address is a setting of the system environment.
    QString path;
    // Fills in the path of the settings file, which the write below needs, and returns 0 on
    // success.
    ASSERT_EQ(prepareSettingsFile(&path, systemEnvFilePath(), false), 0);
    ASSERT_TRUE(writeSettingString(path, "CrashReportMail", "help@example.org"));
    // The value just written is returned, so the address is not fixed when the first dialog is
    // made.
    EXPECT_EQ(ReportToVelqorDlg::serviceAddress(), "help@example.org");
}

} // namespace

#include "ShellPagesTest.moc"
