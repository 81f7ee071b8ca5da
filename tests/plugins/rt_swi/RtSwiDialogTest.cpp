// The RT_SWI settings dialog through its object, offscreen: what it opens on
// from the stored words (one table), what Confirm stores, Default then
// Cancel and the close paths, and the Chinese texts with their two notes.
#include "engine/plugins/PluginInterface.h"
#include "plugins/rt_swi/RT_SWIDlg.h"
#include "plugins/rt_swi/VkRT_SWI.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <array>
#include <cstring>

namespace {

using RtSwiPickers = std::array<int, 4>; // break, break recovery, command, data

// The order is that of the digits in the colour word, highest first: 0x35A9 reads as 3, 5, 10, 9.
// Keeping it lets a table row show the word and the pickers side by side.
RtSwiPickers rtSwiPickers(const RT_SWIDlg& d) {
    return {d.colour(0)->currentIndex(), d.colour(1)->currentIndex(), d.colour(2)->currentIndex(),
            d.colour(3)->currentIndex()};
}

// The dialog works on the caller's context: it reads the stored words when it is built and writes
// them back on Confirm. The tests therefore set words in m_ctx, build the dialog, operate its
// widgets by object name or accessor and look at m_ctx again. No event loop is run; click() calls
// the button's handler directly.
class RtSwiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // The data list is filled from this count, so channels 0 to 15 can be selected and a
        // stored channel 20 cannot.
        m_ctx.channelCount = 16;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

// Opens the dialog and confirms at once, so the stored words show what a user who changes nothing
// would save. A selector that cannot be shown is thereby replaced by 0.
TEST_F(RtSwiDialog, OpensOnTheStoredWordsAndConfirmStoresThem) {
    struct Case {
        const char* name;
        uint32_t range, colours;
        int data, start, end; // -1: no selection
        RtSwiPickers pickers;
        uint32_t storedRange, storedColours; // after Confirm untouched
    };
    // The range word holds the channel in its low byte, then four bits of start and four bits of
    // end, with the mark 0x10000000 on top: 0x10002305 is channel 5, start 3, end 2. 0x1000F902
    // has start 9 and end 15, neither in the lists, so 0x10000002 is stored. Without the mark the
    // colour word is ignored as well.
    const Case cases[] = {
        {"after DefaultSettings", 0x10000000u, 0x35A9u, 0, 0, 0, {3, 5, 10, 9}, 0x10000000u, 0x35A9u},
        {"words the dialog wrote", 0x10002305u, 0xFEDCu, 5, 3, 2, {15, 14, 13, 12}, 0x10002305u, 0xFEDCu},
        {"a range word without its mark: the defaults",
         0x00002305u,
         0xFEDCu,
         0,
         0,
         0,
         {3, 5, 10, 9},
         0x10000000u,
         0x35A9u},
        {"channel 20 of a 16-channel device: no selection, stored as 0",
         0x10003314u,
         0x4321u,
         -1,
         3,
         3,
         {4, 3, 2, 1},
         0x10003300u,
         0x4321u},
        {"selectors above 6: no selection, stored as 0",
         0x1000F902u,
         0x35A9u,
         2,
         -1,
         -1,
         {3, 5, 10, 9},
         0x10000002u,
         0x35A9u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each row, since Confirm in the previous one changed flags, roles and
        // words.
        SetUp();
        m_ctx.settingWords[rt_swi::kWordRange] = int32_t(c.range);
        m_ctx.settingWords[rt_swi::kWordColours] = int32_t(c.colours);
        // Zeroed so that the 0x40000000 expected below has to come from Confirm.
        m_ctx.settingWords[rt_swi::kWordSpare] = 0;
        RT_SWIDlg d(&m_ctx);
        EXPECT_EQ(d.data()->count(), 16);
        EXPECT_EQ(d.data()->currentIndex(), c.data);
        EXPECT_EQ(d.start()->currentIndex(), c.start);
        EXPECT_EQ(d.end()->currentIndex(), c.end);
        EXPECT_EQ(rtSwiPickers(d), c.pickers);
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(m_ctx.settingsFlags, 0x2001);
        EXPECT_EQ(m_ctx.roleCount, 1);
        EXPECT_EQ(uint32_t(m_ctx.roleChannels[0]), c.storedRange & 0xFFu);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordRange]), c.storedRange);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordColours]), c.storedColours);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordSpare]), 0x40000000u);
    }
}

