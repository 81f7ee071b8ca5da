// The SDQ settings dialog through its object, offscreen: what it opens on
// from the stored words (one table, checked with what OK stores), the colour
// rows of the model as it is switched, Default then Cancel and closing, and
// the Chinese texts with their two notes.
#include "engine/plugins/PluginInterface.h"
#include "plugins/sdq/SDQDlg.h"
#include "plugins/sdq/VkSDQ.h"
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

using SdqPickers = std::array<int, 6>;

// The chosen palette index of each colour row, top row first. Hidden rows are read too, since OK
// stores them as well.
SdqPickers sdqPickers(const SDQDlg& d) {
    SdqPickers p;
    for (int i = 0; i < 6; ++i)
        p[size_t(i)] = d.colour(i)->currentIndex();
    return p;
}

// The colour rows shown: 2 for BQ2025, 6 for the others.
int sdqShownRows(const SDQDlg& d) {
    // The dialog is mostly not on screen here, so isVisible would be false for every row. isHidden
    // tells whether a widget was hidden explicitly, and a row counts only if both its picker and
    // its label are not.
    int n = 0;
    for (int i = 0; i < 6; ++i)
        n += !d.colour(i)->isHidden() && !d.colourLabel(i)->isHidden();
    return n;
}

// Holds the settings record that a dialog opens on and writes back to. Each test gets a fresh one
// from SetUp, and `store` fills it with chosen words.
class SdqDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // Sixteen channels, 0 to 15, which makes the stored channel 20 of one case fall outside
        // the list.
        m_ctx.channelCount = 16;
    }
    // Starts from a fresh record each time, so that rows of a table do not affect each other. The
    // role count of 3 and the 0x55 are leftovers the dialog has to replace, with 1 on opening and
    // 0 on OK.
    void store(uint16_t flags, int channel, uint32_t mode, uint32_t colours) {
        SetUp();
        m_ctx.settingsFlags = flags;
        m_ctx.roleChannels[0] = channel;
        m_ctx.roleCount = 3;
        m_ctx.settingWords[sdq::kWordMode] = int32_t(mode);
        m_ctx.settingWords[sdq::kWordUnused] = 0x55;
        m_ctx.settingWords[sdq::kWordColour] = int32_t(colours);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Stored four bits to a row with row 0 lowest: 2, 5, 0, 1, 11, 14 become 0xEB1052, the colour word
// expected wherever the defaults are stored.
constexpr SdqPickers kSdqDefaults = {2, 5, 0, 1, 11, 14};

} // namespace

TEST_F(SdqDialog, OpensOnTheStoredWordsAndOkStoresThem) {
    // One stored record, what the dialog shows for it, and what OK writes back. With bit 0 of
    // `flags` clear the stored words are ignored: the first case holds channel 7 and opens on 0.
    struct Case {
        const char* name;
        uint16_t flags;
        int channel;
        uint32_t mode, colours;
        int shownChannel, shownModel, shownDisplay, shownStart, shownEnd; // -1: no selection
        SdqPickers pickers;
        const char* firstLabels; // the first two colour labels
        int rows;
        uint32_t storedMode, storedColours;
        int storedChannel;
    };
    // In 0x04232000 bits 12-15 give model 2, bits 16-19 From = 3 and bits 20-23 To = 2. The last
    // case, 0x009F7000, asks for model 7, From 15 and To 9, which are all outside their lists, so
    // nothing is selected. With no model the colours fall back to the defaults, though 0x123456 is
    // stored.
    const Case cases[] = {
        {"a fresh record: the defaults, the template's labels and all rows", 0, 7, 0x04232000u, 0xFEDCBAu, 0,
         0, 0, 0, 0, kSdqDefaults, "CMD_0 CMD_1", 6, 0, 0xEB1052u, 0},
        {"BQ2026, bit display, From cursor B, To cursor A",
         0x2001,
         5,
         0x04232000u,
         0xFEDCBAu,
         5,
         2,
         1,
         3,
         2,
         {10, 11, 12, 13, 14, 15},
         "CMD DATA",
         6,
         0x04232000u,
         0xFEDCBAu,
         5},
        {"BQ2025: two command rows",
         1,
         1,
         0x00001000u,
         0x123456u,
         1,
         1,
         0,
         0,
         0,
         {6, 5, 4, 3, 2, 1},
         "CMD_0 CMD_1",
         2,
         0x00001000u,
         0x123456u,
         1},
        {"a channel the device no longer has: none, stored as 0",
         1,
         20,
         0,
         0x123456u,
         -1,
         0,
         0,
         0,
         0,
         {6, 5, 4, 3, 2, 1},
         "CMD DATA",
         6,
         0,
         0x123456u,
         0},
        {"selectors and a model past their lists: none, stored as 0", 1, 2, 0x009F7000u, 0x123456u, 2, -1, 0,
         -1, -1, kSdqDefaults, "CMD_0 CMD_1", 6, 0, 0xEB1052u, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.flags, c.channel, c.mode, c.colours);
        SDQDlg d(&m_ctx);
        // Checked before OK is clicked, as the constructor already writes this field into the
        // record.
        EXPECT_EQ(m_ctx.roleCount, 1) << "opening sets the role count";
        EXPECT_EQ(d.channel()->count(), 16);
        EXPECT_EQ(d.channel()->currentIndex(), c.shownChannel);
        EXPECT_EQ(d.model()->currentIndex(), c.shownModel);
        EXPECT_EQ(d.display()->currentIndex(), c.shownDisplay);
        EXPECT_EQ(d.start()->currentIndex(), c.shownStart);
        EXPECT_EQ(d.end()->currentIndex(), c.shownEnd);
        EXPECT_EQ(sdqPickers(d), c.pickers);
        EXPECT_EQ((d.colourLabel(0)->text() + " " + d.colourLabel(1)->text()).toStdString(), c.firstLabels);
        EXPECT_EQ(sdqShownRows(d), c.rows);
        // Buttons are found by object name; findChild gives null for an unknown one, so renaming a
        // button in the dialog crashes the test here.
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        // Just the low byte is compared, since the second case also has 0x2000 set in its flags.
        EXPECT_EQ(m_ctx.settingsFlags & 0xFFu, 1u);
        EXPECT_EQ(m_ctx.roleCount, 1);
        EXPECT_EQ(m_ctx.roleChannels[0], c.storedChannel);
        // The defaults' model is BQ2024 with byte display and Buffer Head to Tail.
        const uint32_t mode = c.flags & 1 ? c.storedMode : 0u;
        EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordMode]), mode);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordUnused]), 0u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordColour]), c.storedColours);
    }
}

