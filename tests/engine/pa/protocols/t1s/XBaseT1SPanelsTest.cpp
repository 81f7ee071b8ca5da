// The 10BASE-T1S settings page and filter panel through their objects: the
// controls a blob shows and what OK writes back, the preamble coupling,
// Default, the event-condition exchange with the MII dialog, and the
// panel's Apply, Clear and Update on the filter blob.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/t1s/XBaseT1SFilterWidget.h"
#include "widgets/pa/protocols/t1s/XBaseT1SWidgetsRow.h"
#include "widgets/pa/protocols/t1s/cXBaseT1SSetDlg.h"
#include "widgets/triggers/t1s/XBaseT1S_SingleTrigDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The initializer registers the widgets while statics are set up, before a test asks an instance
// for a page or panel; the value itself is of no use.
[[maybe_unused]] const bool kXBaseT1SPanelsRegistered = (registerXBaseT1SWidgets(), true);

using Blob = XBaseT1SSettingsBlob;

// Owns the instance and the page made from it. The destructor deletes the page in its body, before
// the instance member goes, so the page does not outlive the settings it works on.
struct Page {
    PAProtocolInstance instance;
    cXBaseT1SSetDlg* page = nullptr;

    // The edit must run before the page is created, because the controls are loaded from the blob
    // at that point. EXPECT is used as ASSERT cannot return from a constructor; the tests check
    // the page pointer themselves.
    explicit Page(void (*edit)(Blob&) = nullptr) {
        EXPECT_GT(instance.selectProtocol(kXBaseT1SProtocolCode), 0);
        if (edit)
            edit(blob());
        page = qobject_cast<cXBaseT1SSetDlg*>(instance.createSettingDlg(0));
    }
    ~Page() { delete page; }
    Blob& blob() { return static_cast<cXBaseT1SParam*>(instance.param)->blob(); }
    // Looks a control up by type and object name. It gives null when either does not match, and
    // the callers use the result unchecked.
    template <class W> W* get(const char* name) const { return page->findChild<W*>(QLatin1String(name)); }
    QSpinBox* spin(const char* name) const { return get<QSpinBox>(name); }
    QCheckBox* check(const char* name) const { return get<QCheckBox>(name); }
    QGroupBox* event() const { return get<QGroupBox>("gbAddrData"); }
};

// The trigger check boxes in bit order of t1sTriggerFlags (ESDERR has none).
const char* const kFlagBoxes[13] = {"ckSOF",      "ckEOF",    "ckBeacon", "ckCommit",      "ckESDBRS",
                                    "ckESDOK",    "ckESDHB",  "ckESDJAB", "ckPreambleErr", "ckSSD",
                                    "ckFrameErr", "ckFCSErr", "ckNIT"};

// Rebuilds the flag word from the controls: box 12, ckNIT, gives 0x1000 and the event group's
// check gives 0x2000. It reads checks and not enabled states, so it also works while the trigger
// group is off.
quint32 flagsShown(const Page& p) {
    quint32 flags = 0;
    for (int bit = 0; bit < 13; ++bit)
        if (p.check(kFlagBoxes[bit])->isChecked())
            flags |= 1u << bit;
    if (p.event()->isChecked())
        flags |= 1u << 13;
    return flags;
}

// Starts as what a default blob shows, so a case changes just what differs. The rate is the list
// index, 0 for 200 MHz and 1 for 100 MHz, and the reference points are whole nanoseconds.
struct Shown {
    bool port = false;
    int channel = 0;
    // The preamble bounds are 6 and 1 although the default blob holds 0 for both: stored bounds
    // outside 1 to 16 are not shown.
    int rate = 0, ref1 = 20, ref2 = 60, preMax = 6, preMin = 1;
    quint32 flags = 0;
};

// Starts as what OK writes for a default blob, with the reference points back in picoseconds.
struct Stored {
    quint8 port = 0;
    // One bit for the chosen LA input, so input 5 gives 0x0020. The port is different: it takes
    // 0xC000, bits 14 and 15, with channel 15.
    quint16 mask = 0x0001;
    // Values pass through the spin boxes on their way back: 79999 shows as 79 and is stored as
    // 79000, and 5000 is raised to the lowest point of 10 and stored as 10000. Simply opening the
    // page and pressing OK can therefore change the blob.
    qint32 channel = 0, preMax = 6, preMin = 1, ref1 = 20000, ref2 = 60000;
    quint32 flags = 0;
    quint64 rate = 200000000;
};

