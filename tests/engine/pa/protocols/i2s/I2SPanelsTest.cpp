// The I2S settings page and filter panel through their objects: what a blob
// shows, what OK and Default write (the hidden bit order too), and the
// panel's Apply, Update and Clear.
#include "engine/pa/protocols/i2s/cI2SFilter.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "tests/engine/pa/protocols/PanelKit.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/i2s/I2SFilterWidget.h"
#include "widgets/pa/protocols/i2s/I2SWidgetsRow.h"
#include "widgets/pa/protocols/i2s/cI2SSetDlg.h"

#include <QComboBox>

namespace {

// Runs table-driven cases over the I2S settings page and the I2S filter panel, each on a new
// object built over a blob that the case has edited. The page cases go from blob to controls,
// through SettingOK and back to the blob. The panel cases go from combo box through FilterApply to
// the blob, and then a second panel has to read that blob back. The initializer below registers
// the widgets during program start-up, ahead of the test bodies that create them by protocol code.
[[maybe_unused]] const bool kI2SPanelsRegistered = (registerI2SWidgets(), true);

using Blob = I2SSettingsBlob;
using Page = PageKit<cI2SParam, cI2SSetDlg>;
using Panel = PanelKit<cI2SFilter, I2SFilterWidget>;

// What the blob must hold after OK, as list indexes and not as values: bits 15 is the entry for
// 16, just as choosing "24" stores 23. A case that gives {} expects these defaults.
struct Shown {
    int bits = 15, mode = 0, clk = 0, speed = 0, lsb = 0;
};

// The channel mask has one bit per input, so inputs 4, 5 and 6 give 0x10 + 0x20 + 0x40 = 0x0070.
// The sample rate follows clockIndex: 0, 1 and 2 give 20000000, 100000000 and 200000000, so
// choosing 50 MHz stores index 2 and a rate of four times that clock.
TEST(I2SSettingsPage, LoadOkAndDefault) {
    struct Case {
        const char* name;
        void (*edit)(Blob&);
        void (*choose)(Page&); // controls set before OK, or null
        Shown stored;
        quint16 mask;
        quint64 rate;
    } cases[] = {
        {"defaults", [](Blob&) {}, nullptr, {}, 0x0007, 20000000},
        {"inputs 4, 5 and 6",
         [](Blob& s) { s.clkChannel = 4, s.wsChannel = 5, s.dataChannel = 6; },
         nullptr,
         {},
         0x0070,
         20000000},
        {"stored choices",
         [](Blob& s) { s.dataBitsIndex = 23, s.i2sMode = 3, s.latchEdge = 1, s.clockIndex = 1; },
         nullptr,
         {23, 3, 1, 1, 0},
         0x0007,
         100000000},
        {"50 MHz and 24 bits chosen",
         [](Blob&) {},
         [](Page& p) {
             p.get<QComboBox>("m_CB_Speed")->setCurrentText(QStringLiteral("50 MHz"));
             p.get<QComboBox>("m_CB_Bits")->setCurrentText(QStringLiteral("24"));
         },
         {23, 0, 0, 2, 0},
         0x0007,
         200000000},
        {"indexes outside the lists show their first entries",
         [](Blob& s) { s.dataBitsIndex = 40, s.i2sMode = -1, s.clockIndex = 3, s.latchEdge = 2; },
         nullptr,
         {0, 0, 0, 0, 0},
         0x0007,
         20000000},
        {"the hidden bit order keeps the blob's",
         [](Blob& s) { s.bitOrder = 1; },
         nullptr,
         {15, 0, 0, 0, 1},
         0x0007,
         20000000},
        {"Default then OK clears it",
         [](Blob& s) { s.bitOrder = 1, s.clockIndex = 2, s.dataBitsIndex = 3; },
         [](Page& p) { p.page->SettingDefault(); },
         {},
         0x0007,
         20000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kI2SProtocolCode, c.edit);
        ASSERT_TRUE(p.page);
        EXPECT_TRUE(p.get<QComboBox>("m_CB_LSB")->isHidden());
        EXPECT_TRUE(p.get<QComboBox>("m_CB_Shift")->isHidden());
        // Three entries make clockIndex 3 the first value past the list, which is the one the
        // out-of-range case uses.
        EXPECT_EQ(3, p.get<QComboBox>("m_CB_Speed")->count());
        if (c.choose)
            c.choose(p);
        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(c.stored.bits, s.dataBitsIndex);
        EXPECT_EQ(c.stored.mode, s.i2sMode);
        EXPECT_EQ(c.stored.clk, s.latchEdge);
        EXPECT_EQ(c.stored.speed, s.clockIndex);
        EXPECT_EQ(c.stored.lsb, s.bitOrder);
        EXPECT_EQ(c.mask, s.header.channelMask);
        EXPECT_EQ(c.rate, s.header.sampleRate);
        // These fields have one expected value for all the cases, whatever the blob or the
        // controls held.
        EXPECT_EQ(0, s.header.extPort);
        EXPECT_EQ(1, s.always1);
        EXPECT_EQ(6, s.modeBit);
        EXPECT_EQ(1600, s.header.laThreshold);
    }
}

TEST(I2SFilterPanel, ApplyUpdateAndClear) {
    const struct {
        const char* name;
        int index;
        qint32 enable;
    } cases[] = {{"None switches the filter off", 0, 0}, {"Right", 1, 1}, {"Left", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter starts enabled, so the 0 expected for "None" has to come from Apply.
        Panel p(kI2SProtocolCode, [](I2SFilterBlob& f) { f.header.enable = 1; });
        ASSERT_TRUE(p.panel);
        auto* channel = p.get<QComboBox>("m_cbFilterCh");
        channel->setCurrentIndex(c.index);
        p.panel->FilterApply();
        EXPECT_EQ(c.index, p.blob().hideChannel);
        EXPECT_EQ(c.enable, p.blob().header.enable);
        EXPECT_FALSE(p.panel->m_changed);

        // A new panel over the same filter shows the channel.
        delete p.panel;
        // The old combo box went with the deleted panel, so both pointers are fetched again;
        // channel would dangle otherwise.
        p.panel = qobject_cast<I2SFilterWidget*>(p.instance.createFilterWidget(0, 0));
        channel = p.get<QComboBox>("m_cbFilterCh");
        p.panel->FilterUpdate2UI();
        EXPECT_EQ(c.index, channel->currentIndex());
        EXPECT_FALSE(p.panel->m_changed);

        // Clear has to reach the blob by itself, as no Apply follows it here.
        p.panel->FilterClear();
        EXPECT_EQ(0, p.blob().header.enable);
        EXPECT_EQ(0, channel->currentIndex());
    }
    // A channel from a file outside the list shows "None".
    Panel p(kI2SProtocolCode, [](I2SFilterBlob& f) { f.header.enable = 1, f.hideChannel = 7; });
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(0, p.get<QComboBox>("m_cbFilterCh")->currentIndex());
}

} // namespace
