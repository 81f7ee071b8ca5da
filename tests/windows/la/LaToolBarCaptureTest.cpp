// The tool bar's capture settings and device state on the simulated demo
// models: offered rates, captions and model rules per model family and bus
// speed, the trigger and clock-mode rules, the quick-set menu and the quick
// environment selection through its confirmation dialog.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/Formatting.h"
#include "widgets/foundation/MyWidgetAction.h"
#include "engine/la/capture/BasicTriggerPrograms.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/la/capture/QuickSetConfirmDialog.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/MySeparateAction.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaPopupScrollBar.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

template <class T = QWidget> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QLatin1String(name));
}

QString text(QWidget* w, const char* button) {
    return child<QAbstractButton>(w, button)->text();
}

// The texts of a menu's entries; captioned separators as "[caption]",
// submenus as "name{entries}".
QStringList entries(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (auto* sep = qobject_cast<MySeparateAction*>(a))
            out << "[" + sep->caption() + "]";
        else if (a->menu())
            out << a->text() + "{" + entries(a->menu()).join(",") + "}";
        else
            out << a->text();
    }
    return out;
}

QAction* entry(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions())
        if (a->text() == name && !qobject_cast<MySeparateAction*>(a))
            return a;
    return nullptr;
}

class ToolBarDeviceTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
    }
    void TearDown() override {
        for (int s : taken)
            disconnectDeviceSlot(s, 0);
        main.reset();
        setCurrentModelFamily(0);
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }
    // A demo device of the model in the window's first position, at the
    // given bus speed; the model code reaches the tool bar as the main
    // window passes it on.
    void attach(VirtualSubWindow* w, int model, int usbSpeed, const QString& serial = QString()) {
        int slot = 32;
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, model, currentModelFamily()));
        taken << slot;
        unsigned family = 0;
        quint32 protocol = 0;
        lookupModelFamily(quint32(model), &family, &protocol);
        setCurrentModelFamily(family);
        w->deviceSlot[0] = quint32(slot);
        w->deviceSerial[0] = serial;
        w->usbConnection = usbSpeed;
        w->toolBar->refreshForDevice(usbSpeed, true);
        w->updateModelCode(true);
    }
    std::unique_ptr<SXAMainWindow> main;
    QList<int> taken;
};

// ---- offered rates, captions and model rules, one row per demo model ----

