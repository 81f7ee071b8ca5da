// The LIN filter panel and settings page: what Apply writes into the filter
// blob and what the panel shows back, the page's controls from the settings
// blob and the bytes OK and Default leave there.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/lin/LINTables.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "widgets/pa/protocols/lin/LINFilterWidget.h"
#include "widgets/pa/protocols/lin/LINWidgetsRow.h"
#include "widgets/pa/protocols/lin/cLINSetDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The comma expression runs the registration during static initialization, before any test asks an
// instance for a LIN widget.
[[maybe_unused]] const bool kLINPanelsRegistered = (registerLINWidgets(), true);

// Holds a protocol instance with the filter panel made from it, and gives the tests the filter
// object that the panel writes to.
struct Panel {
    PAProtocolInstance instance;
    LINFilterWidget* panel = nullptr;
    cLINFilter* filter = nullptr;

    // A constructor cannot use the ASSERT macros, which return from the function, so a failed cast
    // leaves panel null and each test checks it before use.
    Panel() {
        EXPECT_EQ(1, instance.selectProtocol(kLINProtocolCode));
        panel = qobject_cast<LINFilterWidget*>(instance.createFilterWidget(0, 0));
        filter = static_cast<cLINFilter*>(instance.filter);
    }
    // The panel is deleted in the destructor's body, before the instance member it was created
    // from is destroyed.
    ~Panel() { delete panel; }
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(name); }
};

// An edit counts only if its first two characters are upper-case hex digits; what follows is
// ignored, so 3C9 gives 3C while 3c, 3 and 0x give nothing. One bad edit does not spoil the
// others, and the filter is enabled if at least one flag is on.
TEST(LINFilterPanel, ApplyWritesValuesAndFlags) {
    struct Case {
        const char* name;
        const char* idText;
        const char* pidText;
        const char* dataText;
        int idOn, id, pidOn, pid, dataOn, data, enable;
    } cases[] = {
        {"an identifier", "3C", "", "", 1, 0x3C, 0, 0, 0, 0, 1},
        {"lower case is no entry", "3c", "", "", 0, 0, 0, 0, 0, 0, 0},
        {"a lone digit is no entry", "3", "", "", 0, 0, 0, 0, 0, 0, 0},
        {"characters after the second are ignored", "3C9", "", "", 1, 0x3C, 0, 0, 0, 0, 1},
        {"0x is no entry", "0x", "", "", 0, 0, 0, 0, 0, 0, 0},
        {"all three", "01", "C1", "FF", 1, 0x01, 1, 0xC1, 1, 0xFF, 1},
        {"PID alone, a bad data entry beside it", "", "E2", "G1", 0, 0, 1, 0xE2, 0, 0, 1},
        {"empty edits: disabled", "", "", "", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        ASSERT_TRUE(p.panel);
        LINFilterBlob& f = p.filter->blob();
        // With the flags already on, a refused or empty entry passes only if Apply really clears
        // its flag.
        f.idOn = f.pidOn = f.dataOn = 1; // Apply starts from no flags
        p.edit("m_edIDValue")->setText(QString::fromLatin1(c.idText));
        p.edit("m_edPIDValue")->setText(QString::fromLatin1(c.pidText));
        p.edit("m_edDataValue")->setText(QString::fromLatin1(c.dataText));
        p.panel->FilterApply();
        EXPECT_EQ(c.idOn, f.idOn);
        EXPECT_EQ(c.pidOn, f.pidOn);
        EXPECT_EQ(c.dataOn, f.dataOn);
        // A value is compared only where its flag is on; with the flag off the blob's value is
        // left open.
        if (c.idOn)
            EXPECT_EQ(c.id, f.id);
        if (c.pidOn)
            EXPECT_EQ(c.pid, f.pid);
        if (c.dataOn)
            EXPECT_EQ(c.data, f.data);
        EXPECT_EQ(c.enable, f.header.enable);
        EXPECT_FALSE(p.panel->m_changed);
    }
}

// An accepted text comes back as typed, with its ignored third character, and not as the value 3C.
// An edit whose flag is off is emptied, whether its text was refused or typed after the last
// Apply.
TEST(LINFilterPanel, ShowsBackOnlyTheTextsTheFilterHolds) {
    Panel p;
    ASSERT_TRUE(p.panel);
    p.edit("m_edIDValue")->setText("3C9");
    p.edit("m_edPIDValue")->setText("zz");
    p.panel->FilterApply();
    p.edit("m_edDataValue")->setText("12");
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("3C9"), p.edit("m_edIDValue")->text());
    EXPECT_EQ(QString(), p.edit("m_edPIDValue")->text()); // its flag is off
    EXPECT_EQ(QString(), p.edit("m_edDataValue")->text());

    // The copied blob has the identifier flag on, yet the second panel shows an empty edit: the
    // typed text is not part of the blob, and neither the stored value nor the leftover 55 may
    // appear in its place.
    quint8 blob[sizeof(LINFilterBlob)];
    std::memcpy(blob, &p.filter->blob(), sizeof blob);
    Panel other;
    ASSERT_TRUE(other.panel);
    ASSERT_TRUE(other.filter->setFilter(blob, 0));
    other.edit("m_edIDValue")->setText("55");
    other.panel->FilterUpdate2UI();
    EXPECT_EQ(QString(), other.edit("m_edIDValue")->text());
}

// Pairs a protocol instance with its settings page. The edit function changes the settings before
// the page is created, because the page takes its controls from the blob at that moment.
struct Page {
    PAProtocolInstance instance;
    cLINSetDlg* page = nullptr;

