// The SMBus filter panel and settings page: the filter they write and show
// back, the settings OK stores and the clock-stretching options.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "widgets/pa/protocols/smbus/SMBusFilterWidget.h"
#include "widgets/pa/protocols/smbus/SMBusWidgetsRow.h"
#include "widgets/pa/protocols/smbus/cSMBusSetDlg.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kSMBusPanelsRegistered = (registerSMBusWidgets(), true);

// The hide boxes and the value each writes into its blob field.
const char* const kBoxes[7] = {"m_CK_NotSPD",   "m_CK_VAILDPEC", "m_CK_INVAILDPEC", "m_CK_ACKADDR",
                               "m_CK_NACKADDR", "m_CK_Read",     "m_CK_Write"};
std::vector<int> hideFields(const SMBusFilterBlob& f) {
    return {f.hideNonSpd, f.hideValidPec, f.hideInvalidPec, f.hideAcked,
            f.hideNacked, f.hideRead,     f.hideWrite};
}
const int kBoxValue[7] = {1, 1, 1, 1, 1, 2, 3};

struct PanelFixture {
    PAProtocolInstance instance;
    SMBusFilterWidget* panel = nullptr;
    SMBusFilterBlob* f = nullptr;

    PanelFixture() {
        EXPECT_EQ(instance.selectProtocol(kSMBusProtocolCode), 1);
        panel = qobject_cast<SMBusFilterWidget*>(instance.createFilterWidget(0, 0));
        if (panel)
            f = &static_cast<cSMBusFilter*>(instance.filter)->blob();
    }
    ~PanelFixture() { delete panel; }
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(name); }
    QCheckBox* box(const char* name) const { return panel->findChild<QCheckBox*>(name); }
};

