// The HID over I2C settings dialog through its object, offscreen, and the
// ConfigDialog export of the loaded plug-in over a host record.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/cVqHIDoverI2CDlg.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>
#include <functional>

using namespace hidi2c;

namespace {

// Fixture for driving the dialog without the plug-in library: each test fills a DecodeParams
// block, builds the dialog over its address, works the controls by object name and then reads the
// block back.
class HidDialog : public ::testing::Test {
protected:
    // Zeroing leaves settingsFlags at 0, the never-stored state, and gives memcmp defined bytes to
    // compare. Sixteen channels make 15 the highest channel, and 100 MHz makes one sample 10 ns.
    void SetUp() override {
        memset(&m_params, 0, sizeof m_params);
        m_params.size = vqplugin::kDecodeParamsSize;
        m_params.channelCount = 16;
        m_params.sampleRate = 100000000;
    }
    // The message store outlives a test, so the working folder that one test sets is dropped here;
    // the settings-file test counts on starting without one.
    void TearDown() override { vqplugin::resetMsgStore(); }
    // Looks a control up by type and object name together, so the names set in the dialog are part
    // of what these tests hold fixed. A miss is reported with the name and returns null.
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A stored block: channels 3, 4, 5, From cursor A, To cursor B, every
    // colour role 9, 10-bit addressing, custom formats, filter width 5.
    void storeSome() {
        // Without this flag the dialog ignores the words below and shows its defaults.
        m_params.settingsFlags = 1;
        m_params.roles[0] = 3;
        m_params.roles[1] = 4;
        m_params.roles[2] = 5;
        // The low nibble is From and the next one To: 2 is Cursor A, 3 is Cursor B.
        m_params.settingWords[kWordRange] = 0x32;
        m_params.settingWords[kWordColours] = int32_t(0x99999999u);
        // The top nibble holds the filter width less one, so 4 means 5. In the low byte, 0x10 is
        // custom formats and 0x4 is 10-bit addressing; 0x8, ignore glitch, is left clear.
        m_params.settingWords[kWordMode] = int32_t(0x40000014u);
    }
    vqplugin::DecodeParams m_params;
};

TEST_F(HidDialog, NeverStoredSettingsShowTheDefaultsAndCancelLeavesTheBlockAsItCame) {
    // Read as a mode word, 0x7 would give filter width 1 with ignore glitch off, so the checks
    // below for width 3 and a ticked box show that it was passed over.
    m_params.settingWords[kWordMode] = 0x7; // no stored flag: whatever is here is not shown
    vqplugin::DecodeParams before = m_params;
    cVqHIDoverI2CDlg dlg(&m_params);
    EXPECT_EQ(dlg.windowTitle(), "HID Over I2C Ver. 1.00 Settings");
    EXPECT_TRUE(child<QRadioButton>(dlg, "addr7")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dlg, "customFormat")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dlg, "ignoreGlitch")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dlg, "filter")->value(), 3);
    EXPECT_EQ(child<QSpinBox>(dlg, "sda")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dlg, "attn")->value(), 2);
    EXPECT_EQ(child<QComboBox>(dlg, "rangeFrom")->currentText(), "Buffer Head");
    EXPECT_EQ(child<QComboBox>(dlg, "rangeTo")->currentText(), "Buffer Tail");
    const int palette[6] = {5, 1, 4, 3, 13, 14};
    for (int i = 0; i < 6; ++i) {
        // Builds the object names "colour0" to "colour5"; the closing 0 ends the string.
        const char name[] = {'c', 'o', 'l', 'o', 'u', 'r', char('0' + i), 0};
        EXPECT_EQ(child<QComboBox>(dlg, name)->currentIndex(), palette[i]) << i;
    }
    dlg.reject();
    EXPECT_EQ(m_params.dialogAccepted, 0);
    // The flag has had its own check, so it is levelled here and the comparison covers the rest of
    // the block.
    m_params.dialogAccepted = before.dialogAccepted;
    EXPECT_EQ(memcmp(&m_params, &before, sizeof before), 0);
}

