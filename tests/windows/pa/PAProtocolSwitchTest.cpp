// A PA page whose protocol the user changes in Protocol Select: the filter
// dock, the statistics trees and the tables follow the chosen protocol, no
// editor or hide worker of the old one outlives its filter, and a page saved
// and opened again looks as it was saved. One road goes over every protocol
// the simulated instrument offers: chosen, captured, one row kind filtered,
// saved, closed and opened again cell for cell.
#include "engine/foundation/SampleStore.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include <QAction>
#include <QMenu>
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/app/MainWindowTestKit.h"
#include "PAWindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <vector>

namespace {

class PAProtocolSwitch : public MainWindowFixture {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qputenv("VQ_SIM_FAST", "1");
        qunsetenv("VQ_SIM_WORDS");
        MainWindowFixture::SetUp();
        // Any box is a failure; its text says which.
        boxAnswer = [this](QMessageBox& box) {
            titles << box.windowTitle() + ": " + box.text();
            if (!answers.isEmpty())
                return vQMessageBox::answer(box, answers.takeFirst());
            return int(QMessageBox::Ok);
        };
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        qunsetenv("VQ_SIM_FAST");
    }

    // A new page, as the New Page button gives it (I2C).
    PASubWindow* addPage() {
        const int before = main->subWindowCount();
        main->onAddPA_triggered();
        if (main->subWindowCount() != before + 1)
            return nullptr;
        auto* w = qobject_cast<PASubWindow*>(main->subWindowAt(before));
        if (w)
            w->holdsDevices = true; // the page the user works in
        return w;
    }

    // Protocol Select: the row named `name`, then OK.
    bool choose(PASubWindow* w, const QString& name) {
        bool found = false;
        w->protocolDialogHook = [&](QDialog* dlg) {
            auto* list = dlg->findChild<QListWidget*>(QStringLiteral("protocolList"));
            for (int r = 0; list && r < list->count(); ++r)
                if (list->item(r)->text() == name) {
                    list->setCurrentRow(r);
                    found = true;
                }
            if (!found)
                return int(QDialog::Rejected);
            dlg->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            return dlg->result();
        };
        w->onProtocolSetting();
        w->protocolDialogHook = nullptr;
        return found;
    }

    // Until done() holds, refreshing the page as its timers would.
    static bool pump(PASubWindow* w, const std::function<bool()>& done, int ms = 15000) {
        return sxatest::waitFor(
            [&] {
                w->modelsPart()->refreshTables();
                w->statusBarPart()->UpdateStatusBar();
                QThread::msleep(5);
                return done();
            },
            ms);
    }

    // Go, until the report holds `rows` rows or quietMs have passed, Stop.
    static void capture(PASubWindow* w, quint64 rows, int quietMs) {
        PADataModel* m = w->reportModel(0);
        w->onCaptureStart();
        ASSERT_TRUE(pump(w, [&] { return w->isCaptureRunning(); }));
        pump(
            w, [&] { return m->recordCount() >= rows; }, quietMs);
        w->onCaptureStopCheck();
        ASSERT_TRUE(pump(w, [&] { return !w->isCaptureRunning() && !w->isCaptureThreadAlive(); }));
        w->modelsPart()->refreshTables();
    }

    // A protocol that charts instead of filling the table: the capture's
    // points on the chart's series, and the same series opened again.
    void chartRoad(PASubWindow* w) {
        ASSERT_NO_FATAL_FAILURE(capture(w, 1, 3000));
        VqGraphicContainer* chart = w->chartContainer();
        ASSERT_TRUE(chart);
        ASSERT_EQ(1, chart->viewCount());
        QList<quint64> totals;
        for (GraphicTrace* t : chart->traceList(0))
            totals << t->total();
        ASSERT_EQ(1, totals.size());
        EXPECT_GT(totals[0], 1000u);
        const QString path = dir.path() + "/chart.SXW";
        ASSERT_TRUE(save(w, path)) << main->lastSaveError.toStdString();
        ASSERT_TRUE(closeAll());
        PASubWindow* loaded = open(path);
        ASSERT_TRUE(loaded);
        VqGraphicContainer* again = loaded->chartContainer();
        ASSERT_TRUE(again);
        QList<quint64> opened;
        for (GraphicTrace* t : again->traceList(0))
            opened << t->total();
        EXPECT_EQ(totals, opened);
        ASSERT_TRUE(closeAll());
    }

    static QWidget* filterEditor(PASubWindow* w) {
        return w->findChild<QScrollArea*>(QStringLiteral("saFilterWidget"))->widget();
    }

