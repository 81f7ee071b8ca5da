// The BiSS-C settings page and filter panel through their objects: what a
// blob shows, what OK and Default write (the stored port choice kept), and
// the panel's Apply, Update and Clear with the address list.
#include "engine/pa/protocols/bissc/cBissCFilter.h"
#include "engine/pa/protocols/bissc/cBissCParam.h"
#include "tests/engine/pa/protocols/PanelKit.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/bissc/BissCFilterWidget.h"
#include "widgets/pa/protocols/bissc/BissCWidgetsRow.h"
#include "widgets/pa/protocols/bissc/cBissCSetDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

#include <vector>

namespace {

// The initializer runs before main and so before any test, which has the widgets registered by the
// time an instance is asked for one. The comma expression is there to give the void call a value.
[[maybe_unused]] const bool kBissCPanelsRegistered = (registerBissCWidgets(), true);

using Blob = BissCSettingsBlob;
using Page = PageKit<cBissCParam, cBissCSetDlg>;
using Panel = PanelKit<cBissCFilter, BissCFilterWidget>;

// PageKit applies the edit before it makes the page, so a case sets what the page loads. The
// values in the table are those the blob must hold after OK.
TEST(BissCSettingsPage, LoadOkAndDefault) {
    struct Case {
        const char* name;
        void (*edit)(Blob&);
        const char* typed; // the length text typed before OK, or null
        bool port;
        qint32 ma, slo, length;
        bool defaults; // Default pressed before OK
    } cases[] = {
        {"defaults", [](Blob&) {}, nullptr, false, 0, 1, 12, false},
        {"stored inputs and length",
         [](Blob& s) { s.maChannel = 6, s.sloChannel = 9, s.serialDataLength = 40; }, nullptr, false, 6, 9,
         40, false},
        {"a typed length", [](Blob&) {}, "26", false, 0, 1, 26, false},
        {"a length that is no number stores 0", [](Blob&) {}, "2x6", false, 0, 1, 0, false},
        {"an empty length stores 0", [](Blob&) {}, "", false, 0, 1, 0, false},
        {"the stored port choice is kept", [](Blob& s) { s.header.extPort = 1; }, nullptr, true, 0, 1, 12,
         false},
        {"Default keeps the port choice",
         [](Blob& s) { s.header.extPort = 1, s.maChannel = 4, s.sloChannel = 5, s.serialDataLength = 30; },
         nullptr, true, 0, 1, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kBissCProtocolCode, c.edit);
        ASSERT_TRUE(p.page);
        // A copy and not a reference, because OK writes into the same blob and the checks below
        // need the values from before.
        const Blob before = p.blob();
        EXPECT_EQ(c.port, p.page->m_channelWidget->isExtPortSelected());
        // The threshold can be set only while the external port is not chosen.
        EXPECT_EQ(!c.port, p.page->m_thresWidget->isEnabled());
        // The field is a text edit that takes any text, so "2x6" can be typed at all. Such a text
        // counts as no number as a whole, and its leading 2 is not used.
        EXPECT_EQ(QString::number(before.serialDataLength), p.get<QTextEdit>("m_EtBitLength")->toPlainText());
        if (c.typed)
            p.get<QTextEdit>("m_EtBitLength")->setPlainText(QString::fromLatin1(c.typed));
        if (c.defaults) {
            // Default changes the controls and leaves the blob alone: in the last case the length
            // is still 30 here and becomes 12 with OK.
            p.page->SettingDefault();
            EXPECT_EQ(before.serialDataLength, p.blob().serialDataLength) << "Default alone writes nothing";
        }
        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(c.port ? 1 : 0, s.header.extPort);
        EXPECT_EQ(c.ma, s.maChannel);
        EXPECT_EQ(c.slo, s.sloChannel);
        EXPECT_EQ(c.length, s.serialDataLength);
        // These three have the same values after OK in every case, whatever was typed or stored.
        EXPECT_EQ(0xFFFF, s.header.channelMask);
        EXPECT_EQ(50000000u, s.header.sampleRate);
        EXPECT_EQ(6, s.modeBit);
        // Default brings the threshold back to 2500; without it OK must write the one that was
        // loaded.
        EXPECT_EQ(c.defaults ? 2500 : before.header.laThreshold, s.header.laThreshold);
    }
}

TEST(BissCFilterPanel, ApplyUpdateAndClear) {
    const struct {
        const char* name;
        const char* text;
        bool notAddr;
        const char* box; // the record kind checked, or null
        qint32 enableBefore;
        std::vector<qint32> addresses;
        // Update builds the text anew from the stored numbers, as two upper-case digits and a
        // blank for each, so "12 ab" comes back as "12 AB ".
        const char* shown; // the address text Update shows
        // Apply sets the enable word to 1 when there is an address text or a checked kind. With
        // nothing set it keeps the value it finds, which is why the last two cases differ in
        // enableBefore alone.
        qint32 enable;
    } cases[] = {
        {"two tokens, each followed by a blank", "12 05 ", false, nullptr, 0, {0x12, 0x05}, "12 05 ", 1},
        {"a last two-digit token without a blank", "12 ab", true, nullptr, 0, {0x12, 0xAB}, "12 AB ", 1},
        {"a last one-digit token is dropped", "12 5", false, nullptr, 0, {0x12}, "12 ", 1},
        {"a token of three characters is dropped", "123 45 ", false, nullptr, 0, {0x45}, "45 ", 1},
        {"nine addresses keep the first eight",
         "01 02 03 04 05 06 07 08 09 ",
         false,
         nullptr,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8},
         "01 02 03 04 05 06 07 08 ",
         1},
        {"non-hexadecimal tokens read their leading digits",
         "4g zz ",
         false,
         nullptr,
         0,
         {4, 0},
         "04 00 ",
         1},
        {"Register Write Access alone", "", false, "m_CK_RegWrite", 0, {}, "", 1},
        {"Non-implement alone", "", false, "m_CK_NonImplement", 0, {}, "", 1},
        {"nothing set keeps the enable word off", "", false, nullptr, 0, {}, "", 0},
        {"nothing set keeps the enable word on", "", false, nullptr, 1, {}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(kBissCProtocolCode);
        ASSERT_TRUE(p.panel);
        // Set straight in the blob behind the panel, so that Apply finds this value when no
        // condition is given.
        p.blob().header.enable = c.enableBefore;
        p.get<QLineEdit>("m_edAddrValue")->setText(QString::fromLatin1(c.text));
        p.get<QCheckBox>("m_CK_NotAddr")->setChecked(c.notAddr);
        if (c.box)
            p.get<QCheckBox>(c.box)->setChecked(true);
        p.panel->FilterApply();
        const BissCFilterBlob& f = p.blob();
        EXPECT_EQ(c.enable, f.header.enable);
        // Any text turns the address condition on, even when some of its tokens are dropped.
        EXPECT_EQ(*c.text ? 1 : 0, f.addrOn);
        // The count has to match before the list is compared value by value.
        ASSERT_EQ(int(c.addresses.size()), f.addrCount);
        for (size_t i = 0; i < c.addresses.size(); ++i)
            EXPECT_EQ(c.addresses[i], f.addrList[i]);
        EXPECT_EQ(c.notAddr ? 1 : 0, f.addrNot);
        const bool write = c.box && !strcmp(c.box, "m_CK_RegWrite");
        const bool nonImpl = c.box && !strcmp(c.box, "m_CK_NonImplement");
        // The kind fields hold the status code they hide, 1 for Write and 3 for Non-implement, and
        // not a plain 1 for checked.
        EXPECT_EQ(write ? 1 : 0, f.hideWrite);
        EXPECT_EQ(nonImpl ? 3 : 0, f.hideNonImplement);
        EXPECT_EQ(0, f.hideRead + f.hideAddressedCmd + f.hideBroadcastCmd);
        EXPECT_FALSE(p.panel->m_changed);

        // This box is checked but not applied, so Update has to clear it again when it loads the
        // stored filter. With the enable word off, the test makes no claim about the controls.
        p.get<QCheckBox>("m_CK_RegRead")->setChecked(true);
        p.panel->FilterUpdate2UI();
        if (c.enable) {
            EXPECT_EQ(QString::fromLatin1(c.shown), p.get<QLineEdit>("m_edAddrValue")->text());
            EXPECT_EQ(c.notAddr, p.get<QCheckBox>("m_CK_NotAddr")->isChecked());
            EXPECT_FALSE(p.get<QCheckBox>("m_CK_RegRead")->isChecked());
            EXPECT_EQ(write, p.get<QCheckBox>("m_CK_RegWrite")->isChecked());
            EXPECT_EQ(nonImpl, p.get<QCheckBox>("m_CK_NonImplement")->isChecked());
        }
        // Filling the controls from the blob must not count as a change by the user, although the
        // box was checked just before.
        EXPECT_FALSE(p.panel->m_changed);

        // Clear works without Apply: it writes the enable word to the blob and empties the
        // controls at once.
        p.panel->FilterClear();
        EXPECT_EQ(0, p.blob().header.enable);
        EXPECT_TRUE(p.get<QLineEdit>("m_edAddrValue")->text().isEmpty());
        EXPECT_FALSE(p.get<QCheckBox>("m_CK_RegWrite")->isChecked());
        // A cleared filter leaves the panel empty on the next Update.
        p.panel->FilterUpdate2UI();
        EXPECT_TRUE(p.get<QLineEdit>("m_edAddrValue")->text().isEmpty());
    }
}

TEST(BissCFilterPanel, AStoredCountBeyondTheListShowsEightValues) {
    // The edit runs before the panel is made, as when a stored filter is loaded. The count of 1000
    // goes far beyond the eight values, 0x10 to 0x17, so the text must end with 17.
    Panel p(kBissCProtocolCode, [](BissCFilterBlob& f) {
        f.header.enable = 1, f.addrOn = 1, f.addrCount = 1000;
        for (int i = 0; i < 8; ++i)
            f.addrList[i] = 0x10 + i;
    });
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QStringLiteral("10 11 12 13 14 15 16 17 "), p.get<QLineEdit>("m_edAddrValue")->text());
}

} // namespace
