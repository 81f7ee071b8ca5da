// The PROFIBUS filter panel and settings page offscreen, through their object
// names: Apply, Update and Clear as filter-blob bytes, and what OK stores in
// the settings blob on each port.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "widgets/pa/protocols/profibus/ProfiBusFilterWidget.h"
#include "widgets/pa/protocols/profibus/ProfiBusWidgetsRow.h"
#include "widgets/pa/protocols/profibus/cProfiBusSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The comma operator makes registration run while this constant is initialised, before the tests,
// so the instance can create PROFIBUS widgets by the time a test asks for one.
const bool kProfiBusPanelsRegistered = (registerProfiBusWidgets(), true);

QByteArray blobBytes(const ProfiBusFilterBlob& f) {
    return QByteArray(reinterpret_cast<const char*>(&f), int(sizeof f));
}

// The flags are given as byte offsets in the blob and turned into indexes by taking off 40: 42
// sets kindFlags[2], 49 sets kindFlags[9]. The whole struct is zeroed first because the tests
// compare every byte of it, padding included.
ProfiBusFilterBlob blobWith(qint32 enable, std::initializer_list<int> flags) {
    ProfiBusFilterBlob b;
    std::memset(&b, 0, sizeof b);
    b.header.size = 52;
    b.header.enable = enable;
    for (int off : flags)
        b.kindFlags[off - 40] = 1;
    return b;
}

class ProfiBusPanels : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kProfiBusPanelsRegistered;
        // The protocol has to be selected first, since the two casts below take the filter and
        // param objects of the instance as the PROFIBUS types.
        ASSERT_EQ(1, instance.selectProtocol(kProfiBusProtocolCode));
        filter = static_cast<cProfiBusFilter*>(instance.filter);
        param = static_cast<cProfiBusParam*>(instance.param);
    }
    void openPanel() {
        // The cast yields null for a widget of another type, which the assertion then reports.
        // That assertion only leaves this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        panel.reset(qobject_cast<ProfiBusFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
    }
    void openPage() {
        page.reset(qobject_cast<cProfiBusSetDlg*>(instance.createSettingDlg(0)));
        ASSERT_TRUE(page);
    }
    QCheckBox* box(const char* name) { return panel->findChild<QCheckBox*>(name); }

    // Declared before the panel and the page so that it is destroyed after them; filter and param
    // merely point at objects reached through it.
    PAProtocolInstance instance;
    cProfiBusFilter* filter = nullptr;
    cProfiBusParam* param = nullptr;
    std::unique_ptr<ProfiBusFilterWidget> panel;
    std::unique_ptr<cProfiBusSetDlg> page;
};

TEST_F(ProfiBusPanels, FilterApplyUpdateAndClear) {
    ASSERT_NO_FATAL_FAILURE(openPanel());
    EXPECT_EQ(panel->size(), QSize(232, 385));
    EXPECT_EQ(box("m_CK_Not_SD4")->text(), "Not SD4 Packet");

    // Nothing checked: the enable word stays as it was.
    panel->FilterApply();
    EXPECT_EQ(blobBytes(filter->blob()), blobBytes(blobWith(0, {})));

    box("m_CK_SD2")->setChecked(true);
    box("m_CK_Not_SC")->setChecked(true);
    EXPECT_TRUE(panel->m_changed);
    panel->FilterApply();
    EXPECT_FALSE(panel->m_changed);
    // SD2 is the flag at offset 42 and Not_SC the one at 49; a checked box also turns the enable
    // word from 0 to 1.
    EXPECT_EQ(blobBytes(filter->blob()), blobBytes(blobWith(1, {42, 49})));
    box("m_CK_SD2")->setChecked(false);
    box("m_CK_Not_SC")->setChecked(false);
    panel->FilterApply();
    // With every box unchecked again the flags go back to 0, yet enable stays 1: applying an empty
    // form does not disable the filter.
    EXPECT_EQ(blobBytes(filter->blob()), blobBytes(blobWith(1, {})));

    // A stored filter shows on Update only while enabled.
    const ProfiBusFilterBlob stored = blobWith(1, {40, 47});
    ASSERT_TRUE(filter->setFilter(&stored, 0));
    // Checked on purpose although the stored blob lacks it, so the update must also uncheck boxes
    // and not merely add checks.
    box("m_CK_SC")->setChecked(true);
    panel->FilterUpdate2UI();
    EXPECT_TRUE(box("m_CK_SD1")->isChecked());
    EXPECT_TRUE(box("m_CK_Not_SD4")->isChecked());
    EXPECT_FALSE(box("m_CK_SC")->isChecked());
    panel->FilterApply();
    // Applying the form just loaded gives back the same bytes, so offsets 40 and 47 map to SD1 and
    // Not_SD4 in both directions.
    EXPECT_EQ(blobBytes(filter->blob()), blobBytes(stored));

    // Clear: the form and the enable byte, the flags kept.
    panel->FilterClear();
    EXPECT_FALSE(box("m_CK_SD1")->isChecked());
    EXPECT_EQ(blobBytes(filter->blob()), blobBytes(blobWith(0, {40, 47})));
    box("m_CK_SC")->setChecked(true);
    panel->FilterUpdate2UI(); // disabled: the form stays
    EXPECT_TRUE(box("m_CK_SC")->isChecked());
    EXPECT_FALSE(box("m_CK_SD1")->isChecked());
}

