// The sub-windows reach the main window through its services interface: the
// commands are virtual functions there and slots only in the main window, so
// each is connected once and runs the main window's own.
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/MainWindowServices.h"
#include "tests/app/MainWindowTestKit.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>

#include <map>

namespace {

TEST(MainWindowServices, InterfaceHoldsSignalsOnlyAndTheWindowEachSlotOnce) {
    const QMetaObject& base = MainWindowServices::staticMetaObject;
    // methodOffset skips the methods inherited from the base class, so only what the interface
    // itself declares is checked.
    for (int i = base.methodOffset(); i < base.methodCount(); ++i)
        EXPECT_EQ(base.method(i).methodType(), QMetaMethod::Signal)
            << base.method(i).methodSignature().constData();

    const QMetaObject& mo = SXAMainWindow::staticMetaObject;
    // Counted by full signature, so overloads with different parameters are separate entries.
    std::map<QByteArray, int> seen;
    // Starts at 0 to include inherited methods: a slot declared again in the window and also in a
    // base would count as 2.
    for (int i = 0; i < mo.methodCount(); ++i)
        ++seen[mo.method(i).methodSignature()];
    // A missing slot reads as 0 from the map and so fails the comparison with 1.
    for (const char* slot : {"on_actionRun_triggered()", "on_actionStop_triggered()", "onSave_triggered()",
                             "onSaveAs_triggered()", "on_subWindowActivated(QMdiSubWindow*)"})
        EXPECT_EQ(seen[QByteArray(slot)], 1) << slot;
    for (const auto& [signature, count] : seen)
        EXPECT_EQ(count, 1) << signature.constData();
}

class CountingMainWindow : public SXAMainWindow {
public:
    CountingMainWindow() : SXAMainWindow(StartupOptions{}) {}
    // Counts in place of running the real command, so a call through the interface shows up as a
    // number.
    void on_actionStop_triggered() override { ++stops; }
    void onSaveAs_triggered() override { ++saveAs; }
    int stops = 0;
    int saveAs = 0;
};

class MainWindowServicesWiring : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The base set-up already made a window. It is destroyed first, since reset with a new
        // object would build the second while the first still lives.
        main.reset();
        // main owns the window; this pointer only gives access to the counters and must not be
        // deleted.
        counting = new CountingMainWindow;
        main.reset(counting);
        // The scan in the base set-up went through the window just destroyed, so it is repeated
        // for this one.
        main->deviceManager()->quietScan();
    }
    CountingMainWindow* counting = nullptr;
};

TEST_F(MainWindowServicesWiring, ToolBarCommandsReachTheMainWindowOnce) {
    main->onAddLA_triggered();
    // The window just added is the last in the list.
    auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(main->subWindowCount() - 1));
    ASSERT_NE(la, nullptr);
    ASSERT_NE(la->toolBar, nullptr);
    EXPECT_EQ(la->mainWindow, static_cast<MainWindowServices*>(main.get()));

    emit la->toolBar->sig_bnStopCapture_clicked(false);
    emit la->toolBar->sig_bnSaveAsFile_clicked();
    // A missing connection would give 0 here and a doubled one 2.
    EXPECT_EQ(counting->stops, 1);
    EXPECT_EQ(counting->saveAs, 1);
}

} // namespace