TEST(XBaseT1SSettingsPage, LoadAndOkOverBlobs) {
    struct Case {
        const char* name;
        // These members are plain function pointers, so the lambdas in the table must not capture;
        // null means nothing differs from the defaults.
        void (*edit)(Blob&);
        void (*shown)(Shown&);
        void (*stored)(Stored&);
    } cases[] = {
        {"defaults", nullptr, nullptr, nullptr},
        {"the port with the option bit",
         [](Blob& s) { s.header.extPort = 1, s.header.deviceValue = 0x40, s.t1sChannel = 3; },
         [](Shown& v) { v.port = true, v.channel = 3; },
         [](Stored& v) { v.port = 1, v.mask = 0xC000, v.channel = 15; }},
        // The instrument has no port: the LA input shows, the threshold in use.
        {"the port without the option bit", [](Blob& s) { s.header.extPort = 1, s.t1sChannel = 3; },
         [](Shown& v) { v.channel = 3; }, [](Stored& v) { v.mask = 0x0008, v.channel = 3; }},
        {"LA input 5", [](Blob& s) { s.t1sChannel = 5, s.header.deviceValue = 0x40; },
         [](Shown& v) { v.channel = 5; }, [](Stored& v) { v.mask = 0x0020, v.channel = 5; }},
        {"reference points cut to whole nanoseconds",
         [](Blob& s) { s.t1sRefPos1 = 20500, s.t1sRefPos2 = 79999; }, [](Shown& v) { v.ref2 = 79; },
         [](Stored& v) { v.ref2 = 79000; }},
        {"reference points outside the spin boxes",
         [](Blob& s) { s.t1sRefPos1 = 5000, s.t1sRefPos2 = 90000; },
         [](Shown& v) { v.ref1 = 10, v.ref2 = 80; }, [](Stored& v) { v.ref1 = 10000, v.ref2 = 80000; }},
        {"100 MHz", [](Blob& s) { s.header.sampleRate = 100000000; }, [](Shown& v) { v.rate = 1; },
         [](Stored& v) { v.rate = 100000000; }},
        {"an unlisted rate shows 200 MHz", [](Blob& s) { s.header.sampleRate = 50000000; }, nullptr, nullptr},
        {"every trigger box and the event condition", [](Blob& s) { s.t1sTriggerFlags = 0xFFFFFFFF; },
         [](Shown& v) { v.flags = 0x3FFF; }, [](Stored& v) { v.flags = 0x3FFF; }},
        {"Not In Table alone", [](Blob& s) { s.t1sTriggerFlags = 0x1000; },
         [](Shown& v) { v.flags = 0x1000; }, [](Stored& v) { v.flags = 0x1000; }},
        {"Preamble Error alone", [](Blob& s) { s.t1sTriggerFlags = 0x0100; },
         [](Shown& v) { v.flags = 0x0100; }, [](Stored& v) { v.flags = 0x0100; }},
        {"the stored preamble range", [](Blob& s) { s.t1sPreambleMax = 12, s.t1sPreambleMin = 4; },
         [](Shown& v) { v.preMax = 12, v.preMin = 4; }, [](Stored& v) { v.preMax = 12, v.preMin = 4; }},
        {"a minimum above the maximum is held to it",
         [](Blob& s) { s.t1sPreambleMax = 3, s.t1sPreambleMin = 9; },
         [](Shown& v) { v.preMax = 3, v.preMin = 3; }, [](Stored& v) { v.preMax = 3, v.preMin = 3; }},
        {"bounds outside 1..16 show the built ones",
         [](Blob& s) { s.t1sPreambleMax = 17, s.t1sPreambleMin = -1; }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        if (c.shown)
            c.shown(shown);
        Stored stored;
        if (c.stored)
            c.stored(stored);
        Page p(c.edit);
        ASSERT_TRUE(p.page);
        cChannelWidget* channels = p.page->m_channelWidget;
        EXPECT_EQ(shown.port, channels->isExtPortSelected());
        // The threshold belongs to the LA inputs and is disabled while the port is selected.
        EXPECT_EQ(!shown.port, p.page->m_thresWidget->isEnabled());
        // With the port selected the LA choice still shows the stored 3, although OK then writes
        // channel 15.
        EXPECT_EQ(shown.channel, channels->channel(0));
        EXPECT_EQ(shown.rate, p.get<QComboBox>("cbSampleRate")->currentIndex());
        EXPECT_EQ(shown.ref1, p.spin("sp1stPos")->value());
        EXPECT_EQ(shown.ref2, p.spin("sp2ndPos")->value());
        EXPECT_EQ(shown.preMax, p.spin("spPreambleMax")->value());
        EXPECT_EQ(shown.preMin, p.spin("spPreambleMin")->value());
        EXPECT_EQ(shown.flags, flagsShown(p));
        // Stays off even for flags of 0xFFFFFFFF, of which 14 bits, 0x3FFF, are shown and stored.
        EXPECT_FALSE(p.check("ckESDERR")->isChecked());
        // The group opens unchecked whatever the flags say, and OK still stores the flags of the
        // boxes inside it. An unchecked group does not mean that no trigger is set.
        EXPECT_FALSE(p.get<QGroupBox>("gbTriggerSettings")->isChecked());

        const QByteArray event(reinterpret_cast<const char*>(p.blob().t1sEventTrigger), 52);
        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(stored.port, s.header.extPort);
        EXPECT_EQ(stored.mask, s.header.channelMask);
        EXPECT_EQ(stored.channel, s.t1sChannel);
        EXPECT_EQ(stored.preMax, s.t1sPreambleMax);
        EXPECT_EQ(stored.preMin, s.t1sPreambleMin);
        EXPECT_EQ(stored.ref1, s.t1sRefPos1);
        EXPECT_EQ(stored.ref2, s.t1sRefPos2);
        EXPECT_EQ(stored.flags, s.t1sTriggerFlags);
        EXPECT_EQ(stored.rate, s.header.sampleRate);
        EXPECT_EQ(1600, s.header.laThreshold);
        // The valid mark is separate from bit 13: storing the event flag does not make a condition
        // valid.
        EXPECT_EQ(0, s.t1sEventTrigValid);
        EXPECT_EQ(event, QByteArray(reinterpret_cast<const char*>(s.t1sEventTrigger), 52));
    }
}

TEST(XBaseT1SSettingsPage, ControlsInsideTheTriggerGroup) {
    Page p([](Blob& s) { s.header.laThreshold = 2500; });
    ASSERT_TRUE(p.page);
    auto* group = p.get<QGroupBox>("gbTriggerSettings");
    // A checkable group box disables its children while it is unchecked.
    EXPECT_FALSE(p.check("ckNIT")->isEnabled());
    group->setChecked(true);
    EXPECT_TRUE(p.check("ckNIT")->isEnabled());
    // No bit holds it: it stays off and unusable.
    EXPECT_FALSE(p.check("ckESDERR")->isEnabled());
    p.check("ckNIT")->setChecked(true);
    p.page->m_channelWidget->setChannel(0, 7);
    p.page->m_thresWidget->setThreshold(1800);
    p.page->SettingOK();
    EXPECT_EQ(0x1000u, p.blob().t1sTriggerFlags);
    EXPECT_EQ(7, p.blob().t1sChannel);
    // Input 7 sets bit 7, and the bit of the earlier input 0 is gone.
    EXPECT_EQ(0x0080, p.blob().header.channelMask);
    EXPECT_EQ(1800, p.blob().header.laThreshold);
    // Still set after OK, whereas the filter panel's Apply resets its own mark.
    EXPECT_TRUE(p.page->m_changed);
}

TEST(XBaseT1SSettingsPage, PreambleMinimumFollowsTheMaximum) {
    Page p;
    ASSERT_TRUE(p.page);
    QSpinBox* max = p.spin("spPreambleMax");
    QSpinBox* min = p.spin("spPreambleMin");
    // Allowed because the maximum starts at 6.
    min->setValue(5);
    EXPECT_EQ(5, min->value());
    // Lowering the maximum lowers the minimum's upper limit too, which pulls its value from 5 down
    // to 3.
    max->setValue(3);
    EXPECT_EQ(3, min->value());
    EXPECT_EQ(3, min->maximum());
    // Held at the limit of 3.
    min->setValue(9);
    EXPECT_EQ(3, min->value());
    // Raising the maximum widens the range of the minimum again but leaves its value at 3.
    max->setValue(10);
    EXPECT_EQ(3, min->value());
    EXPECT_EQ(10, min->maximum());
    p.page->SettingOK();
    EXPECT_EQ(10, p.blob().t1sPreambleMax);
    EXPECT_EQ(3, p.blob().t1sPreambleMin);
}

TEST(XBaseT1SSettingsPage, DefaultResetsPartOfTheControls) {
    // Every value here differs from its default, so a control that Default resets can be told from
    // one it leaves.
    Page p([](Blob& s) {
        s.t1sChannel = 9, s.header.laThreshold = 3000, s.header.sampleRate = 100000000;
        s.t1sRefPos1 = 35000, s.t1sRefPos2 = 75000, s.t1sTriggerFlags = 0x2004;
        s.t1sPreambleMax = 8, s.t1sPreambleMin = 2;
    });
    ASSERT_TRUE(p.page);
    // Default works on the controls; the blob must stay the same until OK.
    const Blob before = p.blob();
    p.page->SettingDefault();
    EXPECT_EQ(0, p.page->m_channelWidget->channel(0));
    EXPECT_EQ(1600, p.page->m_thresWidget->threshold());
    EXPECT_EQ(0, p.get<QComboBox>("cbSampleRate")->currentIndex());
    EXPECT_EQ(20, p.spin("sp1stPos")->value());
    EXPECT_EQ(60, p.spin("sp2ndPos")->value());
    // The trigger flags, here ckBeacon and the event group, and the preamble bounds below are not
    // part of Default.
    EXPECT_EQ(0x2004u, flagsShown(p));
    EXPECT_EQ(8, p.spin("spPreambleMax")->value());
    EXPECT_EQ(2, p.spin("spPreambleMin")->value());
    EXPECT_EQ(0, std::memcmp(&before, &p.blob(), sizeof before));
}

// The group box's own check, as a user's click on it.
void clickGroup(QGroupBox* group, bool checked) {
    // setChecked alone emits toggled but not clicked. The state is set first, so a slot on clicked
    // finds it as it would after a real click.
    group->setChecked(checked);
    emit group->clicked(checked);
}

// Covers both ways into the editor with both outcomes. Accepting writes the condition and its
// valid mark into the blob at once, without waiting for the page's OK, while bit 13 is left for OK
// to write.
TEST(XBaseT1SSettingsPage, EventConditionExchange) {
    struct Case {
        const char* name;
        bool stored;   // the blob holds a condition
        bool viaGroup; // the group's check; else its button, the group checked
        bool accept;
    } cases[] = {
        {"button, accepted over a stored condition", true, false, true},
        {"group checked, accepted on a cleared editor", false, true, true},
        {"button, cancelled", true, false, false},
        {"group checked, cancelled", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void (*eventOn)(Blob&) = [](Blob& s) { s.t1sTriggerFlags = 1u << 13; };
        Page p(c.viaGroup ? nullptr : eventOn);
        ASSERT_TRUE(p.page);
        Blob& s = p.blob();
        // Changed after the page was created, so the page must look at the blob when the editor
        // opens, not keep what it loaded.
        s.t1sEventTrigValid = c.stored ? 1 : 0;
        // Set in the cases without a stored condition too: the valid mark, not the content,
        // decides whether the editor shows one.
        s.t1sEventTrigger[17] = 1;
        const Blob before = s;
        int opened = 0;
        QByteArray condition;
        // Takes the place of running the dialog modally, which would wait for a user. Its return
        // value is the dialog code the page acts on.
        p.page->runEventDialog = [&](XBaseT1S_SingleTrigDlg* dlg) {
            ++opened;
            EXPECT_EQ(c.stored ? 1 : 0, dlg->resultParameters()[XBaseT1S_SingleTrigDlg::kShowFlagAt]);
            if (!c.accept)
                return int(QDialog::Rejected);
            // The click makes the dialog accept and fill its result, which is copied while the
            // dialog is at hand.
            dlg->findChild<QPushButton*>("bnOK")->click();
            condition = QByteArray(reinterpret_cast<const char*>(dlg->resultCondition()), 52);
            return dlg->result();
        };
        // Needed first: the event button sits in this group, and a disabled button ignores
        // click().
        p.get<QGroupBox>("gbTriggerSettings")->setChecked(true);
        if (c.viaGroup)
            clickGroup(p.event(), true);
        else
            p.get<QToolButton>("btnEventTrig")->click();
        // Checking the group raises both toggled and clicked, yet the editor must open once.
        EXPECT_EQ(1, opened);
        if (c.accept) {
            EXPECT_EQ(52, condition.size());
            EXPECT_EQ(condition, QByteArray(reinterpret_cast<const char*>(s.t1sEventTrigger), 52));
            EXPECT_EQ(1, s.t1sEventTrigValid);
        } else {
            // A cancelled editor leaves the entire blob untouched, byte 17 included.
            EXPECT_EQ(0, std::memcmp(&before, &s, sizeof before));
        }
        // Accepted or as the click left it.
        EXPECT_TRUE(p.event()->isChecked());
        // Cancel on the page keeps what the exchange wrote, bit 13 as it was.
        p.page->SettingCancel();
        // In the accepted group case the flags are still 0 here although the group is checked and
        // a valid condition is stored.
        EXPECT_EQ(before.t1sTriggerFlags, s.t1sTriggerFlags);
        EXPECT_EQ(c.accept ? 1 : before.t1sEventTrigValid, s.t1sEventTrigValid);
    }
}

TEST(XBaseT1SSettingsPage, UncheckingTheEventGroupOpensNothing) {
    Page p(
        [](Blob& s) { s.t1sTriggerFlags = 1u << 13, s.t1sEventTrigValid = 1, s.t1sEventTrigger[3] = 0x5A; });
    ASSERT_TRUE(p.page);
    int opened = 0;
    // Counts the call and then answers as a cancelled dialog.
    p.page->runEventDialog = [&](XBaseT1S_SingleTrigDlg*) { return ++opened, int(QDialog::Rejected); };
    p.get<QGroupBox>("gbTriggerSettings")->setChecked(true);
    ASSERT_TRUE(p.event()->isChecked());
    clickGroup(p.event(), false);
    EXPECT_EQ(0, opened);
    p.page->SettingOK();
    // OK clears bit 13 but leaves the condition and its valid mark, so unchecking the group does
    // not discard them.
    EXPECT_EQ(0u, p.blob().t1sTriggerFlags);
    EXPECT_EQ(1, p.blob().t1sEventTrigValid);
    EXPECT_EQ(0x5A, p.blob().t1sEventTrigger[3]);
}

// Built like Page: the panel is deleted before the instance whose filter it edits.
struct Panel {
    PAProtocolInstance instance;
    XBaseT1SFilterWidget* panel = nullptr;
    cXBaseT1SFilter* filter = nullptr;

    Panel() {
        EXPECT_GT(instance.selectProtocol(kXBaseT1SProtocolCode), 0);
        filter = static_cast<cXBaseT1SFilter*>(instance.filter);
        panel = qobject_cast<XBaseT1SFilterWidget*>(instance.createFilterWidget(0, 0));
    }
    ~Panel() { delete panel; }
    XBaseT1SFilterBlob& blob() { return filter->blob(); }
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(name); }
    QCheckBox* check(const char* name) const { return panel->findChild<QCheckBox*>(name); }
};

TEST(XBaseT1SFilterPanel, ApplyWritesEachCriterionAndShowsItBack) {
    Panel p;
    ASSERT_TRUE(p.panel);
    XBaseT1SFilterBlob& f = p.blob();
    // Bits above the lowest must survive Apply, which sets bit 0: 0x700 becomes 0x701.
    f.header.enable = 0x700;
    p.edit("m_edDesAddrValue")->setText("1A 2B 3C 4D 5E 6F");
    p.check("m_CK_NotDesAddr")->setChecked(true);
    // The colon makes this unreadable, so the address is 0, but the criterion is still switched on
    // because the edit is not empty.
    p.edit("m_edSouAddrValue")->setText("1A:2B");
    p.edit("m_edEtherValue")->setText("88b5");
    // The last single digit has no blank behind it and is dropped, leaving two words.
    p.edit("m_edDataValue")->setText("1A 2B 3");
    p.check("m_CK_NotData")->setChecked(true);
    EXPECT_TRUE(p.panel->m_changed);
    p.panel->FilterApply();
    EXPECT_EQ(0x701, f.header.enable);
    EXPECT_EQ(0x1A2B3C4D5E6Full, f.t1sFltDstAddr);
    EXPECT_EQ(1, f.t1sFltDstOn);
    EXPECT_EQ(1, f.t1sFltDstExclude);
    EXPECT_EQ(0u, f.t1sFltSrcAddr);
    EXPECT_EQ(1, f.t1sFltSrcOn);
    EXPECT_EQ(0, f.t1sFltSrcExclude);
    EXPECT_EQ(0x88B5u, f.t1sFltType);
    EXPECT_EQ(1, f.t1sFltTypeOn);
    EXPECT_EQ(2, f.t1sFltDataCount);
    EXPECT_EQ(0x1Au, f.t1sFltData[0]);
    EXPECT_EQ(0x2Bu, f.t1sFltData[1]);
    EXPECT_EQ(1, f.t1sFltDataOn);
    EXPECT_EQ(1, f.t1sFltDataExclude);
    EXPECT_FALSE(p.panel->m_changed);

    // Changed without Apply, so the update has to bring back what the blob holds.
    p.edit("m_edDataValue")->setText("zz");
    p.check("m_CK_NotDesAddr")->setChecked(false);
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("1A2B3C4D5E6F"), p.edit("m_edDesAddrValue")->text());
    EXPECT_TRUE(p.check("m_CK_NotDesAddr")->isChecked());
    EXPECT_EQ(QString("0"), p.edit("m_edSouAddrValue")->text());
    EXPECT_EQ(QString("88B5"), p.edit("m_edEtherValue")->text());
    EXPECT_EQ(QString("1A 2B "), p.edit("m_edDataValue")->text());
    EXPECT_TRUE(p.check("m_CK_NotData")->isChecked());
    // Filling the inputs from the blob does not count as a change by the user.
    EXPECT_FALSE(p.panel->m_changed);
}

