// The CAN filter panel and settings page offscreen: what Apply writes into
// the filter blob and Update shows again, and what OK stores in the settings
// blob (input, rate bounds, the sample rate the data phase asks for, the
// sample point).
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "widgets/pa/protocols/can/CANFilterWidget.h"
#include "widgets/pa/protocols/can/CANWidgetsRow.h"
#include "widgets/pa/protocols/can/cCANSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const bool kCANPanelsRegistered = (registerCANWidgets(), true);

class CANFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kCANPanelsRegistered;
        ASSERT_EQ(1, instance.selectProtocol(104));
        panel.reset(qobject_cast<CANFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
        filter = static_cast<cCANFilter*>(instance.filter);
    }
    QLineEdit* edit(const char* name) { return panel->findChild<QLineEdit*>(name); }
    QCheckBox* box(const char* name) { return panel->findChild<QCheckBox*>(name); }

    PAProtocolInstance instance;
    std::unique_ptr<CANFilterWidget> panel;
    cCANFilter* filter = nullptr;
};

TEST_F(CANFilterPanel, ApplyWritesTheEnteredRanges) {
    struct Case {
        const char* name;
        std::function<void(CANFilterWidget*)> enter;
        std::function<void(CANFilterBlob&)> want; // applied to an empty enabled blob
    } cases[] = {
        {"nothing entered", [](CANFilterWidget*) {}, [](CANFilterBlob& f) { f.header.enable = 0; }},
        {"only to", [](CANFilterWidget* p) { p->findChild<QLineEdit*>("m_edIDTo1")->setText("7ff"); },
         [](CANFilterBlob& f) { f.idActive[0] = 1, f.idFrom[0] = 0, f.idTo[0] = 0x7FF; }},
        {"only from", [](CANFilterWidget* p) { p->findChild<QLineEdit*>("m_edIDFrom1")->setText("7FF"); },
         [](CANFilterBlob& f) { f.idActive[0] = 1, f.idFrom[0] = 0x7FF, f.idTo[0] = 0x1FFFFFFF; }},
        {"reversed, Not, second range",
         [](CANFilterWidget* p) {
             p->findChild<QLineEdit*>("m_edIDFrom2")->setText("200");
             p->findChild<QLineEdit*>("m_edIDTo2")->setText(" 100 ");
             p->findChild<QCheckBox*>("m_cbIDNot2")->setChecked(true);
         },
         [](CANFilterBlob& f) { f.idActive[1] = 1, f.idNot[1] = 1, f.idFrom[1] = 0x100, f.idTo[1] = 0x200; }},
        {"length from only",
         [](CANFilterWidget* p) { p->findChild<QLineEdit*>("m_cbLenFrom")->setText("8"); },
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthFrom = 8, f.lengthTo = 15; }},
        {"length Not, both",
         [](CANFilterWidget* p) {
             p->findChild<QLineEdit*>("m_cbLenFrom")->setText("64");
             p->findChild<QLineEdit*>("m_cbLenTo")->setText("0");
             p->findChild<QCheckBox*>("m_cbLenNot")->setChecked(true);
         },
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthNot = 1, f.lengthFrom = 0, f.lengthTo = 64; }},
        {"boxes",
         [](CANFilterWidget* p) {
             p->findChild<QCheckBox*>("m_cbStandardFrame")->setChecked(true);
             p->findChild<QCheckBox*>("m_cbExtendFrame")->setChecked(true);
             p->findChild<QCheckBox*>("m_cbError")->setChecked(true);
             // A Not box without a range is no criterion.
             p->findChild<QCheckBox*>("m_cbIDNot1")->setChecked(true);
         },
         [](CANFilterBlob& f) { f.formats = 3, f.error = 1; }},
    };
    for (const Case& c : cases) {
        panel->FilterClear();
        std::memset(&filter->blob(), 0, sizeof(CANFilterBlob));
        filter->blob().header.size = 84;
        c.enter(panel.get());
        panel->m_changed = true;
        panel->FilterApply();
        EXPECT_FALSE(panel->m_changed) << c.name;
        CANFilterBlob want{};
        want.header.size = 84;
        want.header.enable = 1;
        c.want(want);
        EXPECT_EQ(0, std::memcmp(&want, &filter->blob(), sizeof want)) << c.name;
    }
}

TEST_F(CANFilterPanel, RefusedEntriesLeaveTheFilterAsItWas) {
    for (const char* bad : {"ZZ", "20000000", "-1", "1 2"}) {
        panel->FilterClear();
        edit("m_edIDFrom1")->setText("100");
        edit("m_edIDTo2")->setText(bad);
        EXPECT_FALSE(panel->inputValid()) << bad;
        EXPECT_FALSE(edit("m_edIDTo2")->styleSheet().isEmpty()) << bad;
        panel->FilterApply();
        EXPECT_EQ(0, filter->blob().header.enable) << bad;
        EXPECT_EQ(0, filter->blob().idActive[0]) << bad;
    }
    for (const char* bad : {"65", "x", "0x10"}) {
        panel->FilterClear();
        edit("m_cbLenTo")->setText(bad);
        EXPECT_FALSE(panel->inputValid()) << bad;
    }
    edit("m_cbLenTo")->setText("64");
    EXPECT_TRUE(panel->inputValid());
    EXPECT_TRUE(edit("m_cbLenTo")->styleSheet().isEmpty());
}

