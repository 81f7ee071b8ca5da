// The DALI filter panel and settings page offscreen: the hexadecimal edits,
// the range list, the command items and type boxes as filter-blob bytes, a
// saved blob shown and applied back unchanged; what OK stores in the
// settings blob with and without the protocol port.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "widgets/pa/protocols/dali/DALIFilterWidget.h"
#include "widgets/pa/protocols/dali/DALIWidgetsRow.h"
#include "widgets/pa/protocols/dali/cDALISetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The comma expression runs the registration while the program starts up and then yields true. The
// panels must be registered before a fixture asks the instance to create one.
const bool kDALIPanelsRegistered = (registerDALIWidgets(), true);

// Turns the blob into raw bytes so that one comparison covers each field, padding included. A
// wanted blob therefore has to be zeroed or copied as a whole before its fields are set.
QByteArray blobBytes(const DALIFilterBlob& f) {
    return QByteArray(reinterpret_cast<const char*>(&f), int(sizeof f));
}

// Gives each test its own instance and a panel built on that instance's filter. The panel is
// declared after the instance and so is destroyed before it; filter is a borrowed pointer into the
// instance.
class DALIFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kDALIPanelsRegistered;
        ASSERT_EQ(1, instance.selectProtocol(kDALIProtocolCode));
        filter = static_cast<cDALIFilter*>(instance.filter);
        rebuild();
    }
    // Creates a new panel on the same filter, which is how the tests see what the constructor
    // shows for a given blob. The new panel exists before reset deletes the old one.
    void rebuild() {
        panel.reset(qobject_cast<DALIFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
    }
    // The helpers find widgets by object name, so a name changed in the panel must be changed here
    // too; findChild returns null for an unknown one.
    QLineEdit* edit(const char* name) { return panel->findChild<QLineEdit*>(name); }
    QListWidget* ranges() { return panel->findChild<QListWidget*>("listWidget"); }
    QListWidget* commands() { return panel->findChild<QListWidget*>("listWidget_2"); }
    void click(const char* name) { panel->findChild<QPushButton*>(name)->click(); }
    // Fills the four edits and presses Add. An empty text clears its edit, which leaves that bound
    // out of the range.
    void enter(const char* aMin, const char* aMax, const char* dMin, const char* dMax) {
        edit("lineEdit")->setText(aMin);
        edit("lineEdit_2")->setText(aMax);
        edit("lineEdit_3")->setText(dMin);
        edit("lineEdit_4")->setText(dMax);
        click("pbAdd");
    }
    QStringList rangeTexts() {
        QStringList l;
        for (int i = 0; i < ranges()->count(); ++i)
            l << ranges()->item(i)->text();
        return l;
    }

    PAProtocolInstance instance;
    std::unique_ptr<DALIFilterWidget> panel;
    cDALIFilter* filter = nullptr;
};

// Characters that are not hexadecimal are dropped first and then two digits are kept: g1z2f
// becomes 1, 2, f and then 12, and 0x1 becomes 01.
TEST_F(DALIFilterPanel, EditsKeepTwoUpperCaseHexDigits) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"g1z2f", "12"}, {"abc", "AB"}, {"fF", "FF"}, {"0x1", "01"},
                 {"ä9", "9"},     {"", ""},      {"xyz", ""}};
    for (const char* name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"})
        for (const auto& c : cases) {
            // Setting the text from code is enough to trigger the clean-up, so pasted or loaded
            // text is held to the same form as typed text.
            edit(name)->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(QString(c.kept), edit(name)->text()) << name << " " << c.typed;
        }
}

