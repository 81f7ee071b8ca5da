// The two-column dialog's group boxes, side-by-side radios, right-column
// controls and Decimal boxes: where they go, what they show of a record and
// what OK stores, and OK refused while a box holds what the word cannot.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

using namespace vqplugin;

const SettingChoice kBoxedOrders[] = {{"LSB", "lsb"}, {"MSB", "msb"}};
const SettingChoice kBoxedSizes[] = {{"8", nullptr}, {"16", nullptr}};
const SettingChoice kBoxedVersions[] = {{"DP", "dp"}, {"eDP", "edp"}};
// The first choice is stored as 1 and the second as 8, not as their indices.
const int32_t kBoxedStyleBits[] = {1, 8};
// A channel in the left column, in a grid without a box.
constexpr Setting boxedLeftChannel() {
    Setting s = inGroup(channelSetting("clk", "Clk", 1, 1), "");
    s.slot = SettingSlot::Left;
    return s;
}
// The tests reach some rows by position: 3 is slot, 7 is style and 8 is lanes, so a row inserted
// before them shifts those indices. Some fields share a word: size takes bits 8 to 11 of word 1
// and chip bits 12 to 15; style takes bits 4 to 7 of word 4 and lanes bits 8 to 11.
const Setting kBoxedRows[] = {
    withTextName(channelSetting("data", "Data", 0), "dataText"),
    radiosAcross(radioSetting("Order", flagBits(2), 0, kBoxedOrders, 2)),
    inGroup(choiceSetting("size", nullptr, wordBits(1, 8, 4), 1, kBoxedSizes, 2, SettingSlot::Left), "Size"),
    inGroup(decimalSetting("slot", "Slot", wordBits(2), 60000, 1000, 2, 0, INT32_MAX, SettingSlot::Left),
            "Size"),
    inGroup(radioSetting("Version", wordBits(5, 0, 1), 1, kBoxedVersions, 2), "Size"),
    inGroup(choiceSetting("chip", nullptr, wordBits(1, 12, 4), 0, kBoxedSizes, 2, SettingSlot::Right),
            "Chip"),
    decimalSetting("gap", "Gap", wordBits(3), 5, 10, 1, 0, 1000),
    storedAs(choiceSetting("style", "Style", wordBits(4, 4, 4), 0, kBoxedSizes, 2), kBoxedStyleBits),
    storedLess(numberSetting("lanes", "Lanes", wordBits(4, 8, 4), 4, 1, 16, nullptr, SettingSlot::Left), 1),
    boxedLeftChannel(),
};
const SettingsDeclaration kBoxed = {"Boxed", kBoxedRows, int(std::size(kBoxedRows)), 0, 1, 0x3E,
                                    flagBits(0), 1, {0, 1, 2, 3}, "Channel", nullptr, "LP Channel", false, true};

class BoxedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 8;
    }
    // A missing widget is reported by name, but the expectation does not stop the test and the
    // caller receives null.
    template <class T> T* child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Gives the title of the nearest enclosing group box, or an empty string if there is none. The
    // search starts at the parent, so passing a box gives the box around it, which is how the
    // nested Version box is checked.
    static QString boxOf(QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* g = qobject_cast<QGroupBox*>(p))
                return g->title();
        return QString();
    }
    DecodeDataSetting ctx;

private:
    int32_t m_abort = 0;
};

