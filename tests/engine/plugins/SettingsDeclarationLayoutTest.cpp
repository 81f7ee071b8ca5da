// What a declaration can say beyond plain fields, over a hand-made record:
// the defaults of some places alone (a dialog that writes them while open),
// choices storing values of their own, typed-in numbers holding OK back,
// the display flags as a place, and where the two-column dialog puts the
// controls (group boxes, a list above the "Channel" box, a check box beside
// a channel row, a colour kept but not offered, texts other than the usual
// ones), with a hook on OK's values.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <iterator>

namespace {

using namespace vqplugin;

// One bit each, as a mode word keeps them.
const SettingChoice kLayoutModes[] = {{"Slow", "slow", 1}, {"Fast", "fast", 2}, {"Burst", "burst", 4}};
// Without a value of its own a choice is stored as its index, so "Kind B" puts 1 into its field.
const SettingChoice kLayoutKinds[] = {{"Kind A", nullptr}, {"Kind B", nullptr}};
// These are suggestions only: the rate box stays editable, and its word holds the number itself,
// 9600 and not the index 0.
const SettingChoice kLayoutRates[] = {{"9600", nullptr}, {"19200", nullptr}};
// Row positions matter beyond this table: copySetting names "draw" as 12, the hook reads
// "useClock" as 3, and the mapping test takes rows 1 and 6. A row added or moved ahead of them
// shifts these numbers. Row 0 covers the low 16 bits of the flags word, where "draw" is bit 3. The
// 0x1000 that a default write leaves in word 0 is a different thing: bit 12 there, the "useClock"
// field.
const Setting kLayoutRows[] = {
    fixedSetting(flagBits(0, 16), 0x1000, kWrittenByDialog),
    choiceSetting("kind", "Kind", wordBits(0, 8, 4), 0, kLayoutKinds, 2, SettingSlot::AboveBox),
    withTextName(channelSetting("clock", "Clock", 0, 0), "clockText"),
    besideRow(checkSetting("useClock", nullptr, wordBits(0, 12, 1), true)),
    inGroup(checkSetting("optA", "Option A", wordBits(0, 13, 1), false, SettingSlot::Left), "Options"),
    inGroup(checkSetting("optB", "Option B", wordBits(0, 14, 1), false, SettingSlot::Left), "Options"),
    inGroup(radioSetting("Mode", wordBits(1, 0, 3), 4, kLayoutModes, 3), "Timing"),
    inGroup(entrySetting("count", "Count", wordBits(2), 400, 1, 1000), "Timing"),
    inGroup(wholeWordEntry(entrySetting("rate", "Rate", wordBits(3), 9600, 0, 0, "bps"), kLayoutRates, 2), "Timing"),
    inGroup(checkSetting("pid0", "P0", wordBits(0, 16, 1), false, SettingSlot::Left), "Filter", 2),
    inGroup(checkSetting("pid1", "P1", wordBits(0, 17, 1), false, SettingSlot::Left), "Filter", 2),
    inGroup(checkSetting("pid2", "P2", wordBits(0, 18, 1), false, SettingSlot::Left), "Filter", 2),
    checkSetting("draw", "Draw", flagBits(3), false, SettingSlot::Left),
    writtenBy(copySetting(12, displayFlagBits(15, 1)), kWrittenByDialog),
    colourSetting("colourA", "A", 4, 0, 0x5u),
    settingOf(SettingKind::Colour, "colourHidden", nullptr, wordBits(4, 4, 4), 7, SettingSlot::None),
    fixedSetting(roleCountBits(), 3),
};
// The hook reaches the role count by its index, so that row has to stay last: 16 of 17 rows,
// counted from 0.
const int kLayoutRoleCount = int(std::size(kLayoutRows)) - 1;
// The owned words are 0, 1 and 4, which a full default write clears before it fills them. Flag bit
// 12 holding 1 marks a record as stored, and row 0's 0x1000 is that very bit, so OK leaves a
// record that the next dialog reads back. The mask 0xFFFF with the value 0 lets the flags pass
// through a default write unchanged.
const SettingsDeclaration kLayout = {"Layout Settings",
                                     kLayoutRows,
                                     int(std::size(kLayoutRows)),
                                     0xFFFF,
                                     0,
                                     1u << 0 | 1u << 1 | 1u << 4,
                                     flagBits(12),
                                     1,
                                     {0, 1, 2, 3},
                                     "Parameter",
                                     "Colours of the items"};

// Without the clock the role count drops, as a hook on OK's values says.
class LayoutDlg : public DeclaredSettingsDlg {
public:
    explicit LayoutDlg(DecodeDataSetting* c) : DeclaredSettingsDlg(c, kLayout) {}

protected:
    // The vector has one entry for each row, in row order, and is changed on its way into the
    // record, so the controls go on showing what the user chose. Default writes take the
    // declaration alone and never come through here, which is why they store a role count of 3.
    void adjustStored(std::vector<int32_t>& values) const override {
        // Entry 3 is "useClock"; unchecked it reads 0, and the 2 then takes the place of the fixed
        // 3.
        if (!values[3])
            values[size_t(kLayoutRoleCount)] = 2;
    }
};

class DeclaredLayout : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 16;
        // 0x0204 has neither bit 12 nor bit 0 set, so for each declaration used with this fixture
        // the record counts as not stored and a dialog opens on the defaults. A test that wants
        // its stored values shown has to set the bit first.
        ctx.settingsFlags = 0x0204;
        // Bit 15 is set on purpose: Draw is off by default, so a default write that wrongly made
        // the copy would turn 0x8001 into 0x0001.
        ctx.displayFlags = 0x8001;
        ctx.dialogResult = 0;
    }
    // A missing control is reported by name but does not end the test, since the ASSERT macros
    // work only in functions returning void.
    template <class T> T* child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QPushButton* okOf(QWidget* d) { return d->findChild<QPushButton*>(QStringLiteral("okButton")); }
    DecodeDataSetting ctx;

