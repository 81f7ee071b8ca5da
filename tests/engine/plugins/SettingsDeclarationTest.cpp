// A settings declaration's one store routine byte for byte over a hand-made
// record, and the dialog built from it: defaults for a record without stored
// settings, the stored values shown, Cancel leaving every byte, OK storing.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

using namespace vqplugin;

// Older records stored the method as 2 for the second choice.
int32_t declaredMethodOf(const DecodeDataSetting* c) {
    return (c->settingWords[3] & 0xF) >= 1 ? 1 : 0;
}

const SettingChoice kDeclaredWidths[] = {{"8 Bits", nullptr}, {"16 Bits", nullptr}};
const SettingChoice kDeclaredMethods[] = {{"Plain", "plain"}, {"Carrier", "carrier"}};
const Setting kDeclaredRows[] = {
    channelSetting("data", "Data", 0, 2),
    channelSetting("clock", "Clock", 1, 3),
    checkSetting("extended", "Extended", flagBits(1), false),
    choiceSetting("width", "Width", wordBits(2, 8, 4), 1, kDeclaredWidths, 2),
    numberSetting("count", "Count", wordBits(2, 16, 8), 10, 1, 200, "us"),
    radioSetting("Method", wordBits(3, 0, 4), 0, kDeclaredMethods, 2, SettingSlot::Left, declaredMethodOf),
    colourSetting("colourA", "A", 0, 0, 0x21u),
    colourSetting("colourB", "B", 0, 1, 0x21u),
    rangeFromSetting(1, 0),
    rangeToSetting(1, 4),
    fixedSetting(wordBits(1, 28, 4), 1),
    fixedSetting(roleCountBits(), 2, kWrittenByDefaults),
    copySetting(0, wordBits(6, 0, 8)),
    writtenBy(checkSetting("late", "Late", wordBits(6, 16, 1), true), kWrittenByDialog),
};
const SettingsDeclaration kDeclared = {"Declared Settings",
                                       kDeclaredRows,
                                       int(std::size(kDeclaredRows)),
                                       0xFF00,
                                       1,
                                       1u << 0 | 1u << 1,
                                       flagBits(0),
                                       1,
                                       {0, 1, 2, 3},
                                       "Channels"};

class DeclaredSettings : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 16;
        ctx.settingsFlags = 0x4204; // a kept bit, a cleared one, no valid bit
        ctx.settingWords[0] = int32_t(0xFFFFFFFFu);
        ctx.settingWords[2] = int32_t(0xA0000005u); // bits no setting owns
        ctx.settingWords[5] = 77;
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

TEST_F(DeclaredSettings, DefaultsWriteEachFieldInItsPlace) {
    EXPECT_EQ(writeDeclaredDefaults(kDeclared, &ctx), 1);
    EXPECT_EQ(ctx.settingsFlags, 0x4201); // high byte kept, bit 2 cleared, valid set
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 2);
    EXPECT_EQ(ctx.roleChannels[1], 3);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x21u);       // owned: cleared first
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x10000000u); // the fixed marker
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0xA00A0105u); // not owned: other bits kept
    EXPECT_EQ(ctx.settingWords[3], 0);
    EXPECT_EQ(ctx.settingWords[5], 77);
    EXPECT_EQ(ctx.settingWords[6], 2); // the data channel again; "Late" is the dialog's alone
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_FALSE(hasStoredSettings(kDeclared, nullptr));
    EXPECT_TRUE(hasStoredSettings(kDeclared, &ctx));
    // A reader stands between the stored form and the shown value.
    ctx.settingWords[3] = 2;
    EXPECT_EQ(readSetting(kDeclaredRows[5], &ctx), 1);
    EXPECT_EQ(readSetting(kDeclaredRows[4], &ctx), 10);
}