TEST(XBaseT1SFilterPanel, EmptyInputsTurnCriteriaOffAndKeepTheirValues) {
    Panel p;
    ASSERT_TRUE(p.panel);
    XBaseT1SFilterBlob& f = p.blob();
    p.edit("m_edEtherValue")->setText("0800");
    // Nine bytes, of which eight are kept.
    p.edit("m_edDataValue")->setText("01 02 03 04 05 06 07 08 09");
    p.panel->FilterApply();
    EXPECT_EQ(8, f.t1sFltDataCount);
    EXPECT_EQ(8u, f.t1sFltData[7]);
    ASSERT_EQ(1, f.header.enable);

    // Blanks count as an entry; an emptied edit does not.
    p.edit("m_edEtherValue")->clear();
    p.edit("m_edDataValue")->setText(" ");
    p.panel->FilterApply();
    EXPECT_EQ(0, f.t1sFltTypeOn);
    // Switching a criterion off leaves its number in the blob, so readers must look at the on mark
    // first.
    EXPECT_EQ(0x0800u, f.t1sFltType);
    // A lone blank gives a criterion that is on with a count of 0, a state apart from off.
    EXPECT_EQ(1, f.t1sFltDataOn);
    EXPECT_EQ(0, f.t1sFltDataCount);
    EXPECT_EQ(8u, f.t1sFltData[7]); // words past the count stay

    p.edit("m_edDataValue")->clear();
    p.panel->FilterApply();
    EXPECT_EQ(0, f.t1sFltDataOn);
    EXPECT_EQ(1, f.header.enable); // Apply never switches the filter off
}