private:
    // initContext gets the address of this, so it is a member and lives as long as the record.
    int32_t m_abort = 0;
};

TEST_F(DeclaredLayout, DefaultFieldsLeaveTheFlagsTheFixedAndTheResult) {
    // With all bits set, any write to word 0 by the masked call would show as a cleared bit.
    ctx.settingWords[0] = int32_t(0xFFFFFFFFu);
    ctx.settingWords[2] = 5;
    ctx.settingWords[4] = 0x99;
    ctx.roleChannels[0] = 9;
    ctx.roleCount = 7;
    // Only word 4 and the roles.
    writeDefaultFieldsIn(kLayout, 1u << 4, true, &ctx);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0xFFFFFFFFu);
    EXPECT_EQ(ctx.settingWords[2], 5);
    // The word is cleared whole, then takes 5 in bits 0 to 3 and 7 in bits 4 to 7, so nothing of
    // 0x99 is left. The colour that is not offered gets its default all the same.
    EXPECT_EQ(ctx.settingWords[4], 0x75);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    // Every field: owned words cleared first, what the dialog alone writes left.
    writeDefaultFields(kLayout, &ctx);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x1000u); // the clock switch's default alone
    EXPECT_EQ(ctx.settingWords[1], 4);                 // "Burst" stores its own value
    EXPECT_EQ(ctx.settingWords[2], 400);
    EXPECT_EQ(ctx.settingWords[3], 9600);
    EXPECT_EQ(ctx.settingsFlags, 0x0204);
    EXPECT_EQ(ctx.displayFlags, 0x8001u) << "the copy is the dialog's alone";
    EXPECT_EQ(ctx.roleCount, 7);
    EXPECT_EQ(ctx.dialogResult, 0);
    // This call adds what writeDefaultFields leaves out: the role count goes from 7 to the fixed
    // 3, and the return value is 1. Row 0 is still passed over, being marked for the dialog.
    EXPECT_EQ(writeDeclaredDefaults(kLayout, &ctx), 1);
    EXPECT_EQ(ctx.roleCount, 3);
    EXPECT_EQ(ctx.settingsFlags, 0x0204) << "the flags word is written by OK alone";
}

