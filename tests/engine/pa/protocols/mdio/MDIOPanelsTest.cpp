// The MDIO settings page and filter panel through their objects: what a blob
// shows, what OK and Default write, and the panel's Apply, Update and Clear
// on the filter blob.
#include "engine/pa/protocols/mdio/cMDIOFilter.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "tests/engine/pa/protocols/PanelKit.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/mdio/MDIOFilterWidget.h"
#include "widgets/pa/protocols/mdio/MDIOWidgetsRow.h"
#include "widgets/pa/protocols/mdio/cMDIOSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

[[maybe_unused]] const bool kMDIOPanelsRegistered = (registerMDIOWidgets(), true);

using Blob = MDIOSettingsBlob;
using Page = PageKit<cMDIOParam, cMDIOSetDlg>;
using Panel = PanelKit<cMDIOFilter, MDIOFilterWidget>;

TEST(MDIOSettingsPage, LoadAndOkOverBlobs) {
    struct Case {
        const char* name;
        void (*edit)(Blob&);
        int rateShown, preamble;
        bool bypass;
        quint16 mask;
        quint64 rate;
    } cases[] = {
        {"defaults", [](Blob&) {}, 0, 32, true, 0x0003, 50000000},
        {"200 MHz on inputs 4 and 9, no bypass",
         [](Blob& s) {
             s.header.sampleRate = 200000000, s.mdcChannel = 4, s.mdioChannel = 9, s.bypassTaError = 0;
         },
         1, 32, false, 0x0210, 200000000},
        {"an unlisted rate shows 50 MHz", [](Blob& s) { s.header.sampleRate = 100000000; }, 0, 32, true,
         0x0003, 50000000},
        {"a short preamble", [](Blob& s) { s.preambleBits = 3; }, 0, 3, true, 0x0003, 50000000},
        {"preambles outside 3..32 show the nearest", [](Blob& s) { s.preambleBits = 40; }, 0, 32, true,
         0x0003, 50000000},
        {"the port flag and a numeric layout mark are rewritten",
         [](Blob& s) { s.header.extPort = 1, s.header.layoutSelector = 0, s.modeBit = 2; }, 0, 32, true,
         0x0003, 50000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(kMDIOProtocolCode, c.edit);
        ASSERT_TRUE(p.page);
        EXPECT_EQ(c.rateShown, p.get<QComboBox>("m_cbSampleRate")->currentIndex());
        EXPECT_EQ(c.preamble, p.get<QSpinBox>("spPreambleBits")->value());
        EXPECT_EQ(c.bypass, p.get<QCheckBox>("m_ckBypassTAErr")->isChecked());
        EXPECT_EQ(p.blob().header.extPort == 0, p.page->m_thresWidget->isEnabled());
        p.page->SettingOK();
        const Blob& s = p.blob();
        EXPECT_EQ(c.mask, s.header.channelMask);
        EXPECT_EQ(c.rate, s.header.sampleRate);
        EXPECT_EQ(c.preamble, s.preambleBits);
        EXPECT_EQ(c.bypass ? 1 : 0, s.bypassTaError);
        EXPECT_EQ(0, s.header.extPort);
        EXPECT_EQ(6, s.modeBit);
        EXPECT_EQ(32, s.header.layoutSelector);
    }
}

TEST(MDIOSettingsPage, DefaultKeepsTheRateChoice) {
    Page p(kMDIOProtocolCode, [](Blob& s) {
        s.mdcChannel = 5, s.mdioChannel = 6, s.bypassTaError = 0, s.preambleBits = 8,
        s.header.laThreshold = 2500;
    });
    ASSERT_TRUE(p.page);
    p.get<QComboBox>("m_cbSampleRate")->setCurrentIndex(1);
    p.page->SettingDefault();
    EXPECT_EQ(5, p.blob().mdcChannel) << "Default alone writes nothing";
    p.page->SettingOK();
    const Blob& s = p.blob();
    EXPECT_EQ(0, s.mdcChannel);
    EXPECT_EQ(1, s.mdioChannel);
    EXPECT_EQ(1, s.bypassTaError);
    EXPECT_EQ(32, s.preambleBits);
    EXPECT_EQ(1600, s.header.laThreshold);
    EXPECT_EQ(200000000u, s.header.sampleRate);
}

TEST(MDIOFilterPanel, ApplyUpdateAndClear) {
    const struct {
        const char* name;
        const char* phy;
        const char* reg;
        const char* data;
        bool notPhy;
        const char* hide; // the operation box checked, or null
        qint32 enableBefore, enable;
        quint8 phyOn, regOn, dataOn;
        qint32 phyValue, regValue, dataValue;
        const char* phyShown;
    } cases[] = {
        {"a PHY address with Not", "1f", "", "", true, nullptr, 0, 1, 1, 0, 0, 31, 0, 0, "1f"},
        {"register and data, upper case", "", "0A", "BEEF", false, nullptr, 0, 1, 0, 1, 1, 0, 10, 0xBEEF, ""},
        {"a text that is no number stores 0", "xyz", "", "", false, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, "0"},
        {"an operation alone", "", "", "", false, "m_CK_RdInc", 0, 1, 0, 0, 0, 0, 0, 0, ""},
        {"nothing set keeps the enable word off", "", "", "", false, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"nothing set keeps the enable word on", "", "", "", false, nullptr, 1, 1, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(kMDIOProtocolCode);
        ASSERT_TRUE(p.panel);
        p.blob().header.enable = c.enableBefore;
        p.get<QLineEdit>("m_edPHYAddr")->setText(QString::fromLatin1(c.phy));
        p.get<QLineEdit>("m_edREGAddr")->setText(QString::fromLatin1(c.reg));
        p.get<QLineEdit>("m_edDataValue")->setText(QString::fromLatin1(c.data));
        p.get<QCheckBox>("m_CK_NotPHYAddr")->setChecked(c.notPhy);
        if (c.hide)
            p.get<QCheckBox>(c.hide)->setChecked(true);
        p.panel->FilterApply();
        const MDIOFilterBlob& f = p.blob();
        EXPECT_EQ(c.enable, f.header.enable);
        EXPECT_EQ(c.phyOn, f.phyOn);
        EXPECT_EQ(c.regOn, f.regOn);
        EXPECT_EQ(c.dataOn, f.dataOn);
        if (c.phyOn)
            EXPECT_EQ(c.phyValue, f.phyValue);
        if (c.regOn)
            EXPECT_EQ(c.regValue, f.regValue);
        if (c.dataOn)
            EXPECT_EQ(c.dataValue, f.dataValue);
        EXPECT_EQ(c.notPhy && c.phyOn ? 1 : 0, f.phyNot);
        EXPECT_EQ(c.hide ? 1 : 0, f.hideReadInc);
        EXPECT_EQ(0, f.hideRead + f.hideWrite + f.hideAddress);
        EXPECT_FALSE(p.panel->m_changed);

        // Update shows the blob on cleared controls.
        p.get<QLineEdit>("m_edPHYAddr")->setText(QStringLiteral("77"));
        p.get<QCheckBox>("m_CK_Write")->setChecked(true);
        p.panel->FilterUpdate2UI();
        if (c.enable) {
            EXPECT_EQ(QString::fromLatin1(c.phyShown), p.get<QLineEdit>("m_edPHYAddr")->text());
            EXPECT_EQ(c.notPhy, p.get<QCheckBox>("m_CK_NotPHYAddr")->isChecked());
            EXPECT_FALSE(p.get<QCheckBox>("m_CK_Write")->isChecked());
            EXPECT_EQ(c.hide != nullptr, p.get<QCheckBox>("m_CK_RdInc")->isChecked());
        }
        EXPECT_FALSE(p.panel->m_changed);

        p.panel->FilterClear();
        EXPECT_EQ(0, p.blob().header.enable);
        EXPECT_TRUE(p.get<QLineEdit>("m_edPHYAddr")->text().isEmpty());
        EXPECT_FALSE(p.get<QCheckBox>("m_CK_RdInc")->isChecked());
    }
}

} // namespace