    static bool hidingDone(PASubWindow* w) { return pawindowkit::hidingDone(w); }
    static std::vector<int> shownRecords(PASubWindow* w) { return pawindowkit::shownRecords(w); }

    // Every cell of the main table as it shows it; of the time only the
    // clock time (the distance to the row before differs, see the report).
    static std::vector<std::string> cells(PASubWindow* w) {
        std::vector<std::string> out;
        const QAbstractItemModel* m = w->tableView(0)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                QString text = m->index(r, c).data().toString();
                if (c == 0)
                    text = text.section(QLatin1Char(' '), 0, 0);
                out.push_back(QString("%1/%2 %3").arg(r).arg(c).arg(text).toStdString());
            }
        return out;
    }

    bool closeAll() {
        main->on_actionClose_All_triggered();
        return sxatest::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return main->subWindowCount() == 0;
            },
            15000);
    }

    // Save, the file dialog answering `path`.
    bool save(PASubWindow* w, const QString& path) {
        main->fileDialogHook = [path](bool, const QString&, const QString&, const QString&) { return path; };
        for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
            if (sub->widget() == w)
                return main->onSave_triggered(sub) && main->lastSaveSucceeded && !w->isModified();
        return false;
    }

    PASubWindow* open(const QString& path) {
        const int before = main->subWindowCount();
        main->onOpenFile(path);
        if (main->subWindowCount() != before + 1)
            return nullptr;
        auto* w = qobject_cast<PASubWindow*>(main->subWindowAt(before));
        if (w)
            w->holdsDevices = true;
        return w;
    }

    QTemporaryDir dir;
};

// A condition of an editor that lists them (I3C, MCTP): Add, the frame kind
// chosen in the dialog that opens, OK.
void addFilterCondition(QWidget* editor, const QString& frame) {
    auto* add = editor->findChild<QPushButton*>(QStringLiteral("bnAddCondition"));
    ASSERT_TRUE(add);
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QDialog*>(top);
            auto* kinds = dlg && dlg->isVisible()
                              ? dlg->findChild<QComboBox*>(QStringLiteral("cbFrameFilter"))
                              : nullptr;
            if (!kinds)
                continue;
            kinds->setCurrentIndex(kinds->findText(frame));
            answered = kinds->currentIndex() > 0;
            dlg->findChild<QPushButton*>(QStringLiteral("bnOK"))->click();
            answer.stop();
            return;
        }
    });
    answer.start(10);
    add->click();
    EXPECT_TRUE(answered) << frame.toStdString();
}

// One control of a protocol's filter editor set as a user would: a check
// box ticked, a radio button clicked (then, with a text, a condition of that
// frame kind added), a list's second entry, a text typed.
void setControl(QWidget* editor, const char* name, const char* text) {
    QObject* o = editor->findChild<QObject*>(QString::fromLatin1(name));
    ASSERT_TRUE(o) << name;
    if (auto* b = qobject_cast<QCheckBox*>(o))
        b->setChecked(true);
    else if (auto* r = qobject_cast<QRadioButton*>(o)) {
        r->click();
        if (*text)
            addFilterCondition(editor, QString::fromLatin1(text));
    } else if (auto* c = qobject_cast<QComboBox*>(o))
        c->setCurrentIndex(1);
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(QString::fromLatin1(text));
    else if (auto* l = qobject_cast<QListWidget*>(o)) {
        const QList<QListWidgetItem*> rows = l->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << text;
        rows[0]->setCheckState(Qt::Checked);
    } else
        FAIL() << name << " is no control";
}

// The rows the main table shows whose cells read as `pattern` says: "Column=text"
// pairs joined by '|', each cell compared without its surrounding blanks.
int rowsReading(PASubWindow* w, const char* pattern) {
    const QAbstractItemModel* m = w->tableView(0)->model();
    QList<QPair<int, QString>> wanted;
    for (const QString& pair : QString::fromUtf8(pattern).split(QLatin1Char('|'))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        int column = -1;
        for (int c = 0; c < m->columnCount() && column < 0; ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == pair.left(eq))
                column = c;
        if (column < 0) {
            ADD_FAILURE() << "no column " << pair.left(eq).toStdString();
            return 0;
        }
        wanted.append({column, pair.mid(eq + 1)});
    }
    int rows = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        rows += std::all_of(wanted.begin(), wanted.end(), [&](const QPair<int, QString>& cell) {
            return m->index(r, cell.first).data().toString().trimmed() == cell.second;
        });
    return rows;
}

