// The PMBus filter panel and settings page: the filter they write and show
// back, the settings OK stores for both ports and the clock-stretching
// options with their sub-dialog.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"
#include "widgets/pa/protocols/pmbus/PMBusWidgetsRow.h"
#include "widgets/pa/protocols/pmbus/cPMBusSetDlg.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kPMBusPanelsRegistered = (registerPMBusWidgets(), true);

// Holds a filter panel together with the instance it works on. The blob pointer leads into the
// instance's filter, so a test sees at once what the panel writes.
struct PanelFixture {
    PAProtocolInstance instance;
    PMBusFilterWidget* panel = nullptr;
    PMBusFilterBlob* f = nullptr;

    // EXPECT is used because an ASSERT can't return from a constructor. If the panel can't be
    // made, both pointers stay null, so a test must assert the panel before it uses f.
    PanelFixture() {
        EXPECT_EQ(instance.selectProtocol(kPMBusProtocolCode), 1);
        panel = qobject_cast<PMBusFilterWidget*>(instance.createFilterWidget(0, 0));
        if (panel)
            f = &static_cast<cPMBusFilter*>(instance.filter)->blob();
    }
    // The fixture owns the panel. The destructor body runs before the members are destroyed, so
    // the panel goes while its instance still exists.
    ~PanelFixture() { delete panel; }
    // Widgets are found by object name, and a name that no longer matches gives null, so renaming
    // one in the panel means changing it here too.
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(name); }
    QCheckBox* box(const char* name) const { return panel->findChild<QCheckBox*>(name); }
};

TEST(PMBusFilterPanel, ApplyShowBackAndClear) {
    PanelFixture fx;
    ASSERT_TRUE(fx.panel);
    EXPECT_EQ(fx.panel->objectName(), "PMBusFilterWidget");
    PMBusFilterBlob& f = *fx.f;

    // An address alone: its value, active, enabled.
    fx.edit("m_edAddrValue")->setText("40");
    // The form reaches the blob only here; the text is read as hex, so "40" becomes 0x40.
    fx.panel->FilterApply();
    EXPECT_EQ(f.address, 0x40);
    EXPECT_EQ(f.addressOn, 1);
    EXPECT_EQ(f.addressNot, 0);
    EXPECT_EQ(f.commandOn, 0);
    EXPECT_EQ(f.enable, 1);

    // Every field; a command that is not hex is 0 and active.
    fx.box("m_CK_Not7BitAddr")->setChecked(true);
    // A text that can't be read still switches the condition on, with the value 0, which is the
    // code of PAGE.
    fx.edit("m_edCmdValue")->setText("zz");
    fx.box("m_CK_NotCmdValue")->setChecked(true);
    const char* boxes[6] = {"m_CK_VAILDPEC", "m_CK_INVAILDPEC", "m_CK_ACKADDR",
                            "m_CK_NACKADDR", "m_CK_Read",       "m_CK_Write"};
    for (const char* b : boxes)
        fx.box(b)->setChecked(true);
    fx.panel->FilterApply();
    EXPECT_EQ(f.addressNot, 1);
    EXPECT_EQ(f.command, 0);
    EXPECT_EQ(f.commandOn, 1);
    EXPECT_EQ(f.commandNot, 1);
    // Read and Write store 2 and 3 instead of 1, the same numbers the records use for the two
    // directions.
    EXPECT_EQ((std::vector<int>{f.hideValidPec, f.hideInvalidPec, f.hideAcked, f.hideNacked, f.hideRead,
                                f.hideWrite}),
              (std::vector<int>{1, 1, 1, 1, 2, 3}));

    // Shown back: the values in upper-case hex without padding.
    f.address = 0xA0;
    f.command = 0x8B;
    // Empties the form but not the blob, so what is shown after the update can only have come from
    // the blob.
    fx.panel->clearWidgets(fx.panel);
    fx.panel->FilterUpdate2UI();
    EXPECT_EQ(fx.edit("m_edAddrValue")->text(), "A0");
    EXPECT_EQ(fx.edit("m_edCmdValue")->text(), "8B");
    EXPECT_TRUE(fx.box("m_CK_Not7BitAddr")->isChecked());
    for (const char* b : boxes)
        EXPECT_TRUE(fx.box(b)->isChecked()) << b;

    // Applied empty: the conditions go, the enable stays.
    fx.panel->clearWidgets(fx.panel);
    fx.panel->FilterApply();
    // Each of these fields is 1, 2 or 3 when set, so one sum shows that all eight are down.
    EXPECT_EQ(f.addressOn + f.commandOn + f.hideValidPec + f.hideInvalidPec + f.hideAcked + f.hideNacked +
                  f.hideRead + f.hideWrite,
              0);
    EXPECT_EQ(f.enable, 1);

    // Clear lowers it; a disabled filter leaves the form alone.
    fx.edit("m_edAddrValue")->setText("12");
    fx.panel->FilterClear();
    EXPECT_EQ(f.enable, 0);
    EXPECT_EQ(fx.edit("m_edAddrValue")->text(), "");
    // Clearing resets the conditions but must keep the size field, as a blob of another size is
    // refused.
    EXPECT_EQ(f.size, 76);
    fx.edit("m_edAddrValue")->setText("12");
    fx.panel->FilterUpdate2UI();
    EXPECT_EQ(fx.edit("m_edAddrValue")->text(), "12");
}