TEST_F(CANFilterPanel, UpdateShowsTheAppliedFilterAndClearOnlyDisables) {
    edit("m_edIDFrom1")->setText("7f");
    edit("m_edIDTo1")->setText("100");
    box("m_cbIDNot1")->setChecked(true);
    edit("m_edIDTo2")->setText("1FFFFFFF");
    box("m_cbExtendFrame")->setChecked(true);
    edit("m_cbLenFrom")->setText("8");
    box("m_cbLenNot")->setChecked(true);
    panel->FilterApply();
    const CANFilterBlob applied = filter->blob();
    ASSERT_EQ(1, applied.header.enable);

    // Shown again from the blob alone.
    panel->clearWidgets(panel.get());
    panel->FilterUpdate2UI();
    EXPECT_EQ("  7F", edit("m_edIDFrom1")->text());
    EXPECT_EQ(" 100", edit("m_edIDTo1")->text());
    EXPECT_TRUE(box("m_cbIDNot1")->isChecked());
    EXPECT_EQ("   0", edit("m_edIDFrom2")->text());
    EXPECT_EQ("1FFFFFFF", edit("m_edIDTo2")->text());
    EXPECT_FALSE(box("m_cbIDNot2")->isChecked());
    EXPECT_FALSE(box("m_cbStandardFrame")->isChecked());
    EXPECT_TRUE(box("m_cbExtendFrame")->isChecked());
    EXPECT_FALSE(box("m_cbError")->isChecked());
    EXPECT_EQ("8", edit("m_cbLenFrom")->text());
    EXPECT_EQ("15", edit("m_cbLenTo")->text());
    EXPECT_TRUE(box("m_cbLenNot")->isChecked());
    EXPECT_FALSE(panel->m_changed);
    EXPECT_TRUE(panel->inputValid());

    // Applying what is shown gives the same blob.
    panel->FilterApply();
    EXPECT_EQ(0, std::memcmp(&applied, &filter->blob(), sizeof applied));

    // Clear: empty form, filter off, criteria kept.
    panel->FilterClear();
    EXPECT_TRUE(edit("m_edIDFrom1")->text().isEmpty());
    EXPECT_FALSE(box("m_cbExtendFrame")->isChecked());
    EXPECT_EQ(0, filter->blob().header.enable);
    CANFilterBlob off = applied;
    off.header.enable = 0;
    EXPECT_EQ(0, std::memcmp(&off, &filter->blob(), sizeof off));
    EXPECT_FALSE(panel->m_changed);

    // A disabled filter shows nothing: the form stays as it is.
    edit("m_edIDFrom1")->setText("5");
    panel->FilterUpdate2UI();
    EXPECT_EQ("5", edit("m_edIDFrom1")->text());
    EXPECT_FALSE(panel->m_changed);
}

class CANSettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kCANPanelsRegistered;
        ASSERT_EQ(1, instance.selectProtocol(104));
        param = static_cast<cCANParam*>(instance.param);
    }
    // The page for the settings as they are now.
    void open() {
        page.reset(qobject_cast<cCANSetDlg*>(instance.createSettingDlg(0)));
        ASSERT_TRUE(page);
        channels = page->m_channelWidget;
    }
    template <typename T> T* find(const char* name) { return page->findChild<T*>(name); }
    void setRateText(const QString& kbps) { channels->m_DataRateEdit->setText(kbps); }
    CANSettingsBlob& blob() { return param->blob(); }

    PAProtocolInstance instance;
    cCANParam* param = nullptr;
    std::unique_ptr<cCANSetDlg> page;
    cChannelWidget* channels = nullptr;
};

TEST_F(CANSettingsPage, WithoutACanPortTheChannelIsTheInput) {
    blob().header.deviceValue = 0;
    blob().header.extPort = 1;
    blob().channel = 3;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ("CAN Settings", page->windowTitle());
    EXPECT_EQ(3, channels->channel(0));
    page->m_thresWidget->setThreshold(1200);
    channels->setChannel(0, 5);
    page->SettingOK();
    EXPECT_EQ(0, blob().header.extPort);
    EXPECT_EQ(5, blob().channel);
    EXPECT_EQ(0x20, blob().header.channelMask);
    EXPECT_EQ(1200, blob().header.laThreshold);
    EXPECT_EQ(5, blob().mode);
}