TEST_F(DeclaredLayout, ChoiceValuesMapBothWays) {
    const Setting& mode = kLayoutRows[6];
    const Setting& kind = kLayoutRows[1];
    // A stored value is compared whole, not bit by bit: 3 contains the bits of both "slow" and
    // "fast" but equals neither, so it falls back to index 0, as 0 and 7 do.
    const struct {
        int32_t value;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {0, 0}, {3, 0}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(choiceIndexOf(mode, c.value), c.index) << c.value;
    EXPECT_EQ(choiceValueOf(mode, 2), 4);
    EXPECT_EQ(choiceValueOf(mode, 9), 1) << "past the list: the first";
    // The index comes back as stored, even though the list has only two entries; nothing is
    // clamped here.
    EXPECT_EQ(choiceIndexOf(kind, 5), 5) << "without values a choice is its index";
    EXPECT_EQ(choiceValueOf(kind, 1), 1);
}

TEST_F(DeclaredLayout, ControlsStandWhereTheDeclarationPutsThem) {
    LayoutDlg d(&ctx);
    // The list between the heading and the "Channel" box.
    auto* box = child<QSpinBox>(&d, "clock")->parentWidget();
    ASSERT_TRUE(qobject_cast<QGroupBox*>(box));
    EXPECT_EQ(qobject_cast<QGroupBox*>(box)->title(), "Channel");
    EXPECT_NE(child<QComboBox>(&d, "kind")->parentWidget(), box);
    EXPECT_EQ(child<QLabel>(&d, "clockText")->text(), " CH 0");
    // The check box at the end of the clock's row.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(child<QCheckBox>(&d, "useClock")), &row, &column, &rows, &columns);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 3);
    // Settings of one title share a group box; the filter's boxes two a row.
    auto* options = qobject_cast<QGroupBox*>(child<QCheckBox>(&d, "optA")->parentWidget());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->title(), "Options");
    EXPECT_EQ(child<QCheckBox>(&d, "optB")->parentWidget(), options);
    auto* timing = qobject_cast<QGroupBox*>(child<QLineEdit>(&d, "count")->parentWidget());
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->title(), "Timing");
    EXPECT_EQ(child<QComboBox>(&d, "rate")->parentWidget(), timing);
    EXPECT_TRUE(child<QComboBox>(&d, "rate")->isEditable());
    auto* filter = child<QCheckBox>(&d, "pid2")->parentWidget();
    auto* filterGrid = static_cast<QGridLayout*>(filter->layout());
    // With two boxes to a row, the third one (index 2) lands in row 2 / 2 = 1 and column 2 % 2 =
    // 0.
    filterGrid->getItemPosition(filterGrid->indexOf(child<QCheckBox>(&d, "pid2")), &row, &column, &rows,
                                &columns);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    // The radio buttons one under the other, their holder in the group box.
    EXPECT_EQ(child<QRadioButton>(&d, "fast")->parentWidget()->parentWidget(), timing);
    bool caption = false;
    // The caption label is looked for by its text among all labels, as the test has no object name
    // to ask for.
    for (QLabel* l : d.findChildren<QLabel*>())
        caption = caption || l->text() == "Colours of the items";
    EXPECT_TRUE(caption);
    // The dialog was never shown, so isVisible would be false for every control; isHidden is true
    // only for one hidden explicitly.
    EXPECT_TRUE(child<QComboBox>(&d, "colourHidden")->isHidden());
}

