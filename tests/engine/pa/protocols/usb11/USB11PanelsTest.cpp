// The USB 1.1 filter panel and settings page offscreen, through their object
// names: each box's hide flag, Update and Clear, and what OK stores for the
// rate presets (speed and sample rate), the low-speed bound included.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/usb11/USB11FilterWidget.h"
#include "widgets/pa/protocols/usb11/USB11WidgetsRow.h"
#include "widgets/pa/protocols/usb11/cUSB11SetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets its own protocol instance, and opens the panel or the page it needs.
class USB11Panels : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first so that the instance can create this protocol's widgets when
        // openFilter or openPage asks for them.
        registerUSB11Widgets();
        ASSERT_EQ(1, instance.selectProtocol(kUSB11ProtocolCode));
        // The downcasts hold because selectProtocol has just filled the instance for the USB 1.1
        // code. They are unchecked, so another code in the line above would make them invalid.
        filter = static_cast<cUSB11Filter*>(instance.filter);
        param = static_cast<cUSB11Param*>(instance.param);
    }
    USB11FilterWidget* openFilter() {
        // qobject_cast gives null if the instance returns a different widget class, which is why
        // callers wrap this in ASSERT_TRUE.
        panel.reset(qobject_cast<USB11FilterWidget*>(instance.createFilterWidget(0, 0)));
        return panel.get();
    }
    cUSB11SetDlg* openPage() {
        page.reset(qobject_cast<cUSB11SetDlg*>(instance.createSettingDlg(0)));
        return page.get();
    }
    // Call openFilter first, since this goes through panel. A name that matches no box gives null.
    QCheckBox* box(const char* name) { return panel->findChild<QCheckBox*>(name); }

    // Declared ahead of panel and page on purpose to keep: members are destroyed in reverse order,
    // so the widgets go before the instance whose filter and settings they edit.
    PAProtocolInstance instance;
    cUSB11Filter* filter = nullptr;
    cUSB11Param* param = nullptr;
    std::unique_ptr<USB11FilterWidget> panel;
    std::unique_ptr<cUSB11SetDlg> page;
};

// flag is the index into the filter's hide array, which is also the record type number. The rows
// follow the box names, so the flags are not in ascending order.
const struct {
    const char* name;
    const char* caption;
    int flag;
} kBoxes[] = {
    {"m_CK_ACK", "ACK Packet", 6},     {"m_CK_DATA0", "DATA0 Packet", 4}, {"m_CK_DATA1", "DATA1 Packet", 5},
    {"m_CK_IN", "IN Packet", 1},       {"m_CK_NACK", "NACK Packet", 7},   {"m_CK_OUT", "OUT Packet", 2},
    {"m_CK_PRE", "PRE Packet", 9},     {"m_CK_SETUP", "SETUP Packet", 3}, {"m_CK_SOF", "SOF Packet", 0},
    {"m_CK_STALL", "STALL Packet", 8},
};

TEST_F(USB11Panels, EachBoxSetsItsOwnHideFlag) {
    ASSERT_TRUE(openFilter());
    EXPECT_EQ(QSize(232, 312), panel->size());
    for (const auto& b : kBoxes) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(box(b.name));
        EXPECT_EQ(QString(b.caption), box(b.name)->text());
        // Unticks the box from the previous round, and enable is then put to 0 so that the 1
        // checked at the end can come from this round's Apply alone.
        panel->FilterClear();
        filter->blob().header.enable = 0;
        box(b.name)->setChecked(true);
        EXPECT_TRUE(panel->m_changed);
        panel->FilterApply();
        EXPECT_FALSE(panel->m_changed);
        // Going through every type, not just the expected one, also catches a box that sets a
        // second flag or leaves an old one behind.
        for (int type = 0; type < kUSB11FilterTypes; ++type)
            EXPECT_EQ(type == b.flag ? 1 : 0, filter->blob().hide[type]) << type;
        EXPECT_EQ(1, filter->blob().header.enable);
    }
}

TEST_F(USB11Panels, ApplyWithNoBoxKeepsEnableAndClearKeepsTheFlags) {
    ASSERT_TRUE(openFilter());
    // Apply rewrites the hide flags from the boxes, so hide[3] goes to 0 with nothing ticked. It
    // does not switch the filter off: enable keeps the 1 it had.
    filter->blob().header.enable = 1;
    filter->blob().hide[3] = 1;
    panel->FilterApply();
    EXPECT_EQ(0, filter->blob().hide[3]);
    EXPECT_EQ(1, filter->blob().header.enable);

    box("m_CK_SETUP")->setChecked(true);
    panel->FilterApply();
    // Clear unticks the boxes and switches the filter off, but the stored hide flags stay as the
    // last Apply left them. Code that reads hide has to look at enable as well.
    panel->FilterClear();
    EXPECT_FALSE(box("m_CK_SETUP")->isChecked());
    EXPECT_EQ(0, filter->blob().header.enable);
    EXPECT_EQ(1, filter->blob().hide[3]);
}

