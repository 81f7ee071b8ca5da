// The setup launcher offscreen: the window shape from a key-coloured picture,
// the buttons' drawings per state, and the install flow as one table over
// fakes of the runtime query, the elevated runner and the opener.
#include "installer/CSXASetupDlg.h"
#include "installer/MyDrawButton.h"
#include "installer/PackageOpener.h"
#include "installer/SetupPictures.h"
#include "platform/setup/SetupRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// keyedColour accepts the first and refuses the second, as the cases below check, so pictures made
// of these two hold no borderline pixels.
const QRgb kKey = qRgb(255, 0, 0);
const QRgb kBody = qRgb(30, 40, 60);

// Each string is a row and each character a pixel: 'r' is the key colour, anything else the body.
// The first row sets the width, so the list must not be empty and no later row may be shorter.
QImage keyPicture(const std::vector<const char*>& rows) {
    QImage image(int(strlen(rows[0])), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[size_t(y)][x] == 'r' ? kKey : kBody);
    return image;
}

// Flattens a region into its rectangles in QRegion's own order, top to bottom and then left to
// right, so the expected lists must be written in that order.
std::vector<QRect> rectsOf(const QRegion& region) {
    return std::vector<QRect>(region.begin(), region.end());
}

// In row 1 the first pixel that is not red is x = 1, so the span starts at 2 and runs to 4:
// QRect(2, 1, 3, 1). In row 2 it is x = 0, which leaves the single pixel x = 1. A run thus loses
// its first pixel.
TEST(SetupWindowShape, FirstSpanOfEachRowScaledToTheClient) {
    // Row 0 key-coloured throughout; row 1 one span; row 2 two spans (only the
    // first counts); row 3, the last, is never scanned.
    const QImage picture = keyPicture({"rrrrrrrr", "r....rrr", "..rr..rr", "........"});
    // A span begins one pixel after the first pixel that is not pure red.
    EXPECT_EQ(rectsOf(setup::windowRegionFromImage(picture, QSize(8, 4))),
              (std::vector<QRect>{QRect(2, 1, 3, 1), QRect(1, 2, 1, 1)}));
    // Twice the client size doubles position and extent alike: (2, 1, 3, 1) becomes (4, 2, 6, 2).
    EXPECT_EQ(rectsOf(setup::windowRegionFromImage(picture, QSize(16, 8))),
              (std::vector<QRect>{QRect(4, 2, 6, 2), QRect(2, 4, 2, 2)}));
    // A null picture has no size to scale from and must give an empty region.
    EXPECT_TRUE(setup::windowRegionFromImage(QImage(), QSize(8, 4)).isEmpty());
}

TEST(SetupWindowShape, KeyedRedsAndTheBackgroundPicture) {
    // The cases sit on the limits: red 0x75 with green 0x46 is keyed, while red 0x74 or green 0x47
    // is not. Blue 70 equals 0x46 and still passes; the last colour fails by its red of 30.
    const struct {
        QRgb pixel;
        bool keyed;
    } cases[] = {{qRgb(255, 0, 0), true},     {qRgb(0x75, 0x46, 0x46), true}, {qRgb(0x74, 0, 0), false},
                 {qRgb(255, 0x47, 0), false}, {qRgb(200, 20, 70), true},      {qRgb(30, 40, 60), false}};
    for (const auto& c : cases)
        EXPECT_EQ(setup::keyedColour(c.pixel), c.keyed) << std::hex << c.pixel;
    const QImage background = setup::loadPicture(setup::kBackground);
    // An assertion, because the pixel checks that follow make sense only on a picture that was
    // loaded at its full size.
    ASSERT_EQ(background.size(), QSize(setup::kBackgroundWidth, setup::kBackgroundHeight));
    EXPECT_EQ(background.pixel(0, 0), kKey); // outside the window
    // Keying turns the red corner fully transparent, which is what alpha 0 stands for.
    EXPECT_EQ(qAlpha(setup::keyedBackground(background).pixel(0, 0)), 0);
    for (int id : {setup::kInstallX64, setup::kInstallX64Pressed, setup::kInstallX86,
                   setup::kInstallX86Pressed, setup::kExit, setup::kIcon})
        EXPECT_FALSE(setup::loadPicture(id).isNull()) << id;
}

TEST(SetupButtons, PlacementAtAnotherSize) {
    // The expected origins follow 470 divided by the given width: 42 * 470 / 940 = 21 and 30 * 470
    // / 940 = 15. A width of 0 must give the origin instead of a division by zero.
    EXPECT_EQ(CSXASetupDlg::pictureOrigin(QPoint(42, 30), 940), QPoint(21, 15));
    EXPECT_EQ(CSXASetupDlg::pictureOrigin(QPoint(42, 30), 470), QPoint(42, 30));
    EXPECT_EQ(CSXASetupDlg::pictureOrigin(QPoint(42, 30), 0), QPoint(0, 0));
}