TEST_F(ToolBarDeviceTest, RatesCaptionsAndRulesPerModelFamilyAndBusSpeed) {
    const QList<qint64> usb3 = {800000000, 400000000, 200000000, 100000000, 50000000, 20000000, 10000000};
    const QList<qint64> usb2 = {50000000, 20000000, 10000000};
    struct Case {
        int model;
        int usb;
        QList<qint64> rates;
        const char* caption; // the rate selected when nothing was chosen yet
        qint64 memoryMiB;    // the device's memory: refreshes keep the menu
        bool batch, autoThres, timingCheck, secondPod;
    } const cases[] = {
        {131, 3, usb3, "16CH@200MHz (5ns)", 2048, false, false, false, true},
        {111, 2, usb2, "16CH@50MHz (20ns)", 2048, false, false, false, false},
        {201, 3, usb3, "16CH@200MHz (5ns)", 4000, true, false, true, false},
        {221, 1, usb2, "16CH@50MHz (20ns)", 4000, true, false, true, false},
        {271, 3, usb3, "16CH@200MHz (5ns)", 4000, true, false, true, false},
        {281, 2, usb2, "16CH@50MHz (20ns)", 4000, true, false, true, false},
        {302, 3, usb3, "16CH@200MHz (5ns)", 1024, true, false, false, false},
        {312, 0, usb3, "16CH@200MHz (5ns)", 1024, true, false, false, false},
        {402, 3, usb3, "16CH@200MHz (5ns)", 4000, true, true, true, false},
        {404, 2, usb2, "16CH@50MHz (20ns)", 4000, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto* w = new LaSubWindow(main.get());
        attach(w, c.model, c.usb, "VQSIM0001");
        LaToolBar* bar = w->toolBar;
        EXPECT_EQ(bar->sampleRateList(false), c.rates);
        EXPECT_EQ(text(bar, "bnSampleRate"), c.caption);
        // The choice reached the capture controller.
        EXPECT_EQ(w->capture()->sampleRate(false), c.usb == 1 || c.usb == 2 ? 50000000 : 200000000);
        EXPECT_EQ(qint64(w->getDeviceMemoryBytes(0) >> 20), c.memoryMiB);
        // The controller takes the device and reports its memory depth.
        w->applyDeviceCapabilities();
        EXPECT_EQ(text(bar, "bnLaMemory"), "Memory\n250MB");
        auto* top = qobject_cast<MyWidgetAction*>(bar->sampleRateMenu()->actions().value(0));
        ASSERT_TRUE(top);
        EXPECT_EQ(top->mainText(), c.usb == 1 || c.usb == 2 ? "16CH@50MHz" : "8CH@800MHz");
        EXPECT_EQ(child(bar, "bnBatchCvt")->isEnabledTo(bar), c.batch);
        EXPECT_EQ(child(bar, "bnImport")->isEnabledTo(bar), c.batch);
        EXPECT_EQ(!child(bar, "bnAutoThres")->isHidden(), c.autoThres);
        EXPECT_EQ(child(bar, "bnTimingCheck")->isEnabledTo(bar), c.timingCheck);
        EXPECT_EQ(!bar->thresholdPopup()->findChild<QWidget*>("slSlider2")->isHidden(), c.secondPod);
        EXPECT_TRUE(child(bar, "pbConnectDSO")->isEnabledTo(bar)); // one device with a serial number
        delete w;
    }

    // The PA window goes down to 10 kHz.
    auto* pa = new PASubWindow(main.get());
    attach(pa, 131, 3, "VQSIM0001");
    const QList<qint64> all = LaToolBar::sampleRateTable();
    EXPECT_EQ(pa->toolBar->sampleRateList(true), all);
    EXPECT_EQ(all.size(), 16);
    EXPECT_EQ(all.last(), 10000);
    delete pa;
}

TEST_F(ToolBarDeviceTest, CaptionsNameTheChannelsTheCaptureKeeps) {
    auto* w = new LaSubWindow(main.get());
    attach(w, 402, 3, "VQSIM0001");
    LaToolBar* bar = w->toolBar;
    QMenu* menu = bar->sampleRateMenu();
    ASSERT_EQ(menu->actions().size(), 7);

    // Every entry names the channels a capture at its rate keeps (one byte
    // of data from 800 MHz on).
    LaCapture probe(static_cast<LaCaptureOwner*>(nullptr));
    qulonglong width = 0;
    QObject::connect(&probe, &LaCapture::sig_UpdateDataWidth,
                     [&width](qulonglong lo, qulonglong) { width = lo; });
    for (QAction* a : menu->actions()) {
        probe.setSampleRate(a->data().toLongLong());
        probe.on_ThreadFinish();
        const QString channels = width == 0xFF ? "8CH@" : "16CH@";
        EXPECT_TRUE(qobject_cast<MyWidgetAction*>(a)->mainText().startsWith(channels))
            << a->data().toLongLong();
    }
    menu->actions().first()->trigger();
    EXPECT_EQ(text(bar, "bnSampleRate"), "8CH@800MHz (1.25ns)");
    EXPECT_EQ(w->capture()->sampleRate(false), 800000000);
    EXPECT_EQ(bar->sampleRateIndex(), 0);
    // The window's report at exactly 800 MHz names 8 channels as well.
    TRIG trig{};
    trig.sampleRate = 800000000;
    trig.triggerType = 0;
    qint32 thresholds[2] = {1600, 900};
    bar->on_LaCaptureInfoUpdate(&trig, 0, thresholds, 0, 0, false, false);
    EXPECT_EQ(text(bar, "bnSampleRate"), "8CH@800MHz (1.25ns)");
    EXPECT_EQ(bar->threshold_mv(1), 900);

    // A reported rate outside the table keeps the index; a flagged block
    // keeps the caption.
    trig.sampleRate = 300000000;
    bar->on_LaCaptureInfoUpdate(&trig, 0, thresholds, 0, 0, false, false);
    EXPECT_EQ(text(bar, "bnSampleRate"), "16CH@300MHz (3.333ns)");
    EXPECT_EQ(bar->sampleRateIndex(), 0);
    trig.sampleRate = 100000000;
    trig.flags = 0x80;
    bar->on_LaCaptureInfoUpdate(&trig, 0, thresholds, 0, 0, false, false);
    EXPECT_EQ(text(bar, "bnSampleRate"), "16CH@300MHz (3.333ns)");

    // A remembered rate within the bounds stays, without a signal.
    menu->actions().at(5)->trigger(); // 20 MHz
    int changes = 0;
    QObject::connect(bar, &LaToolBar::sig_SampleRateChanged, [&changes] { ++changes; });
    bar->rebuildSampleRateMenu();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(text(bar, "bnSampleRate"), "16CH@20MHz (50ns)");

    // Memory caption: the window's text, "Logger" without one, the channels.
    bar->on_LaRecLengthUpdate(formatMegabytes(250 << 20), QString(), QString());
    EXPECT_EQ(text(bar, "bnLaMemory"), "Memory\n250MB");
    bar->on_LaRecLengthUpdate(QString(), "8", QString());
    EXPECT_EQ(text(bar, "bnLaMemory"), "Memory\nLogger - 8CH");
    delete w;
}

TEST_F(ToolBarDeviceTest, SampleRateMenuFollowsTheBusSpeed) {
    // A window without a device: the 200 MHz default bounds the menu.
    auto* w = new LaSubWindow(main.get());
    EXPECT_EQ(w->toolBar->sampleRateList(true),
              (QList<qint64>{200000000, 100000000, 50000000, 20000000, 10000000}));
    // Over USB 2.0 the remembered 200 MHz is out of reach: the first entry.
    w->toolBar->refreshForDevice(2, true);
    EXPECT_EQ(w->toolBar->sampleRateList(false).first(), 50000000);
    EXPECT_EQ(text(w->toolBar, "bnSampleRate"), "16CH@50MHz (20ns)");
    delete w;

    // A device with memory: the same speed keeps the menu, a move across
    // the USB 2.0 limit follows it.
    w = new LaSubWindow(main.get());
    attach(w, 402, 3, "VQSIM0001");
    w->toolBar->sampleRateMenu()->actions().first()->trigger(); // 800 MHz
    w->toolBar->refreshForDevice(3, false);
    w->toolBar->refreshForDevice(3, true);
    EXPECT_EQ(w->capture()->sampleRate(false), 800000000);
    w->toolBar->refreshForDevice(2, false);
    EXPECT_EQ(w->toolBar->sampleRateList(false).first(), 50000000);
    EXPECT_EQ(w->capture()->sampleRate(false), 50000000);
    delete w;
}

// ---- trigger menu and clock modes ----

TEST_F(ToolBarDeviceTest, TriggerMenuOrderAndStackedDevices) {
    auto* w = new LaSubWindow(main.get());
    attach(w, 131, 3, "VQSIM0001");
    QStringList menu = entries(w->toolBar->triggerMenu());
    ASSERT_GE(menu.size(), 8);
    EXPECT_EQ(menu.mid(0, 5), (QStringList{"Free Run", "Single Level", "Width", "Timeout", "External"}));
    EXPECT_EQ(menu.at(6), "[Protocol]");
    EXPECT_TRUE(menu.contains("MCTP over I3C"));
    EXPECT_TRUE(menu.contains("MCTP over SMBus/I2C"));
    EXPECT_FALSE(menu.contains("MCTP over SMBus"));
    EXPECT_TRUE(entry(w->toolBar->triggerMenu(), "MCTP over I3C")->isEnabled());
    // Protocols by name in code-unit order: upper case first.
    const int bissc = menu.indexOf("BiSS-C"), can = menu.indexOf("CAN"), dp = menu.indexOf("DP_AuxCh");
    EXPECT_TRUE(bissc < can && can < dp) << menu.join(",").toStdString();
    EXPECT_EQ(text(w->toolBar, "bnTrigger"), "Trigger\nFree Run");

    w->deviceCount = 2;
    w->toolBar->rebuildTriggerMenu();
    EXPECT_EQ(entries(w->toolBar->triggerMenu()), (QStringList{"Free Run", "Single Level", "External"}));
    delete w;
}

// Presses OK on the trigger dialog the next menu pick opens (width and
// timeout open theirs modally); the dialogs' own forms have their own tests.
void okNextTriggerDialog() {
    // Polls: the pick may run the event loop before the dialog is up.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        QWidget* dlg = QApplication::activeModalWidget();
        auto* ok = dlg ? dlg->findChild<QPushButton*>("bnOK") : nullptr;
        if (!ok)
            return;
        poll->stop();
        poll->deleteLater();
        ok->click();
    });
    poll->start(5);
}