TEST_F(USB11Panels, UpdateShowsAnEnabledFilterOnly) {
    ASSERT_TRUE(openFilter());
    filter->blob().hide[8] = 1;
    filter->blob().hide[0] = 1;
    // This tick contradicts the stored flags, so it shows whether Update has touched the boxes.
    box("m_CK_IN")->setChecked(true);

    // With the filter disabled, Update leaves the boxes alone: IN keeps its tick and STALL stays
    // clear despite hide[8]. It still resets m_changed, which the tick had set.
    filter->blob().header.enable = 0;
    panel->FilterUpdate2UI();
    EXPECT_TRUE(box("m_CK_IN")->isChecked());
    EXPECT_FALSE(box("m_CK_STALL")->isChecked());
    EXPECT_FALSE(panel->m_changed);

    // Once enabled, the stored flags win in both directions: STALL and SOF become ticked and IN
    // loses its tick.
    filter->blob().header.enable = 1;
    panel->FilterUpdate2UI();
    EXPECT_FALSE(box("m_CK_IN")->isChecked());
    EXPECT_TRUE(box("m_CK_STALL")->isChecked());
    EXPECT_TRUE(box("m_CK_SOF")->isChecked());
    EXPECT_FALSE(box("m_CK_PRE")->isChecked());
    EXPECT_FALSE(panel->m_changed);
}

// The speed is not chosen directly but follows from the rate: up to and including 2000000 is low
// speed sampled at 100 MHz, and 2001000 is already full speed at 200 MHz.
TEST_F(USB11Panels, OkStoresRateSpeedSampleRateChannelsAndThreshold) {
    struct Case {
        const char* what;
        int preset; // combo index, -1: rate set directly
        int rate;   // when set directly
        int storedRate;
        int fullSpeed;
        quint64 sampleRate;
    } cases[] = {
        {"\"1500\" preset", 1, 0, 1500000, 0, 100000000},
        {"\"12000\" preset", 0, 0, 12000000, 1, 200000000},
        {"2 Mbit/s is still low speed", -1, 2000000, 2000000, 0, 100000000},
        {"just past it is full speed", -1, 2001000, 2001000, 1, 200000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The param object is shared by the rounds, so each starts from the defaults and not from
        // what the previous OK stored.
        param->setDefaults();
        param->blob().setupShift = 0;
        ASSERT_TRUE(openPage());
        // Opening the page is enough to bring setupShift from 0 back to 6, before OK is pressed.
        EXPECT_EQ(6, param->blob().setupShift);
        cChannelWidget* ch = page->m_channelWidget;
        ASSERT_EQ(2, ch->m_DataRateCombo->count());
        EXPECT_EQ(QString("12000"), ch->m_DataRateCombo->itemText(0));
        EXPECT_EQ(QString("1500"), ch->m_DataRateCombo->itemText(1));
        // The presets show kbit/s while setDataRate takes bit/s: item "1500" is stored as 1500000.
        if (c.preset >= 0)
            ch->m_DataRateCombo->setCurrentIndex(c.preset);
        else
            ch->setDataRate(c.rate);
        ch->setChannel(0, 5);
        ch->setChannel(1, 9);
        page->m_thresWidget->setThreshold(1200);
        page->SettingOK();
        const USB11SettingsBlob& s = param->blob();
        EXPECT_EQ(c.storedRate, s.header.dataRate);
        EXPECT_EQ(c.fullSpeed, s.fullSpeed);
        EXPECT_EQ(c.sampleRate, s.header.sampleRate);
        EXPECT_EQ(5, s.dpChannel);
        EXPECT_EQ(9, s.dnChannel);
        // The mask stays at 0x3FFF, the low 14 bits, and is not narrowed to the chosen channels 5
        // and 9.
        EXPECT_EQ(0x3FFF, s.header.channelMask);
        EXPECT_EQ(0, s.header.extPort);
        EXPECT_EQ(1200, s.header.laThreshold);
    }
}

TEST_F(USB11Panels, DefaultResetsChannelsAndThresholdButNotTheRate) {
    ASSERT_TRUE(openPage());
    cChannelWidget* ch = page->m_channelWidget;
    // Every value set here differs from its default, so a control that SettingDefault skips can be
    // told from one it resets.
    ch->m_DataRateCombo->setCurrentIndex(1);
    ch->setChannel(0, 7);
    ch->setChannel(1, 8);
    page->m_thresWidget->setThreshold(900);
    page->SettingDefault();
    EXPECT_EQ(1, ch->m_DataRateCombo->currentIndex());
    // SettingDefault is checked through the stored blob, so OK has to follow it. The rate chosen
    // before, 1500000, survives both steps.
    page->SettingOK();
    const USB11SettingsBlob& s = param->blob();
    EXPECT_EQ(0, s.dpChannel);
    EXPECT_EQ(1, s.dnChannel);
    EXPECT_EQ(1600, s.header.laThreshold);
    EXPECT_EQ(1500000, s.header.dataRate);
}

} // namespace
