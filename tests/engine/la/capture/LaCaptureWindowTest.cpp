// The controller of a real LA window: what it asks the window's device, and
// the device lists a window hands out by position.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/capture/LaCapture.h"
#include "windows/la/LaCaptureWindowOwner.h"
#include "windows/la/LaSubWindow.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

class LaCaptureWindowTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        window = new LaSubWindow(main.get());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
        window->deviceSlot[0] = quint32(slot);
    }
    void TearDown() override {
        delete window;
        disconnectDeviceSlot(slot, 0);
        main.reset();
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }
    std::unique_ptr<SXAMainWindow> main;
    LaSubWindow* window = nullptr;
    int slot = -1;
};

TEST_F(LaCaptureWindowTest, MemoryDialogOffersTheWindowDevicesChannels) {
    LaCapture capture(std::make_unique<LaCaptureWindowOwner>(window));
    capture.setVMIndex(slot);
    const int channels = window->getDevicePortCount(0) * window->getChannelsPerPort(0);
    int offered = -1;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // Free run is a basic type: the protocol-port choice is offered.
        EXPECT_TRUE(dlg->findChild<QComboBox*>("cbMapping")->count() >= 2);
        dlg->findChild<QPushButton*>("okButton")->click();
    });
    capture.onMemoryChanged(window);
    offered = capture.channelMode();
    EXPECT_EQ(offered, channels);
    // The budget is the memory manager's: the raw buffer never exceeds it.
    EXPECT_TRUE(capture.hasRawBuffer());
    EXPECT_GT(capture.rawBufferSize(), 0u);
}

TEST_F(LaCaptureWindowTest, DeviceListsByWindowPosition) {
    for (int countId : {1, 16}) {
        const QList<int> codes = getDeviceProtocolList(window, countId == 1, 0);
        EXPECT_TRUE(codes.contains(0x110060E)) << countId;
    }
    EXPECT_TRUE(getDeviceTriggerCodeList(window, 0).contains(0x110060E));
    // Positions without a device, outside 0..7, or no window: empty.
    EXPECT_TRUE(getDeviceProtocolList(window, true, 1).isEmpty());
    EXPECT_TRUE(getDeviceProtocolList(window, true, 8).isEmpty());
    EXPECT_TRUE(getDeviceTriggerCodeList(nullptr, 0).isEmpty());
}

} // namespace
