// The customised report in an LA page of the real main window, on the
// simulated instrument's default scene (I2C on channels 0 and 1).
#include "engine/la/decode/CustRptColumn.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/la/decode/LaCustomizeRptSettingDlg.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "widgets/foundation/VqTableView.h"
#include "app/SXAMainWindow.h"
#include "tests/common/ModalAnswer.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

using sxatest::waitFor;

namespace {

// A capture, its decode and a merge over every bus change: bounded
// generously, as a loaded machine takes several times longer.
constexpr int kSlowMs = 120000;

class CustRptWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        MainWindowFixture::SetUp();
        main->show();
        w = latk::addLaPage(*main);
        ASSERT_TRUE(w);
        // The smallest memory keeps the scene's I2C traffic and every bus
        // change; the merge then walks half a million rows, not millions.
        ASSERT_TRUE(latk::useSmallestMemory(w));
        v = w->waveform;
        i2cRow = latk::addI2cRow(*v);
        ASSERT_GE(i2cRow, 0);
        CHINFO bus;
        zeroChInfo(bus);
        initBusLabel(bus, 0, 2, 30);
        std::strcpy(bus.szLabelName, "LINES");
        bus.iValueDisplayType = VALUE_HEX;
        ASSERT_TRUE(v->addPendingRow(bus, QRect(0, 240, 100, 30)));
        freeChInfo(bus);
        v->rebuildLabelWidgets(false);
        busRow = v->labelTable().count() - 1;
    }

    bool captureAndDecode() {
        if (!latk::captureOnce(w, kSlowMs))
            return false;
        LaDecodeHandler* host = v->labelTable().decoder(i2cRow);
        return host && waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kSlowMs);
    }

    LaSubWindow* w = nullptr;
    WaveformArea* v = nullptr;
    int i2cRow = -1, busRow = -1;
};

TEST_F(CustRptWindow, I2cReportAndABusLabelMergeByClock) {
    ASSERT_TRUE(captureAndDecode());
    LaDecodeReport* decode = v->session().decodeReportModel(i2cRow);
    ASSERT_TRUE(decode);
    ASSERT_GT(decode->rowCount(), 2);

    // The fetch list names the bus label and every report column of I2C.
    QList<CustRptColumn> list = listCustomReportColumns(*w->customReportView());
    QStringList decodeNames;
    int busAt = -1;
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].order, -1);
        if (list[i].kind == CustRptColumn::kDecode && list[i].label() == "I2C")
            decodeNames << list[i].column();
        if (list[i].kind == CustRptColumn::kLabelValue && list[i].label() == "LINES")
            busAt = i;
    }
    ASSERT_GE(busAt, 0);
    QStringList modelNames;
    for (int c = 1; c < decode->columnCount(); ++c)
        modelNames << decode->headerData(c, Qt::Horizontal).toString();
    // The plug-in names the report's columns (it may name more than a report shows).
    for (const QString& n : modelNames)
        EXPECT_TRUE(decodeNames.contains(n)) << qPrintable(n);

    // Select the bus and the first I2C column that shows texts; apply and build.
    int col = -1;
    for (int c = 1; c < decode->columnCount() && col < 0; ++c)
        for (int i = 0; i < decode->rowCount() && col < 0; ++i)
            if (!decode->data(decode->index(i, c)).toString().trimmed().isEmpty())
                col = c;
    ASSERT_GT(col, 0);
    const QString column = modelNames[col - 1];
    for (CustRptColumn& c : list) {
        if (&c == &list[busAt])
            c.order = 1;
        else if (c.kind == CustRptColumn::kDecode && c.label() == "I2C" && c.column() == column)
            c.order = 0;
    }
    LaCustomizeRptHandler* h = w->customReport();
    h->applyColumns(list);
    ASSERT_EQ(h->columns().size(), 2);
    QList<QAbstractTableModel*> shown;
    QObject::connect(h, &LaCustomizeRptHandler::sig_UpdateDecodeReport,
                     [&shown](QString, QAbstractTableModel* m, int*) { shown << m; });
    h->startReport(w->customReportView());
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty() && !h->isBuilding(); }, kSlowMs));
    LaDecodeReport* r = h->report();
    ASSERT_EQ(shown.back(), r);
    EXPECT_EQ(w->reportView()->model(), r);
    ASSERT_EQ(r->columnCount(), 3);
    EXPECT_EQ(r->headerData(2, Qt::Horizontal).toString(), "LINES");
    EXPECT_EQ(r->headerText().section(',', 1, 1), "I2C^:" + column);

    // Every I2C row with a text shows at its clock with the same cell.
    std::map<qint64, QString> merged;
    for (int i = 0; i < r->rowCount(); ++i)
        merged[r->data(r->index(i, 0), LaDecodeReport::RawTimeRole).toLongLong()] =
            r->data(r->index(i, 1)).toString();
    int checked = 0;
    for (int i = 0; i < decode->rowCount(); ++i) {
        const QString cell = decode->data(decode->index(i, col)).toString();
        if (cell.trimmed().isEmpty())
            continue;
        const qint64 t = decode->data(decode->index(i, 0), LaDecodeReport::RawTimeRole).toLongLong();
        ASSERT_TRUE(merged.count(t)) << t;
        EXPECT_EQ(merged[t].trimmed(), cell.trimmed()) << t;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The bus rows: more rows than the decoder has, clocks rising, values of two lines.
    EXPECT_GT(r->rowCount(), decode->rowCount());
    qint64 last = -1;
    for (int i = 0; i < r->rowCount(); ++i) {
        const qint64 t = r->data(r->index(i, 0), LaDecodeReport::RawTimeRole).toLongLong();
        EXPECT_GT(t, last);
        last = t;
        const QString bus = r->data(r->index(i, 2)).toString();
        EXPECT_TRUE(bus == "0" || bus == "1" || bus == "2" || bus == "3") << qPrintable(bus);
    }
    // The widths: the decoder's for its column, 100 for the bus.
    ASSERT_EQ(h->defaultWidths().size(), 2);
    EXPECT_EQ(h->defaultWidths()[1], 100);
}