TEST_F(DeclaredLayout, OkStoresValuesCopiesAndTheHooksWord) {
    ctx.settingsFlags = 0x1000; // stored
    // Bit 8 makes "kind" 1, bit 14 is "optB" and bit 17 "pid1". Bit 12 stays clear, so the clock
    // is off and the hook will act.
    ctx.settingWords[0] = int32_t(1u << 8 | 1u << 14 | 1u << 17);
    ctx.settingWords[1] = 6; // two bits: no choice, the first shows
    ctx.settingWords[2] = 25;
    ctx.settingWords[3] = int32_t(0xFFFFFFFFu);
    // Colour 3 sits in the low four bits and the hidden colour 9 in the next four.
    ctx.settingWords[4] = 0x93;
    ctx.roleChannels[0] = 4;
    ctx.displayFlags = 0x0001;
    LayoutDlg d(&ctx);
    EXPECT_EQ(child<QComboBox>(&d, "kind")->currentIndex(), 1);
    EXPECT_FALSE(child<QCheckBox>(&d, "useClock")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&d, "optB")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&d, "pid1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&d, "slow")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&d, "count")->text(), "25");
    // The word is read as unsigned, so all bits set shows as 4294967295 and not as -1.
    EXPECT_EQ(child<QComboBox>(&d, "rate")->currentText(), "4294967295");
    EXPECT_EQ(child<QComboBox>(&d, "colourHidden")->currentIndex(), 9);
    child<QRadioButton>(&d, "burst")->setChecked(true);
    child<QCheckBox>(&d, "draw")->setChecked(true);
    child<QPushButton>(&d, "okButton")->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // 0x1000 comes from the fixed row and 0x0008 from Draw; both share the flags word, so neither
    // may wipe out the other.
    EXPECT_EQ(ctx.settingsFlags, 0x1008);
    EXPECT_EQ(ctx.displayFlags, 0x8001u) << "bit 15 follows Draw";
    EXPECT_EQ(ctx.roleCount, 2) << "the hook: no clock";
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 1u << 8 | 1u << 14 | 1u << 17);
    // "burst" stores its value 4 over the whole field, so nothing of the earlier 6 remains.
    EXPECT_EQ(ctx.settingWords[1], 4);
    EXPECT_EQ(ctx.settingWords[2], 25);
    EXPECT_EQ(uint32_t(ctx.settingWords[3]), 0xFFFFFFFFu);
    EXPECT_EQ(ctx.settingWords[4], 0x93) << "the hidden colour kept";
}

TEST_F(DeclaredLayout, AnEntryOutsideItsRangeHoldsOkBack) {
    ctx.settingsFlags = 0x1000;
    ctx.settingWords[2] = 25;
    ctx.settingWords[3] = 19200;
    LayoutDlg d(&ctx);
    auto* count = child<QLineEdit>(&d, "count");
    auto* rate = child<QComboBox>(&d, "rate");
    // Count has to lie in 1 to 1000, so 0 and 1001 are the first numbers refused on either side.
    // The rate takes any unsigned 32-bit number: 4294967295 passes and 4294967296, one more, does
    // not. Blanks round a number are accepted, an empty text is not.
    const struct {
        const char* count;
        const char* rate;
        bool ok;
    } cases[] = {{"0", "9600", false},   {"1001", "9600", false}, {"abc", "9600", false},
                 {"", "9600", false},    {"7", "-1", false},      {"7", "4294967296", false},
                 {" 7 ", "0", true},     {"1000", "4294967295", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " / " + c.rate);
        count->setText(QLatin1String(c.count));
        rate->setEditText(QLatin1String(c.rate));
        EXPECT_EQ(okOf(&d)->isEnabled(), c.ok);
    }
    count->setText(QStringLiteral("0"));
    // The rate still holds the valid 4294967295 of the last case, so the count alone is what holds
    // the store back. Comparing the whole record also shows that dialogResult has not moved.
    const DecodeDataSetting before = ctx;
    d.accept(); // Return past the disabled button
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
    count->setText(QStringLiteral("12"));
    // 3000000000 is above the largest int32_t, 2147483647, so the word holds it as a negative
    // number and the check below has to cast it back to unsigned.
    rate->setEditText(QStringLiteral("3000000000"));
    d.accept();
    EXPECT_EQ(ctx.settingWords[2], 12);
    EXPECT_EQ(uint32_t(ctx.settingWords[3]), 3000000000u);
}

