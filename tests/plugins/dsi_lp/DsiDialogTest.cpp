// The MIPI DSI settings dialog through its object, offscreen: loading the
// record, the HS group and its stamp, lane-count growth, the wheel, Default
// against DefaultSettings, the words OK writes, and Cancel.
#include "plugins/dsi_lp/VkMipiDSI.h"
#include "plugins/dsi_lp/cMipiDSIDlg.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds the settings dialog on a decode record that is set up afresh for each test with 16
// channels, and checks both directions between the two. A test fills the record's words first,
// because the dialog is constructed from them, then works the widgets by object name or role
// index. accept() puts the widgets' state into the record and reject() leaves all but the dialog
// result alone, so the tests read the record after one of these calls.
class DsiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 16;
    }
    // A misspelt or renamed object name gives a null pointer; the expectation logs that name
    // before the caller uses the pointer.
    template <class T> T* child(cMipiDSIDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(DsiDialog, DefaultButtonAgainstDefaultSettings) {
    dsi::writeDefaults(&ctx);
    EXPECT_EQ(0x1, ctx.settingsFlags) << "the export leaves the HS group off";
    cMipiDSIDlg d(&ctx);
    EXPECT_FALSE(child<QCheckBox>(d, "hsGroup")->isChecked());
    EXPECT_FALSE(child<QSpinBox>(d, "d0Channel")->isEnabled());
    d.onDefault();
    EXPECT_TRUE(child<QCheckBox>(d, "hsGroup")->isChecked()) << "the button switches it on";
    EXPECT_TRUE(child<QSpinBox>(d, "d0Channel")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(d, "d1Channel")->isEnabled()) << "one lane";
    d.accept();
    EXPECT_EQ(0x75643210, ctx.settingWords[2]);
    EXPECT_EQ(1, ctx.settingWords[0]);
    EXPECT_EQ(0, ctx.settingWords[1]);
    // Bit 0 marks a saved record and bit 1 the HS group; the rest, 0x194, is the stamp without
    // which the group counts as off.
    EXPECT_EQ(0x197, ctx.settingsFlags);
    // Two LP lines, the HS clock and one data lane make 4; each further lane adds one, up to 7.
    EXPECT_EQ(4, ctx.roleCount);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(r, ctx.roleChannels[r]);
    EXPECT_EQ(1, ctx.dialogResult);
}

TEST_F(DsiDialog, NeverSavedRecordOpensWithTheDefaults) {
    ctx.settingsFlags = 0;
    // Bit 0, packet decoding, is clear here, so a dialog that loaded this word despite the clear
    // saved flag would show advancedDecode unchecked.
    ctx.settingWords[0] = 0x302;
    cMipiDSIDlg d(&ctx);
    EXPECT_TRUE(child<QCheckBox>(d, "advancedDecode")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "hsGroup")->isChecked());
}

TEST_F(DsiDialog, StampRoundTripAndOkWords) {
    ctx.settingsFlags = 0x1 | 0x2; // no stamp: the decoder reads no HS group, nor does the dialog
    // The lane field from bit 4 holds the lane count less one, so 3 selects four lanes. The whole
    // word has to come back unchanged after OK.
    ctx.settingWords[0] = 0x3 | 0x4 | 3 << 4 | 0x100;
    ctx.settingWords[2] = 0x01234567;
    ctx.settingWords[1] = 0x32;
    for (int r = 0; r < 7; ++r)
        ctx.roleChannels[r] = 8 + r;
    {
        cMipiDSIDlg d(&ctx);
        EXPECT_FALSE(child<QCheckBox>(d, "hsGroup")->isChecked());
        EXPECT_EQ(3, child<QComboBox>(d, "dataLanes")->currentIndex());
        EXPECT_EQ(1, child<QComboBox>(d, "direction")->currentIndex());
        EXPECT_TRUE(child<QCheckBox>(d, "showDcs")->isChecked());
        // Only this box is changed, so every other value checked after OK shows that loading and
        // writing agree.
        child<QCheckBox>(d, "hsGroup")->setChecked(true);
        d.accept();
    }
    EXPECT_EQ(0x197, ctx.settingsFlags);
    EXPECT_EQ(int32_t(0x3 | 0x4 | 3 << 4 | 0x100), ctx.settingWords[0]);
    EXPECT_EQ(0x01234567, ctx.settingWords[2]);
    EXPECT_EQ(0x32, ctx.settingWords[1]);
    EXPECT_EQ(7, ctx.roleCount);
    EXPECT_EQ(14, ctx.roleChannels[6]);
    cMipiDSIDlg again(&ctx);
    EXPECT_TRUE(child<QCheckBox>(again, "hsGroup")->isChecked()) << "the stamp read where OK wrote it";
}

