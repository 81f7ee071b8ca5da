// The HID over I2C filter panel and settings page through their objects:
// the filter fields each box sets, the enable word, the page's address list
// and what OK and Default store.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CFilterWidget.h"
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CWidgetsRow.h"
#include "widgets/pa/protocols/hid_over_i2c/cHIDOverI2CSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

[[maybe_unused]] const bool kHIDOverI2CPanelsRegistered = (registerHIDOverI2CWidgets(), true);

TEST(HIDOverI2CFilterPanel, BoxesSetTheirFieldsAndShowThemBack) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(kHIDOverI2CProtocolCode), 1);
    auto* filter = static_cast<cHIDOverI2CFilter*>(instance.filter);
    std::unique_ptr<QWidget> w(instance.createFilterWidget(0, 0));
    auto* panel = qobject_cast<HIDOverI2CFilterWidget*>(w.get());
    ASSERT_TRUE(panel);
    HIDOverI2CFilterBlob& f = filter->blob();
    struct Case {
        const char* box;
        int HIDOverI2CFilterBlob::*field;
        int value;
    };
    const Case cases[] = {
        {"m_CK_HID", &HIDOverI2CFilterBlob::hideHidDescriptor, 1},
        {"m_CK_NotHID", &HIDOverI2CFilterBlob::hideNonHidDescriptor, 1},
        {"m_CK_ReportDesc", &HIDOverI2CFilterBlob::hideReportDescriptor, 1},
        {"m_CK_NotReportDesc", &HIDOverI2CFilterBlob::hideNonReportDescriptor, 1},
        {"m_CK_Read", &HIDOverI2CFilterBlob::hideRead, 2},
        {"m_CK_Write", &HIDOverI2CFilterBlob::hideWrite, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(filter->setFilter(nullptr, 0));
        panel->FilterUpdate2UI();
        auto* box = panel->findChild<QCheckBox*>(c.box);
        ASSERT_TRUE(box);
        box->setChecked(true);
        panel->FilterApply();
        EXPECT_EQ(f.header.enable, 1);
        for (const Case& other : cases)
            EXPECT_EQ(f.*other.field, &other == &c ? c.value : 0) << other.box;
        EXPECT_FALSE(panel->m_changed);
        // Shown back from the blob alone.
        box->setChecked(false);
        panel->FilterUpdate2UI();
        EXPECT_TRUE(box->isChecked());
        // Applying with nothing checked clears the field and keeps the enable.
        box->setChecked(false);
        panel->FilterApply();
        EXPECT_EQ(f.*c.field, 0);
        EXPECT_EQ(f.header.enable, 1);
    }
    panel->FilterClear();
    EXPECT_FALSE(filter->isEnabled());
}

TEST(HIDOverI2CSettingsPage, AddressModesOKAndDefault) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(kHIDOverI2CProtocolCode), 1);
    HIDOverI2CSettingsBlob& s = static_cast<cHIDOverI2CParam*>(instance.param)->blob();
    s.addressMode = 2;
    s.header.extPort = 0;
    s.sclChannel = 4;
    s.sdaChannel = 6;
    s.header.laThreshold = 1200;
    s.header.sampleRate = 1000000;
    std::unique_ptr<QWidget> w(instance.createSettingDlg(0));
    auto* page = qobject_cast<cHIDOverI2CSetDlg*>(w.get());
    ASSERT_TRUE(page);
    auto* modes = page->findChild<QComboBox*>("m_CB_AddrMode");
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(1), "8-bit addressing (Include R/W in Address)");
    EXPECT_EQ(modes->currentText(), "10-bit addressing");
    EXPECT_TRUE(page->m_thresWidget->isEnabled());

    modes->setCurrentIndex(1);
    page->SettingOK();
    EXPECT_EQ(s.addressMode, 1);
    EXPECT_EQ(s.header.sampleRate, 50000000u);
    EXPECT_EQ(s.portKind, 5);
    EXPECT_EQ(s.header.extPort, 0);
    EXPECT_EQ(s.sclChannel, 4);
    EXPECT_EQ(s.sdaChannel, 6);
    EXPECT_EQ(s.header.channelMask, (1u << 4) | (1u << 6));
    EXPECT_EQ(s.header.laThreshold, 1200);
    EXPECT_EQ(s.header.extThreshold, 1200);

    page->SettingDefault();
    page->SettingOK();
    EXPECT_EQ(s.addressMode, 0);
    EXPECT_EQ(s.header.extPort, 1);
    EXPECT_EQ(s.header.channelMask, 0xC000);
    EXPECT_EQ(s.header.laThreshold, 1600);
}

} // namespace