TEST_F(PAProtocolSwitch, TheFilterDockTakesTheChosenProtocolsEditorAndTheOldOneGoes) {
    main->show();
    PASubWindow* w = addPage();
    ASSERT_TRUE(w);
    QPointer<QWidget> i2c = filterEditor(w);
    ASSERT_TRUE(i2c);
    EXPECT_STREQ(i2c->metaObject()->className(), "I2CFilterWidget");

    const struct {
        const char* protocol;
        const char* editor; // null: the protocol has no filter panel
    } cases[] = {{"CAN", "CANFilterWidget"},
                 {"UART", "UARTFilterWidget"},
                 {"LTPI", "LTPIFilterWidget"},
                 {"SMBus", "SMBusFilterWidget"},
                 {"I2C", "I2CFilterWidget"}};
    QPointer<QWidget> previous = i2c;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        ASSERT_TRUE(choose(w, QString::fromLatin1(c.protocol)));
        EXPECT_FALSE(previous) << "the last protocol's editor outlives its filter";
        QWidget* editor = filterEditor(w);
        if (!c.editor) {
            EXPECT_FALSE(editor);
            continue;
        }
        ASSERT_TRUE(editor);
        EXPECT_STREQ(editor->metaObject()->className(), c.editor);
        EXPECT_TRUE(w->filterPart()->filterEditorsCurrent());
        // Exactly one editor lives in the window, the dock's.
        int editors = 0;
        for (QWidget* child : w->findChildren<QWidget*>())
            editors += child->inherits("cCommonFilterDlg");
        EXPECT_EQ(editors, 1);
        previous = editor;
    }

    // A capture start keeps the editor and what the user has typed in it.
    ASSERT_TRUE(choose(w, QStringLiteral("CAN")));
    QPointer<QWidget> can = filterEditor(w);
    ASSERT_TRUE(can);
    ASSERT_NO_FATAL_FAILURE(setControl(can, "m_cbError", ""));
    ASSERT_NO_FATAL_FAILURE(capture(w, 6, 15000));
    EXPECT_EQ(filterEditor(w), can.data());
    EXPECT_TRUE(can->findChild<QCheckBox*>(QStringLiteral("m_cbError"))->isChecked());
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

// Apply with the new protocol's editor writes that protocol's filter, once,
// and the hiding runs with it; freeing the parts (a page closing) stops the
// hide workers and drops the editors before the filters go.
TEST_F(PAProtocolSwitch, ApplyOnTheNewProtocolThenItsPartsFreedLeaveNothingBehind) {
    main->show();
    PASubWindow* w = addPage();
    ASSERT_TRUE(w);
    ASSERT_TRUE(choose(w, QStringLiteral("SMBus")));
    ASSERT_NO_FATAL_FAILURE(capture(w, 10, 15000));
    int applied = 0;
    QObject::connect(w->filterPart(), &PASubWindowFilter::sig_FilterApplyClick, [&] { ++applied; });
    QWidget* editor = filterEditor(w);
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(setControl(editor, "m_CK_Read", ""));
    w->filterPart()->on_m_FilterApply_clicked();
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(w->filterPart()->isFilterOn());
    ASSERT_TRUE(pump(w, [&] { return hidingDone(w); }));
    // The stored blob is SMBus's own, enabled (the editor wrote the SMBus filter).
    QByteArray blob(kPAMaxFilterBlobSize, '\0');
    const int n = w->protocolInstance()->getFilterBlob(blob.data(), blob.size(), 0);
    ASSERT_GE(n, 8);
    EXPECT_EQ(n, w->protocolSettings()->filterSize(w->protocolCode, 0));
    EXPECT_NE(blob[4], 0);

    // Hiding running again (new rows), then the parts go as at a close.
    w->filterModel(0)->applyFilter();
    ASSERT_TRUE(w->filterModel(0)->hasHideWorker());
    QPointer<QWidget> watched = editor;
    w->protocolInstance()->releaseParts();
    EXPECT_FALSE(w->filterModel(0)->hasHideWorker());
    EXPECT_FALSE(watched);
    EXPECT_FALSE(filterEditor(w));
    EXPECT_FALSE(w->filterPart()->filterEditorsCurrent());
    // Apply and Clear reach nothing that is gone.
    w->filterPart()->on_m_FilterApply_clicked();
    w->filterPart()->on_m_FilterClear_clicked();
    answers << QMessageBox::No; // the save question of the captured page
    ASSERT_TRUE(closeAll()) << titles.join(QLatin1Char(';')).toStdString();
}

