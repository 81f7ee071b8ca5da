// The LA window as far as it goes: title, tool-bar wiring, device capabilities
// and the close handler with the simulated instrument.
#include "engine/foundation/DeviceRuntime.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "widgets/la/decode/LaCursorMove.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

class LaSubWindowTest : public EnvFixture {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
    }
    void TearDown() override {
        main.reset();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        EnvFixture::TearDown();
    }
    std::unique_ptr<SXAMainWindow> main;
};

TEST_F(LaSubWindowTest, TitleShowsTheFileNameAndTheChangeMark) {
    auto* w = new LaSubWindow(main.get());
    EXPECT_EQ(w->fileKind, 1);
    w->setFileName("C:/captures/run 1.SXW", 2);
    EXPECT_EQ(w->titleText(), "Logic Analyzer-run 1.SXW ");
    w->setFileName("D:\\a\\b.SXW", 2);
    w->setModified(true);
    EXPECT_EQ(w->titleText(), "Logic Analyzer-b.SXW*");
    delete w;
}

TEST_F(LaSubWindowTest, ToolBarReachesTheMainWindow) {
    auto* w = new LaSubWindow(main.get());
    // The window's tool bar waits for the first device-watch tick; this one
    // is not in the main window's area, so it is unlocked directly.
    w->onSetToolbarDisable(false);
    w->toolBar->findChild<QToolButton*>("bnLaStart")->click();
    EXPECT_TRUE(main->runFlag);
    w->toolBar->setCaptureRunning(true);
    w->toolBar->findChild<QToolButton*>("bnLaStop")->click();
    EXPECT_FALSE(main->runFlag);

    // Windows may be added, model code and demo come from the first device.
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->deviceSerial[0] = "VQSIM0001";
    w->updateModelCode(false);
    EXPECT_FALSE(w->toolBar->findChild<QToolButton*>("bnNewLA")->isEnabled());
    EXPECT_EQ(w->toolBar->deviceModelCode(), main->deviceManager()->entries[0].modelCode);
    EXPECT_FALSE(w->toolBar->isDemo());
    delete w;
}

TEST_F(LaSubWindowTest, WindowsChooseTheirToolBarVariant) {
    auto* la = new LaSubWindow(main.get());
    auto* pa = new PASubWindow(main.get());
    la->onSetToolbarDisable(false); // no device-watch tick here
    EXPECT_FALSE(la->toolBar->isPAMode());
    EXPECT_EQ(la->toolBar->findChild<QTabWidget*>("tabWidget")->count(), 4);
    EXPECT_TRUE(pa->toolBar->isPAMode());
    EXPECT_EQ(pa->toolBar->findChild<QTabWidget*>("tabWidget")->count(), 3);

    // The automatic threshold is not offered while devices are stacked.
    auto* autoThres = la->toolBar->findChild<QToolButton*>("bnAutoThres");
    la->toolBar->setCaptureRunning(false);
    EXPECT_TRUE(autoThres->isEnabled());
    la->deviceCount = 2;
    la->toolBar->setCaptureRunning(false);
    EXPECT_FALSE(autoThres->isEnabled());

    // The hide button hides the tool bar and its area.
    la->toolBar->findChild<QToolButton*>("tbHide_3")->click();
    EXPECT_TRUE(la->toolBar->isHidden());
    EXPECT_TRUE(la->toolBarCompanion->isHidden());
    delete la;
    delete pa;
}