TEST_F(BoxedSettings, DecimalsStoreTheirValueInRecordUnitsOrTheDefault) {
    const Setting& slot = kBoxedRows[3];
    // The stored number is the shown value times 1000: 61.5 becomes 61500, and 2000000 becomes
    // 2000000000, still below INT32_MAX, while 1e9 would exceed it. 0 is valid and stands for the
    // default, 60000. Invalid input gives the default as well, so the stored number alone does not
    // tell the two apart.
    struct Case {
        double shown;
        int32_t stored;
        bool valid;
    } cases[] = {{61.5, 61500, true},   {0.25, 250, true},  {0, 60000, true},        {1.001, 1001, true},
                 {-5, 60000, false},    {1e9, 60000, false}, {2000000, 2000000000, true},
                 {NAN, 60000, false},   {INFINITY, 60000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(decimalStored(slot, c.shown), c.stored) << c.shown;
        EXPECT_EQ(decimalValid(slot, c.shown), c.valid) << c.shown;
    }
    EXPECT_EQ(writeDeclaredDefaults(kBoxed, &ctx), 1);
    EXPECT_EQ(ctx.settingWords[2], 60000);
    EXPECT_EQ(ctx.settingWords[3], 5);
    // size defaults to 1 at bit 8 and chip to 0 at bit 12, hence 0x100.
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x100u);
    // A choice stored as its own value, read back to its index; others read the first.
    EXPECT_EQ(ctx.settingWords[4], 0x310); // the lanes from 1 kept from 0
    // In 0x310 the lanes field holds 3, and reading adds the 1 back; the 1 at bit 4 is the stored
    // form of the first style.
    EXPECT_EQ(readSetting(kBoxedRows[8], &ctx), 4);
    const Setting& style = kBoxedRows[7];
    // The style fields here are 8, 1 and 3. 3 matches neither stored form, so it reads as the
    // first choice. The lanes bits are 0 in these words, which reads as 1.
    for (auto [word, shown] : {std::pair<int32_t, int32_t>{0x80, 1}, {0x10, 0}, {0x30, 0}}) {
        ctx.settingWords[4] = word;
        EXPECT_EQ(readSetting(style, &ctx), shown) << word;
        EXPECT_EQ(readSetting(kBoxedRows[8], &ctx), 1) << word;
    }
}

TEST_F(BoxedSettings, ControlsSitInTheirBoxesAndOkStoresTheShownValues) {
    // The record is set apart from the defaults, so the controls can be seen to follow it: flag 4
    // selects MSB, and 0x1000 means size 0 and chip 1.
    ctx.settingsFlags = 1 | 4;
    ctx.settingWords[1] = 0x1000;
    ctx.settingWords[2] = 61500;
    ctx.settingWords[3] = 123;
    DeclaredSettingsDlg d(&ctx, kBoxed);
    EXPECT_EQ(boxOf(child<QComboBox>(&d, "size")), QStringLiteral("Size"));
    EXPECT_EQ(boxOf(child<QLineEdit>(&d, "slot")), QStringLiteral("Size")); // one box for both
    EXPECT_EQ(boxOf(child<QComboBox>(&d, "chip")), QStringLiteral("Chip"));
    EXPECT_EQ(boxOf(child<QRadioButton>(&d, "lsb")), QStringLiteral("Order"));
    // Radios with a group: their own box inside the group's.
    QWidget* versions = child<QRadioButton>(&d, "dp")->parentWidget();
    EXPECT_EQ(qobject_cast<QGroupBox*>(versions)->title(), QStringLiteral("Version"));
    EXPECT_EQ(boxOf(versions), QStringLiteral("Size"));
    EXPECT_TRUE(child<QRadioButton>(&d, "dp")->isChecked()); // as stored
    // These are Size, Chip, Order and the channel box; Version sits inside Size and is therefore
    // not a direct child.
    EXPECT_EQ(d.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly).size(), 4); // Channel too
    EXPECT_EQ(boxOf(child<QSpinBox>(&d, "data")), QStringLiteral("LP Channel"));
    EXPECT_EQ(boxOf(child<QSpinBox>(&d, "clk")), QString());
    EXPECT_EQ(child<QLabel>(&d, "clkLabel")->text(), QStringLiteral(" CH 0"));
    EXPECT_TRUE(child<QRadioButton>(&d, "msb")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "size")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(&d, "chip")->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(&d, "slot")->text(), QStringLiteral("61.50"));
    EXPECT_EQ(child<QLineEdit>(&d, "gap")->text(), QStringLiteral("12.3"));
    EXPECT_EQ(child<QLabel>(&d, "dataText")->text(), QStringLiteral(" CH 0"));

    QPushButton* ok = child<QPushButton>(&d, "okButton");
    child<QLineEdit>(&d, "gap")->setText(QStringLiteral("x"));
    EXPECT_FALSE(ok->isEnabled());
    // accept() is called directly, past the disabled button, so it has to check the boxes itself.
    d.accept(); // refused: nothing stored
    EXPECT_EQ(ctx.settingWords[3], 123);
    EXPECT_NE(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    d.onDefault(); // the defaults in their shortest form
    EXPECT_EQ(child<QLineEdit>(&d, "slot")->text(), QStringLiteral("60"));
    EXPECT_EQ(child<QLineEdit>(&d, "gap")->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(ok->isEnabled());
    child<QLineEdit>(&d, "slot")->setText(QString());
    // 7.25 x 10 is 72.5, and 72 is what gets stored.
    child<QLineEdit>(&d, "gap")->setText(QStringLiteral("7.25"));
    // Order's declared default is LSB, so MSB is chosen again after onDefault() for flag 4 to be
    // stored.
    child<QRadioButton>(&d, "msb")->setChecked(true);
    child<QComboBox>(&d, "style")->setCurrentIndex(1);
    d.accept();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags, 1 | 4);
    EXPECT_EQ(ctx.settingWords[2], 60000); // empty: the default
    EXPECT_EQ(ctx.settingWords[3], 72);
    // The defaults moved size from 0 to 1 and chip from 1 to 0, so the word goes from 0x1000 to
    // 0x100.
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x100u);
    // Lanes 4 is stored as 3 at bit 8, and the second style as 8 at bit 4.
    EXPECT_EQ(ctx.settingWords[4], 0x380);
}