TEST_F(ToolBarDeviceTest, ClockModeAndTriggerKeepEachOtherValid) {
    auto* w = new LaSubWindow(main.get());
    attach(w, 131, 3, "VQSIM0001");
    LaToolBar* bar = w->toolBar;
    QMenu* trig = bar->triggerMenu();
    QMenu* clk = bar->clockModeMenu();
    QStringList hints;
    QList<int> types, modes;
    QObject::connect(bar, &LaToolBar::sig_ShowMsgHintOnWfmArea, [&hints](QString s) { hints << s; });
    QObject::connect(bar, &LaToolBar::sig_TrigTypeSelected, [&types](int t) { types << t; });
    QObject::connect(bar, &LaToolBar::sig_UpdateClkMode, [&modes](int m) { modes << m; });

    // Width, then a synchronous mode: back to Free Run with the hint.
    okNextTriggerDialog();
    entry(trig, "Width")->trigger();
    EXPECT_EQ(w->capture()->triggerBlock().triggerType, 5);
    clk->actions().at(3)->trigger();
    EXPECT_EQ(types, (QList<int>{5, 0}));
    EXPECT_EQ(modes, QList<int>{3});
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith("Previous selected Trigger function")) << hints[0].toStdString();
    EXPECT_TRUE(entry(trig, "Free Run")->isChecked());
    EXPECT_FALSE(entry(trig, "I2C")->isEnabled()); // protocol triggers off in sync modes
    EXPECT_EQ(text(bar, "pbExtClkMode"), LaToolBar::clockModeButtonTexts().at(3));
    EXPECT_EQ(w->capture()->clockMode(), 3);

    // External keeps the synchronous mode; Timeout returns to mode 0.
    hints.clear();
    modes.clear();
    entry(trig, "External")->trigger();
    EXPECT_TRUE(clk->actions().at(3)->isChecked());
    EXPECT_TRUE(hints.isEmpty());
    okNextTriggerDialog();
    entry(trig, "Timeout")->trigger();
    EXPECT_EQ(modes, QList<int>{0});
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0], "Sync. Mode doesn't support current trigger function, changed to Async. Mode!");
    EXPECT_TRUE(clk->actions().at(0)->isChecked());
    EXPECT_TRUE(entry(trig, "I2C")->isEnabled());
    EXPECT_EQ(text(bar, "bnTrigger"), "Trigger\nTimeout");

    // A protocol trigger and a synchronous mode: Free Run, and one switch.
    types.clear();
    hints.clear();
    okNextTriggerDialog();
    entry(trig, "SPI")->trigger();
    clk->actions().at(5)->trigger();
    EXPECT_EQ(types, (QList<int>{14, 0}));
    EXPECT_EQ(hints.size(), 1);
    EXPECT_EQ(w->capture()->triggerBlock().triggerType, 0);

    // The window's report checks its type and clock mode.
    TRIG block{};
    block.triggerType = 9;
    qint32 thresholds[2] = {1600, 1600};
    bar->on_LaCaptureInfoUpdate(&block, 0, thresholds, 4, 0, true, false);
    EXPECT_TRUE(entry(trig, "I2C")->isChecked());
    EXPECT_EQ(bar->triggerSelection(), trig->actions().indexOf(entry(trig, "I2C")));
    EXPECT_EQ(text(bar, "bnTrigger"), "Trigger\nI2C");
    EXPECT_TRUE(clk->actions().at(4)->isChecked());
    EXPECT_EQ(text(bar, "pbExtClkMode"), LaToolBar::clockModeButtonTexts().at(4));
    delete w;
}