TEST_F(DeclaredSettings, DialogOpensOnTheDefaultsAndCancelKeepsEveryByte) {
    const DecodeDataSetting before = ctx;
    DeclaredSettingsDlg d(&ctx, kDeclared);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Declared Settings"));
    EXPECT_EQ(child<QSpinBox>(&d, "data")->value(), 2);
    EXPECT_EQ(child<QLabel>(&d, "dataLabel")->text().trimmed(), QStringLiteral("CH 2"));
    EXPECT_EQ(child<QSpinBox>(&d, "clock")->maximum(), 15);
    EXPECT_EQ(child<QComboBox>(&d, "width")->currentIndex(), 1);
    EXPECT_EQ(child<QSpinBox>(&d, "count")->value(), 10);
    EXPECT_TRUE(child<QRadioButton>(&d, "plain")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "colourB")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(&d, "rangeTo")->itemText(0), QStringLiteral("Buffer Tail"));
    // The order of the declaration is the order of the controls.
    QStringList stops;
    QWidget* w = child<QSpinBox>(&d, "data");
    do {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->inherits("QPushButton"))
            stops << w->objectName();
        w = w->nextInFocusChain();
    } while (w != child<QSpinBox>(&d, "data"));
    EXPECT_EQ(stops.join(' '), QStringLiteral("data clock extended width count plain carrier colourA colourB "
                                              "late rangeFrom rangeTo"));
    child<QCheckBox>(&d, "extended")->setChecked(true);
    d.reject();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&ctx, &before, sizeof ctx), 0);
}

TEST_F(DeclaredSettings, DialogShowsTheStoredSettingsAndOkStoresTheShownOnes) {
    ctx.settingsFlags = 0x0003;
    ctx.roleChannels[0] = 40; // beyond the capture: shown as its last channel
    ctx.roleChannels[1] = 4;
    ctx.settingWords[0] = 0x5A;
    ctx.settingWords[1] = 0x32;
    ctx.settingWords[2] = int32_t(0x00140000u);
    ctx.settingWords[3] = 2;
    DeclaredSettingsDlg d(&ctx, kDeclared);
    EXPECT_EQ(child<QSpinBox>(&d, "data")->value(), 15);
    EXPECT_TRUE(child<QCheckBox>(&d, "extended")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "width")->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(&d, "count")->value(), 20);
    EXPECT_TRUE(child<QRadioButton>(&d, "carrier")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "colourA")->currentIndex(), 10);
    EXPECT_EQ(child<QComboBox>(&d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(&d, "rangeTo")->currentIndex(), 3);
    child<QRadioButton>(&d, "plain")->setChecked(true);
    child<QComboBox>(&d, "colourB")->setCurrentIndex(7);
    d.accept();
    EXPECT_EQ(ctx.settingsFlags, 0x0003);
    EXPECT_EQ(ctx.roleChannels[0], 15);
    EXPECT_EQ(ctx.roleCount, 1); // the defaults' role count only
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x7Au);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x10000032u);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x00140000u);
    EXPECT_EQ(ctx.settingWords[3], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[6]), 0xFu); // the data channel again, "Late" as stored
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default shows the defaults; only OK stores them.
    d.onDefault();
    EXPECT_EQ(ctx.roleChannels[0], 15);
    EXPECT_EQ(child<QSpinBox>(&d, "data")->value(), 2);
}

// A channel chosen from a list: the capture's channels (trimmed texts where
// asked), a stored one past them shown as the first, the chosen one stored by OK.
TEST_F(DeclaredSettings, ChannelListShowsAndStoresTheChosenChannel) {
    const Setting rows[] = {asChannelList(channelSetting("clockList", "Clock", 1, 3)),
                            asChannelList(channelSetting("dataList", "Data", 0), true)};
    SettingsDeclaration listed = kDeclared;
    listed.settings = rows;
    listed.count = 2;
    ctx.settingsFlags = 1;
    ctx.roleChannels[1] = 40;
    {
        DeclaredSettingsDlg d(&ctx, listed);
        auto* list = child<QComboBox>(&d, "clockList");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), 16);
        EXPECT_EQ(list->itemText(5), QStringLiteral(" CH 5"));
        EXPECT_EQ(child<QComboBox>(&d, "dataList")->itemText(5), QStringLiteral("CH 5"));
        EXPECT_EQ(list->currentIndex(), 0);
        list->setCurrentIndex(9);
        d.accept();
    }
    EXPECT_EQ(ctx.roleChannels[1], 9);
    DeclaredSettingsDlg d(&ctx, listed);
    EXPECT_EQ(child<QComboBox>(&d, "clockList")->currentIndex(), 9);
    d.onDefault();
    EXPECT_EQ(child<QComboBox>(&d, "clockList")->currentIndex(), 3);
}