// A page on a protocol of two report lists (LTPI), chosen in Protocol
// Select, has two tables; saved, it opens with both and leaves the main
// window where it was.
TEST_F(PAProtocolSwitch, AReopenedPageShowsTheTablesItWasSavedWithAndMovesNoWindow) {
    main->show();
    PASubWindow* w = addPage();
    ASSERT_TRUE(w);
    ASSERT_TRUE(choose(w, QStringLiteral("LTPI")));
    ASSERT_NO_FATAL_FAILURE(capture(w, 6, 15000));
    ASSERT_FALSE(w->tableView(1)->isHidden());
    const QRect pageAt = w->geometry();
    const QString path = dir.path() + "/ltpi.SXW";
    ASSERT_TRUE(save(w, path)) << main->lastSaveError.toStdString();
    ASSERT_TRUE(closeAll());
    PASubWindow* loaded = open(path);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->tableView(0)->isHidden());
    EXPECT_FALSE(loaded->tableView(1)->isHidden()) << "one table where two were saved";
    EXPECT_EQ(loaded->pos(), pageAt.topLeft());
    // The page's restore event leaves the main window where the user has it.
    main->showNormal();
    main->setGeometry(60, 70, 1000, 700);
    const QRect userAt = main->geometry();
    QEvent restore(QEvent::Type(VirtualSubWindow::kRefreshEventType));
    QCoreApplication::sendEvent(loaded, &restore);
    EXPECT_EQ(main->geometry(), userAt);
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

// A captured page converted to LA from its tool bar after another page was
// in front: the LA page holds the captured waveform.
TEST_F(PAProtocolSwitch, ConvertingACapturedPageAfterAWindowSwitchWritesItsWaveform) {
    main->show();
    PASubWindow* w = addPage();
    ASSERT_TRUE(w);
    // The capture start applies the tool bar's display mode: shown, as the
    // user chooses it in the waveform menu.
    w->toolBar->setWaveformDisplayMode(1, true, false);
    ASSERT_NO_FATAL_FAILURE(capture(w, 12, 5000));
    const quint64 samples = w->includedWaveform()->sampleStore()->sampleCount();
    ASSERT_GT(samples, 0u);
    ASSERT_TRUE(save(w, dir.path() + "/cvt.SXW")) << main->lastSaveError.toStdString();
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    EXPECT_EQ(w->includedWaveform()->sampleStore()->sampleCount(), 0u); // in the swap file
    main->applyActiveSubWindow(main->subWindowAt(1)->mdiFrame());
    main->applyActiveSubWindow(w->mdiFrame());
    ASSERT_TRUE(w->holdsDevices);
    emit w->toolBar->sig_bnCvtToLa_clicked(false);
    ASSERT_EQ(main->subWindowCount(), 3) << titles.join(',').toStdString();
    auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(2));
    ASSERT_TRUE(la && la->waveform);
    EXPECT_EQ(la->waveform->sampleStore()->sampleCount(), samples);
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