TEST(SMBusFilterPanel, ApplyAndShowBackRoundTrip) {
    PanelFixture fx;
    ASSERT_TRUE(fx.panel);
    SMBusFilterBlob& f = *fx.f;

    struct Case {
        const char* name;
        const char* addr;
        bool addrNot;
        const char* cmd;
        bool cmdNot;
        int boxes; // bit i: kBoxes[i] checked
        bool onBefore;
        int addressOn;
        int address;
        int commandOn;
        std::vector<int> commands;
        int enable;
        const char* addrShown;
        const char* cmdShown;
    };
    std::vector<Case> cases = {
        {"single letter address", "b", false, "", false, 0, false, 1, 0x0B, 0, {}, 1, "B", ""},
        {"address that is not hex keeps its condition",
         "zz",
         true,
         "",
         false,
         0,
         false,
         1,
         0,
         0,
         {},
         1,
         "0",
         ""},
        {"wide address", "1f4", false, "", false, 0, false, 1, 0x1F4, 0, {}, 1, "1F4", ""},
        {"a bad command token is skipped",
         "",
         false,
         "09 16 zz 20",
         true,
         0,
         false,
         0,
         0,
         1,
         {0x09, 0x16, 0x20},
         1,
         "",
         "9 16 20"},
        {"nine commands keep eight",
         "",
         false,
         "1 2 3 4 5 6 7 8 9",
         false,
         0,
         false,
         0,
         0,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         1,
         "",
         "1 2 3 4 5 6 7 8"},
        {"only bad commands: on, no values", "", false, "zz", false, 0, false, 0, 0, 1, {}, 1, "", ""},
        {"both conditions and every box",
         "  2A ",
         true,
         "a0 B1",
         true,
         0x7F,
         false,
         1,
         0x2A,
         1,
         {0xA0, 0xB1},
         1,
         "2A",
         "A0 B1"},
        {"nothing set leaves the filter off", "", false, "", false, 0, false, 0, 0, 0, {}, 0, "", ""},
        {"nothing set never lowers the enable", "", false, "", false, 0, true, 0, 0, 0, {}, 1, "", ""},
    };
    for (int i = 0; i < 7; ++i)
        cases.push_back({kBoxes[i], "", false, "", false, 1 << i, false, 0, 0, 0, {}, 1, "", ""});

    for (const Case& c : cases) {
        fx.panel->FilterClear();
        f.enable = c.onBefore ? 1 : 0;
        // Stale conditions of an earlier apply that the form no longer holds.
        f.addressOn = f.commandOn = 1;
        fx.edit("m_edAddrValue")->setText(c.addr);
        fx.box("m_CK_Not7BitAddr")->setChecked(c.addrNot);
        fx.edit("m_edCmdValue")->setText(c.cmd);
        fx.box("m_CK_NotCmdValue")->setChecked(c.cmdNot);
        for (int i = 0; i < 7; ++i)
            fx.box(kBoxes[i])->setChecked(c.boxes & (1 << i));
        fx.panel->m_changed = true;
        fx.panel->FilterApply();
        EXPECT_FALSE(fx.panel->m_changed) << c.name;
        EXPECT_EQ(f.size, 368) << c.name;
        EXPECT_EQ(f.enable, c.enable) << c.name;
        EXPECT_EQ(f.addressOn, c.addressOn) << c.name;
        if (c.addressOn) {
            EXPECT_EQ(f.address, c.address) << c.name;
            EXPECT_EQ(f.addressNot, c.addrNot ? 1 : 0) << c.name;
        }
        EXPECT_EQ(f.commandOn, c.commandOn) << c.name;
        if (c.commandOn) {
            EXPECT_EQ(f.commandNot, c.cmdNot ? 1 : 0) << c.name;
            ASSERT_EQ(f.commandCount, int(c.commands.size())) << c.name;
            for (size_t i = 0; i < c.commands.size(); ++i)
                EXPECT_EQ(f.commands[i], c.commands[i]) << c.name << " command " << i;
        }
        const std::vector<int> hide = hideFields(f);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(hide[size_t(i)], (c.boxes & (1 << i)) ? kBoxValue[i] : 0) << c.name << " " << kBoxes[i];

        // Shown back on a form that holds something else.
        fx.edit("m_edAddrValue")->setText("77");
        fx.edit("m_edCmdValue")->setText("77");
        for (int i = 0; i < 7; ++i)
            fx.box(kBoxes[i])->setChecked(!(c.boxes & (1 << i)));
        fx.panel->m_changed = true;
        fx.panel->FilterUpdate2UI();
        EXPECT_FALSE(fx.panel->m_changed) << c.name;
        if (!c.enable) {
            EXPECT_EQ(fx.edit("m_edAddrValue")->text(), "77") << c.name << ": an off filter leaves the form";
            continue;
        }
        EXPECT_EQ(fx.edit("m_edAddrValue")->text(), c.addrShown) << c.name;
        EXPECT_EQ(fx.box("m_CK_Not7BitAddr")->isChecked(), c.addressOn && c.addrNot) << c.name;
        EXPECT_EQ(fx.edit("m_edCmdValue")->text(), c.cmdShown) << c.name;
        EXPECT_EQ(fx.box("m_CK_NotCmdValue")->isChecked(), c.commandOn && c.cmdNot) << c.name;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(fx.box(kBoxes[i])->isChecked(), bool(c.boxes & (1 << i))) << c.name << " " << kBoxes[i];
    }
}

TEST(SMBusFilterPanel, ShowsOnlyTheCommandsTheBlobHolds) {
    PanelFixture fx;
    ASSERT_TRUE(fx.panel);
    SMBusFilterBlob& f = *fx.f;
    f.enable = 1;
    f.commandOn = 1;
    for (int i = 0; i < 8; ++i)
        f.commands[i] = 0x10 + i;
    f.commandCount = 40; // a hand-made blob
    fx.panel->FilterUpdate2UI();
    EXPECT_EQ(fx.edit("m_edCmdValue")->text(), "10 11 12 13 14 15 16 17");
    f.commandCount = -3;
    fx.panel->FilterUpdate2UI();
    EXPECT_EQ(fx.edit("m_edCmdValue")->text(), "");

    // Clear switches the filter off and empties it, keeping its size.
    fx.panel->FilterClear();
    EXPECT_EQ(f.enable, 0);
    EXPECT_EQ(f.commandOn, 0);
    EXPECT_EQ(f.commands[0], 0);
    EXPECT_EQ(f.size, 368);
}

} // namespace