    explicit Page(void (*edit)(LINSettingsBlob&) = nullptr) {
        EXPECT_EQ(1, instance.selectProtocol(kLINProtocolCode));
        if (edit)
            edit(blob());
        page = qobject_cast<cLINSetDlg*>(instance.createSettingDlg(0));
    }
    ~Page() { delete page; }
    LINSettingsBlob& blob() { return static_cast<cLINParam*>(instance.param)->blob(); }
    // Finds a control by object name and returns null for an unknown one, so index must be given a
    // name that exists.
    QComboBox* combo(const char* name) const { return page->findChild<QComboBox*>(name); }
    int index(const char* name) const { return combo(name)->currentIndex(); }
};

// The stored codes are the combo indexes themselves, so version 2 selects item 2. A code outside
// the list, such as -1 or 7, selects item 0 and not an empty selection.
TEST(LINSettingsPage, ControlsFromTheBlob) {
    struct Case {
        const char* name;
        void (*edit)(LINSettingsBlob&);
        int checksum, version, polarity;
        const char* rate;
    } cases[] = {
        {"defaults", nullptr, 0, 0, 0, "9600"},
        {"stored codes",
         [](LINSettingsBlob& s) { s.checksum = 1, s.version = 2, s.polarity = 1, s.baudRate = 19200; }, 1, 2,
         1, "19200"},
        {"codes outside the lists show the first item",
         [](LINSettingsBlob& s) { s.checksum = 2, s.version = -1, s.polarity = 7; }, 0, 0, 0, "9600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(c.edit);
        ASSERT_TRUE(p.page);
        EXPECT_EQ(c.checksum, p.index("m_cb_Chksum"));
        EXPECT_EQ(c.version, p.index("m_cb_Ver"));
        EXPECT_EQ(c.polarity, p.index("m_cb_Polarity"));
        EXPECT_EQ(QString(c.rate), p.page->m_channelWidget->m_DataRateCombo->currentText());
    }
    // The rate list is the descriptor's, in its order.
    Page p;
    QComboBox* rates = p.page->m_channelWidget->m_DataRateCombo;
    // Stops here on a wrong count, as the loop below reads both lists by the same index.
    ASSERT_EQ(kLINBaudRateCount, rates->count());
    for (int i = 0; i < kLINBaudRateCount; ++i)
        EXPECT_EQ(QString::number(linBaudRates()[i].value), rates->itemText(i));
    // A stored rate that is no preset (a capture file's) leaves the list's
    // selection as it is; the panel's edit shows the rate and OK keeps it.
    Page odd([](LINSettingsBlob& s) { s.baudRate = 12345; });
    QComboBox* oddRates = odd.page->m_channelWidget->m_DataRateCombo;
    EXPECT_EQ(rates->currentIndex(), oddRates->currentIndex());
    EXPECT_EQ(QString("12345"), oddRates->currentText());
    // OK runs without any change on the page, so 12345 must survive being shown and written back.
    odd.page->SettingOK();
    EXPECT_EQ(12345, odd.blob().baudRate);
}

// Three codes start out of range. Two are then chosen on the page, and the polarity is left alone,
// so OK must turn its -3 into the 0 of the item shown.
TEST(LINSettingsPage, OKWritesThePageAndDefaultOnlyThePage) {
    // Codes outside the lists never come back as -1.
    Page p([](LINSettingsBlob& s) { s.checksum = 5, s.version = 9, s.polarity = -3; });
    ASSERT_TRUE(p.page);
    p.page->m_channelWidget->setChannel(0, 5);
    p.page->m_channelWidget->m_DataRateCombo->setCurrentText("19200");
    p.combo("m_cb_Chksum")->setCurrentIndex(1);
    p.combo("m_cb_Ver")->setCurrentIndex(2);
    p.page->m_thresWidget->setThreshold(2500);
    p.page->SettingOK();
    // A reference, not a copy: the checks after Default and after the second OK read the live blob
    // through it.
    const LINSettingsBlob& s = p.blob();
    EXPECT_EQ(0, s.header.extPort);
    EXPECT_EQ(5, s.channel);
    // The mask has the one bit of the chosen channel: 1 << 5 is 0020. Channel 0 gives 0001 at the
    // end of the test.
    EXPECT_EQ(0x0020, s.header.channelMask);
    EXPECT_EQ(5, s.portMode);
    EXPECT_EQ(19200, s.baudRate);
    // OK writes the rate to both places that hold it.
    EXPECT_EQ(19200, s.header.dataRate);
    EXPECT_EQ(1000000u, s.header.sampleRate);
    EXPECT_EQ(1, s.checksum);
    EXPECT_EQ(2, s.version);
    EXPECT_EQ(0, s.polarity);
    // Compared with what the widget reports and not with 2500, so the test does not depend on the
    // widget keeping the exact value it was given.
    EXPECT_EQ(p.page->m_thresWidget->threshold(), s.header.laThreshold);

    // Default puts the defaults on the page; the blob waits for OK.
    p.combo("m_cb_Polarity")->setCurrentIndex(1);
    p.page->SettingDefault();
    EXPECT_EQ(0, p.index("m_cb_Chksum"));
    EXPECT_EQ(0, p.index("m_cb_Ver"));
    EXPECT_EQ(0, p.index("m_cb_Polarity"));
    EXPECT_EQ(0, p.page->m_channelWidget->channel(0));
    EXPECT_EQ(QString("9600"), p.page->m_channelWidget->m_DataRateCombo->currentText());
    // The blob still has the values of the first OK, though the page already shows the defaults.
    EXPECT_EQ(1, s.checksum);
    EXPECT_EQ(5, s.channel);
    // Only this second OK carries the defaults into the blob, the threshold of 1600 included.
    p.page->SettingOK();
    EXPECT_EQ(9600, s.baudRate);
    EXPECT_EQ(0x0001, s.header.channelMask);
    EXPECT_EQ(1600, s.header.laThreshold);
}

} // namespace
