// The Microwire settings dialog through the plug-in's ConfigDialog, driven
// while it runs modally: fresh settings, the older layouts, the spinner
// ranges, the radio pairs, OK without a part, Default and Cancel.
#include "engine/plugins/PluginInterface.h"
#include "plugins/microwire/VkMicrowire.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

namespace mw = microwire;

// Opens the plug-in's settings dialog for real and checks both what its widgets show and what it
// leaves in the settings record. A test fills m_ctx, gives run() a function that inspects and
// clicks, and looks at m_ctx again once the modal call has returned. The record is the link
// between test and dialog: flags, mode and colour words, role channels and dialogResult carry the
// outcome. The function given to run() has to press OK or Cancel, because the call into the
// plug-in does not come back while the dialog is open.
class MicrowireDialog : public PluginLibraryTest {
protected:
    MicrowireDialog() : PluginLibraryTest("VqMicrowire64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this test
        // the lookups below would go on with a library that may not have loaded.
        if (HasFatalFailure())
            return;
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(defaults && dialog);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(std::function<void(QDialog*)> act) {
        // The flag is shared and act is copied into the callback, so both stay valid even if the
        // callback is called after run() has returned.
        auto acted = std::make_shared<bool>(false);
        sxatest::answerNextModal(
            [acted, act](QWidget* w) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d)
                    return false;
                *acted = true;
                act(d);
                return true;
            },
            5000);
        // Has to follow answerNextModal(): this call blocks while the dialog is open, so nothing
        // after it could arrange the answer.
        dialog(&m_ctx);
        EXPECT_TRUE(*acted);
    }
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static bool checked(QDialog* d, const char* name) { return child<QRadioButton>(d, name)->isChecked(); }

    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
};

// Fresh settings show the Default button's choices (DO on the falling edge);
// OK stores them in the current layout, the words DefaultSettings writes.
TEST_F(MicrowireDialog, FreshSettingsOpenOnTheDefaultButtonsChoices) {
    // Zero flags carry no stored layout, unlike the 0x1000 to 0x1002 of the next test, so the
    // dialog opens on its defaults.
    m_ctx.settingsFlags = 0;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Microwire Settings");
        // It fits a small screen whole.
        EXPECT_LE(d->sizeHint().width(), 1024);
        EXPECT_LE(d->sizeHint().height(), 768);
        const char* spins[] = {"csChannel", "clkChannel", "diChannel", "doChannel"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(child<QSpinBox>(d, spins[r])->value(), r);
            EXPECT_EQ(child<QSpinBox>(d, spins[r])->minimum(), 0);
            EXPECT_EQ(child<QSpinBox>(d, spins[r])->maximum(), 15);
        }
        EXPECT_TRUE(checked(d, "csActiveHigh") && checked(d, "diRising") && checked(d, "doFalling"));
        EXPECT_FALSE(checked(d, "csActiveLow") || checked(d, "diFalling") || checked(d, "doRising"));
        auto* part = child<QComboBox>(d, "eeprom");
        EXPECT_EQ(part->count(), 10);
        EXPECT_EQ(part->itemText(3), "Microchip -- 93xx56B or 93xx56C, 16 Bits");
        EXPECT_EQ(part->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "reportColumns")->itemText(1), "16 Column");
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 0x1002);
    // Comparing the whole word also shows that the DO rising bit, the part number and the low
    // twelve bits are zero.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[mw::kModeWord]), mw::kCsActiveHigh | mw::kDiRising);
    // Four bits for an instruction, lowest first: EWEN 4, WRITE 6, READ 3, EWDS 5, ERASE 10, ERAL
    // 12 and WRAL 0.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[mw::kColourWord]), 0x0CA5364u);

    const uint32_t accepted = uint32_t(m_ctx.settingWords[mw::kModeWord]);
    ASSERT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[mw::kModeWord]), accepted);
}

// One stored record and what the dialog must show for it: flags and mode are the input, part is
// the expected combo index, and the booleans are the expected radio pairs.
struct LayoutCase {
    const char* name;
    uint16_t flags;
    uint32_t mode;
    int part;
    bool csHigh, diRising, doRising;
};

