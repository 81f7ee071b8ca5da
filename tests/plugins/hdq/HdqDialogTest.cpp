// The HDQ settings dialog through its object, offscreen: what it opens on
// from the stored words (one table, checked with what OK stores), the model
// list with battery information on and off, the channel label, Default then
// Cancel and closing, and the Chinese texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdq/HDQDlg.h"
#include "plugins/hdq/HdqAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <cstring>

namespace {

using HdqPickers = std::array<int, 6>;

// Drives the settings dialog against a record held by the fixture: store() fills the words, HDQDlg
// reads them when it is built, and the tests work its controls and buttons and then look at the
// record again. OK writes the controls back, while Cancel and closing leave only a dialog result.
// This helper gathers the six colour choices so that they can be compared at once; in the colour
// word each takes four bits, the first one lowest.
HdqPickers hdqPickers(const HDQDlg& d) {
    HdqPickers p;
    for (int i = 0; i < 6; ++i)
        p[size_t(i)] = d.colour(i)->currentIndex();
    return p;
}

// Holds the settings record and the abort word it is set up with; both outlive the dialogs, which
// are locals of the tests.
class HdqDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
    }
    void store(int channel, uint32_t option, uint32_t colours, uint32_t range) {
        // gtest runs SetUp once per test, but some tests store several records in a loop, so the
        // record is set up again here for each.
        SetUp();
        m_ctx.roleChannels[0] = channel;
        m_ctx.settingWords[hdq::kWordOption] = int32_t(option);
        m_ctx.settingWords[hdq::kWordColour] = int32_t(colours);
        m_ctx.settingWords[hdq::kWordRange] = int32_t(range);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(HdqDialog, OpensOnTheStoredWordsAndOkStoresThem) {
    // A stored record, what the controls must show for it, and what OK must write back. The last
    // differs from the first where a stored value is out of range or not in use.
    struct Case {
        const char* name;
        int channel;
        uint32_t option, colours, range;
        int shownChannel;
        const char* label;
        bool battery, listEnabled;
        int model; // the list's row, -1 none
        bool inverse;
        int from, to; // -1: no selection
        uint32_t storedOption, storedColours, storedRange;
    };
    // In the option word bit 0 is battery information, the model follows from bit 1 and 0x1000 is
    // inverse: 0x1005 gives battery on, model 2, inverse. In the range word the low four bits are
    // From and the next four To: 0x23 gives From 3 and To 2, while 0x9F gives 15 and 9, which
    // neither list has.
    const Case cases[] = {
        {"battery information on model 2, inverse; colour bits above 23 dropped", 3, 0x1005u, 0xFF0A9876u,
         0x23u, 3, " CH 3", true, true, 2, true, 3, 2, 0x1005u, 0x0A9876u, 0x23u},
        {"model 5 with battery information: the first model, stored as 0", 1, 0x000Bu, 0x653210u, 0, 1,
         " CH 1", true, true, 0, false, 0, 0, 0x0001u, 0x653210u, 0},
        {"battery information off: no model, stored as 0", 0, 0x1006u, 0x653210u, 0, 0, " CH 0", false, false,
         -1, true, 0, 0, 0x1000u, 0x653210u, 0},
        {"a channel past the device's: its last channel", 20, 0, 0x653210u, 0, 15, " CH 15", false, false, -1,
         false, 0, 0, 0, 0x653210u, 0},
        {"selectors past the lists: none, stored as 0", 2, 0, 0x653210u, 0x9Fu, 2, " CH 2", false, false, -1,
         false, -1, -1, 0, 0x653210u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.channel, c.option, c.colours, c.range);
        HDQDlg d(&m_ctx);
        EXPECT_EQ(d.channel()->maximum(), 15);
        EXPECT_EQ(d.channel()->value(), c.shownChannel);
        EXPECT_EQ(d.channelText()->text().toStdString(), c.label);
        EXPECT_EQ(d.battery()->isChecked(), c.battery);
        EXPECT_EQ(d.models()->count(), 6);
        EXPECT_EQ(d.models()->item(5)->text(), QStringLiteral("bq27546-G1"));
        EXPECT_EQ(d.models()->isEnabled(), c.listEnabled);
        EXPECT_EQ(d.models()->currentRow(), c.model);
        EXPECT_EQ(d.inverse()->isChecked(), c.inverse);
        EXPECT_EQ(d.from()->currentIndex(), c.from);
        EXPECT_EQ(d.to()->currentIndex(), c.to);
        // No control is touched before OK, so any difference between the stored and the written
        // words comes from how the dialog read them.
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        // Only the low byte of the flags is compared.
        EXPECT_EQ(m_ctx.settingsFlags & 0xFFu, 1u);
        EXPECT_EQ(m_ctx.roleChannels[0], c.shownChannel);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordOption]), c.storedOption);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordColour]), c.storedColours);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordRange]), c.storedRange);
    }
}

