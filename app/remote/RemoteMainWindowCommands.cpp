// Status, pages and the main window: *STB?, *FILE and *WINDOW. (*IDN? is the
// interpreter's own.)
#include "app/remote/RemoteCommands.h"
#include "app/remote/RemoteWindowAccess.h"

#include "engine/foundation/SafeSaveFile.h"
#include "windows/la/LaSubWindow.h"
#include "engine/core/DeviceManager.h"
#include "subwindow/MainWindowServices.h"
#include "engine/core/SaveAsOption.h"
#include "engine/core/SysEnv.h"
#include "subwindow/VirtualSubWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

using namespace remotecmd;

namespace {

// The text is "1" when idle and "0" when busy. The return value 1 goes with a filled reply text
// here, while commands without a text return 0 on success.
int statusByte(MainWindowServices& main, RemoteReply& reply) {
    bool busy = QApplication::activeModalWidget() != nullptr || main.pagesBeingAdded > 0;
    // The window is asked only when nothing else is busy already, because activeWindow can itself
    // make a sub-window active.
    if (!busy && main.subWindowCount() > 0) {
        VirtualSubWindow* w = activeWindow(main);
        busy = w && (remotewin::captureRunning(w) || w->isBusy());
    }
    reply.text = busy ? QStringLiteral("0") : QStringLiteral("1");
    return 1;
}

// An empty path, a missing file and a directory all answer 1010 before anything is opened.
int loadFile(MainWindowServices& main, const QStringList& para) {
    const QString path = para.value(0);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 1010;
    // Starts as false and is passed by address; if it is still false after the call, the load
    // counts as failed and the client gets 9998.
    bool kept = false;
    main.openCaptureFile(path, main.subWindowCount(), &kept);
    main.on_CheckToolbarEnable();
    if (!kept)
        return 9998;
    // Both a null lastOpenedWindow and a window that is not an LA one end up as null here, and the
    // refresh is skipped without changing the answer.
    if (auto* la =
            qobject_cast<LaSubWindow*>(main.lastOpenedWindow ? main.lastOpenedWindow->widget() : nullptr))
        la->postRefreshEvent();
    return 0;
}

// "Cursor<letter>" in any case: the letter's code 65..90; -1 otherwise.
int cursorLetter(const QString& text) {
    if (!text.startsWith(QLatin1String("Cursor"), Qt::CaseInsensitive))
        return -1;
    // Skips the six characters of "Cursor" and tolerates spaces: "cursor b" leaves "B" and gives
    // 66. Callers can test for failure with < 0 because a valid letter is at least 65.
    const QString rest = text.mid(6).toUpper().trimmed();
    if (rest.isEmpty() || rest.at(0) < QLatin1Char('A') || rest.at(0) > QLatin1Char('Z'))
        return -1;
    return rest.at(0).unicode();
}

// Reads the parameters in one pass, with flags that remember what the next one means. For
// "-TRANSTEXT out.txt -START CursorA -END CursorB" the format becomes 1, the file out.txt, the
// start 65 and the end 66. Words that match nothing are ignored.
int saveFile(MainWindowServices& main, const QStringList& para) {
    int format = -1;
    QString file;
    bool fileTaken = false;
    bool startSeen = false, startTaken = false, endSeen = false, endTaken = false;
    int start = 0, end = 0;
    bool noTimestamps = false, noHeader = false, seconds = false;
    for (const QString& p : para) {
        // The file name is always the second parameter, once a format is known.
        if (format >= 0 && !fileTaken) {
            // Runs on the pass after the format was recognised. With a format as the only
            // parameter there is no such pass, so the name stays empty and the command ends in
            // 1010.
            file = para.value(1);
            fileTaken = true;
        }
        // The parameter after -START is used up as a cursor and must not reach the option words
        // below, hence the continue. If -START comes last, start keeps its 0.
        if (startSeen && !startTaken) {
            start = cursorLetter(p);
            if (start < 0)
                return 1009;
            startTaken = true;
            continue;
        }
        // Same scheme as for the start; each of the two is taken once, as the Taken flag blocks a
        // second read.
        if (endSeen && !endTaken) {
            end = cursorLetter(p);
            if (end < 0)
                return 1009;
            endTaken = true;
            continue;
        }
        const QString word = p.toUpper();
        if (format < 0 && word == QLatin1String("-WAVEFILE"))
            format = 0;
        else if (format < 0 && word == QLatin1String("-TRANSTEXT"))
            format = 1;
        else if (format < 0 && word == QLatin1String("-SAMPLETEXT"))
            format = 2;
        else if (word == QLatin1String("-NOTS"))
            noTimestamps = true;
        else if (word == QLatin1String("-NOHEADER"))
            noHeader = true;
        else if (word == QLatin1String("-TIMESEC"))
            seconds = true;
        else if (word == QLatin1String("-START") && !startSeen)
            startSeen = true;
        else if (word == QLatin1String("-END") && !endSeen)
            endSeen = true;
    }
    // A missing format is reported before a missing file name, so a call without parameters gets
    // 1009, not 1010.
    if (format < 0)
        return 1009;
    int options = 0;
    // The switches matter to the two text formats only; a wave file goes out with options 0.
    // Timestamps and header are on unless switched off: -SAMPLETEXT with -NOTS and -TIMESEC yields
    // IncludeHeader | TimeInSeconds.
    if (format != 0) {
        if (!noTimestamps)
            options |= SAVE_AS_OPTION::IncludeTimestamp;
        if (!noHeader)
            options |= SAVE_AS_OPTION::IncludeHeader;
        if (seconds)
            options |= SAVE_AS_OPTION::TimeInSeconds;
    }
    if (file.isEmpty())
        return 1010;
    QMdiSubWindow* sub = activeFrame(main);
    VirtualSubWindow* w = activeWindow(main);
    if (!w)
        return 2;

    // Another client's close waits until the save is answered.
    const VirtualSubWindow::JobHold hold(w);
    // Stays set across the whole job and is cleared before the answer. A new early return between
    // here and there would have to clear it too.
    w->saving = true;
    w->setActive(true, true, false); // its data back from the swap file
    SAVE_AS_OPTION option;
    option.fileName = file;
    option.fileType = format;
    option.rangeStart = start;
    option.rangeEnd = end;
    option.options = options;
    // A save that does not run (another file job is under way) is no success.
    main.lastSaveSucceeded = false;
    // The outcome is read directly after this call returns, so it has to be in lastSaveSucceeded
    // by then.
    main.startSaveAsJob(w, sub, option);
    const bool ok = main.lastSaveSucceeded;
    // Only a written capture file joins the recent files.
    if (format == 0 && ok)
        addToRecentFiles(file);
    w->saving = false;
    return ok ? 0 : 2;
}

int saveImage(MainWindowServices& main, const QStringList& para) {
    const QString file = para.value(0);
    if (file.isEmpty())
        return 1017;
    // A pipe or device under the name would hold the program until someone
    // reads it: only a regular file is written, whole or not at all, so an
    // earlier picture stays on failure.
    const QFileInfo target(file);
    // A name that does not exist yet passes; only an existing entry that is no regular file is
    // refused.
    if (target.exists() && !target.isFile()) {
        qWarning("*FILE:SAVEIMAGE: %s is not a regular file", qUtf8Printable(file));
        return 1017;
    }
    // The picture format comes from the file name: "shot.PNG" gives "png". A name without a suffix
    // answers 1017.
    const QByteArray format = target.suffix().toLower().toLatin1();
    SafeSaveFile out(file);
    // The order of the tests matters: the window is grabbed only once the file is open, and the
    // picture is encoded straight into it. Any failure returns before the commit.
    if (format.isEmpty() || !out.open(QIODevice::WriteOnly) || !main.grab().save(&out, format.constData()))
        return 1017;
    return out.commit() ? 0 : 1017;
}

// Answers 1015 without a parameter, 13 for a kind other than PA or LA, and 1027 when the requested
// serials cannot be selected.
int addPage(MainWindowServices& main, const QStringList& para) {
    if (para.isEmpty())
        return 1015;
    const QString kind = para.at(0).toUpper();
    if (kind == QLatin1String("PA")) {
        main.onAddPA_triggered();
        return 0;
    }
    if (kind != QLatin1String("LA"))
        return 13;
    cDeviceManager* devices = main.deviceManager();
    // "LA" alone and "LA -SN" without a value both have fewer than three parameters and take this
    // branch.
    if (para.size() < 3) {
        devices->selectSerials(QStringList()); // the first device found; its outcome plays no part
    } else if (para.at(1) == QLatin1String("-SN")) {
        // Empty parts are kept, so "A1,,B2" is passed on as three entries with an empty one in the
        // middle and the positions are preserved.
        if (!devices->selectSerials(para.at(2).split(QLatin1Char(','), Qt::KeepEmptyParts)))
            return 1027;
    }
    // The serials have to be selected before this call and are cleared after it, so that the
    // choice does not carry over to a page added later.
    main.onAddLA_triggered();
    devices->clearSerials();
    return 0;
}

int selectPage(MainWindowServices& main, const QStringList& para) {
    // Pages count from 0. Without sub-windows the upper bound is -1, which leaves an empty range
    // that no number fits.
    const RemoteNumber page = wholeParameter(para, 0, 0, main.subWindowCount() - 1);
    if (!page.ok())
        return page.status(1015, 1015, 1014);
    VirtualSubWindow* target = main.subWindowAt(int(page.value));
    QMdiSubWindow* sub = target ? target->mdiFrame() : nullptr;
    // A page that is active already is left alone, so selecting it again triggers no activation
    // and still answers 0.
    if (sub && sub != activeFrame(main)) {
        main.on_subWindowActivated(nullptr);
        main.on_subWindowActivated(sub);
        main.activateSubWindow(sub);
    }
    return 0;
}

int closePages(MainWindowServices& main, const QStringList& para) {
    if (para.isEmpty())
        return 1015;
    // Nothing closes while a page is still being set up.
    if (main.pagesBeingAdded > 0)
        return 1004;
    // The option is matched in any case, and after the check for pages being set up, so even an
    // unknown option gets 1004 during that time.
    const QString which = para.at(0).toUpper();
    // A page that a running job still needs (a save, a load, a report save)
    // refuses to close; the client learns that it stayed.
    if (which == QLatin1String("-CURRENT")) {
        // No question about saving: the client decides what is kept.
        const QPointer<VirtualSubWindow> current = activeWindow(main);
        // Has to come before the close action, which would otherwise meet a window still marked as
        // modified.
        if (current)
            current->setModified(false);
        main.on_actionClose_triggered();
        // The QPointer turns null once the window is deleted, and then the loop does not run. A
        // window that still exists but has left the list was closed as well; only one still listed
        // counts as having stayed.
        for (int i = 0; current && i < main.subWindowCount(); ++i)
            if (main.subWindowAt(i) == current)
                return 1004;
        return 0;
    }
    if (which == QLatin1String("-ALL")) {
        // The marks are cleared on all pages first, and only then does the single close action
        // run.
        for (int i = 0; i < main.subWindowCount(); ++i)
            if (VirtualSubWindow* w = main.subWindowAt(i))
                w->setModified(false);
        main.on_actionClose_All_triggered();
        // One remaining page is enough for 1004, even if others did close.
        return main.subWindowCount() == 0 ? 0 : 1004;
    }
    return 1015;
}

int windowSize(MainWindowServices& main, RemoteReply& reply) {
    if (main.subWindowCount() == 0)
        return 1002;
    // geometry() leaves out the window frame, as setGeometry does in setWindowSize, so a size read
    // here means the same when sent back. The text looks like "1280x720".
    const QRect g = main.geometry();
    reply.text = QStringLiteral("%1x%2").arg(g.width()).arg(g.height());
    return 1;
}

// Goes through the parameters in order. -MAXIMIZE or -MINIMIZE ends the command at once, so
// "800x600 -MAXIMIZE" only maximizes; of several sizes the last readable one counts.
int setWindowSize(MainWindowServices& main, const QStringList& para) {
    if (main.subWindowCount() == 0)
        return 1002;
    if (para.isEmpty())
        return 1015;
    static const QRegularExpression kSize(QStringLiteral("(\\d+)x(\\d+)"));
    int width = -1, height = -1;
    for (const QString& p : para) {
        const QString word = p.toUpper();
        if (word == QLatin1String("-MAXIMIZE")) {
            if (!main.isFullScreen())
                main.showMaximized();
            return 0;
        }
        if (word == QLatin1String("-MINIMIZE")) {
            if (!main.isMinimized() && !main.isMaximized()) {
                if (!main.isFullScreen())
                    main.showNormal();
                main.showMinimized();
            }
            return 0;
        }
        const QRegularExpressionMatch m = kSize.match(p);
        if (m.hasMatch()) {
            bool okW = false, okH = false;
            const int w = m.captured(1).toInt(&okW);
            const int h = m.captured(2).toInt(&okH);
            // Digits beyond what a size can hold are no size.
            if (okW && okH) {
                width = w;
                height = h;
            }
        }
    }
    // -1 marks that no size was read. The pattern takes digits only, so a size that was read is
    // never negative.
    if (width < 0)
        return 1015;
    // A size the window cannot take is refused rather than answered with
    // success: below the window's minimum, or beyond the screens' area (a huge
    // one would cost a window buffer of that size).
    const QSize minimum = main.minimumSize().expandedTo(main.minimumSizeHint());
    // windowHandle() is null until the native window exists; the primary screen stands in for it
    // then.
    QScreen* screen = main.windowHandle() ? main.windowHandle()->screen() : QGuiApplication::primaryScreen();
    // Without a screen the default QSize is -1 by -1, so every size exceeds it and is refused
    // below.
    const QSize largest = screen ? screen->availableVirtualGeometry().size() : QSize();
    if (width < minimum.width() || height < minimum.height() || width > largest.width() ||
        height > largest.height())
        return 1015;
    const QRect old = main.geometry();
    // Keeps the window's centre in place. With left 100 and width 800, right() is 899 and the
    // middle 499; a new width of 600 puts the left edge at 499 - 300 = 199.
    const int left = (old.left() + old.right()) / 2 - width / 2;
    const int top = (old.top() + old.bottom()) / 2 - height / 2;
    main.setGeometry(QRect(left, top, width, height));
    return 0;
}

int screenOf(MainWindowServices& main) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Null when the centre of the window lies on no screen, for example when it was dragged far
    // out. The primary screen's index is used then, and qMax keeps the result from falling below
    // 0.
    QScreen* s = QGuiApplication::screenAt(main.geometry().center());
    const int i = s ? screens.indexOf(s) : -1;
    return i >= 0 ? i : qMax(0, screens.indexOf(QGuiApplication::primaryScreen()));
}