// Holds a settings page with its instance. The page reads the blob when it is created, so a test
// that needs other settings has to make them through prepare; later edits would come too late for
// the form.
struct PageFixture {
    PAProtocolInstance instance;
    cPMBusSetDlg* page = nullptr;
    PMBusSettingsBlob* s = nullptr;

    // prepare edits the blob before the page reads it.
    template <typename F> explicit PageFixture(F prepare) {
        EXPECT_EQ(instance.selectProtocol(kPMBusProtocolCode), 1);
        s = &static_cast<cPMBusParam*>(instance.param)->blob();
        prepare(*s);
        // Comes after prepare for that reason. A null page means the wrong type or none, and the
        // tests assert it first.
        page = qobject_cast<cPMBusSetDlg*>(instance.createSettingDlg(0));
    }
    // An empty prepare leaves the blob at the module's defaults.
    PageFixture() : PageFixture([](PMBusSettingsBlob&) {}) {}
    // Deletes the page before the instance, whose blob it works on, is destroyed.
    ~PageFixture() { delete page; }
    cChannelWidget* channels() const { return page->findChild<cChannelWidget*>(); }
    cThresWidget* thres() const { return page->findChild<cThresWidget*>(); }
};

TEST(PMBusSettingsPage, OkStoresBothPorts) {
    struct Case {
        const char* name;
        bool port;
        // With the dedicated port these are only what the form shows; the stored channels are then
        // 14 and 15.
        int sck, sda; // what the channel rows show
        int storedSck, storedSda;
        // One bit for each stored channel: 1 << 14 and 1 << 15 make 0xC000, 1 << 3 and 1 << 4 make
        // 0x0018.
        int mask;
    } cases[] = {
        {"dedicated port whatever the rows show", true, 5, 7, 14, 15, 0xC000},
        {"LA channels 3 and 4", false, 3, 4, 3, 4, 0x0018},
    };
    for (const Case& c : cases) {
        PageFixture fx;
        ASSERT_TRUE(fx.page) << c.name;
        PMBusSettingsBlob& s = *fx.s;
        fx.channels()->setExtPortSelected(c.port);
        fx.channels()->setChannel(0, c.sck);
        fx.channels()->setChannel(1, c.sda);
        fx.page->findChild<QComboBox*>("m_CB_AddrMode")->setCurrentIndex(1);
        fx.page->findChild<QCheckBox*>("m_CK_PEC")->setChecked(true);
        fx.page->findChild<QCheckBox*>("ckClkStretching")->setChecked(true);
        fx.thres()->setThreshold(1800);
        // The edits above change the form; this call stores them in the blob that is checked
        // below.
        fx.page->SettingOK();
        EXPECT_EQ(s.header.extPort, c.port ? 1 : 0) << c.name;
        EXPECT_EQ(s.sckChannel, c.storedSck) << c.name;
        EXPECT_EQ(s.sdaChannel, c.storedSda) << c.name;
        EXPECT_EQ(s.header.channelMask, c.mask) << c.name;
        EXPECT_EQ(s.addressMode, 1) << c.name;
        EXPECT_EQ(s.pecCheck, 1) << c.name;
        EXPECT_EQ(s.header.sampleRate, 50000000u) << c.name;
        // The period follows from the sample rate: 1,000,000,000 ns / 50,000,000 = 20 ns.
        EXPECT_EQ(s.samplePeriodNs, 20) << c.name;
        EXPECT_EQ(s.busMode, 5) << c.name;
        // The form has one threshold, and it is stored for both ports whichever is selected.
        EXPECT_EQ(s.header.laThreshold, 1800) << c.name;
        EXPECT_EQ(s.header.extThreshold, 1800) << c.name;
        EXPECT_EQ(s.clockStretching, 1) << c.name;
    }
}

