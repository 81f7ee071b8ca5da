// A PA page's include-waveform button names the state the Waveform pane is
// in: on a new page, after each choice in its menu, and on the page saved
// and opened again.
#include "subwindow/LaToolBar.h"
#include "PAWindowKit.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class PAWaveformButton : public pawindowkit::Fixture {};

// The button's caption and the pane agree: "Hide Waveforms " is the hidden
// state, every "Show … " caption a shown one.
void expectButtonMatchesPane(PASubWindow* w) {
    auto* button = w->toolBar->findChild<QToolButton*>(QStringLiteral("bnPaWaveform"));
    auto* pane = w->findChild<QDockWidget*>(QStringLiteral("waveWidget"));
    ASSERT_TRUE(button && pane);
    const bool hidden = w->toolBar->waveformDisplayMode() == 0;
    EXPECT_EQ(button->text(), hidden ? QStringLiteral("Hide Waveforms ") : QStringLiteral("Show Waveforms "));
    EXPECT_EQ(pane->isHidden(), hidden) << button->text().toStdString();
    if (QMenu* menu = button->menu()) {
        const QList<QAction*> entries = menu->actions();
        ASSERT_GT(entries.size(), w->toolBar->waveformDisplayMode());
        EXPECT_TRUE(entries[w->toolBar->waveformDisplayMode()]->isChecked());
    }
}

TEST_F(PAWaveformButton, CaptionFollowsThePaneOnANewPageAToggleAndAReopen) {
    main->show();
    const int count = main->subWindowCount();
    main->onAddPA_triggered();
    auto* page = qobject_cast<PASubWindow*>(main->subWindowAt(count));
    ASSERT_TRUE(page);
    QCoreApplication::processEvents();
    {
        SCOPED_TRACE("new page");
        expectButtonMatchesPane(page);
    }
    QMenu* menu = page->toolBar->waveformMenu();
    ASSERT_TRUE(menu);
    for (int choice : {1, 0, 1}) {
        SCOPED_TRACE(choice);
        menu->actions().at(choice)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(page->toolBar->waveformDisplayMode(), choice);
        expectButtonMatchesPane(page);
    }
    // A protocol chosen in Protocol Select brings its own menu, and the pane
    // follows the choice it starts with.
    page->protocolDialogHook = [](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("protocolList"));
        const QList<QListWidgetItem*> uart = list->findItems(QStringLiteral("UART"), Qt::MatchExactly);
        if (uart.isEmpty())
            return int(QDialog::Rejected);
        list->setCurrentItem(uart.first());
        dlg->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        return dlg->result();
    };
    page->onProtocolSetting();
    page->protocolDialogHook = nullptr;
    ASSERT_NE(page->protocolCode, 100) << boxes.join(',').toStdString();
    {
        SCOPED_TRACE("UART chosen");
        expectButtonMatchesPane(page);
    }
    menu = page->toolBar->waveformMenu();
    ASSERT_TRUE(menu);
    // Saved while shown, opened again shown; and the same hidden.
    for (int choice : {1, 0}) {
        SCOPED_TRACE(choice);
        menu->actions().at(choice)->trigger();
        QTemporaryDir dir;
        const QString path = dir.path() + "/page.SXW";
        ASSERT_TRUE(main->saveWholeWindow(page, path)) << main->lastSaveError.toStdString();
        const int before = main->subWindowCount();
        main->onOpenFile(path);
        ASSERT_EQ(main->subWindowCount(), before + 1) << boxes.join(',').toStdString();
        auto* loaded = qobject_cast<PASubWindow*>(main->subWindowAt(before));
        ASSERT_TRUE(loaded);
        QCoreApplication::processEvents();
        EXPECT_EQ(loaded->toolBar->waveformDisplayMode(), choice);
        expectButtonMatchesPane(loaded);
    }
}

} // namespace