TEST(XBaseT1SFilterPanel, ClearAndUpdateFollowTheEnableWord) {
    Panel p;
    ASSERT_TRUE(p.panel);
    XBaseT1SFilterBlob& f = p.blob();
    // Never applied: Clear empties the inputs and leaves the filter for the
    // window's own clear to switch off.
    p.edit("m_edDesAddrValue")->setText("AA");
    p.check("m_CK_NotSouAddr")->setChecked(true);
    p.panel->FilterClear();
    EXPECT_EQ(QString(), p.edit("m_edDesAddrValue")->text());
    EXPECT_FALSE(p.check("m_CK_NotSouAddr")->isChecked());
    // The enable word reads 1 after Clear while the destination criterion is off, so an enabled
    // filter need not hold a criterion.
    EXPECT_EQ(1, f.header.enable);
    EXPECT_EQ(0, f.t1sFltDstOn);
    EXPECT_FALSE(p.panel->m_changed);

    // A disabled blob changes no input.
    f.header.enable = 0;
    f.t1sFltDstOn = 1;
    f.t1sFltDstAddr = 0xBEEF;
    // Typed but not applied; the update below must leave it because the blob is disabled.
    p.edit("m_edEtherValue")->setText("12");
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("12"), p.edit("m_edEtherValue")->text());
    EXPECT_EQ(QString(), p.edit("m_edDesAddrValue")->text());

    // An enabled one shows its criteria that are on, and only those.
    f.header.enable = 1;
    // The same blob, now enabled: BEEF appears, and the typed 12 is emptied since the EtherType
    // criterion is off.
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("BEEF"), p.edit("m_edDesAddrValue")->text());
    EXPECT_EQ(QString(), p.edit("m_edEtherValue")->text());
}

} // namespace