TEST(SetupButtons, DrawingPerState) {
    MyDrawButton install, exitButton;
    EXPECT_FALSE(install.plan(true, false, 100, 30).drawn); // no picture size yet
    install.setPictures(setup::kInstallX64, setup::kInstallX64Pressed);
    install.setPictureSize(400, 55);
    install.setPicturePosition(35, 172);
    // The 0 means there is no pressed picture, so the pressed case below expects the normal one.
    exitButton.setPictures(setup::kExit, 0);
    exitButton.setPictureSize(23, 22);
    exitButton.setShape(MyDrawButton::Ellipse);
    using F = MyDrawButton::Fill;
    // All rectangles are for a 100 x 30 button. The pressed install outline is the normal one
    // moved by two: (0, 0, 98, 28) covers x 0 to 97, and (2, 2, 98, 28) covers x 2 to 99, up to
    // the right edge.
    const struct {
        const char* name;
        MyDrawButton* button;
        bool enabled, pressed;
        int picture;
        QRect pictureRect, stateOutline;
        F outlineFill, stateFill;
        bool grey;
    } cases[] = {
        {"install, normal", &install, true, false, setup::kInstallX64, QRect(1, 1, 97, 27),
         QRect(0, 0, 98, 28), F::ShadowFill, F::NoFill, false},
        {"install, pressed: its pressed picture inset by one", &install, true, true,
         setup::kInstallX64Pressed, QRect(1, 1, 97, 27), QRect(2, 2, 98, 28), F::ShadowFill, F::NoFill,
         false},
        {"install, disabled: grey", &install, false, false, setup::kInstallX64, QRect(0, 0, 100, 30),
         QRect(0, 0, 100, 30), F::ShadowFill, F::FaceFill, true},
        {"exit, normal", &exitButton, true, false, setup::kExit, QRect(1, 1, 97, 27), QRect(0, 0, 100, 30),
         F::NoFill, F::FaceFill, false},
        {"exit, pressed: its normal picture inset by two in an ellipse from (3, 3)", &exitButton, true, true,
         setup::kExit, QRect(2, 2, 96, 26), QRect(3, 3, 95, 25), F::NoFill, F::FaceFill, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MyDrawButton::Plan p = c.button->plan(c.enabled, c.pressed, 100, 30);
        // The remaining fields are compared only for a plan that is to be drawn.
        ASSERT_TRUE(p.drawn);
        EXPECT_EQ(p.picture, c.picture);
        EXPECT_EQ(p.pictureRect, c.pictureRect);
        EXPECT_EQ(p.stateOutline, c.stateOutline);
        // The outer outline covers the whole button in each state; only stateOutline moves.
        EXPECT_EQ(p.outline, QRect(0, 0, 100, 30));
        EXPECT_EQ(p.outlineFill, c.outlineFill);
        EXPECT_EQ(p.stateFill, c.stateFill);
        EXPECT_EQ(p.grey, c.grey);
    }
    // The source rectangle joins the picture position with the picture size set above, not with
    // the 100 x 30 passed to plan.
    EXPECT_EQ(install.plan(true, false, 100, 30).backgroundSource, QRect(35, 172, 400, 55));
    // Painting each state offscreen runs the same plan through a painter.
    install.resize(100, 30);
    for (bool enabled : {true, false}) {
        install.setEnabled(enabled);
        // grab() renders the widget into a pixmap, so the button need not be shown.
        EXPECT_FALSE(install.grab().isNull());
    }
}

// Gives the same answer for any list and keeps each list, so the test can tell how often and for
// which packages it was asked.
struct FakeQuery : setup::RuntimeQuery {
    bool present = true;
    std::vector<QStringList> asked;
    bool installed(const QStringList& packages) override {
        asked.push_back(packages);
        return present;
    }
};

// Never ends a run by itself: it stores the callback, so the test can look at the dialog in
// mid-run and then choose the result. Returning true reports the run as started.
struct FakeRunner : setup::ElevatedRunner {
    std::vector<QStringList> runs;
    std::function<void(setup::RunResult)> pending;
    bool install(const QStringList& packages, std::function<void(setup::RunResult)> done) override {
        runs.push_back(packages);
        pending = std::move(done);
        return true;
    }
};

struct FakeOpener : setup::PackageOpener {
    QStringList opened;
    void open(const QString& path) override { opened << path; }
};

// What a case plays: with Present the query says yes; with the others it says no, and the run then
// ends with the result of that name.
enum class Runtime { Present, Installed, Refused, Failed };

TEST(SetupFlow, ButtonsRuntimeAndPackages) {
    // The x64 button needs both a 64-bit system and its package, whereas the x86 button depends on
    // its package alone.
    const struct {
        const char* name;
        bool x64, has64, has32;
        Runtime runtime;
        bool enabled64, enabled32;
    } cases[] = {
        {"64-bit, both packages, runtime present", true, true, true, Runtime::Present, true, true},
        {"64-bit, only the 32-bit package", true, false, true, Runtime::Present, false, true},
        {"not 64-bit: the x64 package is not offered", false, true, true, Runtime::Present, false, true},
        {"no packages", true, false, false, Runtime::Present, false, false},
        {"runtime absent, installed", true, true, true, Runtime::Installed, true, true},
        {"runtime absent, refused", true, true, true, Runtime::Refused, true, true},
        {"runtime absent, failed", true, true, false, Runtime::Failed, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder with a space and parentheses: paths stay whole.
        QTemporaryDir root;
        const QString folder = root.path() + "/Setup (disc 1)";
        ASSERT_TRUE(QDir().mkpath(folder));
        // An empty file is enough here. It must exist before the dialog is built, as the button
        // states are checked right after construction.
        if (c.has64)
            QFile(folder + "/SXA_Setup(x64).deb").open(QIODevice::WriteOnly);
        if (c.has32)
            QFile(folder + "/SXA_Setup.deb").open(QIODevice::WriteOnly);
        // The services hold the addresses of these fakes and a reference to the messages, so all
        // of them are declared before the dialog and outlive it.
        FakeQuery query;
        query.present = c.runtime == Runtime::Present;
        FakeRunner runner;
        FakeOpener opener;
        QStringList messages;
        CSXASetupDlg::Services services;
        services.query = &query;
        services.runner = &runner;
        services.opener = &opener;
        services.message = [&](const QString& text) { messages << text; };
        services.x64 = c.x64;
        services.folder = folder;
        CSXASetupDlg dialog(services);
        EXPECT_EQ(dialog.installX64()->isEnabled(), c.enabled64);
        EXPECT_EQ(dialog.installX86()->isEnabled(), c.enabled32);
        EXPECT_FALSE(dialog.viewContent()->isVisible());
        EXPECT_FALSE(dialog.viewContent()->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Velqor Product Setup");
        // The x64 button is taken whenever it is enabled, so only the second and third cases go
        // through the 32-bit package.
        MyDrawButton* button = c.enabled64 ? dialog.installX64() : dialog.installX86();
        if (!button->isEnabled())
            continue;
        const bool x64 = button == dialog.installX64();
        const QString package = x64 ? folder + "/SXA_Setup(x64).deb" : folder + "/SXA_Setup.deb";
        button->click();
        ASSERT_EQ(query.asked.size(), 1u);
        // The packages asked for follow the button clicked, not the system: the second case is
        // 64-bit yet asks for the 32-bit list.
        EXPECT_EQ(query.asked[0], setup::runtimePackages(x64));
        // With the runtime there, the click itself opens the package and the runner is never
        // called.
        if (c.runtime == Runtime::Present) {
            EXPECT_TRUE(runner.runs.empty());
            EXPECT_EQ(opener.opened, QStringList{package});
            continue;
        }
        // The runtime comes from the archive first; meanwhile nothing opens
        // and the install buttons wait.
        ASSERT_EQ(runner.runs.size(), 1u);
        EXPECT_EQ(runner.runs[0], setup::runtimePackages(x64));
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_FALSE(dialog.installX64()->isEnabled());
        button->click(); // ignored while the run goes
        EXPECT_EQ(runner.runs.size(), 1u);
        // The callback is called directly, so its effects can be checked at once, without running
        // the event loop.
        runner.pending(c.runtime == Runtime::Installed ? setup::RunResult::Done
                       : c.runtime == Runtime::Refused ? setup::RunResult::Refused
                                                       : setup::RunResult::Failed);
        // The package opens whatever the result was; a refused or failed runtime install adds a
        // message but does not stop the setup.
        EXPECT_EQ(opener.opened, QStringList{package});
        EXPECT_EQ(dialog.installX64()->isEnabled(), c.enabled64);
        if (c.runtime == Runtime::Installed) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            // Exactly one message, which has to name each package of the runtime list.
            ASSERT_EQ(messages.size(), 1);
            for (const QString& name : setup::runtimePackages(x64))
                EXPECT_TRUE(messages[0].contains(name)) << messages[0].toStdString();
        }
    }
}

TEST(SetupFlow, ExitClosesTheDialog) {
    CSXASetupDlg::Services services;
    CSXASetupDlg dialog(services);
    dialog.show();
    dialog.exitButton()->click();
    // A new QDialog reports Rejected, so Accepted can only come from the click.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// Left alone for a second, the dialog paints a handful of times, not
// without end.
TEST(SetupFlow, PaintsOnlyOnChange) {
    CSXASetupDlg::Services services;
    CSXASetupDlg dialog(services);
    // Returning false passes each event on, so the dialog still paints itself while being counted.
    // Paint events of child widgets are not counted, because the filter sits on the dialog alone.
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Installed before show(), so that the first paint is counted too.
    dialog.installEventFilter(&counter);
    dialog.show();
    QElapsedTimer t;
    t.start();
    // The clock ends this loop, not a lack of events, so a paint that keeps asking for another
    // would add up in the count.
    while (t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 5);
}

// A stand-in program that records its arguments and answers as told.
QString fakeProgram(const QTemporaryDir& dir, const QString& name, const QString& body) {
    // The script writes its arguments, one per line, to <name>.args and only then runs the body,
    // so they are recorded even when the body exits with an error. Each run overwrites the record.
    const QString path = dir.path() + '/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir.path() + "/" + name + ".args\"\n" + body + "\n")
                .toUtf8());
    // Closing writes out the buffered text and must come before the start, since Linux refuses to
    // execute a file that is open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Reads the record back as a list. Skipping empty parts drops the piece after the last newline,
// but an empty argument would vanish as well. Without a record the list is empty.
QStringList argsOf(const QTemporaryDir& dir, const QString& name) {
    QFile f(dir.path() + '/' + name + ".args");
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(SetupRuntime, DpkgQueryReadsEachStatus) {
    QTemporaryDir dir;
    // The first body prints one status per argument that does not begin with a dash, so the number
    // of lines matches the packages asked for. A single "unpacked" among installed ones is enough
    // for false.
    const struct {
        const char* name;
        const char* body;
        bool installed;
    } cases[] = {
        {"all installed", "for p in \"$@\"; do case $p in -*) ;; *) echo 'install ok installed';; esac; done",
         true},
        {"one only unpacked",
         "echo 'install ok installed'; echo 'install ok unpacked'; echo 'install ok installed'; echo "
         "'install ok "
         "installed'",
         false},
        {"an unknown package", "exit 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup::DpkgRuntimeQuery query(fakeProgram(dir, "dpkg-query", c.body));
        EXPECT_EQ(query.installed(setup::runtimePackages(true)), c.installed);
        // The format argument holds a backslash and an n, not a line break, so it stays on one
        // line of the record.
        EXPECT_EQ(argsOf(dir, "dpkg-query"),
                  QStringList({"-W", "-f=${Status}\\n"}) + setup::runtimePackages(true));
    }
    // A program that cannot be started counts as runtime not installed.
    EXPECT_FALSE(setup::DpkgRuntimeQuery(dir.path() + "/missing").installed(setup::runtimePackages(false)));
    EXPECT_EQ(setup::runtimePackages(false).first(), "libqt5core5a:i386");
}

TEST(SetupRuntime, PkexecRunsTheArchiveInstallAndTellsItsEnd) {
    QTemporaryDir dir;
    // Only exit code 0 is Done; 126 and 127 are Refused, while another code or a program that does
    // not start is Failed.
    const struct {
        const char* name;
        const char* body; // null: no program there
        setup::RunResult result;
    } cases[] = {
        {"done", "exit 0", setup::RunResult::Done},
        {"dismissed", "exit 126", setup::RunResult::Refused},
        {"not authorised", "exit 127", setup::RunResult::Refused},
        {"apt-get failed", "exit 100", setup::RunResult::Failed},
        {"no pkexec", nullptr, setup::RunResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing program needs a name of its own, because the pkexec script of the earlier
        // cases is still in the folder.
        const QString program = c.body ? fakeProgram(dir, "pkexec", c.body) : dir.path() + "/none";
        setup::PkexecRunner runner(program);
        // A separate flag, as result already starts as Done and could not show by itself that the
        // callback came.
        bool ended = false;
        setup::RunResult result = setup::RunResult::Done;
        // The call returns true even where the program does not exist; that failure arrives
        // through the callback.
        ASSERT_TRUE(runner.install(setup::runtimePackages(true), [&](setup::RunResult r) {
            ended = true;
            result = r;
        }));
        EXPECT_FALSE(runner.install(setup::runtimePackages(true), nullptr)); // one run at a time
        QElapsedTimer clock;
        clock.start();
        // The end of the run is delivered by the event loop. The limit of 30 seconds turns a run
        // that never ends into a failed assertion instead of a hang.
        while (!ended && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(ended);
        EXPECT_EQ(result, c.result);
        // Without a program nothing new is recorded, and the file would still hold the arguments
        // of the case before.
        if (c.body)
            EXPECT_EQ(argsOf(dir, "pkexec"),
                      QStringList({"apt-get", "install", "-y", "--"}) + setup::runtimePackages(true));
    }
}

} // namespace