TEST_F(HdqDialog, BatteryChannelAndChoices) {
    // Option 0x0006 keeps model 3 (6 >> 1) with battery information off, so the list starts
    // disabled but the model is remembered.
    store(4, 0x0006u, 0x653210u, 0);
    HDQDlg d(&m_ctx);
    EXPECT_FALSE(d.models()->isEnabled());
    // Checking battery information selects the stored model.
    d.battery()->click();
    EXPECT_TRUE(d.models()->isEnabled());
    EXPECT_EQ(d.models()->currentRow(), 3);
    d.models()->setCurrentRow(4);
    d.channel()->setValue(7);
    EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 7"));
    d.from()->setCurrentIndex(6);
    d.to()->setCurrentIndex(1);
    d.colour(5)->setCurrentIndex(15);
    EXPECT_FALSE(d.grab().isNull()); // the icons paint
    d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    // Model 4 with battery information on: 4 << 1 | 1 = 9.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordOption]), 0x0009u);
    // To 1 in the upper four bits and From 6 in the lower.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordRange]), 0x16u);
    // Only the sixth colour changed, so only the top digit moves from 6 to F.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordColour]), 0xF53210u);
}

TEST_F(HdqDialog, DefaultThenCancelOrCloseKeepTheRecord) {
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "Cancel" : "close");
        store(9, 0x1003u, 0xABCDEFu, 0x45u);
        m_ctx.dialogResult = 0;
        // Copied before the dialog is built, so the comparisons also catch a write made by its
        // constructor.
        const DecodeDataSetting before = m_ctx;
        HDQDlg d(&m_ctx);
        d.findChild<QPushButton*>(QStringLiteral("default"))->click();
        EXPECT_EQ(d.channel()->value(), 0);
        EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 0"));
        // These are the digits of the default colour word 0x653210, read from the lowest up.
        EXPECT_EQ(hdqPickers(d), (HdqPickers{0, 1, 2, 3, 5, 6}));
        EXPECT_FALSE(d.battery()->isChecked());
        EXPECT_FALSE(d.models()->isEnabled());
        EXPECT_FALSE(d.inverse()->isChecked());
        EXPECT_EQ(d.from()->currentIndex(), 0);
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        if (path == 0) {
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        } else {
            // Shown first, so that close() acts on a visible window as it would for a user.
            d.show();
            d.close();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // The result is the one field expected to change; it is put back to 0 so that the byte
        // comparison covers the rest of the record.
        m_ctx.dialogResult = 0;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    // The routine DefaultSettings runs, without the dialog's controls.
    HDQDlg d(&m_ctx);
    // Unlike the Default button, this writes to the record at once and marks it accepted. The
    // record still holds channel 9 and the other values stored in the loop, so the zeros below
    // show that they were overwritten.
    d.loadDefaults();
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[hdq::kWordColour]), 0x653210u);
    EXPECT_EQ(m_ctx.settingWords[hdq::kWordRange], 0);
    EXPECT_EQ(m_ctx.settingWords[hdq::kWordOption], 0);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(HdqDialog, ChineseTexts) {
    // A default-constructed QLocale is the current default. It is kept because setDefault acts on
    // the whole process and would reach later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        // The locale has to be set before the dialog is built, and each dialog is gone before the
        // next change.
        HDQDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("HDQ 设置"));
        EXPECT_EQ(d.battery()->text(), QString::fromUtf8("显示电池信息"));
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        HDQDlg d(&m_ctx);
        EXPECT_EQ(d.to()->itemText(0), QString::fromUtf8("緩衝區終點"));
    }
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
    // reached.
    QLocale::setDefault(saved);
}