int screenQuery(MainWindowServices& main, RemoteReply& reply) {
    reply.text = QString::number(screenOf(main));
    return 1;
}

int setScreen(MainWindowServices& main, const QStringList& para) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Only the screens there are: a number beyond them moves nothing and is
    // no success.
    const RemoteNumber screen = wholeParameter(para, 0, 0, screens.size() - 1);
    if (!screen.ok())
        return 1015;
    const int n = int(screen.value);
    // Already on that screen: return before the window state is touched, since the steps below
    // would end in a maximized window.
    if (n == screenOf(main))
        return 0;
    const bool full = main.isFullScreen();
    // A maximized window is brought back to normal first so that it can be moved, then maximized
    // on the new screen. A window of normal size therefore ends up maximized too, while a
    // full-screen one is only moved.
    if (!full)
        main.showNormal();
    // Screen geometries share one desktop coordinate system, so the top-left corner of a screen is
    // enough to land on it.
    main.move(screens.at(n)->geometry().topLeft());
    if (!full)
        main.showMaximized();
    return 0;
}

int hideWindow(MainWindowServices& main) {
    // The icon and its menu are built on demand; while an icon exists, a repeated hide only shows
    // it again.
    if (!main.trayIcon) {
        main.trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icon/res/VAV_AP.png")), &main);
        auto* menu = new QMenu(&main);
        menu->addAction(QCoreApplication::translate("SXAMainWindow", "Show"));
        QObject::connect(menu, &QMenu::triggered, &main, &MainWindowServices::onSysTrayIconMenuTrigger);
        // The menu belongs to the main window, not to the icon. Without this connection each
        // dropped icon would leave its menu behind until the main window goes.
        QObject::connect(main.trayIcon, &QObject::destroyed, menu, &QObject::deleteLater);
        main.trayIcon->setContextMenu(menu);
    }
    main.trayIcon->show();
    main.hide();
    return 0;
}

} // namespace

void installMainWindowCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    // The handlers run long after this function has returned, so they capture this pointer by
    // value.
    MainWindowServices* m = &main;
    addHandler(in, 4098, [m](const QStringList&, RemoteReply& r) { return statusByte(*m, r); });
    addHandler(in, 4099, [m](const QStringList& p, RemoteReply&) { return loadFile(*m, p); });
    addHandler(in, 4104, [m](const QStringList& p, RemoteReply&) { return saveFile(*m, p); });
    addHandler(in, 4107, [m](const QStringList& p, RemoteReply&) { return saveImage(*m, p); });
    addHandler(in, 4113, [m](const QStringList& p, RemoteReply&) { return addPage(*m, p); });
    addHandler(in, 4108, [m](const QStringList& p, RemoteReply&) { return selectPage(*m, p); });
    addHandler(in, 4106, [m](const QStringList& p, RemoteReply&) { return closePages(*m, p); });
    addHandler(in, 4109, [m](const QStringList&, RemoteReply& r) { return windowSize(*m, r); });
    addHandler(in, 4110, [m](const QStringList& p, RemoteReply&) { return setWindowSize(*m, p); });
    addHandler(in, 4111, [m](const QStringList&, RemoteReply& r) { return screenQuery(*m, r); });
    addHandler(in, 4112, [m](const QStringList& p, RemoteReply&) { return setScreen(*m, p); });
    addHandler(in, 4114, [m](const QStringList&, RemoteReply&) { return hideWindow(*m); });
    addHandler(in, 4115, [m](const QStringList&, RemoteReply&) {
        m->onSysTrayIconMenuTrigger(nullptr); // drops the tray icon and shows the window
        return 0;
    });
}