struct PageFixture {
    PAProtocolInstance instance;
    cSMBusSetDlg* page = nullptr;
    SMBusSettingsBlob* s = nullptr;

    // prepare edits the blob before the page reads it.
    template <typename F> explicit PageFixture(F prepare) {
        EXPECT_EQ(instance.selectProtocol(kSMBusProtocolCode), 1);
        s = &static_cast<cSMBusParam*>(instance.param)->blob();
        prepare(*s);
        page = qobject_cast<cSMBusSetDlg*>(instance.createSettingDlg(0));
    }
    PageFixture() : PageFixture([](SMBusSettingsBlob&) {}) {}
    ~PageFixture() { delete page; }
    cChannelWidget* channels() const { return page->findChild<cChannelWidget*>(); }
    cThresWidget* thres() const { return page->findChild<cThresWidget*>(); }
};

TEST(SMBusSettingsPage, OkStoresPortChannelsAndOptions) {
    struct Case {
        const char* name;
        bool port;
        int sck, sda; // what the channel rows show
        int storedSck, storedSda;
        int mask;
    } cases[] = {
        {"dedicated port whatever the rows show", true, 5, 7, 14, 15, 0xC000},
        {"LA channels 2 and 3", false, 2, 3, 2, 3, 0x000C},
        {"LA channels reversed", false, 9, 0, 9, 0, 0x0201},
    };
    for (const Case& c : cases) {
        PageFixture fx;
        ASSERT_TRUE(fx.page) << c.name;
        SMBusSettingsBlob& s = *fx.s;
        fx.channels()->setExtPortSelected(c.port);
        fx.channels()->setChannel(0, c.sck);
        fx.channels()->setChannel(1, c.sda);
        fx.page->findChild<QComboBox*>("m_CB_AddrMode")->setCurrentIndex(1);
        fx.page->findChild<QCheckBox*>("m_CK_PEC")->setChecked(true);
        fx.thres()->setThreshold(1800);
        fx.page->SettingOK();
        EXPECT_EQ(s.header.extPort, c.port ? 1 : 0) << c.name;
        EXPECT_EQ(s.sckChannel, c.storedSck) << c.name;
        EXPECT_EQ(s.sdaChannel, c.storedSda) << c.name;
        EXPECT_EQ(s.header.channelMask, c.mask) << c.name;
        EXPECT_EQ(s.addressMode, 1) << c.name;
        EXPECT_EQ(s.pecCheck, 1) << c.name;
        EXPECT_EQ(s.header.sampleRate, 50000000u) << c.name;
        EXPECT_EQ(s.samplePeriodNs, 20) << c.name;
        EXPECT_EQ(s.busMode, 5) << c.name;
        EXPECT_EQ(s.header.laThreshold, 1800) << c.name;
        EXPECT_EQ(s.header.extThreshold, 1800) << c.name;
    }
}

