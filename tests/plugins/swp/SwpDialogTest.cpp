// "SWP Settings" driven through its object, offscreen.
#include "SwpTestKit.h"
#include "plugins/swp/SwpDlg.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

// A block DefaultSettings stored opens on LLC; "Default" selects MAC.
TEST_F(SwpPluginTest, DialogOnStoredDefaultsAndItsDefaultButton) {
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    SwpDlg d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), "SWP Settings");
    EXPECT_EQ(d.s1Channel()->count(), 16);
    EXPECT_TRUE(d.llc()->isChecked());
    EXPECT_FALSE(d.mac()->isChecked());
    EXPECT_FALSE(d.s2Used()->isChecked());
    EXPECT_FALSE(d.s2Channel()->isEnabled());
    // The stored colour word 0x210 opens as entries 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.colour(i)->currentIndex(), i);
    // Taken before the button is pressed, to show that neither the button nor the cancel writes
    // the settings.
    const DecodeDataSetting before = m_ctx;
    QPushButton* def = d.findChild<QPushButton*>(QStringLiteral("default"));
    ASSERT_NE(def, nullptr);
    def->click();
    EXPECT_TRUE(d.mac()->isChecked());
    EXPECT_FALSE(d.llc()->isChecked());
    d.reject();
    EXPECT_EQ(m_ctx.dialogResult, 2);
    // The cancel result 2 is the one change expected, so it is put back before the two blocks are
    // compared byte by byte.
    m_ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(std::memcmp(&before, &m_ctx, sizeof m_ctx), 0);
}

// A block never stored (flags bit 0 clear) opens on the defaults.
TEST_F(SwpPluginTest, DialogOpensOnTheDefaultsUntilStored) {
    // The values that follow differ from the defaults on purpose: 0x23 would open with start 3,
    // end 2 and LLC. The dialog must ignore them while bit 0 is clear.
    m_ctx.settingsFlags = 0;
    m_ctx.roleCount = 2;
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 6;
    m_ctx.settingWords[0] = 0x23;
    SwpDlg d(&m_ctx);
    EXPECT_EQ(d.s1Channel()->currentIndex(), 0);
    EXPECT_FALSE(d.s2Used()->isChecked());
    EXPECT_TRUE(d.mac()->isChecked());
    EXPECT_EQ(d.from()->currentIndex(), 0);
    EXPECT_EQ(d.to()->currentIndex(), 0);
}

// S2 shown as used: by flags bit 2 once the dialog stored the block, else by the role count.
TEST_F(SwpPluginTest, DialogShowsS2ByFlagsOrRoleCount) {
    // Bit 1 chooses the source. With it set, bit 2 decides: flags 3 hide S2 despite two roles, and
    // flags 7 show it with one role. With it clear the role count decides, so flags 5 with one
    // role leave S2 unused although bit 2 is set.
    struct {
        uint16_t flags;
        int32_t roles;
        bool used;
    } const cases[] = {{3, 2, false}, {7, 1, true}, {1, 2, true}, {1, 1, false}, {5, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        m_ctx.settingsFlags = c.flags;
        m_ctx.roleCount = c.roles;
        m_ctx.roleChannels[0] = 3;
        m_ctx.roleChannels[1] = 4;
        // A new dialog for each row, because it takes its state from the block when it is
        // constructed.
        SwpDlg d(&m_ctx);
        EXPECT_EQ(d.s1Channel()->currentIndex(), 3);
        EXPECT_EQ(d.s2Used()->isChecked(), c.used);
        EXPECT_EQ(d.s2Channel()->isEnabled(), c.used);
        if (c.used)
            EXPECT_EQ(d.s2Channel()->currentIndex(), 4);
    }
}

// OK writes the block; checking S2 makes the next decode read it, unchecking ignores it.
TEST_F(SwpPluginTest, DialogOkWritesTheBlockAndS2Decides) {
    useCase("s2_frame");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    {
        SwpDlg d(&m_ctx);
        d.s1Channel()->setCurrentIndex(0);
        d.s2Used()->setChecked(true);
        EXPECT_TRUE(d.s2Channel()->isEnabled());
        d.s2Channel()->setCurrentIndex(1);
        d.mac()->setChecked(true);
        d.from()->setCurrentIndex(0);
        d.to()->setCurrentIndex(0);
        d.colour(0)->setCurrentIndex(5);
        d.colour(1)->setCurrentIndex(6);
        d.colour(2)->setCurrentIndex(7);
        d.accept();
    }
    // 7 is the stored value 3 plus bit 2 for S2 in use; unchecking S2 further down brings it back
    // to 3.
    EXPECT_EQ(m_ctx.settingsFlags, 7);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    // MAC is bit 0x100, and both range selectors are 0.
    EXPECT_EQ(m_ctx.settingWords[0], 0x100);
    // The colours 5, 6 and 7 fill the digits from the lowest up.
    EXPECT_EQ(m_ctx.settingWords[1], 0x765);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_GT(decodeAll().size(), 2u);
    {
        // The second dialog opens on the block the first one wrote, so S2 must come up checked.
        SwpDlg d(&m_ctx);
        EXPECT_TRUE(d.s2Used()->isChecked());
        d.s2Used()->setChecked(false);
        d.llc()->setChecked(true);
        d.from()->setCurrentIndex(2);
        d.to()->setCurrentIndex(3);
        d.accept();
    }
    EXPECT_EQ(m_ctx.settingsFlags, 3);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[1], 0);
    // Start 2 is the low digit, end 3 the next one, and LLC leaves bit 0x100 clear.
    EXPECT_EQ(m_ctx.settingWords[0], 0x32);
    // Back to the whole range, so that the missing items can be put down to S2 being ignored and
    // not to a narrower range.
    m_ctx.settingWords[0] = 0;
    EXPECT_EQ(decodeAll().size(), 2u); // the end marks alone
}