// ---- model rules and captions ----

TEST_F(ToolBarDeviceTest, ScopeControlsFollowModelDevicesAndSerial) {
    auto* w = new LaSubWindow(main.get());
    LaToolBar* bar = w->toolBar;
    const char* scope[] = {"pbConnectDSO", "pbPhaseDelay", "lbDSO_SN", "lbPhaseDelay"};
    struct {
        int model;
        int devices;
        bool serial;
        bool on;
    } const cases[] = {{131, 1, true, true},
                       {100, 1, true, false},
                       {-120, 1, true, false},
                       {131, 1, false, false},
                       {402, 2, true, false}};
    for (const auto& c : cases) {
        w->deviceCount = c.devices;
        bar->applyModelCode(true, c.model, !c.serial);
        for (const char* n : scope)
            EXPECT_EQ(child(bar, n)->isEnabledTo(bar), c.on) << c.model << " " << n;
        EXPECT_EQ(bar->dsoStackAllowed(), c.on) << c.model;
    }
    // Two stacked devices: the automatic threshold is shown but disabled.
    EXPECT_FALSE(child(bar, "bnAutoThres")->isHidden());
    EXPECT_FALSE(child(bar, "bnAutoThres")->isEnabledTo(bar));
    bar->applyModelCode(true, 323, false);
    EXPECT_TRUE(child(bar, "bnBatchCvt")->isEnabledTo(bar));
    EXPECT_FALSE(child(bar, "bnImport")->isEnabledTo(bar));

    // Filter captions.
    bar->on_UpdateGlitchFilter("5ns", false);
    EXPECT_EQ(text(bar, "bnGlitchFilter"), "Glitch Filter\n< 5ns");
    bar->on_UpdateGlitchFilter("OFF", true);
    EXPECT_EQ(text(bar, "bnGlitchFilter"), "Glitch Filter\nOFF");
    bar->onSWFilterDisplayUpdate("0 ns");
    EXPECT_EQ(text(bar, "bnSWGlitchFilter"), "SWFilter\nOFF");
    bar->onSWFilterDisplayUpdate("12.5 us");
    EXPECT_EQ(text(bar, "bnSWGlitchFilter"), "SWFilter\n< 12.5 us");

    // Scope identity and phase.
    auto* sn = child<QLabel>(bar, "lbDSO_SN");
    auto* connectDso = child<QAbstractButton>(bar, "pbConnectDSO");
    connectDso->setCheckable(true);
    bar->on_DsoDataUpdate("SN42", 4);
    EXPECT_EQ(sn->text(), "SN42");
    EXPECT_TRUE(connectDso->isChecked());
    bar->on_DsoDataUpdate("SN42", 0);
    EXPECT_EQ(sn->text(), "Demo(SN42)");
    EXPECT_FALSE(connectDso->isChecked());
    bar->on_DsoDataUpdate("  ", 0);
    EXPECT_EQ(sn->text(), "Demo");
    bar->on_DsoDataUpdate(QString(), 0);
    EXPECT_EQ(sn->text(), "Demo");
    bar->on_DsoStackInfoUpdate(1250);
    EXPECT_EQ(text(bar, "pbPhaseDelay"), "1250 ps");
    int resets = 0;
    QObject::connect(bar, &LaToolBar::sigResetDsoPhase, [&resets] { ++resets; });
    bar->phaseDelayMenu()->actions().first()->trigger();
    EXPECT_EQ(text(bar, "pbPhaseDelay"), "0 ps");
    EXPECT_EQ(resets, 1);
    delete w;
}