TEST_F(LaSubWindowTest, CursorToolsJoinBothWindows) {
    auto* la = new LaSubWindow(main.get());
    auto* pa = new PASubWindow(main.get());
    la->onSetToolbarDisable(false);
    // The measurement bar sits in both status bars and shows the view's cursors at once.
    ASSERT_TRUE(la->cursorMeas());
    ASSERT_TRUE(pa->cursorMeas());
    EXPECT_EQ(la->cursorMeas()->parentWidget(), la->statusBar());
    EXPECT_NE(la->cursorMeas()->row(0)->valueText(), "TextLabel");
    EXPECT_NE(pa->cursorMeas()->row(0)->valueText(), "TextLabel");

    // The move tool lives on the cursor page, bound to the window's view.
    LaCursorMove* move = la->toolBar->cursorMove();
    ASSERT_TRUE(move);
    EXPECT_EQ(pa->toolBar->cursorMove(), nullptr);
    CHINFO r{};
    zeroChInfo(r);
    r.iLabelType = LABEL_CHANNEL;
    r.iHeight = 30;
    r.iDecoderIdx = -1;
    setLabelName(r, QStringLiteral("probe"));
    const qint32 ch = 5;
    setChannels(r, &ch, 1);
    ASSERT_TRUE(la->waveform->labelOperations().onAddLabel(&r));
    freeChInfo(r);
    EXPECT_TRUE(move->isEnabled());
    EXPECT_GE(move->findChild<QComboBox*>("cbChannel")->findText("probe(5)"), 0);

    // Enter on the cursor page moves the selected cursor to the left.
    QStringList sent;
    QObject::connect(move, &LaCursorMove::sig_CursorMoveByEdge,
                     [&](int ref, int c, int n, bool right, int, int, int) {
                         sent << QString("%1 %2 %3 %4").arg(ref).arg(c).arg(n).arg(right ? "R" : "L");
                     });
    auto* tabs = la->toolBar->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentWidget(la->toolBar->findChild<QWidget*>("tbTag"));
    la->toolBar->handleEnterKey();
    EXPECT_EQ(sent, QStringList({"1 1 1 L"}));

    // The delete and move-to menus follow the view's cursors both ways.
    auto cursorEntry = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    ASSERT_TRUE(la->waveform->session().cursorInfo.fShown[1]);
    QAction* delB = cursorEntry(la->toolBar->deleteCursorMenu(), "Cursor B");
    ASSERT_NE(delB, nullptr);
    delB->trigger();
    EXPECT_FALSE(la->waveform->session().cursorInfo.fShown[1]);
    EXPECT_EQ(cursorEntry(la->toolBar->deleteCursorMenu(), "Cursor B"), nullptr);
    EXPECT_FALSE(cursorEntry(la->toolBar->moveToMenu(), "Cursor B")->isVisible());
    emit la->toolBar->sigAddCursor_clicked();
    EXPECT_NE(cursorEntry(la->toolBar->deleteCursorMenu(), "Cursor B"), nullptr);
    EXPECT_TRUE(cursorEntry(la->toolBar->moveToMenu(), "Cursor B")->isVisible());
    delete la;
    delete pa;
}

TEST_F(LaSubWindowTest, CapabilitiesAndCloseGiveTheSlotsBack) {
    auto* w = new LaSubWindow(main.get());
    QMdiSubWindow* sub = main->mdiArea->addSubWindow(w);
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    EXPECT_TRUE(w->applyDeviceCapabilities());
    EXPECT_EQ(w->channelCount, 16);
    EXPECT_EQ(w->podCount, 1);

    // Busy: the close is refused and the device stays.
    w->busy = true;
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(isDeviceSlotTaken(slot));

    w->busy = false;
    EXPECT_TRUE(sub->close());
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_FALSE(isDeviceSlotTaken(slot));
}

TEST_F(LaSubWindowTest, StatusTickShowsTheConnection) {
    auto* w = new LaSubWindow(main.get());
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->deviceSerial[0] = "VQSIM0001";
    w->usbConnection = 3;
    w->holdsDevices = true;
    w->on_ChechVMConnect();
    EXPECT_EQ(w->statusLabel->text(), "Connected");
    EXPECT_EQ(w->toolBar->connectionCode(), 3);
    EXPECT_TRUE(w->statusTimer()->isActive());
    EXPECT_FALSE(w->isModified()); // the first snapshot is the baseline

    // A window that does not hold the devices does not tick.
    w->statusTimer()->stop();
    w->holdsDevices = false;
    w->on_ChechVMConnect();
    EXPECT_FALSE(w->statusTimer()->isActive());
    delete w;
}

} // namespace
