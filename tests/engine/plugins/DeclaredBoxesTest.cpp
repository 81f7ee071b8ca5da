// The boxed settings frame over a hand-made declaration: a channel run and
// the check box that stands as a row's caption, Default that stores at once
// and the controls it keeps; the stacked frame's typed numbers, controls a
// check box enables and stores only while enabled, a check box shown
// inverted, and Default writing one setting at once.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "widgets/plugins/DeclaredBoxesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using namespace vqplugin;

// Two columns: a run of four lines from role 0, an optional channel behind
// its check box, a check box under the boxes.
const Setting kBoxesRunRows[] = {
    channelRunSetting("bus", "Bus0", 0, 0, 4),
    checkSetting("optional", "Optional", wordBits(0, 8, 1), false),
    writtenBy(channelSetting("optionalChannel", "Optional", 1, 5), kWrittenByHook),
    checkSetting("report", "Report", wordBits(0, 9, 1), false, SettingSlot::Left),
    colourSetting("colour", "Item", 1, 0, 0x7),
};
const SettingBox kBoxesRunBoxes[] = {{"Channel", "picture1", 0, nullptr}, {"Color", "picture2", 1, nullptr}};
const SettingBoxPlace kBoxesRunPlaces[] = {
    {0, 0, nullptr, "busText", 0},
    {0, 0, nullptr, nullptr, kBoxCaptionOfNext | kBoxKeepOnDefault},
    {0, 0, nullptr, "optionalText", kBoxKeepOnDefault},
    {-1, 0, nullptr, nullptr, 0},
    {1, 0, nullptr, nullptr, 0},
};
const SettingsDeclaration kBoxesRun = {
    "Run",        kBoxesRunRows, int(std::size(kBoxesRunRows)), 0, 1, 1u << 0 | 1u << 1, flagBits(0), 1,
    {0, 1, 2, 3}, nullptr};
const SettingBoxLayout kBoxesRunLayout = {
    kBoxesRunBoxes, int(std::size(kBoxesRunBoxes)), kBoxesRunPlaces, true, "", 12};

class BoxesRunDlg : public DeclaredBoxesDlg {
public:
    explicit BoxesRunDlg(DecodeDataSetting* c) : DeclaredBoxesDlg(c, kBoxesRun, kBoxesRunLayout) {
        showRecord();
    }
};

bool boxesReadHex(const char* text, int32_t* value) {
    unsigned v = 0;
    if (sscanf(text, "0x%x", &v) != 1 || v == 0)
        return false;
    *value = int32_t(v);
    return true;
}
void boxesHexText(int32_t value, char* text, int size) {
    snprintf(text, size_t(size), "0x%x", unsigned(value));
}

// Stacked: a rate typed into a list while "Auto" is clear, a second line's
// channel stored while its box is checked, a mask entry read whenever it
// reads, a check box shown inverted.
const SettingChoice kBoxesRates[] = {{"100", nullptr}, {"200", nullptr}};
const Setting kBoxesStackRows[] = {
    checkSetting("auto", "Auto", wordBits(0, 0, 1), true),
    writtenBy(typedNumberSetting("rate", "Rate", wordBits(1), 100, 1, 1000, kBoxesRates, 2),
              kWrittenByDefaults | kWrittenByHook),
    writtenBy(checkSetting("second", "Second", wordBits(0, 1, 1), false), kWrittenByBoth),
    writtenBy(asChannelList(channelSetting("secondChannel", "Second", 1, 1)),
              kWrittenByDefaults | kWrittenByHook),
    writtenBy(numberSetting("mask", "Mask", wordBits(2), 0x10, 0, 0, nullptr),
              kWrittenByDefaults | kWrittenByHook),
    checkSetting("manual", "Manual off", wordBits(0, 4, 1), false),
    fixedSetting(roleCountBits(), 1),
};
constexpr SettingBoxPlace boxesStackAt(int row, int cell, int enabledBy = 0, uint16_t flags = 0) {
    SettingBoxPlace p{0, 0, nullptr, nullptr, flags};
    p.row = int8_t(row);
    p.cell = int8_t(cell);
    p.enabledBy = int8_t(enabledBy);
    return p;
}
SettingBoxPlace boxesMaskPlace() {
    SettingBoxPlace p = boxesStackAt(3, 0, -1, kBoxStoredWhileDisabled);
    p.parse = boxesReadHex;
    p.format = boxesHexText;
    return p;
}
const SettingBoxPlace kBoxesStackPlaces[] = {
    boxesStackAt(0, 0),
    boxesStackAt(0, 2, -1),
    boxesStackAt(1, 0),
    boxesStackAt(1, 2, 3),
    boxesMaskPlace(),
    boxesStackAt(4, 0, 0, kBoxInverted),
    boxesStackAt(-1, 0, 0, kBoxDefaultStores),
};
const SettingBox kBoxesStackBoxes[] = {{"Line", "picture3", 0, "A note"}};
const SettingsDeclaration kBoxesStack = {
    "Stack",      kBoxesStackRows, int(std::size(kBoxesStackRows)), 0, 1, 1u << 0 | 1u << 1, flagBits(0), 1,
    {0, 1, 2, 3}, nullptr};
