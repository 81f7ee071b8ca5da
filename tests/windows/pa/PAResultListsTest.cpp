// The record list dock with its tool bar, and the PA window's result lists
// and bookmarks over a report of plain records.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PARecordListToolbar.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowResults.h"
#include "subwindow/LaToolBar.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/windows/pa/PAWindowKit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {

TEST(PARecordListDock, CountsNavigationAndButtons) {
    cRecordList list("Search List", 0, kResultSearch, nullptr, nullptr);
    cRecordListToolbar* bar = list.toolbar();
    EXPECT_EQ(list.objectName(), "SearchLstWidget");
    EXPECT_EQ(list.columnName(0), "List No.");
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), "Line No.");
    EXPECT_FALSE(bar->m_currRec->isEnabled());

    // The first count selects the first row.
    list.setRowCount(5);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(bar->m_currRec->text(), "1");
    EXPECT_EQ(bar->m_totalRec->text(), "/ 5");
    EXPECT_FALSE(bar->m_btnPrevious->isEnabled());
    EXPECT_TRUE(bar->m_btnNext->isEnabled());
    list.onClickBtnBottom();
    list.onClickBtnNext(); // stays on the last row
    EXPECT_EQ(list.currentRow(), 4);
    EXPECT_FALSE(bar->m_btnNext->isEnabled());
    EXPECT_FALSE(bar->m_btnBottom->isEnabled());
    EXPECT_EQ(bar->m_currRec->text(), "5");
    list.onClickBtnTop();
    list.onClickBtnPrevious();
    EXPECT_EQ(list.currentRow(), 0);

    // Typed numbers: out of range draws the red border and moves nothing.
    int moves = 0;
    QObject::connect(bar, &cRecordListToolbar::sigTextEdited, [&] { ++moves; });
    bar->onTextEdited("0");
    bar->onTextEdited("6");
    bar->onTextEdited("");
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(bar->m_currRec->styleSheet(), "border: 1px solid red");
    bar->onTextEdited("3");
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(bar->m_currRec->styleSheet().isEmpty());
    EXPECT_EQ(list.currentRow(), 2);

    // The box is four digits wide for short texts, one digit wider than longer ones.
    bar->fitNumberBox("7");
    const int w4 = bar->m_currRec->width();
    bar->fitNumberBox("123");
    EXPECT_EQ(bar->m_currRec->width(), w4);
    bar->fitNumberBox("12345");
    EXPECT_GT(bar->m_currRec->width(), w4);

    // -1 empties; every button goes off.
    list.setRowCount(-1);
    EXPECT_EQ(list.entryCount(), 0);
    EXPECT_FALSE(bar->m_btnTop->isEnabled());
    EXPECT_FALSE(bar->m_btnSaveRptList->isEnabled());
    EXPECT_FALSE(bar->m_currRec->isEnabled());

    // An unchanged name keeps the width the table has.
    list.setColumn(1, 0, "Time", 150);
    EXPECT_EQ(list.tableView()->columnWidth(1), 150);
    list.setColumn(1, 0, "Time", 40);
    EXPECT_EQ(list.tableView()->columnWidth(1), 150);
}

// Only the save button says "Save to text"; the bar and its other parts
// do not borrow its tip.
TEST(PARecordListDock, OnlyTheSaveButtonSaysSaveToText) {
    cRecordList list("Search List", 0, kResultSearch, nullptr, nullptr);
    cRecordListToolbar* bar = list.toolbar();
    EXPECT_EQ(bar->m_btnSaveRptList->toolTip(), "Save to text");
    EXPECT_NE(bar->toolTip(), "Save to text");
    for (QWidget* w : bar->findChildren<QWidget*>())
        if (w != bar->m_btnSaveRptList)
            EXPECT_NE(w->toolTip(), "Save to text") << qPrintable(w->objectName());
}