// A hook's row among the declared ones: found, and made free by moving the rest down.
TEST_F(BoxedSettings, GridRowsMoveDownForARowOfTheDialogsOwn) {
    // The using lines make the grid helpers callable from the test.
    struct Dlg : DeclaredSettingsDlg {
        using DeclaredSettingsDlg::DeclaredSettingsDlg;
        using DeclaredSettingsDlg::gridOf;
        using DeclaredSettingsDlg::insertGridRow;
    } d(&ctx, kBoxed);
    int row = -1;
    QGridLayout* grid = Dlg::gridOf(child<QWidget>(&d, "slot"), &row);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(row, 1); // under the byte amount of its box
    int sizeRow = -1;
    EXPECT_EQ(Dlg::gridOf(child<QWidget>(&d, "size"), &sizeRow), grid);
    EXPECT_EQ(sizeRow, 0);
    // Rows from 1 on move down by one: slot goes from row 1 to 2, size stays in row 0, and row 1
    // is left empty.
    Dlg::insertGridRow(grid, 1);
    Dlg::gridOf(child<QWidget>(&d, "slot"), &row);
    EXPECT_EQ(row, 2);
    Dlg::gridOf(child<QWidget>(&d, "size"), &sizeRow);
    EXPECT_EQ(sizeRow, 0);
    EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
    // Without a widget there is no grid, and row is overwritten with -1 instead of keeping the 2
    // found before.
    EXPECT_EQ(Dlg::gridOf(nullptr, &row), nullptr);
    EXPECT_EQ(row, -1);
}

} // namespace

namespace {

const SettingChoice kLeftMakers[] = {{"GM", nullptr}, {"Chrysler", nullptr}};
const Setting kLeftRows[] = {
    keptByDefault(choiceSetting("maker", "Maker", wordBits(0, 0, 4), 0, kLeftMakers, 2, SettingSlot::Left)),
    colourSetting("colourA", "A", 1, 0, 0x5u),
    rangeFromSetting(0, 4),
    rangeToSetting(0, 8),
};
const SettingsDeclaration kLeft = {"Left", kLeftRows, int(std::size(kLeftRows)), 0, 1, 0x3,
                                   flagBits(0), 1, {0, 1, 2, 3}, "Channel", nullptr, nullptr, true, true};

// Colours on the left, and a choice the Default button leaves as it is
// (the defaults themselves still write it).
TEST_F(BoxedSettings, ColoursOnTheLeftAndAChoiceDefaultKeeps) {
    // The stored maker 1 and colour 9 differ from the declared defaults 0 and 5, so the checks can
    // tell which of the two a control shows.
    ctx.settingsFlags = 1;
    ctx.settingWords[0] = 1;
    ctx.settingWords[1] = 9;
    DeclaredSettingsDlg d(&ctx, kLeft);
    auto* maker = child<QComboBox>(&d, "maker");
    auto* colour = child<QComboBox>(&d, "colourA");
    EXPECT_EQ(maker->currentIndex(), 1);
    EXPECT_EQ(colour->currentIndex(), 9);
    // The dialog is not shown here, so its layout is activated by hand to give the controls their
    // positions. mapTo brings both into the dialog's coordinates, since a widget's own x() is
    // relative to its parent.
    d.resize(800, 600);
    d.layout()->activate();
    EXPECT_LT(colour->mapTo(&d, QPoint()).x(), child<QComboBox>(&d, "rangeFrom")->mapTo(&d, QPoint()).x());
    d.onDefault();
    EXPECT_EQ(maker->currentIndex(), 1);
    EXPECT_EQ(colour->currentIndex(), 5);
    EXPECT_EQ(writeDeclaredDefaults(kLeft, &ctx), 1);
    EXPECT_EQ(ctx.settingWords[0], 0);
}

} // namespace