TEST_F(CustRptWindow, DialogListsLabelsAndTakesTheSelectionInTreeOrder) {
    LaCustomizeRptSettingDlg dlg(w->customReportView(), w);
    auto* tree = dlg.findChild<QTreeWidget*>("twSetup");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->headerItem()->text(0), "Select the columns for your customized report");
    QTreeWidgetItem* i2c = nullptr;
    QTreeWidgetItem* lines = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tree->topLevelItem(i);
        if (it->text(0).startsWith("I2C("))
            i2c = it;
        if (it->text(0) == "LINES")
            lines = it;
    }
    ASSERT_TRUE(i2c && lines);
    EXPECT_EQ(i2c->text(0), "I2C(" + i2c->data(0, 258).toString() + ")");
    EXPECT_EQ(i2c->data(0, 257).toString(), "I2C");
    EXPECT_EQ(i2c->data(0, 259).toInt(), 0);
    EXPECT_EQ(lines->data(0, 259).toInt(), 1);
    ASSERT_GE(i2c->childCount(), 2);
    EXPECT_EQ(i2c->checkState(0), Qt::Unchecked);

    // The bus first in the stored list, an I2C column second: the dialog
    // hands them back in tree order.
    CustRptColumn bus;
    bus.setLabel("LINES");
    bus.setColumnUtf8("LINES");
    bus.kind = CustRptColumn::kLabelValue;
    CustRptColumn dec;
    dec.setLabel("I2C");
    dec.setProtocolLatin1(i2c->data(0, 258).toString());
    dec.setColumnLatin1(i2c->child(1)->text(0));
    dlg.setSelectedColumns({bus, dec});
    EXPECT_EQ(i2c->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(i2c->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(lines->checkState(0), Qt::Checked);
    EXPECT_EQ(dlg.findChild<QLabel*>("lbColumnUsed")->text(), "Column Selected:2");
    const QList<CustRptColumn> sel = dlg.selectedColumns();
    ASSERT_EQ(sel.size(), 2);
    const bool i2cFirst = tree->indexOfTopLevelItem(i2c) < tree->indexOfTopLevelItem(lines);
    const CustRptColumn& first = i2cFirst ? sel[0] : sel[1];
    EXPECT_EQ(first.label(), "I2C");
    EXPECT_EQ(first.column(), i2c->child(1)->text(0));
    EXPECT_EQ(sel[0].order, 0);
    EXPECT_EQ(sel[1].order, 1);

    // Checking the decode item checks all its columns.
    i2c->setCheckState(0, Qt::Checked);
    for (int k = 0; k < i2c->childCount(); ++k)
        EXPECT_EQ(i2c->child(k)->checkState(0), Qt::Checked);
}

TEST_F(CustRptWindow, AcceptedDialogRebuildsAndMarksTheWindow) {
    ASSERT_TRUE(captureAndDecode());
    LaCustomizeRptHandler* h = w->customReport();
    w->setModified(false);
    // Accept the dialog with the bus label checked.
    sxatest::answerNextModal([](QWidget* modal) {
        auto* dlg = qobject_cast<LaCustomizeRptSettingDlg*>(modal);
        if (!dlg)
            return false;
        auto* tree = dlg->findChild<QTreeWidget*>("twSetup");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == "LINES")
                tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
        dlg->findChild<QPushButton*>("bnOK")->click();
        return true;
    });
    const QList<QAction*> entries = w->decodeReportMenu()->actions();
    ASSERT_FALSE(entries.isEmpty());
    // The entry refuses while a decoder runs (a late re-decode on a loaded machine).
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding(); }));
    w->onDecodeRptMenuSel(entries.back());
    EXPECT_TRUE(w->isModified());
    ASSERT_EQ(h->columns().size(), 1);
    ASSERT_TRUE(waitFor([&] { return !h->isBuilding() && w->reportView()->model() == h->report(); }));

    // Cancel changes nothing.
    sxatest::answerNextModal([](QWidget* modal) {
        auto* dlg = qobject_cast<LaCustomizeRptSettingDlg*>(modal);
        if (dlg)
            dlg->findChild<QPushButton*>("bnCancel")->click();
        return dlg != nullptr;
    });
    w->setModified(false);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding(); }));
    w->onDecodeRptMenuSel(w->decodeReportMenu()->actions().back());
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(h->columns().size(), 1);
}