// ---- quick-set menu ----

TEST_F(ToolBarDeviceTest, QuickSetMenuAndItsEnabling) {
    auto* w = new LaSubWindow(main.get());
    LaToolBar* bar = w->toolBar;
    bar->applyModelCode(false, 131, true);
    const QStringList menu = entries(bar->quickSetMenu());
    EXPECT_EQ(menu.mid(0, 4),
              (QStringList{"Default (LA)", "BiSS-C", "CAN{CAN Port,LA Port}", "DALI2{RS485 Port,LA Port}"}));
    EXPECT_TRUE(menu.contains("UART(RS232){RS485 Port,LA Port}"));
    EXPECT_TRUE(menu.contains("Modbus{RS485 Port,LA Port}"));
    EXPECT_TRUE(menu.contains("10BASE-T1S{10BASE-T1S Port,LA Port}"));
    EXPECT_TRUE(menu.contains("I2C{I2C Port,LA Port}"));
    EXPECT_EQ(menu.size(), 22);

    // Without a device: no option flags and no protocol list.
    bar->updateQuickSetEnabling();
    auto enabled = [bar](const QString& name, int sub) {
        QAction* a = entry(bar->quickSetMenu(), name);
        return (sub < 0 ? a : a->menu()->actions().at(sub))->isEnabled();
    };
    EXPECT_FALSE(enabled("CAN", 0));
    EXPECT_FALSE(enabled("CAN", 1));
    EXPECT_FALSE(enabled("UART(RS232)", 0));
    EXPECT_TRUE(enabled("UART(RS232)", 1));
    EXPECT_FALSE(enabled("Modbus", 0));
    EXPECT_FALSE(enabled("I2C", 0));
    EXPECT_TRUE(enabled("I2C", 1));
    EXPECT_FALSE(enabled("DALI2", 0)); // the protocol list alone
    EXPECT_FALSE(enabled("DALI2", 1));
    EXPECT_FALSE(enabled("DP_AuxCh", 0));
    for (const char* always : {"ProfiBus", "SMBus", "PMBus", "Default (LA)", "BiSS-C"})
        EXPECT_TRUE(enabled(always, -1)) << always;
    EXPECT_FALSE(enabled("SPI", -1));

    // The simulated device has the RS-485, CAN and I2C ports and the lists.
    attach(w, 131, 3, "VQSIM0001");
    bar->updateQuickSetEnabling();
    for (const char* name : {"CAN", "UART(RS232)", "Modbus", "I2C", "DALI2"})
        EXPECT_TRUE(enabled(name, 0)) << name;
    EXPECT_TRUE(enabled("SPI", -1));

    // The data carries the index and the port (the window's dialog is not
    // wanted here).
    QObject::disconnect(bar, &LaToolBar::sig_QuickEnvSelect, w, nullptr);
    QList<int> got;
    QObject::connect(bar, &LaToolBar::sig_QuickEnvSelect, [&got](int i, bool ext) { got << i << ext; });
    entry(bar->quickSetMenu(), "CAN")->menu()->actions().at(0)->trigger();
    entry(bar->quickSetMenu(), "SPI")->trigger();
    EXPECT_EQ(got, (QList<int>{2, 1, 18, 0}));
    delete w;
}