TEST(PMBusSettingsPage, OpensOnTheBlobAndDefaultResetsTheForm) {
    PageFixture fx([](PMBusSettingsBlob& s) {
        s.header.extPort = 0;
        s.sckChannel = 4;
        s.sdaChannel = 6;
        s.addressMode = 1;
        s.clockStretching = 1;
        s.stretchCheck = 1;
    });
    ASSERT_TRUE(fx.page);
    EXPECT_EQ(fx.page->objectName(), "cPMBusSetDlg");
    EXPECT_EQ(fx.channels()->m_Version->text(), "PMBus Rev. 1.3.1");
    EXPECT_EQ(fx.channels()->m_label[0]->text(), "SCK");
    EXPECT_EQ(fx.channels()->m_label[1]->text(), "SDA");
    auto* mode = fx.page->findChild<QComboBox*>("m_CB_AddrMode");
    // An ASSERT, as the next line reads the second entry.
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(1), "8-bit addressing (Include R/W in Address)");
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(fx.page->findChild<QCheckBox*>("m_CK_PEC")->text(), "PMBus PEC");
    EXPECT_FALSE(fx.channels()->isExtPortSelected());
    EXPECT_EQ(fx.channels()->channel(0), 4);
    EXPECT_EQ(fx.channels()->channel(1), 6);
    EXPECT_TRUE(fx.page->findChild<QToolButton*>("bnClkStretching")->isEnabled());
    // Filling in the form must not touch the checks. Unchecking clock stretching clears them in
    // the blob at once, so a page that toggled the box while opening would lose them.
    EXPECT_EQ(fx.s->stretchCheck, 1);

    // Resets the form, and with it unchecks clock stretching, which turns off the button and
    // clears the check in the blob.
    fx.page->SettingDefault();
    EXPECT_TRUE(fx.channels()->isExtPortSelected());
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(fx.thres()->threshold(), 1600);
    EXPECT_FALSE(fx.page->findChild<QToolButton*>("bnClkStretching")->isEnabled());
    EXPECT_EQ(fx.s->stretchCheck, 0); // at once, before OK
}

TEST(PMBusSettingsPage, ClockStretchingDialogAcceptedCancelledAndCleared) {
    PageFixture fx([](PMBusSettingsBlob& s) {
        s.clockStretching = 1;
        s.timeoutCheck = 1;
        s.timeoutNs = 2000;
    });
    ASSERT_TRUE(fx.page);
    PMBusSettingsBlob& s = *fx.s;
    // The check box and button belong to the page and stay valid until the fixture deletes it.
    auto* check = fx.page->findChild<QCheckBox*>("ckClkStretching");
    auto* more = fx.page->findChild<QToolButton*>("bnClkStretching");

    // Cancelled after edits: the four values stay.
    fx.page->runClkDialog = [](cSetClkStretchingDlg* d) {
        // The hook stands in for running the dialog: it gets the dialog already filled from the
        // blob, edits it, clicks a button and returns the result, so no user is needed.
        EXPECT_TRUE(d->ckTrigTimeout->isChecked());
        EXPECT_EQ(d->leTimeout->text(), "2000");
        d->ckTrigClkStretching->setChecked(true);
        d->leTimeout->setText("9000");
        d->bnCancel->click();
        return d->result();
    };
    // The click runs the hook before it returns, so the blob can be checked on the next line.
    more->click();
    EXPECT_EQ(s.stretchCheck, 0);
    EXPECT_EQ(s.timeoutCheck, 1);
    EXPECT_EQ(s.violationCheck, 0);
    EXPECT_EQ(s.timeoutNs, 2000);

    // Accepted: written back at this blob's offsets 141, 142, 148 and 144.
    fx.page->runClkDialog = [](cSetClkStretchingDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Clock Stretching Settings");
        d->ckTrigClkStretching->setChecked(true);
        d->ckViolation->setChecked(true);
        d->leTimeout->setText("1000000");
        d->bnOK->click();
        return d->result();
    };
    more->click();
    // The bytes are read by offset as well, which catches a field that has moved in the blob;
    // access by name would follow the move and still pass.
    const auto* bytes = reinterpret_cast<const quint8*>(&s);
    EXPECT_EQ(bytes[141], 1);
    EXPECT_EQ(bytes[142], 1);
    EXPECT_EQ(bytes[148], 1);
    EXPECT_EQ(s.timeoutNs, 1000000);

    // Unchecking clears the three checks at once, even if the page is then
    // cancelled (OK is never called); the time-out stays.
    check->click();
    EXPECT_FALSE(more->isEnabled());
    // All three checks were 1 just before, so a sum of 0 means that each was cleared.
    EXPECT_EQ(s.stretchCheck + s.timeoutCheck + s.violationCheck, 0);
    EXPECT_EQ(s.timeoutNs, 1000000);
    EXPECT_EQ(s.clockStretching, 1); // until OK
}

} // namespace
