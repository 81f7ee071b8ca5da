// Each protocol page sets its channel panel's rate-detection kind, and a
// detection the panel starts on the simulated instrument carries it.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "widgets/pa/framework/cDetectDataRate.h"
#include "windows/pa/PAProtocolModules.h"
#include "PAWindowKit.h"

#include <memory>

namespace {

// Takes one protocol at a time from its code to a settings page, reads the detection kind off the
// page's channel panel, then starts a detection there and reads the kind again from the one that
// is running. The running detection is reached through the channel widget's class and not through
// a panel, so each round stops it before the next one starts. A device must be connected in slot 0
// before the first page is built.
class PARateDetectKind : public pawindowkit::Fixture {};

TEST_F(PARateDetectKind, EachPageHandsItsKindToTheDetection) {
    paRegisterProtocolModules();
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    ASSERT_EQ(slot, 0); // the current device of the settings pages
    const struct {
        const char* name;
        int code;
        int kind;
    } cases[] = {
        {"I2C", 100, 17},
        {"SPI", 101, 19},
        {"UART", 102, 22},
        {"MDIO", 103, 12},
        {"CAN", 104, 16},
        {"LIN", 110, 14},
        {"USB 1.1", 111, 14},
        {"PROFIBUS", 112, 14},
        {"I2S", 113, 11},
        {"BiSS-C", 115, 8},
        {"Modbus", 117, 22},
        {"SMBus", 118, 17},
        {"PMBus", 119, 17},
        {"HID over I2C", 121, 17},
        {"DALI", 122, 13},
        {"USB PD", 124, 11},
        {"I3C", 125, 17},
        {"DP AUX", 126, 12},
        {"LTPI", 0x0110060E, 19},
        {"10BASE-T1S", 0x1100514, 16},
        {"MCTP over SMBus/I2C", kMCTPOverSMBusCode, 17},
        {"MCTP over I3C", kMCTPOverI3CCode, 17},
    };
    for (const auto& c : cases) {
        // Puts the protocol's name into a failure message, as the numbers compared below do not
        // tell which row failed.
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        ASSERT_GT(instance.selectProtocol(c.code), 0);
        // Declared after the instance, so it is destroyed first at the end of each round.
        std::unique_ptr<QWidget> page(instance.createSettingDlg(0));
        ASSERT_TRUE(page);
        auto* common = qobject_cast<cCommonSetDlg*>(page.get());
        ASSERT_TRUE(common);
        cChannelWidget* panel = common->m_channelWidget;
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->rateDetectKind, c.kind);
        panel->restartRateDetection();
        cDetectDataRate* running = cChannelWidget::runningDetection();
        ASSERT_TRUE(running);
        EXPECT_EQ(running->rateDetectKind, c.kind);
        // Stopped while its page still exists; the true result shows that there was a detection to
        // stop.
        EXPECT_TRUE(cChannelWidget::stopRunningDetection());
    }
    // A panel no page has set keeps the default.
    cChannelWidget bare;
    EXPECT_EQ(bare.rateDetectKind, 32);
    disconnectDeviceSlot(slot, 0);
}

} // namespace