// The channel box's title, a box round the colours and the range's heading
// where a declaration names them.
const Setting kTitledRows[] = {
    channelSetting("data", "Data", 0),
    colourSetting("colourA", "A", 1, 0, 0x3u),
    rangeFromSetting(0, 0),
    rangeToSetting(0, 4),
};
// The values are positional, so the unused colour caption and the two switches have to be spelled
// out to reach the last two texts.
const SettingsDeclaration kTitled = {"Titled Settings", kTitledRows, int(std::size(kTitledRows)), 0, 1, 3u,
                                     flagBits(0), 1, {0, 1, 2, 3}, "Channel", nullptr, "Select Channel",
                                     false, false, "Set color of data", "Range Options"};

// The record has flag bit 0 clear, so the dialog starts from the defaults and OK stores colour 3,
// the low four bits of 0x3u.
TEST_F(DeclaredLayout, NamedTextsReplaceTheUsualOnes) {
    DeclaredSettingsDlg d(&ctx, kTitled);
    QStringList titles, labels;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        titles << g->title();
    for (QLabel* l : d.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(titles.contains("Select Channel")) << qPrintable(titles.join('|'));
    EXPECT_FALSE(titles.contains("Channel"));
    // Asking the colour list for its parent shows that the box really encloses the colours, which
    // a search by title alone would not.
    auto* colours = qobject_cast<QGroupBox*>(child<QComboBox>(&d, "colourA")->parentWidget());
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->title(), "Set color of data");
    EXPECT_TRUE(labels.contains("Range Options")) << qPrintable(labels.join('|'));
    EXPECT_FALSE(labels.contains("Range"));
    child<QPushButton>(&d, "okButton")->click();
    EXPECT_EQ(ctx.settingWords[1], 3);
}

// Radio pairs as captioned rows of the left grid, each pair exclusive on its
// own; a list in a right-column box before the colours; a pair a stored form
// left unchosen stores 0.
const SettingChoice kRowLevels[] = {{"High", "high", 1}, {"Low", "low", 0}};
// The first choice stores 1 and the second 0, so index and stored value run opposite ways; code
// that mixed them up would swap the two buttons.
const SettingChoice kRowEdges[] = {{"Rising", "rising", 1}, {"Falling", "falling", 0}};
const SettingChoice kRowColumns[] = {{"8 Column", nullptr}, {"16 Column", nullptr}};
const Setting kRowRows[] = {
    channelSetting("data", "Data", 0),
    radiosAcross(radioSetting("Level", wordBits(0, 0, 1), 1, kRowLevels, 2, SettingSlot::LeftRow)),
    radiosAcross(radioSetting("Edge", wordBits(0, 1, 1), 0, kRowEdges, 2, SettingSlot::LeftRow)),
    inGroup(choiceSetting("columns", "Columns", wordBits(0, 4, 4), 0, kRowColumns, 2, SettingSlot::Right), "Report"),
    colourSetting("colourA", "A", 1, 0, 0x3u),
};
const SettingsDeclaration kRowDeclaration = {"Row Settings", kRowRows, int(std::size(kRowRows)), 0, 1, 3u,
                                             flagBits(0), 1, {0, 1, 2, 3}, "Channel"};