TEST_F(ToolBarDeviceTest, QuickSetMenuOfDecodersOnLaterFamilies) {
    DecoderPluginLists lists;
    lists.displayNames = QStringList{"ADC", "AccMeter", "BiSS"};
    lists.decoderNames = lists.displayNames;
    lists.fileNames = QStringList{"a", "b", "c"};
    setDecoderPluginLists(lists);
    auto* w = new LaSubWindow(main.get());
    setCurrentModelFamily(2);
    w->toolBar->applyModelCode(true, 271, false);
    QMenu* menu = w->toolBar->quickSetMenu();
    EXPECT_EQ(entries(menu), (QStringList{"Default (LA)", "[A]", "ADC", "AccMeter", "[B]", "BiSS"}));
    EXPECT_EQ(entry(menu, "BiSS")->data().toInt(), 514);

    // A decoder entry names the decoder; it never stands for a protocol row.
    int rows = 0;
    QStringList decoders;
    QObject::connect(w->toolBar, &LaToolBar::sig_QuickEnvSelect, [&rows] { ++rows; });
    QObject::connect(w->toolBar, &LaToolBar::sig_QuickEnvSelectLA, [&decoders](QString s) { decoders << s; });
    entry(menu, "BiSS")->trigger();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(decoders, QStringList{"BiSS"});
    delete w;
    setDecoderPluginLists(DecoderPluginLists());
}

// ---- menus asked to rebuild with the same entries ----

// Every action of a menu and its submenus, in menu order.
QList<QPointer<QAction>> actionsOf(QMenu* menu) {
    QList<QPointer<QAction>> out;
    for (QAction* a : menu->actions()) {
        out << a;
        if (a->menu())
            out << actionsOf(a->menu());
    }
    return out;
}

TEST_F(ToolBarDeviceTest, RebuildKeepsUnchangedEntriesWithTheStatesOfNewOnes) {
    auto* w = new LaSubWindow(main.get());
    attach(w, 131, 3, "VQSIM0001");
    LaToolBar* bar = w->toolBar;
    QMenu* menus[] = {bar->triggerMenu(), bar->sampleRateMenu(), bar->quickSetMenu()};
    QList<QPointer<QAction>> before[3];
    QStringList texts[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = actionsOf(menus[i]);
        texts[i] = entries(menus[i]);
    }

    // States other paths left behind (the clock-mode choice switches trigger
    // entries, the quick-set enabling works on the entries it finds).
    QPointer<QAction> can = entry(bar->triggerMenu(), "CAN");
    QPointer<QAction> freeRun = entry(bar->triggerMenu(), "Free Run");
    ASSERT_TRUE(can && freeRun);
    const bool canEnabled = can->isEnabled();
    can->setEnabled(!canEnabled);
    freeRun->setChecked(false);
    entry(bar->quickSetMenu(), "SPI")->setEnabled(false);

    w->updateModelCode(true);
    ASSERT_TRUE(can && freeRun) << "trigger entries made anew";
    EXPECT_EQ(can->isEnabled(), canEnabled) << "takes the state a rebuild gives";
    EXPECT_TRUE(freeRun->isChecked());
    // Quick-set entries read as new ones: all enabled.
    for (const QPointer<QAction>& a : actionsOf(bar->quickSetMenu()))
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries(menus[i]), texts[i]) << i;
        EXPECT_EQ(actionsOf(menus[i]), before[i]) << "menu " << i << " made anew";
    }

    // Changed inputs still give a new menu: a USB 2.0 connection caps the
    // rates, the decoder family replaces the protocol table, and the old
    // submenus go with their entries.
    bar->refreshForDevice(2, true);
    EXPECT_EQ(bar->sampleRateList(true).first(), 50000000);
    EXPECT_EQ(entries(bar->sampleRateMenu()).size(), bar->sampleRateList(false).size());
    setCurrentModelFamily(2);
    bar->rebuildQuickSetMenu();
    EXPECT_EQ(entries(bar->quickSetMenu()).first(), "Default (LA)");
    EXPECT_FALSE(entries(bar->quickSetMenu()).contains("CAN{CAN Port,LA Port}"));
    setCurrentModelFamily(0);
    bar->rebuildQuickSetMenu();
    EXPECT_TRUE(entries(bar->quickSetMenu()).contains("CAN{CAN Port,LA Port}"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int submenus = 0;
    for (QAction* a : bar->quickSetMenu()->actions())
        submenus += a->menu() ? 1 : 0;
    EXPECT_EQ(bar->quickSetMenu()->findChildren<QMenu*>().size(), submenus);
    delete w;
}

// ---- quick environment selection ----

// Answers the next quick-set dialog: clicks the named option buttons, then
// "Apply" (or "Cancel"); keeps what the dialog showed.
struct DialogAnswer {
    QStringList clicks;
    bool apply = true;
    QStringList shown; // bnRecTrig, bnRecSR, bnRecThres, bnCurTrig, bnCurSR, bnCurThres
    bool seen = false;
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* dlg = qobject_cast<QuickSetConfirmDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen = true;
            for (const char* n : {"bnRecTrig", "bnRecSR", "bnRecThres", "bnCurTrig", "bnCurSR", "bnCurThres"})
                shown << dlg->findChild<QPushButton*>(n)->text();
            for (const QString& c : clicks)
                dlg->findChild<QPushButton*>(c)->click();
            dlg->findChild<QPushButton*>(apply ? "bnOK" : "bnCancel")->click();
        });
    }
};