TEST(PARecordListDock, BookmarkListButtonsAndViewState) {
    cRecordList marks("Bookmark List", 1, kResultBookmark, nullptr, nullptr);
    EXPECT_TRUE(marks.toolbar()->m_btnAddBMK->isHidden());
    EXPECT_TRUE(marks.toolbar()->m_btnAddAllBMK->isHidden());
    QList<QList<int>> opers;
    QObject::connect(&marks, &cRecordList::sigBMKOper, [&](int op, int kind, int line, int id) {
        opers.append({op, kind, line, id});
    });
    marks.onClickBtnDelBMK(); // no current row: nothing
    marks.setRowCount(3);
    marks.onClickBtnAddBMK(); // a bookmark list adds nothing
    marks.onClickBtnNext();
    marks.onClickBtnDelBMK();
    marks.onClickBtnDelAllBMK();
    EXPECT_EQ(opers, (QList<QList<int>>{{1, 3, 1, 1}, {3, 3, 0, 1}}));

    // Tag, current row and visibility; the row read back is kept, not applied.
    QByteArray bytes;
    {
        vQDataStream out(&bytes, QIODevice::WriteOnly);
        marks.setShown(true);
        EXPECT_TRUE(marks.saveLoad(out, true));
    }
    EXPECT_EQ(bytes.toHex(), "6633120000000001"
                             "01");
    cRecordList back("Bookmark List", 1, kResultBookmark, nullptr, nullptr);
    vQDataStream in(&bytes, QIODevice::ReadOnly);
    EXPECT_TRUE(back.saveLoad(in, false));
    EXPECT_EQ(back.savedRow(), 1);
    EXPECT_TRUE(back.shown());
    EXPECT_EQ(back.currentRow(), -1);
}

class PAResultListsTest : public pawindowkit::I2CPageFixture {
protected:
    void SetUp() override {
        I2CPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        appendNumberedRecords(kRecords);
        w->modelsPart()->refreshTables();
    }
    QList<quint32> marked() const {
        QList<quint32> l;
        for (const PABookmarkRecord& b : w->resultsPart()->bookmarksInUse(0))
            l << quint32(b.row);
        return l;
    }
    static constexpr int kRecords = 400;
};

TEST_F(PAResultListsTest, FourListsWithTheirTitles) {
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(w->resultsPart()->resultLists(k).size(), 1);
        EXPECT_EQ(w->resultsPart()->resultList(k, 0)->windowTitle(), PASubWindowResults::resultKindTitle(k));
    }
    EXPECT_EQ(PASubWindowResults::resultKindTitle(3), "Bookmark List");
    EXPECT_GT(w->resultsPart()->resultList(3, 0)->listColumnCount(), 1);
}

TEST_F(PAResultListsTest, BookmarksAddedJumpedToAndRemoved) {
    QTableView* table = w->tableView(0);
    cRecordList* list = w->resultsPart()->resultList(kResultBookmark, 0);
    for (int n : {7, 3, 12, 3}) // the second 3 is already there
        w->resultsPart()->onBMKOper(0, 5, n, 0);
    EXPECT_EQ(marked(), (QList<quint32>{3, 7, 12}));
    w->resultsPart()->OnUpdateResultWinData();
    ASSERT_EQ(list->entryCount(), 3);

    // Cells: the filtered row + 1, the mark, and a jump to the record.
    QVariant text;
    w->resultsPart()->onQueryDisplayData(text, list->model()->index(1, 0), kResultBookmark, 0);
    EXPECT_EQ(text.toString(), "8");
    bool isMark = false;
    w->resultsPart()->onIsBookmark(isMark, list->model()->index(2, 0), kResultBookmark, 0);
    EXPECT_TRUE(isMark);
    w->resultsPart()->onQueryDisplayData(text, list->model()->index(0, 1), kResultBookmark, 0);
    EXPECT_TRUE(text.toString().endsWith(" 0")) << text.toString().toStdString();
    EXPECT_EQ(w->resultsPart()->onGotoRecord(list->model()->index(2, 0), kResultBookmark, 0), 12);
    EXPECT_EQ(table->currentIndex().row(), 12);

    // The table's context menu: delete the current row's bookmark, add another.
    EXPECT_TRUE(w->resultsPart()->bookmarkAction(0, 1)->isEnabled());
    w->resultsPart()->doLineDelBMK();
    EXPECT_EQ(marked(), (QList<quint32>{3, 7}));
    table->setCurrentIndex(table->model()->index(20, 0));
    w->resultsPart()->doLineAddBMK();
    EXPECT_EQ(marked(), (QList<quint32>{3, 7, 20}));
    EXPECT_EQ(list->entryCount(), 3);

    // The list's own delete acts on its current entry.
    list->onClickBtnTop();
    list->onClickBtnDelBMK();
    EXPECT_EQ(marked(), (QList<quint32>{7, 20}));

    // What the file body saves comes back whole.
    const QList<PABookmarkRecord> saved = w->resultsPart()->bookmarks(0, false);
    w->resultsPart()->doLineDelAllBMK();
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_FALSE(w->resultsPart()->bookmarkAction(0, 2)->isEnabled());
    w->resultsPart()->setBookmarks(0, saved, {});
    EXPECT_EQ(marked(), (QList<quint32>{7, 20}));
    w->resultsPart()->OnUpdateResultWinData();
    EXPECT_EQ(list->entryCount(), 2);
}