// The sectioned frame over the same table: captions and their names, a
// check box standing as the next list's caption, a stored choice outside its
// list shown as none, the dialog's hook before the store, Cancel keeping
// every byte.
class DeclaredSections : public DeclaredSectionDlg {
public:
    using DeclaredSectionDlg::DeclaredSectionDlg;
    mutable int adjusted = 0;

protected:
    void adjustStored(std::vector<int32_t>& values) const override {
        ++adjusted;
        if (!values[1])
            values[2] = 0; // the clock only with "Extended"
    }
};

const int kDeclaredLabelIds[] = {7002, 7003};
// The same rows with "Extended" before the clock list, as its caption.
const Setting kSectionRows[] = {
    kDeclaredRows[0], kDeclaredRows[2], kDeclaredRows[1],  kDeclaredRows[6],
    kDeclaredRows[8], kDeclaredRows[9], kDeclaredRows[10],
};
const SettingsDeclaration kSectionDeclared = {"Declared Settings",
                                              kSectionRows,
                                              int(std::size(kSectionRows)),
                                              0xFF00,
                                              1,
                                              1u << 0 | 1u << 1,
                                              flagBits(0),
                                              1,
                                              {0, 1, 2, 3},
                                              nullptr};
const SectionLayout kDeclaredSections = {{"Parameters", "Color", "Range"},
                                         {4017, 4018, 4019},
                                         {0, 1, 2, 3},
                                         "Channel",
                                         kDeclaredLabelIds,
                                         1,
                                         true,
                                         {"A note only a translation has.", nullptr},
                                         "Confirm",
                                         true,
                                         true,
                                         nullptr,
                                         2};

TEST_F(DeclaredSettings, SectionedDialogLaysOutLoadsAndStores) {
    ctx.settingsFlags = 1;
    ctx.roleChannels[0] = 20; // not on a 16-channel device
    ctx.roleChannels[1] = 5;
    ctx.settingsFlags |= 2;
    ctx.settingWords[1] = 0x94;
    const DecodeDataSetting before = ctx;
    {
        DeclaredSections d(&ctx, kSectionDeclared, kDeclaredSections, nullptr, "DeclaredSections");
        EXPECT_EQ(d.objectName(), QStringLiteral("DeclaredSections"));
        EXPECT_EQ(child<QLabel>(&d, "caption4019")->text(), QStringLiteral("Range"));
        EXPECT_EQ(child<QLabel>(&d, "label7002")->text(), QStringLiteral("Data"));
        // Two ids for seven rows (the second row has no caption): the rows
        // past them go unnamed.
        QStringList named;
        for (const QLabel* l : d.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^label"))))
            named << l->objectName();
        named.sort();
        EXPECT_EQ(named, QStringList{QStringLiteral("label7002")});
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note0")), nullptr);
        EXPECT_EQ(child<QPushButton>(&d, "ok")->text(), QStringLiteral("Confirm"));
        EXPECT_EQ(child<QComboBox>(&d, "data")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(&d, "clock")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(&d, "rangeFrom")->currentIndex(), 4);
        EXPECT_EQ(child<QComboBox>(&d, "rangeTo")->currentIndex(), -1); // 9: past the cursors
        EXPECT_EQ(child<QComboBox>(&d, "colourA")->currentIndex(), 15);
        child<QCheckBox>(&d, "extended")->setChecked(false);
        d.reject();
        EXPECT_EQ(d.adjusted, 0);
    }
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&ctx, &before, sizeof ctx), 0);
    DeclaredSections d(&ctx, kSectionDeclared, kDeclaredSections, nullptr, "DeclaredSections");
    child<QCheckBox>(&d, "extended")->setChecked(false);
    child<QPushButton>(&d, "ok")->click();
    EXPECT_EQ(d.adjusted, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 0);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x10000004u);
}

} // namespace