SettingBoxLayout boxesStackLayout() {
    SettingBoxLayout l = {kBoxesStackBoxes, 1, kBoxesStackPlaces, false, "Button", 0};
    l.stacked = true;
    l.noDefaultButton = false;
    return l;
}
const SettingBoxLayout kBoxesStackLayout = boxesStackLayout();

class BoxesStackDlg : public DeclaredBoxesDlg {
public:
    explicit BoxesStackDlg(DecodeDataSetting* c) : DeclaredBoxesDlg(c, kBoxesStack, kBoxesStackLayout) {
        showRecord();
    }
};

class DeclaredBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 16;
    }
    template <class T> T* child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;

private:
    int32_t m_abort = 0;
};

} // namespace

TEST_F(DeclaredBoxes, RunOfChannelsCaptionCheckAndDefaultThatStores) {
    ctx.settingsFlags = 0; // nothing stored: the dialog stores the defaults at once
    ctx.settingWords[0] = int32_t(1u << 8);
    ctx.roleChannels[1] = 9;
    BoxesRunDlg d(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(ctx.settingWords[1], 7);
    EXPECT_EQ(ctx.roleChannels[1], 9) << "the hook's channel is the defaults' to leave";
    auto* bus = child<QSpinBox>(&d, "bus");
    EXPECT_EQ(bus->maximum(), 12) << "three more lines above it";
    // The check box kept from the record, its channel enabled with it.
    auto* optional = child<QCheckBox>(&d, "optional");
    auto* optionalChannel = child<QSpinBox>(&d, "optionalChannel");
    EXPECT_TRUE(optional->isChecked());
    EXPECT_EQ(optionalChannel->value(), 9);
    EXPECT_TRUE(optionalChannel->isEnabled());
    optional->click();
    EXPECT_FALSE(optionalChannel->isEnabled());
    bus->setValue(3);
    EXPECT_EQ(child<QLabel>(&d, "busText")->text(), QStringLiteral(" CH 3"));
    child<QCheckBox>(&d, "report")->click();
    child<QPushButton>(&d, "ok")->click();
    EXPECT_EQ(ctx.roleChannels[0], 3);
    EXPECT_EQ(ctx.settingWords[0], int32_t(1u << 9));
    EXPECT_EQ(ctx.roleChannels[1], 9) << "written by the hook alone";

    // Too few channels for the run: OK stays disabled and Enter stores nothing.
    ctx.channelCount = 3;
    const DecodeDataSetting before = ctx;
    BoxesRunDlg small(&ctx);
    EXPECT_FALSE(small.okButton()->isEnabled());
    small.accept();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}

TEST_F(DeclaredBoxes, StackedFrameTypedNumbersEnablesAndInvertedBox) {
    ctx.settingsFlags = 1;
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 4;
    ctx.settingWords[0] = int32_t(1u << 1 | 1u << 4); // Auto clear, second line, bit 4 set
    ctx.settingWords[1] = 200;
    ctx.settingWords[2] = 0x2A;
    BoxesStackDlg d(&ctx);
    EXPECT_TRUE(child<QWidget>(&d, "picture3"));
    auto* rate = child<QComboBox>(&d, "rate");
    auto* mask = child<QLineEdit>(&d, "mask");
    EXPECT_TRUE(rate->isEditable());
    EXPECT_EQ(rate->currentText(), QStringLiteral("200"));
    EXPECT_EQ(mask->text(), QStringLiteral("0x2a"));
    EXPECT_FALSE(child<QCheckBox>(&d, "manual")->isChecked()) << "shown inverted";
    EXPECT_EQ(child<QComboBox>(&d, "secondChannel")->currentIndex(), 4);
    // A typed number out of range, or a mask that does not read, keeps OK disabled.
    for (const char* text : {"abc", "0", "1001"}) {
        rate->setEditText(QLatin1String(text));
        EXPECT_FALSE(d.okButton()->isEnabled()) << text;
    }
    rate->setEditText(QStringLiteral("750"));
    mask->setText(QStringLiteral("nope"));
    EXPECT_FALSE(d.okButton()->isEnabled());
    // With Auto the rate and the mask are disabled and no longer count.
    child<QCheckBox>(&d, "auto")->click();
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_FALSE(mask->isEnabled());
    EXPECT_TRUE(d.okButton()->isEnabled());
    child<QCheckBox>(&d, "second")->click();
    EXPECT_FALSE(child<QComboBox>(&d, "secondChannel")->isEnabled());
    child<QPushButton>(&d, "okButton")->click();
    EXPECT_EQ(ctx.settingWords[0], int32_t(1u << 0 | 1u << 4));
    EXPECT_EQ(ctx.settingWords[1], 0) << "the rate is stored only while enabled";
    EXPECT_EQ(ctx.settingWords[2], 0x2A) << "a mask that does not read keeps what is stored";
    EXPECT_EQ(ctx.roleChannels[1], 4) << "the second channel is left while its box is clear";

    // Default writes its one setting at once, the rest on OK.
    ctx.roleCount = 5;
    BoxesStackDlg again(&ctx);
    child<QLineEdit>(&again, "mask")->setText(QStringLiteral("0x33"));
    child<QPushButton>(&again, "defaultButton")->click();
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.settingWords[0], int32_t(1u << 0 | 1u << 4));
    EXPECT_EQ(child<QLineEdit>(&again, "mask")->text(), QStringLiteral("0x10"));
    EXPECT_TRUE(child<QCheckBox>(&again, "manual")->isChecked());
    child<QPushButton>(&again, "okButton")->click();
    EXPECT_EQ(ctx.settingWords[0], int32_t(1u << 0)) << "Manual off checked: bit 4 clear";
    EXPECT_EQ(ctx.settingWords[2], 0x10) << "stored while disabled, as it reads";
}