TEST_F(PAResultListsTest, BookmarkLimitIs256) {
    for (int n = 0; n < 300; ++n)
        w->resultsPart()->onBMKOper(0, 5, n, 0);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).size(), PAResultState::kBookmarkLimit);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).last().row, 255);
    EXPECT_FALSE(w->resultsPart()->bookmarkLimitHolds(0));
    w->resultsPart()->updateBookmarkActions();
    EXPECT_FALSE(w->resultsPart()->bookmarkAction(0, 0)->isEnabled());
    w->resultsPart()->onBMKOper(1, 5, 100, 0);
    w->resultsPart()->onBMKOper(0, 5, 299, 0);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).size(), PAResultState::kBookmarkLimit);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).last().row, 299);

    // "Bookmark All" on a Trigger List of 300 entries stops at the limit, in list order.
    w->resultsPart()->doLineDelAllBMK();
    cPAFWData* fw = w->protocolInstance()->fwData();
    ASSERT_NE(fw, nullptr);
    for (int i = 0; i < 300; ++i)
        fw->addMarkedRecord(kRecords - 1 - i);
    w->resultsPart()->OnUpdateResultWinData();
    cRecordList* triggers = w->resultsPart()->resultList(kResultTrigger, 0);
    ASSERT_EQ(triggers->entryCount(), 300);
    triggers->onClickBtnAddAllBMK();
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).size(), PAResultState::kBookmarkLimit);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).first().row, kRecords - 256);
    EXPECT_EQ(w->resultsPart()->bookmarksInUse(0).last().row, kRecords - 1);
}

// Every list shows the columns its protocol's order names, once each and
// under the table's own titles, and nothing of a protocol chosen before.
TEST_F(PAResultListsTest, ListColumnsFollowTheProtocolsOrder) {
    auto choose = [&](int code) {
        ASSERT_TRUE(w->setWindowProtocol(w->protocolInstance(), code)) << code;
        w->protocolCode = code;
        w->modelsPart()->SetModel();
        w->resultsPart()->rebuildResultWindows();
    };
    int checked = 0;
    for (int row = 0; const PAProtocolOps* ops = paProtocolRow(row); ++row) {
        if (!ops->CreateInstance || !ops->ProtocolCode)
            continue;
        choose(ops->ProtocolCode);
        const PAProtocolInstance* instance = w->protocolInstance();
        if (!instance->mainColumns || !instance->mainColumnOrder)
            continue;
        ++checked;
        for (int k = 0; k < PAResultState::kKinds; ++k) {
            for (cRecordList* l : w->resultsPart()->resultLists(k)) {
                const int t = w->resultsPart()->resultTable(k, l->tableIndex());
                const int* order = t && instance->secondaryColumnOrder ? instance->secondaryColumnOrder
                                                                       : instance->mainColumnOrder;
                QStringList expected, shown;
                for (int j = 1; j <= order[0]; ++j)
                    expected << w->reportModel(t)->headerData(order[j], Qt::Horizontal).toString();
                for (int j = 1; j < l->listColumnCount(); ++j)
                    shown << l->columnName(j);
                EXPECT_EQ(shown, expected) << "code " << ops->ProtocolCode << " kind " << k;
                EXPECT_FALSE(expected.contains(QString())) << "code " << ops->ProtocolCode;
            }
        }
    }
    EXPECT_GT(checked, 10);

    // USB PD's order leaves columns out rather than repeating others.
    choose(124);
    const cRecordList* search = w->resultsPart()->resultList(kResultSearch, 0);
    ASSERT_EQ(search->listColumnCount(), 8);
    EXPECT_EQ(search->columnName(5), w->reportModel(0)->headerData(7, Qt::Horizontal).toString());

    // PWM has no table: the lists drop the columns of the protocol before.
    choose(116);
    for (int k = 0; k < PAResultState::kKinds; ++k)
        for (cRecordList* l : w->resultsPart()->resultLists(k))
            EXPECT_EQ(l->listColumnCount(), 1) << k;
}

} // namespace

// A new page's lists are hidden and the Window menu says so: the first
// click on "Report List" shows them.
TEST_F(PAResultListsTest, ReportListEntryFollowsTheHiddenLists) {
    QAction* entry = nullptr;
    for (QAction* a : w->toolBar->windowMenu()->actions())
        if (!a->isSeparator() && a->data().toInt() == 0)
            entry = a;
    ASSERT_NE(entry, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(w->resultsPart()->resultList(k, 0)->shown()) << k;
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(w->resultsPart()->resultList(k, 0)->shown()) << k;
}