// Five entries give three ranges: the repeated range and the empty one add nothing. A swapped pair
// is put in order before the comparison, so 20, 10 and 10, 20 count as the same range.
TEST_F(DALIFilterPanel, AddListsRangesOnceAndApplyWritesThem) {
    enter("20", "10", "", ""); // reversed: stored 10 ... 20
    EXPECT_EQ("10", edit("lineEdit")->text());
    EXPECT_EQ("20", edit("lineEdit_2")->text());
    enter("10", "20", "", ""); // the same range again
    enter("", "", "05", "ff"); // data only
    enter("10", "", "", "");   // another range: one bound left out
    enter("", "", "", "");     // nothing entered
    EXPECT_EQ(QStringList({"10<= Address <=20, ", ", 05<= Data <=FF", "10<= Address , "}), rangeTexts());
    ASSERT_EQ(3, panel->rangeCount());

    panel->FilterApply();
    DALIFilterBlob want;
    // Zeroes the padding and the unused entries as well, since the comparison below is made byte
    // by byte.
    std::memset(&want, 0, sizeof want);
    want.header.size = 1480;
    want.header.enable = 1;
    want.rangeCount = 3;
    // A bound left empty is marked by a mode bit, not by its value, which stays 0. The third range
    // has only an address minimum, so it carries the other three bits.
    const quint8 modes[3] = {kDALINoDataMin | kDALINoDataMax, kDALINoAddressMin | kDALINoAddressMax,
                             kDALINoAddressMax | kDALINoDataMin | kDALINoDataMax};
    std::memcpy(want.rangeMode, modes, 3);
    want.addressMin[0] = 0x10, want.addressMax[0] = 0x20;
    want.dataMin[1] = 0x05, want.dataMax[1] = 0xFF;
    want.addressMin[2] = 0x10;
    EXPECT_EQ(blobBytes(want), blobBytes(filter->blob()));

    // Delete the selected one; the later ranges move down.
    ranges()->setCurrentRow(0);
    click("pbDelete");
    EXPECT_EQ(QStringList({", 05<= Data <=FF", "10<= Address , "}), rangeTexts());
    ranges()->clearSelection();
    click("pbDelete"); // nothing selected: nothing happens
    ASSERT_EQ(2, panel->rangeCount());
    panel->FilterApply();
    EXPECT_EQ(2, filter->blob().rangeCount);
    // What was range 1 is now range 0, with mode bits and bounds moved together; the old range 2
    // follows with its address minimum 0x10.
    EXPECT_EQ(kDALINoAddressMin | kDALINoAddressMax, filter->blob().rangeMode[0]);
    EXPECT_EQ(0xFF, filter->blob().dataMax[0]);
    EXPECT_EQ(0x10, filter->blob().addressMin[1]);
}

// The 22 entries differ, from 0 to 0x15, so none is turned away as a repeat. The first 20 stay,
// the last of them 19 = 0x13, and the two beyond the limit are ignored.
TEST_F(DALIFilterPanel, RangeLimit) {
    for (int i = 0; i < 22; ++i)
        enter(QByteArray::number(i, 16).constData(), "", "", "");
    EXPECT_EQ(20, ranges()->count());
    EXPECT_EQ(20, panel->rangeCount());
    panel->FilterApply();
    EXPECT_EQ(20, filter->blob().rangeCount);
    EXPECT_EQ(0x13, filter->blob().addressMin[19]);
}

// The item index equals the command number: 0 to 255 are the normal commands and 256 to 287 the
// special ones, 288 in all.
TEST_F(DALIFilterPanel, CommandItemsTypeBoxesApplyAndClear) {
    ASSERT_EQ(288, commands()->count());
    EXPECT_EQ("CMD 5 RECALL MAX LEVEL", commands()->item(5)->text());
    EXPECT_EQ("CMD 256 TERMINATE", commands()->item(256)->text());

    // A press toggles the item and switches the filter on at once.
    emit commands()->itemPressed(commands()->item(5));
    emit commands()->itemPressed(commands()->item(256));
    emit commands()->itemPressed(commands()->item(7));
    emit commands()->itemPressed(commands()->item(7));
    EXPECT_EQ(1, filter->blob().header.enable);
    panel->findChild<QCheckBox*>("cbGA")->setChecked(true);
    panel->findChild<QCheckBox*>("cbR")->setChecked(true);
    panel->FilterApply();
    // A reference to the live blob, not a copy, so the checks further down see what each later
    // Apply wrote.
    const DALIFilterBlob& f = filter->blob();
    EXPECT_EQ(2, f.commandCount);
    EXPECT_EQ(5, f.commands[0]);
    EXPECT_EQ(256, f.commands[1]);
    // Reads the five type flags as adjacent bytes: short, group, broadcast, special, response. The
    // length is given because the text contains zero bytes.
    EXPECT_EQ(QByteArray("\x00\x01\x00\x00\x01", 5),
              QByteArray(reinterpret_cast<const char*>(&f.hideShort), 5));
    EXPECT_EQ(1, f.header.enable);

    click("pbSelAll");
    panel->FilterApply();
    ASSERT_EQ(288, f.commandCount);
    for (int j = 0; j < 288; ++j)
        ASSERT_EQ(j, f.commands[j]);
    click("pbClrAll");
    panel->findChild<QCheckBox*>("cbGA")->setChecked(false);
    panel->findChild<QCheckBox*>("cbR")->setChecked(false);
    panel->FilterApply();
    EXPECT_EQ(0, f.commandCount);
    // With no command, type or range chosen, Apply switches the filter off again.
    EXPECT_EQ(0, f.header.enable);

    // Clear switches the filter off and empties the panel; the blob's other
    // fields wait for the next Apply.
    enter("01", "02", "", "");
    click("pbSelAll");
    panel->FilterApply();
    panel->FilterClear();
    EXPECT_EQ(0, f.header.enable);
    EXPECT_EQ(288, f.commandCount);
    EXPECT_EQ(1, f.rangeCount);
    EXPECT_EQ(0, ranges()->count());
    EXPECT_EQ(Qt::Unchecked, commands()->item(0)->checkState());
    EXPECT_TRUE(edit("lineEdit")->text().isEmpty());
    panel->FilterApply();
    EXPECT_EQ(0, f.commandCount);
    EXPECT_EQ(0, f.rangeCount);
}