QByteArray lastDeviceCommand(int slot) {
    QLibrary lib(deviceRuntimeFileName());
    auto fn = reinterpret_cast<int (*)(int, int, void*, int)>(lib.resolve("simTestLastCommand"));
    if (!fn)
        return {};
    const int n = fn(slot, 1, nullptr, 0);
    QByteArray out(qMax(0, n), '\0');
    if (n > 0)
        fn(slot, 1, out.data(), n);
    return out;
}

TEST_F(ToolBarDeviceTest, QuickSetAppliesTheConfirmedSettings) {
    auto* w = new LaSubWindow(main.get());
    attach(w, 131, 3, "VQSIM0001");
    w->capture()->setVMIndex(int(w->deviceSlot[0]));
    const int labels = w->waveform->labelTable().count();

    // Cancel: nothing changes.
    DialogAnswer cancel;
    cancel.apply = false;
    cancel.arm();
    const qint64 rate = w->capture()->sampleRate(false);
    w->on_QuickEnvSel(15, false); // PWM
    EXPECT_TRUE(cancel.seen);
    EXPECT_EQ(w->capture()->sampleRate(false), rate);
    EXPECT_EQ(w->waveform->labelTable().count(), labels);

    // PWM through the tool bar's menu, everything recommended: the PWM
    // decoder's 200 MHz, 1.6 V, an edge on channel 0; its protocol row and
    // the row of its role replace the labels.
    DialogAnswer all;
    all.arm();
    entry(w->toolBar->quickSetMenu(), "PWM")->trigger();
    ASSERT_TRUE(all.seen);
    EXPECT_EQ(all.shown.mid(0, 3), (QStringList{"Single Level", "200MHz", "1.6V"}));
    EXPECT_EQ(all.shown.at(4), "200MHz");
    EXPECT_EQ(w->capture()->sampleRate(false), 200000000);
    EXPECT_EQ(w->capture()->triggerBlock().triggerType, 2);
    EXPECT_EQ(w->capture()->threshold(1), 1600);
    EXPECT_EQ(lastDeviceCommand(int(w->deviceSlot[0])), sxatest::readFixture("la/window/trig_channel0.bin"));
    const int pwmRows = w->waveform->labelTable().count();
    EXPECT_EQ(pwmRows, 2);
    EXPECT_EQ(w->waveform->session().decodeLabelNames().size(), 1);
    EXPECT_EQ(text(w->toolBar, "bnSampleRate"), "16CH@200MHz (5ns)");

    // The default row appends four channel labels when the labels are kept.
    DialogAnswer append;
    append.clicks = QStringList{"bnCurLabel"};
    append.arm();
    w->on_QuickEnvSel(0, false);
    EXPECT_EQ(w->waveform->labelTable().count(), pwmRows + 4);

    // I2C replaces the rows with its protocol row and one row per role.
    DialogAnswer i2c;
    i2c.arm();
    w->on_QuickEnvSel(7, false);
    ASSERT_TRUE(i2c.seen);
    EXPECT_EQ(i2c.shown.mid(0, 3), (QStringList{"I2C", "50MHz", "1.6V"}));
    EXPECT_EQ(w->capture()->triggerBlock().triggerType, 9);
    EXPECT_EQ(w->waveform->labelTable().count(), 3);
    EXPECT_EQ(w->waveform->session().decodeLabelNames().size(), 1);

    // MIPI I3C with the current rate and threshold kept: 900 mV proposed.
    DialogAnswer keep;
    keep.clicks = QStringList{"bnCurSR", "bnCurThres"};
    keep.arm();
    w->on_QuickEnvSel(9, false);
    ASSERT_TRUE(keep.seen);
    EXPECT_EQ(keep.shown.at(2), "900mV");
    EXPECT_EQ(w->capture()->sampleRate(false), 50000000);
    EXPECT_EQ(w->capture()->threshold(0), 1600);

    // An index that no row has does nothing.
    DialogAnswer none;
    none.arm();
    w->on_QuickEnvSel(5, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.seen);
    delete w;
}