TEST_F(MicrowireDialog, OlderLayoutsOpenAsStoredAndOkStoresTheCurrentOne) {
    // In the first case 0x10 selects CS low, 0x200 selects DO rising and the absent 0x100 leaves
    // DI rising; 7 << 12 is part 7, and the 0x21 below it must survive OK. Part 12 in the second
    // case lies past the ten-entry table and opens as 0. In layout 1, family 3 with the 16-bit bit
    // set becomes part 3 * 2 + 1 = 7.
    const LayoutCase cases[] = {
        // Layout 0: the part in bits 12-15, the levels in the flags (bit 4 CS low,
        // bit 8 DI falling, bit 9 DO rising).
        {"layout 0", 0x1000 | 0x10 | 0x200, 0x7u << 12 | 0x21u, 7, false, true, true},
        {"layout 0, part past the table", 0x1000 | 0x100, 0xCu << 12, 0, true, false, false},
        // Layout 1: family in bits 18-21, the 16-bit organisation in bit 15.
        {"layout 1", 0x1001, 0x3u << 18 | 1u << 15 | mw::kDiRising | 1u << 8, 7, false, true, false},
        {"layout 2", 0x1002, 4u << mw::kPartShift | mw::kCsActiveHigh | mw::kDoRising, 4, true, false, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's OK has rewritten the record in the current layout, so each case
        // builds it anew before storing its own words.
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
        m_ctx.settingsFlags = c.flags;
        m_ctx.settingWords[mw::kModeWord] = int32_t(c.mode);
        m_ctx.settingWords[mw::kColourWord] = 0x1234567;
        // Descending and unlike the defaults, so a spinner showing its role number or another
        // role's channel would fail: CS reads 9, and DO must still be 6 after OK.
        const int32_t channels[4] = {9, 8, 7, 6};
        memcpy(m_ctx.roleChannels, channels, sizeof channels);
        run([c](QDialog* d) {
            EXPECT_EQ(child<QComboBox>(d, "eeprom")->currentIndex(), c.part);
            EXPECT_EQ(checked(d, "csActiveHigh"), c.csHigh);
            EXPECT_EQ(checked(d, "csActiveLow"), !c.csHigh);
            EXPECT_EQ(checked(d, "diRising"), c.diRising);
            EXPECT_EQ(checked(d, "diFalling"), !c.diRising);
            EXPECT_EQ(checked(d, "doRising"), c.doRising);
            EXPECT_EQ(checked(d, "doFalling"), !c.doRising);
            EXPECT_EQ(child<QSpinBox>(d, "csChannel")->value(), 9);
            EXPECT_EQ(child<QComboBox>(d, "colourEwen")->currentIndex(), 7);
            child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_EQ(m_ctx.settingsFlags, 0x1002);
        const uint32_t mode = uint32_t(m_ctx.settingWords[mw::kModeWord]);
        EXPECT_EQ(mw::partId(mode), c.part);
        EXPECT_EQ((mode & mw::kCsActiveHigh) != 0, c.csHigh);
        EXPECT_EQ((mode & mw::kDiRising) != 0, c.diRising);
        EXPECT_EQ((mode & mw::kDoRising) != 0, c.doRising);
        EXPECT_EQ(mode & 0xFFFu, c.mode & 0xFFFu) << "range and report kept";
        EXPECT_EQ(uint32_t(m_ctx.settingWords[mw::kColourWord]), 0x1234567u);
        EXPECT_EQ(m_ctx.roleChannels[3], 6);
    }
}

// A stored id outside the table selects no part and OK stays disabled until
// one is chosen; the radio pairs stay pairs; channel 0 with a 1-channel capture.
TEST_F(MicrowireDialog, UnknownPartRadioPairsAndRanges) {
    m_ctx.settingsFlags = 0x1002;
    // Part 40 is past the ten parts too, but in the current layout it is not replaced by 0 as in
    // layout 0: the combo shows no selection.
    m_ctx.settingWords[mw::kModeWord] = int32_t(40u << mw::kPartShift);
    run([](QDialog* d) {
        auto* ok = child<QPushButton>(d, "okButton");
        EXPECT_EQ(child<QComboBox>(d, "eeprom")->currentIndex(), -1);
        EXPECT_FALSE(ok->isEnabled());
        child<QRadioButton>(d, "doRising")->click();
        EXPECT_FALSE(checked(d, "doFalling"));
        child<QRadioButton>(d, "csActiveLow")->click();
        EXPECT_FALSE(checked(d, "csActiveHigh"));
        child<QComboBox>(d, "eeprom")->setCurrentIndex(9);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_EQ(mw::partId(uint32_t(m_ctx.settingWords[mw::kModeWord])), 9);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[mw::kModeWord]) & (mw::kCsActiveHigh | mw::kDoRising), mw::kDoRising);

    // Channel numbers run from 0 to channelCount - 1, so a single channel leaves 0 as the one
    // choice.
    m_ctx.channelCount = 1;
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "doChannel")->maximum(), 0);
        child<QPushButton>(d, "cancelButton")->click();
    });
}

TEST_F(MicrowireDialog, CancelAndDefaultLeaveTheRecord) {
    ASSERT_EQ(defaults(&m_ctx), 1);
    // A clock channel other than the default 1 makes the effect of the Default button visible in
    // the spinner.
    m_ctx.roleChannels[1] = 5;
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "clkChannel")->value(), 5);
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_EQ(child<QSpinBox>(d, "clkChannel")->value(), 1);
        EXPECT_TRUE(checked(d, "doFalling"));
        child<QComboBox>(d, "eeprom")->setCurrentIndex(4);
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // The whole record may differ in dialogResult alone, so neither the Default press nor the
    // choice of part 4 may reach it before OK.
    DecodeDataSetting expected = before;
    expected.dialogResult = VQ_DIALOG_CANCELLED;
    EXPECT_EQ(memcmp(&m_ctx, &expected, sizeof m_ctx), 0);
}

// The host's language chosen before the dialog opens gives its Chinese texts.
TEST_F(MicrowireDialog, ChineseTextsFollowTheHostLanguage) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Microwire 設定"));
        EXPECT_EQ(child<QComboBox>(d, "reportColumns")->itemText(1), QString::fromUtf8("16 欄"));
        child<QPushButton>(d, "cancelButton")->click();
    });
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    run([](QDialog* d) {
        EXPECT_EQ(child<QRadioButton>(d, "doFalling")->text(), QString::fromUtf8("下降沿"));
        child<QPushButton>(d, "cancelButton")->click();
    });
    // The default locale belongs to the whole process; left Chinese, it would change the texts of
    // dialogs that later tests open and compare in English.
    QLocale::setDefault(before);
}

} // namespace