// OK clears and writes the range, colour and mode words from the controls;
// the mode word carries one address bit only.
TEST_F(HidDialog, OkStoresTheControlsIntoTheWords) {
    storeSome();
    cVqHIDoverI2CDlg dlg(&m_params);
    EXPECT_TRUE(child<QRadioButton>(dlg, "addr10")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dlg, "customFormat")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dlg, "ignoreGlitch")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dlg, "filter")->value(), 5);
    EXPECT_EQ(child<QComboBox>(dlg, "rangeFrom")->currentText(), "Cursor A");
    EXPECT_EQ(child<QComboBox>(dlg, "rangeTo")->currentText(), "Cursor B");
    // The label follows the stored channel, role 2 = 5, and with displayFlags at 0 it uses plain
    // channel numbers.
    EXPECT_EQ(child<QLabel>(dlg, "attnLabel")->text(), " CH 5");

    child<QRadioButton>(dlg, "addr8")->setChecked(true);
    child<QCheckBox>(dlg, "ignoreGlitch")->setChecked(true);
    child<QSpinBox>(dlg, "filter")->setValue(16);
    child<QSpinBox>(dlg, "scl")->setValue(15);
    child<QComboBox>(dlg, "colour0")->setCurrentIndex(2); // beside "Start": role 0
    child<QComboBox>(dlg, "colour5")->setCurrentIndex(7); // beside "Stop": role 5
    child<QComboBox>(dlg, "rangeTo")->setCurrentIndex(0);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_params.dialogAccepted, 1);
    EXPECT_EQ(m_params.settingsFlags, 1);
    EXPECT_EQ(m_params.roles[0], 15);
    EXPECT_EQ(m_params.roles[1], 4);
    EXPECT_EQ(m_params.roles[2], 5);
    // From stays at 2 in the low nibble, while To goes from 3 to index 0, so 0x32 becomes 0x02.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordRange]), 0x02u);
    // Roles 6 and 7 have no picker and keep their indexes.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordColours]), 0x99799992u);
    // Width 16 is stored as 15, the top nibble F. The low byte is 0x10 for the custom formats
    // kept, 0x08 for ignore glitch and 0x02 for 8-bit addressing, whose bit replaces the 10-bit
    // 0x04.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordMode]), 0xF000001Au);
}

// "Default" shows and, after OK, stores what DefaultSettings writes: the
// filter width of the default mode word, 3.
TEST_F(HidDialog, DefaultThenOkStoresTheDefaultSettings) {
    storeSome();
    cVqHIDoverI2CDlg dlg(&m_params);
    child<QPushButton>(dlg, "default")->click();
    EXPECT_TRUE(child<QRadioButton>(dlg, "addr7")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dlg, "scl")->value(), 0);
    dlg.accept();
    EXPECT_EQ(m_params.roles[0], 0);
    EXPECT_EQ(m_params.roles[2], 2);
    EXPECT_EQ(m_params.settingWords[kWordRange], 0);
    // The whole word is compared, so roles 6 and 7, which no picker can change, must return to
    // their defaults too.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordColours]), kDefaultColourWord);
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordMode]), kDefaultModeWord);
}

TEST_F(HidDialog, LabelsFollowTheUpDownsAndTheSampleRate) {
    struct Case {
        // 64 bits, because the 4 GHz case does not fit in a signed 32-bit integer.
        int64_t rate;
        int width;
        // The duration is width divided by rate, in the unit that suits its size: 16 samples at 10
        // kHz are 1.6 ms, 2 at 4 GHz are 500 ps.
        const char* text;
    } cases[] = {
        {100000000, 3, "sample points (30.0ns)"},   {1, 2, "sample points (2.0s)"},
        {1000000, 2, "sample points (2.0us)"},      {10000, 16, "sample points (1.6ms)"},
        {4000000000, 2, "sample points (500.0ps)"}, {0, 5, "sample points"}, // no rate known: no duration
    };
    for (const Case& c : cases) {
        m_params.sampleRate = c.rate;
        cVqHIDoverI2CDlg dlg(&m_params);
        // In the first case the box already shows 3, so setValue signals no change and the labels
        // must be right from construction.
        child<QSpinBox>(dlg, "filter")->setValue(c.width);
        EXPECT_EQ(child<QLabel>(dlg, "filterValue")->text(), QString::number(c.width));
        EXPECT_EQ(child<QLabel>(dlg, "filterTime")->text(), c.text) << c.rate;
    }
    m_params.displayFlags = 0x1000; // group letters
    cVqHIDoverI2CDlg dlg(&m_params);
    // From the default channel 1, two steps up reach 3, shown as A3.
    child<QSpinBox>(dlg, "sda")->stepBy(2);
    EXPECT_EQ(child<QLabel>(dlg, "sdaLabel")->text(), " A3");
    child<QSpinBox>(dlg, "sda")->stepBy(20); // held at the last channel
    EXPECT_EQ(child<QSpinBox>(dlg, "sda")->value(), 15);
}