TEST_F(ToolBarDeviceTest, QuickSetRatesOnStackedAndSlowDevices) {
    auto* w = new LaSubWindow(main.get());
    QuickSetParam p;
    for (auto& t : p.i64Threshold)
        t = 1600;
    struct {
        qint64 proposed;
        int usb;
        int devices;
        qint64 applied;
    } const cases[] = {{0, 2, 1, 50000000},
                       {0, 3, 1, 200000000},
                       {500000000, 3, 2, 200000000},
                       {500000000, 3, 1, 500000000},
                       {0, 1, 2, 50000000}};
    for (const auto& c : cases) {
        DialogAnswer a;
        a.arm();
        p.i64SampleRate = c.proposed;
        w->usbConnection = c.usb;
        w->deviceCount = c.devices;
        EXPECT_EQ(w->confirmQuickSet("SPI", &p), 3); // the labels replaced
        EXPECT_EQ(p.i64SampleRate, c.applied) << c.proposed << " " << c.usb << " " << c.devices;
    }
    delete w;
}

TEST(QuickSetConfirmDialog, ColumnsChoicesAndFlags) {
    QuickSetParam rec, cur;
    rec.i64SampleRate = 0;
    rec.iTrigType = 9;
    rec.fExtPort = 1;
    cur.i64SampleRate = 100000000;
    cur.iTrigType = 9;
    for (int i = 0; i < 16; ++i)
        rec.i64Threshold[i] = cur.i64Threshold[i] = 1600;
    cur.i64Threshold[1] = 900;
    QuickSetConfirmDialog dlg("I2C", rec, cur, 2, nullptr);
    auto* recTrig = dlg.optionButton(0, true);
    auto* curTrig = dlg.optionButton(0, false);
    EXPECT_EQ(dlg.findChild<QLabel*>("lbQuickSetType")->text(), "I2C");
    EXPECT_EQ(dlg.optionButton(1, true)->text(), "Maximum");
    EXPECT_EQ(dlg.optionButton(1, false)->text(), "100MHz");
    EXPECT_EQ(dlg.optionButton(2, true)->text(), "1.6V");
    EXPECT_EQ(dlg.optionButton(2, false)->text(), "1.6V/900mV");
    // Equal texts: the current value is chosen and the other cannot be.
    EXPECT_EQ(recTrig->text(), "I2C");
    EXPECT_FALSE(recTrig->isEnabled());
    EXPECT_TRUE(curTrig->isChecked());
    EXPECT_FALSE(curTrig->isEnabled()); // the dedicated port needs the protocol's trigger
    EXPECT_TRUE(dlg.optionButton(3, true)->isHidden());

    // Rows behave as radio pairs.
    dlg.optionButton(1, false)->click();
    dlg.optionButton(1, false)->click();
    EXPECT_TRUE(dlg.optionButton(1, false)->isChecked());
    EXPECT_FALSE(dlg.optionButton(1, true)->isChecked());
    EXPECT_TRUE(dlg.optionButton(1, true)->icon().isNull());
    dlg.optionButton(4, false)->click(); // append the labels
    dlg.findChild<QPushButton*>("bnOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.resultFlags(), QuickSetConfirmDialog::kThreshold | QuickSetConfirmDialog::kPort);

    const qint64 exact[2] = {1000, 1000};
    EXPECT_EQ(QuickSetConfirmDialog::thresholdText(exact, 2), "1000mV");
    EXPECT_EQ(QuickSetConfirmDialog::thresholdText(exact, 0), "1000mV");
}

// ---- the basic trigger programs against hand-made bytes ----

QByteArray bytesOf(const LA_TRIG_SETTING& s) {
    return QByteArray(reinterpret_cast<const char*>(&s), int(sizeof s));
}

TEST(BasicTriggerPrograms, ByteExactOnEveryRecord) {
    struct {
        const char* fixture;
        std::function<void(LA_TRIG_SETTING*)> build;
    } const cases[] = {
        {"la/window/trig_manual.bin", [](LA_TRIG_SETTING* s) { initManualTriggerProgram(s); }},
        {"la/window/trig_channel0.bin", [](LA_TRIG_SETTING* s) { initChannelTriggerProgram(s, 0, true); }},
        {"la/window/trig_channel15.bin", [](LA_TRIG_SETTING* s) { initChannelTriggerProgram(s, 15, true); }},
        {"la/window/trig_channel15_second.bin",
         [](LA_TRIG_SETTING* s) { initChannelTriggerProgram(s, 15, false); }},
    };
    for (const auto& c : cases) {
        const QByteArray expected = sxatest::readFixture(c.fixture);
        ASSERT_EQ(expected.size(), 256) << c.fixture;
        // Whatever the record held before is cleared.
        for (char fill : {char(0x00), char(0xA5)}) {
            LA_TRIG_SETTING s;
            std::memset(&s, fill, sizeof s);
            c.build(&s);
            EXPECT_EQ(bytesOf(s).toHex(), expected.toHex()) << c.fixture;
        }
    }
}

} // namespace