TEST_F(DeclaredLayout, RadioRowsAndARightColumnBox) {
    ctx.settingsFlags = 1;
    // The word is 0x12: bit 0 clear is "low", bit 1 set is "rising", and 1 in bits 4 to 7 is the
    // second column choice.
    ctx.settingWords[0] = 2 | 1 << 4; // low, rising, 16 columns
    DeclaredSettingsDlg d(&ctx, kRowDeclaration);
    EXPECT_TRUE(child<QRadioButton>(&d, "low")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&d, "rising")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "columns")->currentIndex(), 1);
    // Qt makes auto-exclusive radio buttons exclude each other among siblings of one parent, so
    // each pair needs a holder of its own. Under a shared parent the click on "falling" would
    // uncheck "low".
    EXPECT_NE(child<QRadioButton>(&d, "high")->parentWidget(), child<QRadioButton>(&d, "rising")->parentWidget());
    child<QRadioButton>(&d, "falling")->click();
    EXPECT_TRUE(child<QRadioButton>(&d, "low")->isChecked()) << "the other pair is left alone";
    auto* report = qobject_cast<QGroupBox*>(child<QComboBox>(&d, "columns")->parentWidget());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title(), "Report");
    EXPECT_TRUE(qobject_cast<QGroupBox*>(child<QSpinBox>(&d, "data")->parentWidget()));
    // A pair with neither chosen stores 0.
    for (const char* name : {"high", "low"}) {
        // Qt will not uncheck the checked button of an auto-exclusive group, so the property is
        // switched off for the moment of the change.
        auto* b = child<QRadioButton>(&d, name);
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    child<QRadioButton>(&d, "rising")->click();
    child<QPushButton>(&d, "okButton")->click();
    // Level adds 0 though its first choice stores 1; falling back to the first choice would give
    // 0x13. Edge is back on "rising", so the word ends as it began.
    EXPECT_EQ(ctx.settingWords[0], 2 | 1 << 4);
}

// A number's value as a text before its up-down, and the range under the
// left column.
const Setting kLeftRangeRows[] = {
    channelSetting("data", "Data", 0),
    withTextName(numberSetting("width", "Width", wordBits(1, 0, 4), 2, 2, 7, "samples"), "widthText"),
    rangeFromSetting(0, 0),
    rangeToSetting(0, 4),
};
// The list leaves the members it does not reach at their defaults, and rangeLeft is then set by
// name. The result still points at kLeftRangeRows, which is static and so outlives the call.
SettingsDeclaration leftRangeDeclaration() {
    SettingsDeclaration d = {"Left Range", kLeftRangeRows, int(std::size(kLeftRangeRows)), 0, 1, 3u,
                             flagBits(0), 1, {0, 1, 2, 3}, "Channel"};
    d.rangeLeft = true;
    return d;
}
const SettingsDeclaration kLeftRange = leftRangeDeclaration();

// The columns' layouts, to ask which one holds what.
class ColumnsDlg : public DeclaredSettingsDlg {
public:
    using DeclaredSettingsDlg::DeclaredSettingsDlg;
    // The layouts are reachable from a derived class only, so the test dialog hands them out; it
    // changes nothing in how the dialog is built.
    QVBoxLayout* left() const { return m_left; }
    QVBoxLayout* right() const { return m_right; }
};

TEST_F(DeclaredLayout, ValueTextAndARangeOnTheLeft) {
    ColumnsDlg d(&ctx, kLeftRange);
    auto* width = child<QSpinBox>(&d, "width");
    auto* text = child<QLabel>(&d, "widthText");
    EXPECT_EQ(text->text(), "2");
    // 6 lies within the declared 2 to 7, so the spin box takes it unchanged and the text has to
    // follow at once, without OK.
    width->setValue(6);
    EXPECT_EQ(text->text(), "6");
    EXPECT_EQ(text->parentWidget(), width->parentWidget());
    // The range's box in the left column, after the channel box.
    auto* from = child<QComboBox>(&d, "rangeFrom");
    // indexOf finds only widgets placed directly in that layout and gives -1 for others, so the
    // order in the column can be read from the two indexes.
    const int range = d.left()->indexOf(from->parentWidget());
    const int channels = d.left()->indexOf(child<QSpinBox>(&d, "data")->parentWidget());
    EXPECT_GE(channels, 0);
    EXPECT_GT(range, channels);
    EXPECT_EQ(d.right()->indexOf(from->parentWidget()), -1);
    from->setCurrentIndex(2);
    child<QPushButton>(&d, "okButton")->click();
    // The start index 2 fills bits 0 to 3; the end of the range, in bits 4 to 7, is left at 0.
    EXPECT_EQ(ctx.settingWords[0], 2);
    EXPECT_EQ(ctx.settingWords[1], 6);
}

} // namespace