TEST_F(ProfiBusPanels, SettingsPageOkOnEachPort) {
    struct Case {
        const char* what;
        qint32 deviceValue;
        bool extSelected;
        quint8 port;
        qint32 channel;
        quint16 mask;
    } cases[] = {
        {"no port offered", 0, true, 0, 5, 0x0FFF},
        {"port offered, LA chosen", 1, false, 0, 5, 0x0FFF},
        {"port offered and chosen", 1, true, 1, 14, 0xC000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        param->setDefaults();
        // The blob is prepared before the page opens because the page takes its first state from
        // it: deviceValue decides whether the port button is hidden, and polarity which item
        // shows.
        param->blob().header.deviceValue = c.deviceValue;
        param->blob().polarity = 7; // outside the items: the first shows
        param->blob().portMode = 0;
        ASSERT_NO_FATAL_FAILURE(openPage());
        // Opening the page alone changes the blob here: the portMode of 0 set above has become 6
        // before OK is pressed.
        EXPECT_EQ(param->blob().portMode, 6);
        auto* polarity = page->findChild<QComboBox*>("m_CB_Polarity");
        ASSERT_EQ(polarity->count(), 2);
        EXPECT_EQ(polarity->itemText(1), "Start bit is High");
        EXPECT_EQ(polarity->currentIndex(), 0);
        EXPECT_EQ(page->m_channelWidget->m_ExtnedPort_Btn->isHidden(), c.deviceValue == 0);
        // In the first case the port is selected although its button is hidden, and OK must still
        // store port 0 with channel 5.
        page->m_channelWidget->setExtPortSelected(c.extSelected);
        // Channel 5 is chosen in each case, but with the extension port in use OK stores 14
        // instead, and the mask 0xC000 covers bits 14 and 15.
        page->m_channelWidget->setChannel(0, 5);
        page->m_channelWidget->setDataRate(187500);
        polarity->setCurrentIndex(1);
        page->m_thresWidget->setThreshold(2000);
        page->SettingOK();
        const ProfiBusSettingsBlob& s = param->blob();
        EXPECT_EQ(s.header.extPort, c.port);
        EXPECT_EQ(s.channel, c.channel);
        EXPECT_EQ(s.header.channelMask, c.mask);
        EXPECT_EQ(s.header.dataRate, 187500);
        cProfiBusParam snap;
        // The expected rate comes from a separate param object asked for ten times the data rate,
        // 10 x 187500 = 1875000, so the test relies on whatever setSampleRate returns for it.
        EXPECT_EQ(s.header.sampleRate, snap.setSampleRate(1875000));
        EXPECT_EQ(s.polarity, 1);
        EXPECT_EQ(s.header.laThreshold, 2000);
    }
    // Default fills the page, not the blob.
    const ProfiBusSettingsBlob before = param->blob();
    // The page of the last case is still open with polarity 1, 187500 baud, threshold 2000 and the
    // extension port chosen, so each check below sees a value that had to change.
    page->SettingDefault();
    EXPECT_EQ(std::memcmp(&before, &param->blob(), sizeof before), 0);
    EXPECT_EQ(page->findChild<QComboBox*>("m_CB_Polarity")->currentIndex(), 0);
    EXPECT_EQ(page->m_channelWidget->dataRate(), 9600);
    EXPECT_EQ(page->m_thresWidget->threshold(), 1600);
    EXPECT_FALSE(page->m_channelWidget->isExtPortSelected());
}

} // namespace