// The device watch marks the page when its settings bytes change unmarked;
// a mark that came and went between two ticks makes the new bytes the
// baseline instead of a change.
TEST_F(CustRptWindow, WatchTickTakesAMarkUndoneSinceTheLastTickAsTheBaseline) {
    // The fixture's rows were added behind the watch's back: one tick to see them.
    w->onStatusTimer();
    w->setModified(false);
    w->onStatusTimer();
    ASSERT_FALSE(w->isModified());

    CustRptColumn bus;
    bus.setLabel("LINES");
    bus.setColumnUtf8("LINES");
    bus.kind = CustRptColumn::kLabelValue;
    bus.order = 0;
    w->customReport()->applyColumns({bus});
    w->setModified(true);
    w->setModified(false);
    w->onStatusTimer();
    EXPECT_FALSE(w->isModified());

    // A change that nobody marked still marks the page.
    w->customReport()->applyColumns({});
    w->onStatusTimer();
    EXPECT_TRUE(w->isModified());
}

TEST_F(CustRptWindow, SelectionAndWidthsTravelWithTheCaptureFile) {
    CustRptColumn bus;
    bus.setLabel("LINES");
    bus.setColumnUtf8("LINES");
    bus.kind = CustRptColumn::kLabelValue;
    bus.order = 0;
    w->customReport()->applyColumns({bus});
    w->customReport()->setColumnWidths({123});
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    auto* fresh = new LaSubWindow(main.get());
    vQDataStream s(&body, QIODevice::ReadOnly);
    ASSERT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
    fresh->finishReload();
    ASSERT_EQ(fresh->customReport()->columns().size(), 1);
    EXPECT_TRUE(fresh->customReport()->columns()[0] == bus);
    EXPECT_EQ(fresh->customReport()->savedWidths(), QList<int>{123});
    delete fresh;
}

} // namespace