namespace {

// Sections: a record without stored settings shows what it holds, one word
// written at open; a stored choice outside its list selects none and keeps
// OK disabled; the range's captions over their lists.
const SettingChoice kBoxesModes[] = {{"Slow", nullptr}, {"Fast", nullptr}};
const Setting kBoxesSectionRows[] = {
    writtenBy(choiceSetting("mode", "Mode", wordBits(0, 0, 4), 0, kBoxesModes, 2), kWrittenByDialog),
    writtenBy(rangeFromSetting(0, 8, "From", "from"), kWrittenByDialog),
    writtenBy(rangeToSetting(0, 12, "To", nullptr, "to"), kWrittenByDialog),
    fixedSetting(wordBits(0, 16, 1), 1, kWrittenByDialog),
    fixedSetting(wordBits(1), 0x55, kWrittenByHook),
};
constexpr SettingBox boxesSectionOf(const char* title, int column, int captionId, const char* innerBox) {
    SettingBox b{title, nullptr, column, nullptr};
    b.captionId = captionId;
    b.innerBox = innerBox;
    return b;
}
const SettingBox kBoxesSectionBoxes[] = {boxesSectionOf("Line", 0, 700, "Inner"),
                                         boxesSectionOf("Range", 2, 701, nullptr)};
constexpr SettingBoxPlace boxesSectionAt(int box, int row, int cell, uint16_t flags = 0) {
    SettingBoxPlace p{int8_t(box), 0, nullptr, nullptr, flags};
    p.row = int8_t(row);
    p.cell = int8_t(cell);
    return p;
}
constexpr SettingBoxPlace boxesOpenPlace() {
    SettingBoxPlace p = boxesSectionAt(-1, 0, 0);
    p.storedAtOpen = true;
    return p;
}
const SettingBoxPlace kBoxesSectionPlaces[] = {
    boxesSectionAt(0, 0, 0), boxesSectionAt(1, 0, 0, kBoxCaptionAbove),
    boxesSectionAt(1, 0, 1, kBoxCaptionAbove), boxesSectionAt(-1, 0, 0), boxesOpenPlace()};
const SettingsDeclaration kBoxesSection = {"Sections",
                                           kBoxesSectionRows,
                                           int(std::size(kBoxesSectionRows)),
                                           0xFFFF,
                                           0,
                                           0,
                                           wordBits(0, 16, 1),
                                           1,
                                           {0, 1, 2, 3},
                                           nullptr};
SettingBoxLayout boxesSectionLayout() {
    SettingBoxLayout l = {kBoxesSectionBoxes, 2, kBoxesSectionPlaces, false, "", 0};
    l.blankUnknownChoices = true;
    l.showUnstored = true;
    return l;
}
const SettingBoxLayout kBoxesSectionLayout = boxesSectionLayout();

class BoxesSectionDlg : public DeclaredBoxesDlg {
public:
    explicit BoxesSectionDlg(DecodeDataSetting* c) : DeclaredBoxesDlg(c, kBoxesSection, kBoxesSectionLayout) {
        showRecord();
    }
};

} // namespace

TEST_F(DeclaredBoxes, SectionsShowTheUnstoredRecordAndBlankChoicesKeepOkDisabled) {
    ctx.settingWords[0] = int32_t(0x0301u); // valid bit clear: Fast, From 3
    DecodeDataSetting before = ctx;
    BoxesSectionDlg d(&ctx);
    EXPECT_EQ(ctx.settingWords[1], 0x55) << "written at open";
    before.settingWords[1] = 0x55;
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0) << "and nothing else";
    EXPECT_EQ(child<QLabel>(&d, "caption700")->text(), QStringLiteral("Line"));
    EXPECT_TRUE(child<QWidget>(&d, "icon4015"));
    EXPECT_EQ(child<QComboBox>(&d, "mode")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(&d, "from")->currentIndex(), 3);
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();

    ctx.settingWords[0] = int32_t(0x10009u); // stored, mode 9: no such item
    BoxesSectionDlg blank(&ctx);
    auto* mode = child<QComboBox>(&blank, "mode");
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_FALSE(blank.okButton()->isEnabled());
    mode->setCurrentIndex(0);
    EXPECT_TRUE(blank.okButton()->isEnabled());
    blank.okButton()->click();
    EXPECT_EQ(ctx.settingWords[0], int32_t(0x10000u));
}