TEST(SMBusSettingsPage, OpensOnTheBlobAndDefaultResetsTheForm) {
    PageFixture fx([](SMBusSettingsBlob& s) {
        s.header.extPort = 0;
        s.sckChannel = 4;
        s.sdaChannel = 6;
        s.addressMode = 1;
        s.pecCheck = 1;
        s.clockStretching = 1;
        s.stretchCheck = 1;
    });
    ASSERT_TRUE(fx.page);
    auto* mode = fx.page->findChild<QComboBox*>("m_CB_AddrMode");
    EXPECT_EQ(fx.channels()->m_Version->text(), "SMBus Ver. 3.1");
    EXPECT_EQ(fx.channels()->m_label[0]->text(), "SCK");
    EXPECT_EQ(fx.channels()->m_label[1]->text(), "SDA");
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(1), "8-bit addressing (Include R/W in Address)");
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_FALSE(fx.channels()->isExtPortSelected());
    EXPECT_EQ(fx.channels()->channel(0), 4);
    EXPECT_EQ(fx.channels()->channel(1), 6);
    EXPECT_TRUE(fx.page->findChild<QCheckBox*>("m_CK_PEC")->isChecked());
    EXPECT_TRUE(fx.page->findChild<QToolButton*>("bnClkStretching")->isEnabled());
    EXPECT_EQ(fx.s->stretchCheck, 1); // kept while stretching is on

    fx.page->SettingDefault();
    EXPECT_TRUE(fx.channels()->isExtPortSelected());
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_FALSE(fx.page->findChild<QCheckBox*>("m_CK_PEC")->isChecked());
    EXPECT_EQ(fx.thres()->threshold(), 1600);
    EXPECT_FALSE(fx.page->findChild<QCheckBox*>("ckClkStretching")->isChecked());
    EXPECT_FALSE(fx.page->findChild<QToolButton*>("bnClkStretching")->isEnabled());
    EXPECT_EQ(fx.s->stretchCheck, 0); // at once, before OK

    // Stretching off in the blob: stale options are cleared when the page opens.
    PageFixture off([](SMBusSettingsBlob& s) {
        s.clockStretching = 0;
        s.stretchCheck = s.timeoutCheck = s.violationCheck = 1;
        s.timeoutNs = 500;
    });
    ASSERT_TRUE(off.page);
    EXPECT_EQ(off.s->stretchCheck + off.s->timeoutCheck + off.s->violationCheck, 0);
    EXPECT_EQ(off.s->timeoutNs, 500);
    EXPECT_FALSE(off.page->findChild<QToolButton*>("bnClkStretching")->isEnabled());
}

TEST(SMBusSettingsPage, ClockStretchingDialogAcceptedCancelledAndCleared) {
    PageFixture fx([](SMBusSettingsBlob& s) {
        s.clockStretching = 1;
        s.stretchCheck = 0;
        s.timeoutCheck = 1;
        s.violationCheck = 0;
        s.timeoutNs = 2000;
    });
    ASSERT_TRUE(fx.page);
    SMBusSettingsBlob& s = *fx.s;
    auto* check = fx.page->findChild<QCheckBox*>("ckClkStretching");
    auto* more = fx.page->findChild<QToolButton*>("bnClkStretching");

    // Cancelled after edits: the four values stay.
    fx.page->runClkDialog = [](cSetClkStretchingDlg* d) {
        EXPECT_TRUE(d->ckTrigTimeout->isChecked());
        EXPECT_EQ(d->leTimeout->text(), "2000");
        d->ckTrigClkStretching->setChecked(true);
        d->ckViolation->setChecked(true);
        d->leTimeout->setText("9000");
        d->bnCancel->click();
        return d->result();
    };
    more->click();
    EXPECT_EQ(s.stretchCheck, 0);
    EXPECT_EQ(s.timeoutCheck, 1);
    EXPECT_EQ(s.violationCheck, 0);
    EXPECT_EQ(s.timeoutNs, 2000);

    fx.page->runClkDialog = [](cSetClkStretchingDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Clock Stretching Settings");
        d->ckTrigClkStretching->setChecked(true);
        d->ckViolation->setChecked(true);
        d->leTimeout->setText("1000000");
        d->bnOK->click();
        return d->result();
    };
    more->click();
    EXPECT_EQ(s.stretchCheck, 1);
    EXPECT_EQ(s.timeoutCheck, 1);
    EXPECT_EQ(s.violationCheck, 1);
    EXPECT_EQ(s.timeoutNs, 1000000);

    // Unchecking clears the three checks at once, even if the settings
    // dialog is then cancelled (OK is never called); the time-out stays.
    check->click();
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(s.stretchCheck + s.timeoutCheck + s.violationCheck, 0);
    EXPECT_EQ(s.timeoutNs, 1000000);
    EXPECT_EQ(s.clockStretching, 1); // until OK
    fx.page->SettingOK();
    EXPECT_EQ(s.clockStretching, 0);
}