// The host's Chinese: the fixed texts, the range lists and the filter's
// duration text follow it; English again once it switches back.
TEST_F(HidDialog, TextsFollowTheHostLanguage) {
    struct Case {
        QLocale locale;
        const char* title;
        const char* settings;
        const char* from;
        const char* time;
    } cases[] = {
        {QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan),
         "HID Over I2C Ver. 1.00 設定", "設定", "緩衝區開頭", "取樣點 (30.0ns)"},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China),
         "HID Over I2C Ver. 1.00 设置", "设置", "缓冲区开头", "采样点 (30.0ns)"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "HID Over I2C Ver. 1.00 Settings", "Settings",
         "Buffer Head", "sample points (30.0ns)"},
    };
    for (const Case& c : cases) {
        // The default locale is process-wide and TearDown does not restore it, so the English case
        // has to stay last or later tests would see Chinese texts.
        QLocale::setDefault(c.locale);
        cVqHIDoverI2CDlg dlg(&m_params);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(child<QPushButton>(dlg, "settings")->text(), QString::fromUtf8(c.settings));
        EXPECT_EQ(child<QComboBox>(dlg, "rangeFrom")->itemText(0), QString::fromUtf8(c.from));
        EXPECT_EQ(child<QLabel>(dlg, "filterTime")->text(), QString::fromUtf8(c.time));
    }
}

// "Settings" writes the default format file only when there is none, then
// hands its file URL to the desktop; without a working folder nothing opens.
TEST_F(HidDialog, SettingsOpensTheFormatFile) {
    QStringList opened;
    auto run = [&] {
        cVqHIDoverI2CDlg dlg(&m_params);
        // Replaces the desktop opener, so the test records the URL and starts no outside program.
        // A URL that is not a local file is kept whole and would fail the path comparison.
        dlg.openUrl = [&](const QUrl& url) {
            opened << (url.isLocalFile() ? url.toLocalFile() : url.toString());
            return true;
        };
        child<QPushButton>(dlg, "settings")->click();
    };
    // Has to run before the working folder is set below, as this is the case where nothing may
    // open.
    run();
    EXPECT_TRUE(opened.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Folder and file name are joined directly, so the trailing slash is needed.
    const QString folder = QDir(dir.path()).absolutePath() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.toUtf8().constData());
    const QString path = folder + kFormatFileName;
    run();
    // Exactly one entry also confirms that the run without a folder added none.
    ASSERT_EQ(opened, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so line endings are compared byte for byte.
    EXPECT_EQ(f.readAll(), QByteArray(kDefaultFormatFile));
    f.close();

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("0x0350 : Mine(1)\r\n");
    f.close();
    run();
    EXPECT_EQ(opened.size(), 2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0x0350 : Mine(1)\r\n")); // the user's file is kept
}

// ConfigDialog of the loaded plug-in: the dialog over a copy of the record,
// written back with the result 1 after OK and 2 after Cancel.
TEST(HidConfigDialog, RunsOverTheHostRecord) {
    PluginLibrary lib("VqHIDoverI2C64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto configDialog = lib.fn<PFN_ConfigDialog>("ConfigDialog");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    ASSERT_TRUE(configDialog && defaults);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    defaults(&ctx);
    ctx.settingsFlags = 1;

    auto run = [&](const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // The answer is armed before configDialog is called, because that call does not return
        // until the modal dialog closes.
        sxatest::answerNextModal(
            [&](QWidget* w) {
                auto* d = qobject_cast<QDialog*>(w);
                if (d) {
                    acted = true;
                    act(d);
                }
                return d != nullptr;
            },
            5000);
        configDialog(&ctx);
        // Guards against a call that returns without showing a dialog, when the checks on the
        // record would say nothing about the buttons.
        EXPECT_TRUE(acted);
    };
    run([](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("addr8"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    EXPECT_EQ(ctx.dialogResult, 1);
    // Default width 3 gives the top nibble 2; 0x8 is ignore glitch and 0x2 the 8-bit addressing
    // just chosen.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]), 0x2000000Au);
    run([](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("addr10"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    });
    // The first run left 1 here, so 2 can only come from this Cancel.
    EXPECT_EQ(ctx.dialogResult, 2);
    // Had the cancelled 10-bit choice been written back, the low nibble would be C instead of A.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]), 0x2000000Au);
}

} // namespace