TEST_F(RtSwiDialog, ChoicesDefaultCancelAndClosing) {
    m_ctx.settingWords[rt_swi::kWordRange] = int32_t(0x10002305u);
    m_ctx.settingWords[rt_swi::kWordColours] = int32_t(0xFEDCu);
    {
        RT_SWIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("RT_SWI Settings"));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("Confirm"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("caption4019"))->text(), QStringLiteral("Rage"));
        EXPECT_EQ(d.start()->itemText(1), QStringLiteral("Cursor Trigger(T)"));
        EXPECT_EQ(d.end()->itemText(0), QStringLiteral("Buffer Tail"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note0")), nullptr) << "English has no notes";
        EXPECT_FALSE(d.grab().isNull()); // the etched lines and icons paint
        // Channel 9, start 6 and end 1 make 0x10001609. Changing the first and last colour to 7
        // and 1 turns 0xFEDC into 0x7ED1; the two middle digits stay.
        d.data()->setCurrentIndex(9);
        d.start()->setCurrentIndex(6);
        d.end()->setCurrentIndex(1);
        d.colour(0)->setCurrentIndex(7); // break
        d.colour(3)->setCurrentIndex(1); // data
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.roleChannels[0], 9);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordRange]), 0x10001609u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordColours]), 0x7ED1u);
    }
    // Default, then Cancel or closing: only the dialog result changes.
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "Cancel" : "close");
        m_ctx.dialogResult = 0;
        // Taken after dialogResult is zeroed, so the whole structure can be compared byte by byte.
        const DecodeDataSetting before = m_ctx;
        RT_SWIDlg d(&m_ctx);
        d.findChild<QPushButton*>(QStringLiteral("default"))->click();
        EXPECT_EQ(d.data()->currentIndex(), 0);
        EXPECT_EQ(rtSwiPickers(d), (RtSwiPickers{3, 5, 10, 9}));
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        if (path == 0)
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        else {
            d.show();
            d.close();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // The result is the one field that may differ, so it is put back before the second
        // comparison.
        m_ctx.dialogResult = 0;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    // The routine DefaultSettings runs, without the dialog's controls.
    {
        RT_SWIDlg d(&m_ctx);
        m_ctx.roleChannels[0] = 4;
        // Writes straight into the context, with no Confirm, whereas the Default button changes
        // just the controls. Channel 4 and the words left by the first block must be gone
        // afterwards.
        d.loadDefaults();
        EXPECT_EQ(m_ctx.roleCount, 1);
        EXPECT_EQ(m_ctx.roleChannels[0], 0);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordRange]), 0x10000000u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordColours]), 0x35A9u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[rt_swi::kWordSpare]), 0x40000000u);
    }
}

TEST_F(RtSwiDialog, ChineseTexts) {
    // A default-constructed QLocale takes the current default, which is kept here to be restored
    // at the end. The checks between do not end the test when they fail, so the restore is reached
    // and later tests see the former locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        RT_SWIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("RT_SWI 设置"));
        EXPECT_EQ(d.end()->itemText(0), QString::fromUtf8("缓冲区终点"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note0")));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note1")));
    }
    // The default is changed between the two dialogs, and a new dialog is built, because the texts
    // are looked at right after construction.
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        RT_SWIDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("RT_SWI 設定"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note1")));
    }
    QLocale::setDefault(saved);
}
