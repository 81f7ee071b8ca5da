// The PA window's tool-bar controls as the window connects them: the packet
// box jumps to a record, the window menu shows one report, the cursor menus
// follow the included waveform's cursors.
#include "subwindow/LaToolBar.h"
#include "widgets/waveform/WaveformArea.h"
#include "PAWindowKit.h"
#include "windows/pa/PASubWindowResults.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <memory>

namespace {

class PAToolBarControlsTest : public pawindowkit::I2CPageFixture {
protected:
    void SetUp() override {
        I2CPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        appendNumberedRecords(kRecords);
        w->modelsPart()->refreshTables();
    }
    static constexpr int kRecords = 120;
};

TEST_F(PAToolBarControlsTest, PacketBoxJumpsToValidNumbersOnly) {
    QTableView* table = w->tableView(0);
    const int rows = table->model()->rowCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(w->toolBar->packetCount(), rows);
    auto* box = w->toolBar->findChild<QLineEdit*>("bnPaLine");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEnabled());

    table->setCurrentIndex(table->model()->index(10, 0));
    EXPECT_EQ(box->text(), "11"); // the box shows the current row's number
    for (const char* bad : {"0", "-3", "", "x", "99999999999999999999"}) {
        emit box->textEdited(bad);
        EXPECT_EQ(table->currentIndex().row(), 10) << bad;
    }
    emit box->textEdited(QString::number(rows + 1));
    EXPECT_EQ(table->currentIndex().row(), 10);
    emit box->textEdited("50");
    EXPECT_EQ(table->currentIndex().row(), 49);
    emit box->textEdited(QString::number(rows));
    EXPECT_EQ(table->currentIndex().row(), rows - 1);
    // The window's slot holds by itself against text that did not come
    // through the box.
    w->resultsPart()->onPALineTextEdited("-7");
    w->resultsPart()->onPALineTextEdited("18446744073709551617");
    EXPECT_EQ(table->currentIndex().row(), rows - 1);
}

// A new page's box has the width it keeps, so that the buttons right of
// it stay where they are; the total shows whole, and a protocol change
// starts the box again.
TEST_F(PAToolBarControlsTest, PacketBoxKeepsItsWidthAndShowsTheTotal) {
    std::unique_ptr<PASubWindow> fresh(pawindowkit::newProtocolPage(main.get()));
    auto* freshBox = fresh->toolBar->findChild<QLineEdit*>("bnPaLine");
    ASSERT_NE(freshBox, nullptr);
    const int width = freshBox->width();
    fresh->toolBar->setCurrentPacket(1);
    EXPECT_EQ(freshBox->width(), width);

    auto* box = w->toolBar->findChild<QLineEdit*>("bnPaLine");
    auto* total = w->toolBar->findChild<QLabel*>("bnPaTotalLine");
    ASSERT_TRUE(box && total);
    main->resize(1600, 1000);
    main->show();
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->width(), width);
    QTableView* table = w->tableView(0);
    for (int row : {0, 9, 99, 119}) {
        table->setCurrentIndex(table->model()->index(row, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), QString::number(row + 1));
        EXPECT_EQ(box->width(), width) << row;
    }
    EXPECT_EQ(total->text(), QString("/ %1").arg(kRecords));
    EXPECT_TRUE(total->isVisible());
    EXPECT_GE(total->width(), total->sizeHint().width());
    EXPECT_GE(total->height(), total->fontMetrics().height());

    ASSERT_TRUE(w->setWindowProtocol(w->protocolInstance(), 101));
    w->protocolCode = 101;
    w->modelsPart()->SetModel();
    w->modelsPart()->refreshTables();
    EXPECT_TRUE(box->text().isEmpty()) << qPrintable(box->text());
    EXPECT_EQ(box->width(), width);
}

TEST_F(PAToolBarControlsTest, WindowMenuShowsOneReport) {
    QMenu* menu = w->toolBar->windowMenu();
    ASSERT_NE(menu, nullptr);
    auto entry = [menu](int data) -> QAction* {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == data)
                return a;
        return nullptr;
    };
    entry(3)->trigger(); // main report only
    EXPECT_FALSE(w->tableView(0)->isHidden());
    EXPECT_TRUE(w->tableView(1)->isHidden());
    entry(4)->trigger();
    EXPECT_TRUE(w->tableView(0)->isHidden());
    EXPECT_FALSE(w->tableView(1)->isHidden());
    entry(2)->trigger();
    EXPECT_FALSE(w->tableView(0)->isHidden());
    EXPECT_FALSE(w->tableView(1)->isHidden());
}

TEST_F(PAToolBarControlsTest, CursorMenusFollowTheIncludedWaveform) {
    WaveformArea* wave = w->includedWaveform();
    ASSERT_NE(wave, nullptr);
    int shown = 0;
    for (int k = 0; k < kCursorCount; ++k)
        if (k != kTriggerCursor && wave->session().cursorInfo.fShown[k])
            ++shown;
    QMenu* del = w->toolBar->deleteCursorMenu();
    EXPECT_EQ(del->actions().size(), 1 + shown);
    emit w->toolBar->sigAddCursor_clicked();
    EXPECT_EQ(del->actions().size(), 2 + shown);
    // "Delete All" empties the menu but for its own entry.
    del->actions().first()->trigger();
    EXPECT_EQ(del->actions().size(), 1);
    for (int k = 0; k < kCursorCount; ++k)
        if (k != kTriggerCursor)
            EXPECT_FALSE(wave->session().cursorInfo.fShown[k]) << k;
}

} // namespace