// Every protocol of Protocol Select, as a user goes: a new page, the
// protocol chosen, a capture, its Statistics, one row kind filtered, saved,
// closed, opened again: the same cells, the same rows shown, one table.
TEST_F(PAProtocolSwitch, EveryProtocolCapturesFiltersSavesAndOpensAgain) {
    // What the simulated instrument's scene of each protocol carries (see
    // its generator under platform/devrt), rows the filter named hides and
    // rows it keeps.
    const struct {
        const char* protocol;
        const char* control; // the filter control; null: no filter panel
        const char* text;
        std::vector<const char*> carried;
        const char* hidden;
        const char* kept;
    } cases[] = {
        {"I2C",
         "m_CK_Read",
         "",
         {"Address(7b)=50|RW=Wr|Data=00 10 48 69|ASCII=..Hi", "Address(7b)=134|RW=Rd|Data=5A A5*",
          "Address(7b)=48|RW=Wr|Data=02 66", "Address(7b)=3C*|RW=Wr|Data="},
         "RW=Rd",
         "Address(7b)=48|RW=Wr"},
        {"UART",
         "m_cbFilterCh",
         "",
         {"Status=Tx|Data(h)=48 65 6C 6C 6F 0D 0A 57|ASCII=Hello..W", "Status=Rx|Data(h)=4F 4B 0D 0A",
          "Status=Tx|Data(h)=78 79 7A|ASCII=xyz"},
         "Status=Tx",
         "Status=Rx|Data(h)=6F 6B"},
        {"CAN",
         "m_cbError",
         "",
         {"Frame Types=Data|ID=123|DLC=2|Data=AB CD|CRC=001234", "Frame Types=Data(Ext)|ID=18DAF110|DLC=8",
          "Frame Types=Remote|ID=7DF", "Frame Types=Data|ID=321|Data=55|Error=CRC"},
         "Error=CRC",
         "ID=F0|Data=53 58 41 20 43 41 4E 21"},
        {"LIN",
         "m_edIDValue",
         "3C",
         {"ID (PID)(h)=3C (3C)|Data(h)=11 22|Check sum(h)=CC", "ID (PID)(h)=10 (50)|ASCII=SXA LIN!"},
         "ID (PID)(h)=3C (3C)",
         "ID (PID)(h)=10 (50)"},
        {"USB 1.1",
         "m_CK_SOF",
         "",
         {"PID=SETUP(Token)|Address=00|Endpoint=00", "PID=DATA0(Data)|Data=80 06 00 01 00 00 12 00",
          "PID=IN(Token)|Address=07|Endpoint=01", "PID=STALL(Handshake)"},
         "PID=SOF(Token)",
         "PID=SETUP(Token)"},
        {"PROFIBUS",
         "m_CK_SD1",
         "",
         {"Frame (Hex)=SA (02)|Information=Addr 02->05 (Request)", "Frame (Hex)=DSAP (3C)",
          "Frame (Hex)=FC (4C)"},
         "Frame (Hex)=SD1 (10)",
         "Frame (Hex)=SD2 (68)"},
        {"Modbus",
         "m_edAddrValue",
         "01",
         {"Address(h)=01|Function(h)=03|Data(h)=00 00 00 0A|CRC(h)/LRC+End=C5 CD",
          "Address(h)=11|Function(h)=06|Data(h)=00 01 00 03"},
         "Address(h)=01",
         "Address(h)=11"},
        {"SMBus",
         "m_CK_Read",
         "",
         {"Address(7b)=0B|RW=Wr|Command=Voltage (09)",
          "Address(7b)=0B|RW=Rd|Data=E0 2E E2*|Information=12000 mV"},
         "RW=Rd",
         "Command=Voltage (09)"},
        {"PMBus",
         "m_CK_Read",
         "",
         {"Address(7b)=40|RW=Wr|Command/Status Mask=READ_VOUT (8B)", "Address(7b)=40|RW=Rd|Data=00 0C 68*"},
         "RW=Rd",
         "Command/Status Mask=PAGE (00)"},
        {"HID over I2C",
         "m_CK_Read",
         "",
         {"Address(7b)=15|RW=Wr|Field=HID Descriptor Address (0001)",
          "Field=wVendorID(5358)|Information=Vendor ID 0x5358"},
         "Field=wVendorID(5358)",
         "Field=HID Descriptor Address (0001)"},
        {"DALI",
         "cbR",
         "",
         {"Data(h)=FE00|Type=Broadcast|Address=all", "Data(h)=0B90|Type=Short Address|Address=5",
          "Data(h)=03FE00|(CMD)Description=IDENTIFY DEVICE"},
         "Data(h)=04",
         "Data(h)=0B90"},
        {"USB PD",
         "m_ListWgtMsgType",
         "GoodCRC",
         {"Message Type=Source_Capabilities|Port Data/Power Role=DFP/SRC|Data Object(s)=08 01 91 2C",
          "Message Type=Request|Data Object(s)=23 04 B1 2C"},
         "Message Type=GoodCRC",
         "Message Type=Accept"},
        {"I3C",
         "raHide",
         "Typical_I3C_SDR_Message",
         {"Type=Private|Address(h)=30h|RW=Wr|Data(h)=10 20 30",
          "Type=Private|Address(h)=30h|RW=Rd|Data(h)=A0 A1 A2 A3",
          "Common Command Codes=RSTDAA(06)|Address(h)=Broadcast Addr.(7Eh)"},
         "Type=Private|Data(h)=10 20 30", // a private write without an error (error rows are kind 0)
         "Type=Broadcast"},
        {"DP AUX",
         "cbHideWake",
         "",
         {"Command=Native Read (9)|Address=00000h|Len=16",
          "Command=Native Write (8)|Address=00100h|Len=2|Data=14 84",
          "Description=ID Manufacturer Name|Description2=SXA"},
         "Command=AUX_PHY_WAKE Signal",
         "Command=AUX_PHY_WAKE_ACK Signal"},
        {"LTPI",
         "cbDirection",
         "",
         {"Dir=Rx|Frame=K28.5|Subtype=Link Detect (00)|CRC=OK",
          "Dir=Tx|Subtype=Default IO (00)|Information=FRMCNT=0  LLGPIO=0X00A5  100MHz DDR"},
         "Dir=Rx",
         "Dir=Tx|Subtype=Link Detect (00)"},
        {"SPI",
         "m_cbCh",
         "",
         {"State=SDI|Data(h)=53 58 41|ASCII=SXA", "State=SDO|Data(h)=00 FF 7E"},
         "State=SDI",
         "State=SDO|Data(h)=30 31 32 33 34 35 36 37"},
        {"BiSS-C",
         "m_CK_RegRead",
         "",
         {"CTS=01|ID/IDS=00|Address/Command=12|Status=Read|Data=5A",
          "CTS=01|ID/IDS=03|Status=Write|Data=11 22 33"},
         "Status=Read",
         "Status=Write"},
        {"MDIO",
         "m_CK_Read",
         "",
         {"ST=Clause 22|OP=Read|PHYADDR=01|REGADDR/DEVTYPE=02|Data/Address=0141",
          "ST=Clause 45|OP=Read|PHYADDR=02|REGADDR/DEVTYPE=PCS(03)|Data/Address=1234",
          "ST=Clause 22|OP=Write|PHYADDR=07|Data/Address=BEEF"},
         "OP=Read",
         "OP=Read Inc."},
        {"10BASE-T1S",
         "m_edEtherValue",
         "0800",
         {"Destination Address=02-00-5E-00-00-01|Source Address=02-00-5E-00-00-02|EtherType/Length=0800|IP "
          "Destination=192.168.1.20|IP Source=192.168.1.10|Protocol=UDP",
          "Destination Address=01-80-C2-00-00-0E|EtherType/Length=88CC"},
         "EtherType/Length=88CC",
         "EtherType/Length=0800"},
        {"I2S",
         "m_cbFilterCh",
         "",
         {"Status=Left|Data(h)=5678", "Status=Right|Data(h)=def0"},
         "Status=Right",
         "Status=Left|Data(h)=abcd"},
        {"PWM", nullptr, "", {}, nullptr, nullptr},
        {"MCTP over SMBus/I2C",
         "raHide",
         "PLDM",
         {"Type=MCTP Control|S.Addr=2D(Wr)|DEID=1D|SEID=08|MsgType=MCTP Control (00)|MsgBody=81 02",
          "Type=PLDM|S.Addr=30(Wr)|MsgBody=77 88 99"},
         "Type=PLDM",
         "Type=MCTP Control"},
        {"MCTP over I3C",
         "raHide",
         "I3C (Private)",
         {"Type=MCTP Control|S.Addr=2D(Wr)|HeaderVer=1|DEID=1D|SEID=08|MsgType=MCTP Control (00)|MsgBody=81 "
          "02",
          "Type=PLDM|S.Addr=30(Wr)|MsgBody=77 88 99",
          "Type=MCTP Control|S.Addr=2E(Wr)|DEID=1E|SEID=08|MsgBody=82 04 00",
          "Type=I3C (Private)|S.Addr=50(Rd)|MsgBody=12 34"},
         "Type=I3C (Private)",
         "Type=MCTP Control"},
    };
    main->show();
    PASubWindow* probe = addPage();
    ASSERT_TRUE(probe);
    // The road covers what Protocol Select offers, and nothing it does not.
    QStringList offered;
    probe->protocolDialogHook = [&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("protocolList"));
        for (int r = 0; list && r < list->count(); ++r)
            offered << list->item(r)->text();
        return int(QDialog::Rejected);
    };
    probe->onProtocolSetting();
    QStringList covered;
    for (const auto& c : cases)
        covered << QString::fromLatin1(c.protocol);
    offered.sort();
    covered.sort();
    EXPECT_EQ(offered, covered);
    ASSERT_TRUE(closeAll());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        PASubWindow* w = addPage();
        ASSERT_TRUE(w);
        ASSERT_TRUE(choose(w, QString::fromLatin1(c.protocol)));
        if (QByteArray(c.protocol) == "PWM") {
            ASSERT_NO_FATAL_FAILURE(chartRoad(w));
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(capture(w, 12, 5000));
        PADataModel* model = w->reportModel(0);
        ASSERT_GE(model->rowCount(), 2); // at least the start and stop rows
        // No text cell carries raw bytes (a byte run shown as text).
        for (int r = 0; r < model->rowCount(); ++r)
            for (int col = 0; col < model->columnCount(); ++col) {
                const QString text = model->index(r, col).data().toString();
                const auto raw = std::find_if(text.begin(), text.end(),
                                              [](QChar ch) { return ch.unicode() < 0x20 && ch != '\n'; });
                if (raw != text.end()) {
                    ADD_FAILURE() << "row " << r << " column " << col
                                  << " holds raw bytes: " << text.toUtf8().toHex(' ').toStdString();
                    r = model->rowCount();
                    break;
                }
            }

        // The Statistics trees show the chosen protocol's items.
        const QList<PTC_STAT>* stats = w->protocolInstance()->statList(w->statIndex());
        auto* nav = w->findChild<QTreeWidget*>(QStringLiteral("navTreeWidget"));
        if (stats && !stats->isEmpty())
            EXPECT_GT(nav->topLevelItemCount(), 0);

        // The rows hold what the bus carried, between the start and stop rows.
        for (const char* row : c.carried)
            EXPECT_GT(rowsReading(w, row), 0) << row;
        const auto rowHolds = [&](int r, const QString& text) {
            for (int col = 0; col < model->columnCount(); ++col)
                if (model->index(r, col).data().toString() == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(rowHolds(0, "*** Capture Started"));
        EXPECT_TRUE(rowHolds(model->rowCount() - 1, "*** Capture Stopped"));

        // The dock holds this protocol's editor, or none.
        QWidget* editor = filterEditor(w);
        EXPECT_EQ(editor != nullptr, c.control != nullptr);
        const QByteArray editorClass = editor ? editor->metaObject()->className() : "";
        const int code = w->protocolCode;
        if (c.control && editor) {
            EXPECT_GT(rowsReading(w, c.hidden), 0) << c.hidden;
            ASSERT_NO_FATAL_FAILURE(setControl(editor, c.control, c.text));
            w->filterPart()->on_m_FilterApply_clicked();
            EXPECT_TRUE(w->filterPart()->isFilterOn());
            ASSERT_TRUE(pump(w, [&] { return hidingDone(w); }));
            // The rows the filter names are gone, the others stay.
            EXPECT_EQ(rowsReading(w, c.hidden), 0) << c.hidden;
            EXPECT_GT(rowsReading(w, c.kept), 0) << c.kept;
        }
        const std::vector<std::string> before = cells(w);
        const std::vector<int> shown = shownRecords(w);
        // Messages and tunnels have a table of their own.
        const QByteArray name(c.protocol);
        const bool twoTables = name.startsWith("MCTP") || name == "LTPI";
        EXPECT_EQ(w->tableView(1)->isHidden(), !twoTables);

        const QString path = dir.path() + "/road.SXW";
        ASSERT_TRUE(save(w, path)) << main->lastSaveError.toStdString();
        ASSERT_TRUE(closeAll());
        PASubWindow* loaded = open(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->protocolCode, code);
        if (c.control)
            ASSERT_TRUE(pump(loaded, [&] { return hidingDone(loaded); }));
        const std::vector<std::string> after = cells(loaded);
        EXPECT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size() && i < before.size(); ++i)
            if (after[i] != before[i]) {
                ADD_FAILURE() << "saved " << before[i] << " opened " << after[i];
                break;
            }
        EXPECT_EQ(shownRecords(loaded), shown);
        EXPECT_EQ(loaded->tableView(1)->isHidden(), !twoTables);
        if (c.control) {
            QWidget* again = filterEditor(loaded);
            ASSERT_TRUE(again);
            EXPECT_EQ(QByteArray(again->metaObject()->className()), editorClass);
        }
        ASSERT_TRUE(closeAll());
    }
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

int g_runtimeWindowsMade = 0;

QWidget* makeRuntimeWindowForSwitch(PAProtocolInstance*, QWidget* window, int mode) {
    if (mode != 1)
        return nullptr;
    ++g_runtimeWindowsMade;
    auto* w = new QWidget(window, Qt::Window);
    w->setWindowTitle(QStringLiteral("Run-time view"));
    return w;
}

// A protocol row that makes a run-time window (no built-in one does): graph
// mode makes it once, the tool bar's window menu gets its entry (id 256),
// and the entry shows and hides it.
TEST_F(PAProtocolSwitch, GraphModeMakesTheRunTimeWindowOnceWithItsMenuEntry) {
    PAProtocolOps* row = paBuiltinProtocolRow(116);
    ASSERT_TRUE(row);
    const PAProtocolOps saved = *row;
    row->CreateRuntimeWidget = makeRuntimeWindowForSwitch;
    g_runtimeWindowsMade = 0;
    main->show();
    PASubWindow* w = addPage();
    ASSERT_TRUE(w);
    ASSERT_TRUE(choose(w, QStringLiteral("PWM")));
    ASSERT_NO_FATAL_FAILURE(capture(w, 1, 500));
    ASSERT_NO_FATAL_FAILURE(capture(w, 1, 500));
    *row = saved;
    EXPECT_EQ(1, g_runtimeWindowsMade);
    QWidget* runtime = w->protocolInstance()->runtimeWidget;
    ASSERT_TRUE(runtime);
    QAction* entry = nullptr;
    for (QAction* a : w->toolBar->windowMenu()->actions())
        if (a->data().toInt() == 256)
            entry = a;
    ASSERT_TRUE(entry);
    EXPECT_EQ(QStringLiteral("Run-time view"), entry->text());
    const bool shown = runtime->isVisible();
    emit w->toolBar->sig_bnPaShowExtraRuntimeWnd_clicked(256);
    EXPECT_NE(shown, runtime->isVisible());
    answers << QMessageBox::No; // the save question of the captured page
    ASSERT_TRUE(closeAll()) << titles.join(QLatin1Char(';')).toStdString();
}

// The road a user takes to a protocol of two reports: a new page, Protocol
// Select, the protocol, OK, Go. Each table shows its own report under its
// own columns, the packets' rows in the first, the messages' in the second.
TEST_F(PAProtocolSwitch, AProtocolOfTwoReportsChosenInTheDialogGetsTwoTables) {
    main->show();
    for (const char* name : {"MCTP over SMBus/I2C", "MCTP over I3C"}) {
        SCOPED_TRACE(name);
        PASubWindow* w = addPage();
        ASSERT_TRUE(w);
        ASSERT_TRUE(choose(w, QString::fromLatin1(name)));
        ASSERT_NO_FATAL_FAILURE(capture(w, 12, 5000));
        EXPECT_FALSE(w->tableView(1)->isHidden());
        PADataModel* packets = w->reportModel(0);
        PADataModel* messages = w->reportModel(1);
        ASSERT_NE(packets->recordList(), messages->recordList());
        quint64 messageRows = 0;
        for (int t = 0; t < 2; ++t) {
            const PARecordList* list = w->reportModel(t)->recordList();
            for (quint64 i = 0; i < list->size(); ++i) {
                EXPECT_EQ(list->at(i)->report, t) << "table " << t << " row " << i;
                if (t == 1 && list->at(i)->kind != PAReportRecord::kKindInfo)
                    ++messageRows;
            }
        }
        EXPECT_GT(messageRows, 0u);
        messages->doUpdateUI();
        EXPECT_EQ(messages->headerData(1, Qt::Horizontal).toString(), "MsgType");
        packets->doUpdateUI();
        EXPECT_EQ(packets->headerData(15, Qt::Horizontal).toString(), "RAW(h)");
        answers << QMessageBox::No; // the save question of the captured page
        ASSERT_TRUE(closeAll()) << titles.join(QLatin1Char(';')).toStdString();
        titles.clear();
    }
}

// The statistics items that hold a child list (USB PD's "Data", CAN's IDs,
// DALI, DP AUX): chosen in the left tree of a captured page, their children
// fill the right tree.
TEST_F(PAProtocolSwitch, AStatisticsItemsChildListFillsTheRightTree) {
    main->show();
    for (const char* name : {"USB PD", "CAN", "DALI", "DP AUX"}) {
        SCOPED_TRACE(name);
        PASubWindow* w = addPage();
        ASSERT_TRUE(w);
        ASSERT_TRUE(choose(w, QString::fromLatin1(name)));
        ASSERT_NO_FATAL_FAILURE(capture(w, 12, 5000));
        w->refreshStatistics();
        const QList<PTC_STAT>* stats = w->protocolInstance()->statList(w->statIndex());
        ASSERT_TRUE(stats);
        int withChildren = -1;
        for (int i = 0; i < stats->size() && withChildren < 0; ++i)
            if (stats->at(i).children && !stats->at(i).children->isEmpty())
                withChildren = i;
        ASSERT_GE(withChildren, 0) << "no item with a child list";
        auto* nav = w->findChild<QTreeWidget*>(QStringLiteral("navTreeWidget"));
        auto* stat = w->findChild<QTreeWidget*>(QStringLiteral("statTreeWidget"));
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(nav); *it && !item; ++it)
            if (int(quint32((*it)->data(0, Qt::UserRole).toInt()) >> 16) == withChildren)
                item = *it;
        ASSERT_TRUE(item);
        nav->setCurrentItem(item);
        item->setSelected(true);
        EXPECT_GT(stat->topLevelItemCount(), 0);
        QStringList shown;
        for (QTreeWidgetItemIterator it(stat); *it; ++it)
            shown << (*it)->text(0);
        EXPECT_EQ(shown.value(0).toStdString(),
                  QString::fromUtf8(stats->at(withChildren).children->at(0).caption).toStdString());
        answers << QMessageBox::No; // the save question of the captured page
        ASSERT_TRUE(closeAll()) << titles.join(QLatin1Char(';')).toStdString();
        titles.clear();
    }
}

} // namespace