TEST_F(DsiDialog, StoredFieldsPastTheListsStayInRange) {
    ctx.settingsFlags = 0x197;
    ctx.settingWords[0] = 0x71; // a lane field of 8 lanes
    // Both range selectors are 15, past the end of their lists; each falls back to the first
    // entry, unlike the lane count, which is held at its last.
    ctx.settingWords[1] = 0xFF;
    {
        cMipiDSIDlg d(&ctx);
        EXPECT_EQ(3, child<QComboBox>(d, "dataLanes")->currentIndex());
        EXPECT_EQ(0, child<QComboBox>(d, "rangeFrom")->currentIndex());
        EXPECT_EQ(0, child<QComboBox>(d, "rangeTo")->currentIndex());
    }
    // A lane field of 15 is a mode of its own and not a count, so it shows the first entry instead
    // of being held at four lanes.
    ctx.settingWords[0] = 0xF0; // the one-channel mode
    cMipiDSIDlg d(&ctx);
    EXPECT_EQ(0, child<QComboBox>(d, "dataLanes")->currentIndex());
}

TEST_F(DsiDialog, LaneGrowthFollowsThePreviousLane) {
    ctx.settingsFlags = 0x197;
    ctx.settingWords[0] = 1;
    // A channel of 0 on a later lane counts as not yet assigned, and only such lanes are filled in
    // when the count grows.
    std::memset(ctx.roleChannels, 0, sizeof ctx.roleChannels);
    ctx.roleChannels[0] = 0, ctx.roleChannels[1] = 1, ctx.roleChannels[2] = 4, ctx.roleChannels[3] = 5;
    ctx.roleChannels[6] = 12; // not at 0: kept
    cMipiDSIDlg d(&ctx);
    // Going from one lane to four, role 4 takes role 3's channel plus one, 5 + 1 = 6, and role 5
    // then takes 6 + 1 = 7.
    child<QComboBox>(d, "dataLanes")->setCurrentIndex(3);
    EXPECT_EQ(6, d.channel(4)->value());
    EXPECT_EQ(7, d.channel(5)->value());
    EXPECT_EQ(12, d.channel(6)->value());
    EXPECT_TRUE(d.channel(6)->isEnabled());
    // Index 1 is two lanes, roles 3 and 4, so role 5 is the first to be disabled.
    child<QComboBox>(d, "dataLanes")->setCurrentIndex(1);
    EXPECT_FALSE(d.channel(5)->isEnabled());
}

TEST_F(DsiDialog, WheelOverARowStepsItsChannel) {
    ctx.settingsFlags = 0x197;
    ctx.roleChannels[0] = 3;
    cMipiDSIDlg d(&ctx);
    QLabel* caption = nullptr;
    // The event goes to the row's caption and not to its spin box, to show that the whole row
    // answers the wheel.
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text() == QLatin1String("Dp"))
            caption = l;
    ASSERT_TRUE(caption);
    // Qt counts 120 units to a notch, so 240 is two steps: 3 becomes 5.
    QWheelEvent up(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(caption, &up);
    EXPECT_EQ(5, d.channel(0)->value()) << "two notches";
    // Ten notches down from 5 would give -5, which has to stop at 0.
    QWheelEvent down(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -1200), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(caption, &down);
    EXPECT_EQ(0, d.channel(0)->value()) << "held at the first channel";
}

TEST_F(DsiDialog, CancelLeavesTheRecord) {
    ctx.settingsFlags = 0x197;
    ctx.settingWords[0] = 0x11;
    // Copied before the dialog exists, so the comparison also catches a write made while loading.
    DecodeDataSetting before = ctx;
    cMipiDSIDlg d(&ctx);
    child<QCheckBox>(d, "advancedDecode")->setChecked(false);
    d.channel(0)->setValue(9);
    d.reject();
    EXPECT_EQ(2, ctx.dialogResult);
    // Cancel reports itself in this field, so it is put back before the byte-for-byte comparison.
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(0, std::memcmp(&before, &ctx, sizeof ctx));
}

} // namespace