// Loads the same blob in two ways, through the constructor and through FilterUpdate2UI, and
// expects the same panel and the same bytes after Apply.
TEST_F(DALIFilterPanel, SavedBlobIsShownAndAppliedBackUnchanged) {
    DALIFilterBlob& f = filter->blob();
    f.header.enable = 1;
    f.rangeCount = 3;
    const quint8 modes[3] = {0, kDALINoDataMin | kDALINoDataMax, kDALINoAddressMin};
    std::memcpy(f.rangeMode, modes, 3);
    f.addressMin[0] = 0x01, f.addressMax[0] = 0xFF, f.dataMin[0] = 0x0A, f.dataMax[0] = 0x0B;
    f.addressMin[1] = 0x20, f.addressMax[1] = 0x30;
    f.addressMax[2] = 0x7F, f.dataMin[2] = 0x00, f.dataMax[2] = 0xFF;
    f.commandCount = 3;
    f.commands[0] = 144, f.commands[1] = 5, f.commands[2] = 287;
    f.hideBroadcast = 1;
    f.hideSpecial = 1;
    const QByteArray saved = blobBytes(f);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "FilterUpdate2UI" : "constructor");
        if (pass)
            panel->FilterUpdate2UI();
        else
            rebuild();
        // Ranges from a blob are worded differently from those put in with Add: digits are lower
        // case, 0xFF appears as XX and a bound left out as 00. The text alone thus does not tell a
        // left-out bound from a real 0; the mode bits do, and Apply has to bring them back.
        EXPECT_EQ(
            QStringList({"01 <= Address <= XX , 0a <= Data <= 0b", "20 <= Address <= 30 , 00 <= Data <= 00",
                         "00 <= Address <= 7f , 00 <= Data <= XX"}),
            rangeTexts());
        EXPECT_EQ(Qt::Checked, commands()->item(5)->checkState());
        EXPECT_EQ(Qt::Checked, commands()->item(287)->checkState());
        EXPECT_EQ(Qt::Unchecked, commands()->item(6)->checkState());
        EXPECT_TRUE(panel->findChild<QCheckBox*>("cbB")->isChecked());
        EXPECT_FALSE(panel->findChild<QCheckBox*>("cbSA")->isChecked());
        // Showing a blob must not count as a change made by the user.
        EXPECT_FALSE(panel->m_changed);
        panel->FilterApply();
        // Commands come back in item order.
        DALIFilterBlob want;
        std::memcpy(&want, saved.constData(), sizeof want);
        // Only the first two commands trade places: 144, 5, 287 comes back as 5, 144, 287.
        want.commands[0] = 5, want.commands[1] = 144;
        EXPECT_EQ(blobBytes(want), blobBytes(f));
        // Apply has reordered the commands in the live blob, so it is restored for the next pass.
        std::memcpy(&f, saved.constData(), sizeof f);
    }

    // A damaged blob: counts past the arrays are cut to them, codes past
    // the items check nothing.
    f.rangeCount = 200;
    f.commandCount = 60000;
    for (int i = 0; i < kDALIFilterCommands; ++i)
        f.commands[i] = 288 + i;
    // The one code that belongs to an item stands at entry 299, so it is found only if the reading
    // goes that far.
    f.commands[299] = 9;
    rebuild();
    EXPECT_EQ(20, ranges()->count());
    int checked = 0;
    for (int j = 0; j < 288; ++j)
        checked += commands()->item(j)->checkState() == Qt::Checked;
    EXPECT_EQ(1, checked);
    EXPECT_EQ(Qt::Checked, commands()->item(9)->checkState());
}

class DALISettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kDALIPanelsRegistered;
        ASSERT_EQ(1, instance.selectProtocol(kDALIProtocolCode));
        param = static_cast<cDALIParam*>(instance.param);
    }
    // Kept out of SetUp because the page reads the blob when it is created; a test first stores
    // its settings and then opens the page.
    void open() {
        page.reset(qobject_cast<cDALISetDlg*>(instance.createSettingDlg(0)));
        ASSERT_TRUE(page);
    }
    QComboBox* polarity() { return page->findChild<QComboBox*>("m_CB_Polarity"); }

    PAProtocolInstance instance;
    cDALIParam* param = nullptr;
    std::unique_ptr<cDALISetDlg> page;
};

// The device value decides, not the stored flag: without a port the button is hidden, and OK
// writes the flag back as 0 together with the LA channel mask.
TEST_F(DALISettingsPage, WithoutTheProtocolPortOkWritesTheLaInput) {
    param->blob().header.deviceValue = 0;
    param->blob().header.extPort = 1; // stored, but the instrument has no port
    param->blob().channel = 3;
    param->blob().polarity = 1;
    // A failed ASSERT inside open leaves only that function; this wrapper ends the test too,
    // before the page is used.
    ASSERT_NO_FATAL_FAILURE(open());
    // isHidden is asked because the page is never shown, and isVisible would be false for its
    // widgets in either case.
    EXPECT_TRUE(page->m_channelWidget->m_ExtnedPort_Btn->isHidden());
    EXPECT_EQ(3, page->m_channelWidget->channel(0));
    EXPECT_EQ(1, polarity()->currentIndex());
    EXPECT_EQ(QStringList({"D+", "D-"}), QStringList({polarity()->itemText(0), polarity()->itemText(1)}));

    // The rate is held between 1000 and 100,000,000: 500 is raised, 200,000,000 is lowered and
    // 1200 passes unchanged. Both stored copies get the limited value, while the sample rate stays
    // at 1,000,000 for all three.
    const struct {
        int rate;
        int stored;
    } rates[] = {{500, 1000}, {1200, 1200}, {200000000, 100000000}};
    for (const auto& r : rates) {
        page->m_channelWidget->setDataRate(r.rate);
        page->m_thresWidget->setThreshold(2500);
        page->SettingOK();
        const DALISettingsBlob& s = param->blob();
        EXPECT_EQ(0, s.header.extPort);
        EXPECT_EQ(0x7FFF, s.header.channelMask);
        EXPECT_EQ(3, s.channel);
        EXPECT_EQ(1, s.polarity);
        EXPECT_EQ(r.stored, s.header.dataRate) << r.rate;
        EXPECT_EQ(r.stored, s.dataRateCopy) << r.rate;
        EXPECT_EQ(1000000u, s.header.sampleRate);
        EXPECT_EQ(6, s.portMode);
        EXPECT_EQ(2500, s.header.laThreshold);
    }

    // The defaults are read from the blob only after OK, which carries them over from the page.
    page->SettingDefault();
    page->SettingOK();
    EXPECT_EQ(0, param->blob().channel);
    EXPECT_EQ(0, param->blob().polarity);
    EXPECT_EQ(6000, param->blob().header.laThreshold);
}

// With the port, the mask is 0xC000, bits 14 and 15; with the LA input it is 0x7FFF, bits 0 to 14.
// Switching to the LA input enables the polarity, but the threshold stays disabled.
TEST_F(DALISettingsPage, ProtocolPortSwitchesThePolarityNotTheThreshold) {
    param->blob().header.deviceValue = 1;
    param->blob().header.extPort = 1;
    ASSERT_NO_FATAL_FAILURE(open());
    cChannelWidget* ch = page->m_channelWidget;
    EXPECT_TRUE(ch->isExtPortSelected());
    EXPECT_FALSE(page->m_thresWidget->isEnabled());
    page->SettingOK();
    EXPECT_EQ(1, param->blob().header.extPort);
    EXPECT_EQ(0xC000, param->blob().header.channelMask);

    ch->m_LA_Port_Btn->click();
    EXPECT_TRUE(polarity()->isEnabled());
    EXPECT_FALSE(page->m_thresWidget->isEnabled());
    ch->m_ExtnedPort_Btn->click();
    EXPECT_FALSE(polarity()->isEnabled());
    // Goes back to the LA input before OK, so the flag and mask stored earlier for the port have
    // to be replaced.
    ch->m_LA_Port_Btn->click();
    page->SettingOK();
    EXPECT_EQ(0, param->blob().header.extPort);
    EXPECT_EQ(0x7FFF, param->blob().header.channelMask);
}

} // namespace