TEST_F(CANSettingsPage, RatesAndTheSampleRateTheDataPhaseAsksFor) {
    struct Case {
        const char* name;
        const char* bitRateKbps;
        bool fd;
        const char* phase;
        int bitRate, phaseKbps;
        quint64 sampleRate; // after snapping to a supported rate
    } cases[] = {
        {"defaults, FD off: 16 MHz", "500", false, "1000", 500000, 1000, 20000000},
        {"FD phase slower than arbitration", "2000", true, "1000", 2000000, 2000, 50000000},
        {"FD first list item kept", "500", true, "500", 500000, 500, 10000000},
        {"FD off keeps a slow phase", "2000", false, "500", 2000000, 500, 10000000},
        {"bit rate above the bound", "20000", true, "10000", 10000000, 10000, 200000000},
        {"bit rate below the bound", "0", false, "1500", 1000, 1500, 50000000},
        {"fastest FD phase capped at 200 MHz", "1000", true, "10000", 1000000, 10000, 200000000},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, instance.selectProtocol(104));
        param = static_cast<cCANParam*>(instance.param);
        ASSERT_NO_FATAL_FAILURE(open());
        setRateText(c.bitRateKbps);
        find<QGroupBox>("m_cbCANFD")->setChecked(c.fd);
        auto* phase = find<QComboBox>("m_cbDataPhase");
        phase->setCurrentIndex(phase->findText(c.phase));
        page->SettingOK();
        EXPECT_EQ(c.bitRate, param->dataRate()) << c.name;
        EXPECT_EQ(c.phaseKbps, param->dataPhaseRate()) << c.name;
        EXPECT_EQ(c.fd, param->isCanFd()) << c.name;
        EXPECT_EQ(c.sampleRate, param->sampleRate()) << c.name;
    }

    // A bit rate that is no number is marked and keeps the stored rate.
    ASSERT_NO_FATAL_FAILURE(open());
    setRateText("fast");
    EXPECT_FALSE(channels->m_DataRateEdit->styleSheet().isEmpty());
    page->SettingOK();
    EXPECT_EQ(1000000, param->dataRate());
}

TEST_F(CANSettingsPage, PhaseListAndSamplePointSnapping) {
    struct Case {
        int stored, shown;
    } cases[] = {{65, 80}, {70, 70}, {75, 75}, {80, 80}, {81, 80}, {-1, 80}};
    for (const Case& c : cases) {
        blob().samplePoint = c.stored;
        blob().dataPhaseRate = 1234; // not in the list: the first item stays
        ASSERT_NO_FATAL_FAILURE(open());
        auto* slider = find<QSlider>("m_sdSamplePoint");
        EXPECT_EQ(70, slider->minimum());
        EXPECT_EQ(80, slider->maximum());
        EXPECT_EQ(c.shown, slider->value()) << c.stored;
        EXPECT_EQ(QString("Sample Point [%1%]").arg(c.shown), find<QLabel>("m_txtSamplePoint")->text());
        auto* phase = find<QComboBox>("m_cbDataPhase");
        ASSERT_EQ(20, phase->count());
        EXPECT_EQ("500", phase->itemText(0));
        EXPECT_EQ("10000", phase->itemText(19));
        EXPECT_EQ(0, phase->currentIndex());
        page->SettingOK();
        EXPECT_EQ(c.shown, blob().samplePoint);
    }
    blob().dataPhaseRate = 2500;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ("2500", find<QComboBox>("m_cbDataPhase")->currentText());
    find<QSlider>("m_sdSamplePoint")->setValue(72);
    page->on_m_sdSamplePoint_sliderMoved(72);
    EXPECT_EQ("Sample Point [72%]", find<QLabel>("m_txtSamplePoint")->text());
}

TEST_F(CANSettingsPage, DefaultThenOkOnAnInstrumentWithACanPort) {
    blob().header.deviceValue = 2;
    blob().header.extPort = 0;
    blob().channel = 4;
    blob().canFd = 1;
    blob().isoCrc = 0;
    blob().dataPhaseRate = 4000;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(channels->isExtPortSelected());
    EXPECT_TRUE(find<QGroupBox>("m_cbCANFD")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("m_rbNon_ISO_CRC")->isChecked());
    EXPECT_TRUE(page->m_thresWidget->isEnabled());

    page->SettingDefault();
    page->SettingOK();
    EXPECT_EQ(1, blob().header.extPort);
    EXPECT_EQ(0, blob().channel);
    EXPECT_EQ(0x8000, blob().header.channelMask);
    EXPECT_EQ(0, blob().canFd);
    EXPECT_EQ(1, blob().isoCrc);
    EXPECT_EQ(1000, blob().dataPhaseRate);
    EXPECT_EQ(1900, blob().header.laThreshold) << "the threshold is kept while the CAN port is the input";

    // The port is remembered on the next opening.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(channels->isExtPortSelected());
    EXPECT_FALSE(page->m_thresWidget->isEnabled());
}

} // namespace