// Colours belong to the model they were stored with: switching away shows the defaults, and
// switching back brings the stored ones again. The test calls onModelChange itself after each
// change of the index, so it does not depend on how the combo box is connected.
TEST_F(SdqDialog, ModelSwitchingAndHiddenRows) {
    store(1, 3, 0x00000000u, 0xFEDCBAu); // BQ2024
    SDQDlg d(&m_ctx);
    EXPECT_EQ(sdqPickers(d), (SdqPickers{10, 11, 12, 13, 14, 15}));
    d.model()->setCurrentIndex(sdq::kBQ2025);
    d.onModelChange();
    EXPECT_EQ(sdqPickers(d), kSdqDefaults) << "another model than the stored one: the defaults";
    EXPECT_EQ(d.colourLabel(0)->text(), QStringLiteral("CMD_0"));
    EXPECT_EQ(d.colourLabel(1)->text(), QStringLiteral("CMD_1"));
    EXPECT_EQ(sdqShownRows(d), 2);
    d.model()->setCurrentIndex(sdq::kBQ2024);
    d.onModelChange();
    EXPECT_EQ(sdqPickers(d), (SdqPickers{10, 11, 12, 13, 14, 15})) << "the stored model: its colours";
    EXPECT_EQ(d.colourLabel(1)->text(), QStringLiteral("DATA"));
    EXPECT_EQ(sdqShownRows(d), 6);

    // OK with BQ2025 stores the hidden rows' choices too.
    d.model()->setCurrentIndex(sdq::kBQ2025);
    d.onModelChange();
    d.colour(5)->setCurrentIndex(7);
    d.colour(0)->setCurrentIndex(9);
    d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordMode]), 0x00001000u);
    // The defaults 0xEB1052 with row 5 changed from 14 to 7 and row 0 from 2 to 9.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordColour]), 0x7B1059u);
}

TEST_F(SdqDialog, DefaultThenCancelOrCloseKeepTheRecord) {
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "Cancel" : "close");
        store(1, 9, 0x00321000u, 0x123456u);
        // Opening writes 1 here, so the record has to hold 1 beforehand or the comparison with
        // `before` would fail on this field.
        m_ctx.roleCount = 1;
        m_ctx.dialogResult = 0;
        const DecodeDataSetting before = m_ctx;
        SDQDlg d(&m_ctx);
        EXPECT_EQ(sdqShownRows(d), 2);
        d.findChild<QPushButton*>(QStringLiteral("default"))->click();
        EXPECT_EQ(d.model()->currentIndex(), sdq::kBQ2024);
        EXPECT_EQ(d.channel()->currentIndex(), 0);
        EXPECT_EQ(sdqPickers(d), kSdqDefaults);
        EXPECT_EQ(sdqShownRows(d), 2) << "Default keeps the rows and labels";
        EXPECT_EQ(d.colourLabel(0)->text(), QStringLiteral("CMD_0"));
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        if (path == 0) {
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        } else {
            // Closing is tried on a dialog that is shown, as a user would do it; it has to report
            // the same result as Cancel.
            d.show();
            d.close();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // The result is the one field that leaving may change. It goes back to its value in
        // `before`, so that the comparison covers the rest of the record.
        m_ctx.dialogResult = 0;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    // The routine DefaultSettings runs, without the dialog's controls.
    SDQDlg d(&m_ctx);
    // Unlike the Default button, this writes the defaults straight into the record and marks the
    // result as accepted.
    d.loadDefaults();
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordMode]), 0u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[sdq::kWordColour]), 0xEB1052u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(SdqDialog, TextsInThreeLanguages) {
    {
        SDQDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("SDQ Settings"));
        EXPECT_EQ(d.start()->itemText(1), QStringLiteral("Cursor Trigger(T)"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note0")), nullptr) << "English has no notes";
        // grab paints the dialog into a pixmap without showing it, so the painting code runs
        // offscreen too.
        EXPECT_FALSE(d.grab().isNull()); // the etched lines and icons paint
    }
    // A default-constructed QLocale copies the current default. The default is shared by the whole
    // process, so it is put back at the end or later tests would open Chinese dialogs. The checks
    // in between use EXPECT, which does not leave the test early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        SDQDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("SDQ 设置"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note0")));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note1")));
    }
    // Set before the next dialog is built, which then has to pick the traditional texts over the
    // simplified ones.
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        SDQDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("SDQ 設定"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("note1")));
    }
    QLocale::setDefault(saved);
}
