// The QSPI settings dialog through the plug-in's ConfigDialog, driven while it
// runs modally: fresh settings with and without the data files, stored
// settings with channel clamping and the role order without CS, the User
// Define locks and General Settings unlocking them, the OK words and Cancel.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Expected in word 3, the first of the 29 words that hold the format block. The data-file test
// checks it next to an inequality, which on its own would also pass for a block of garbage.
constexpr uint32_t kQspiMagic = 0x51535001u;

// The fixture resolves three exports of the plug-in and points it at an empty temporary folder. A
// test prepares m_ctx, calls run() to open the dialog on it and work its widgets from inside the
// modal loop, then reads the result from m_ctx. The context lives as long as the test, so a second
// run() opens on what the first one stored.
class QspiDialog : public PluginLibraryTest {
protected:
    QspiDialog() : PluginLibraryTest("VqQSPI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses m_lib.
        if (HasFatalFailure())
            return;
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        setMsg = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
        // The pointers are checked before setFolder() below calls through one of them.
        ASSERT_TRUE(defaults && dialog && setMsg);
        ASSERT_TRUE(m_dir.isValid());
        setFolder(m_dir.path() + "/");
        // The channel lists get 32 entries, so 31 is the highest index and the value that clamping
        // ends on.
        m_ctx.channelCount = 32;
    }

    // The UTF-8 bytes are kept in a member because the plug-in gets a bare pointer. A temporary
    // array would be gone at the end of the statement.
    void setFolder(const QString& folder) {
        m_folder = folder.toUtf8();
        setMsg(VQ_MSG_WORKING_DIRECTORY, m_folder.constData());
    }
    // ConfigDialog blocks while the dialog is open, so the answer is queued before the call. The
    // action has to close the dialog itself, through OK or Cancel, for the call to return.
    void run(std::function<void(QDialog*)> act) {
        // The handler shares ownership of the flag, so it does not depend on a local of run() that
        // may be gone.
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
        dialog(&m_ctx);
        // Without this check a dialog that did not open would leave the expectations inside the
        // action unrun, and the test could still pass.
        EXPECT_TRUE(*acted);
    }
    // Finds a widget by object name and class together, so a changed name and a changed widget
    // type both count as a miss.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static int index(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }
    static void ok(QDialog* d) { child<QPushButton>(d, "okButton")->click(); }
    // The words are stored signed; the conversion lets them be compared with unsigned masks up to
    // bit 31.
    uint32_t word(int i) const { return uint32_t(m_ctx.settingWords[i]); }
    // Words 3..31 that DefaultSettings writes: the built-in block.
    void builtInBlock(int32_t* out) {
        // A context of its own keeps m_ctx as the test left it. The copy takes the whole word
        // array, so the target needs room for all of it, although callers compare from word 3 on.
        DecodeDataSetting other;
        int32_t abort = 0;
        fakehost::initContext(&other, &abort);
        ASSERT_EQ(defaults(&other), 1);
        std::memcpy(out, other.settingWords, sizeof other.settingWords);
    }

    QTemporaryDir m_dir;
    QByteArray m_folder;
    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
    PFN_SetMsgInfo setMsg = nullptr;
};

TEST_F(QspiDialog, FreshSettingsWithoutFilesOpenOnTheDefaults) {
    // A count that differs from the 6 expected below, so that reading 6 shows the dialog wrote it.
    m_ctx.roleCount = 3;
    run([this](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "QSPI Settings");
        EXPECT_LE(d->sizeHint().width(), 1024);
        EXPECT_LE(d->sizeHint().height(), 768);
        EXPECT_EQ(m_ctx.roleCount, 6); // written on opening
        const char* lists[] = {"csChannel", "clkChannel", "d0Channel", "d1Channel", "d2Channel",
                               "d3Channel", "d4Channel", "d5Channel", "d6Channel", "d7Channel"};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(index(d, lists[i]), i) << lists[i];
            EXPECT_EQ(child<QComboBox>(d, lists[i])->count(), 32);
            EXPECT_EQ(child<QComboBox>(d, lists[i])->isEnabled(), i < 6) << lists[i]; // 4 lines
        }
        // The index is the power of two of the line count: 2 stands for 4 lines, 3 for 8. The same
        // number is stored from bit 4 of word 1.
        EXPECT_EQ(index(d, "busWidth"), 2);
        EXPECT_TRUE(child<QCheckBox>(d, "cs")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "generalSettings")->isChecked());
        EXPECT_FALSE(child<QPushButton>(d, "imageSettings")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "userSettings")->isEnabled());
        EXPECT_EQ(index(d, "colourCmd"), 2);
        EXPECT_EQ(index(d, "colourAddress"), 5);
        EXPECT_EQ(index(d, "colourData"), 4);
        ok(d);
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.roleCount, 6);
    EXPECT_EQ(word(0), 0x08000000u);
    // Rising, 4 lines, CS low active, Command Mode off (fresh settings leave it clear).
    EXPECT_EQ(word(1), 2u << 4 | 1u << 9);
    // One hex digit per colour list: command 2 lowest, address 5 above it, data 4 on top.
    EXPECT_EQ(word(2), 0x452u);
    EXPECT_TRUE(m_ctx.settingsFlags & 1);
    int32_t block[32];
    builtInBlock(block);
    EXPECT_EQ(std::memcmp(m_ctx.settingWords + 3, block + 3, 29 * sizeof(int32_t)), 0);
}

TEST_F(QspiDialog, FreshSettingsShowTheBlockOfTheDataFiles) {
    QFile f(m_dir.path() + "/QSPI_Params.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text must be accepted for the block to differ from the built-in one, although the
    // [Width] row lacks the closing comma and the last row has no line break.
    f.write("[Type],0,\n[Table],Command,Address,Dummy,Data,\n[Color],5,6,7,8,\n\n\n[Name],Read,\n"
            "[Cycle],0,0,8,0,\n[Byte Size],1,3,0,End,\n[Width],1,1,1,2\n[SDR/DDR],SDR,SDR,SDR,SDR,");
    f.close();
    run([](QDialog* d) { ok(d); });
    int32_t block[32];
    builtInBlock(block);
    EXPECT_EQ(word(3), kQspiMagic);
    EXPECT_NE(std::memcmp(m_ctx.settingWords + 3, block + 3, 29 * sizeof(int32_t)), 0);
    // A valid stored block is kept although the file is there.
    const DecodeDataSetting stored = m_ctx;
    run([](QDialog* d) { ok(d); });
    EXPECT_EQ(std::memcmp(m_ctx.settingWords + 3, stored.settingWords + 3, 29 * sizeof(int32_t)), 0);
}

// With CS on, the roles are CS, CLK, D0 and so on. With CS off, CLK moves to index 0, the data
// lines follow from 1, and CS goes to index 9. Here CLK moves from 1 to 0 with channel 31, and D0
// from 2 to 1 with channel 3.
TEST_F(QspiDialog, StoredSettingsClampChannelsAndKeepTheRoleOrderWithoutCs) {
    ASSERT_EQ(defaults(&m_ctx), 1);
    // DefaultSettings counts all 8 data lines with CLK and CS. Opening the dialog recounts from
    // the stored bus width, which gives 6.
    EXPECT_EQ(m_ctx.roleCount, 10);
    m_ctx.roleChannels[1] = 40;
    // Taken whole, this value would be clamped to 31 like the 40 above; its low half is 3 and
    // stays.
    m_ctx.roleChannels[2] = 0x10003; // the high half is not the channel
    // The range starts at 3, stored from bit 16, and ends at 5, stored from bit 20.
    m_ctx.settingWords[0] = int32_t(0x08000000u | 3u << 16 | 5u << 20);
    run([this](QDialog* d) {
        EXPECT_EQ(m_ctx.roleCount, 6); // 2^2 + 1 + CS, before anything is done
        EXPECT_EQ(m_ctx.roleChannels[1], 31);
        EXPECT_EQ(m_ctx.roleChannels[2], 3);
        EXPECT_EQ(index(d, "clkChannel"), 31);
        EXPECT_EQ(index(d, "rangeFrom"), 3);
        EXPECT_EQ(index(d, "rangeTo"), 5);
        child<QCheckBox>(d, "cs")->click();
        EXPECT_FALSE(child<QComboBox>(d, "csChannel")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "csPolarity")->isEnabled());
        // A disabled list still takes an index set from code, so channel 12 has to survive OK even
        // with CS off.
        child<QComboBox>(d, "csChannel")->setCurrentIndex(12);
        child<QComboBox>(d, "latchEdge")->setCurrentIndex(2);
        child<QComboBox>(d, "reportColumn")->setCurrentIndex(1);
        child<QComboBox>(d, "mode")->setCurrentIndex(2);
        child<QComboBox>(d, "dataOrder")->setCurrentIndex(1);
        child<QComboBox>(d, "colourData")->setCurrentIndex(9);
        ok(d);
    });
    EXPECT_EQ(m_ctx.roleCount, 5);
    EXPECT_EQ(m_ctx.roleChannels[0], 31); // CLK first
    EXPECT_EQ(m_ctx.roleChannels[1], 3);  // D0
    EXPECT_EQ(m_ctx.roleChannels[9], 12); // the CS channel last
    EXPECT_EQ(word(0), 0x08000000u | 3u << 16 | 5u << 20);
    // The latch edge is in the lowest bits, the bus width from bit 4 and the mode from bit 16,
    // each with index 2 here. Bit 9 is absent because CS is off.
    EXPECT_EQ(word(1), 2u | 2u << 4 | 1u << 8 | 1u << 11 | 1u << 12 | 2u << 16);
    EXPECT_EQ(word(2), 0x952u);
    // Reopening has to read the roles in the order without CS, or CLK would show D0's channel.
    run([this](QDialog* d) {
        EXPECT_FALSE(child<QCheckBox>(d, "cs")->isChecked());
        EXPECT_EQ(index(d, "csChannel"), 12);
        EXPECT_EQ(index(d, "clkChannel"), 31);
        EXPECT_EQ(index(d, "d0Channel"), 3);
        EXPECT_EQ(m_ctx.roleCount, 5);
        child<QPushButton>(d, "cancelButton")->click();
    });
}

TEST_F(QspiDialog, UserDefineLocksAndGeneralSettingsUnlocks) {
    ASSERT_EQ(defaults(&m_ctx), 1);
    const char* locked[] = {"busWidth", "dataOrder", "commandOrder", "reportColumn", "mode"};
    run([&](QDialog* d) {
        // CS is switched off first, so finding it checked afterwards shows that User Define turned
        // it on.
        child<QCheckBox>(d, "cs")->click(); // off
        child<QRadioButton>(d, "userDefine")->click();
        EXPECT_TRUE(child<QCheckBox>(d, "cs")->isChecked());
        EXPECT_EQ(index(d, "busWidth"), 3);
        for (const char* n : locked)
            EXPECT_FALSE(child<QComboBox>(d, n)->isEnabled()) << n;
        EXPECT_FALSE(child<QCheckBox>(d, "cs")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(d, "latchEdge")->isEnabled());
        // D7 is in use now because User Define selects 8 lines.
        EXPECT_TRUE(child<QComboBox>(d, "d7Channel")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "userSettings")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "imageSettings")->isEnabled());
        EXPECT_FALSE(child<QRadioButton>(d, "generalSettings")->isChecked());
        child<QRadioButton>(d, "generalSettings")->click();
        for (const char* n : locked)
            EXPECT_TRUE(child<QComboBox>(d, n)->isEnabled()) << n;
        EXPECT_TRUE(child<QCheckBox>(d, "cs")->isEnabled());
        EXPECT_EQ(index(d, "busWidth"), 3); // values stay
        EXPECT_FALSE(child<QPushButton>(d, "userSettings")->isEnabled());
        // Going through Image Restoration shows that its bit is not left behind when User Define
        // is chosen last.
        child<QRadioButton>(d, "imageRestoration")->click();
        EXPECT_TRUE(child<QPushButton>(d, "imageSettings")->isEnabled());
        child<QRadioButton>(d, "userDefine")->click();
        ok(d);
    });
    EXPECT_EQ(m_ctx.roleCount, 10);
    // Bit 20 marks Image Restoration, bit 21 User Define and bit 9 CS. The mask includes bit 20 to
    // prove it is clear.
    EXPECT_EQ(word(1) & (1u << 20 | 1u << 21 | 1u << 9), 1u << 21 | 1u << 9);
    EXPECT_EQ((word(1) >> 4) & 0xF, 3u);
    // The second opening shows that the lock also follows from the stored bit, without a click on
    // the button.
    run([](QDialog* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "userDefine")->isChecked());
        EXPECT_FALSE(child<QComboBox>(d, "busWidth")->isEnabled());
        child<QPushButton>(d, "cancelButton")->click();
    });
}

TEST_F(QspiDialog, DefaultButtonAndCancelWriteOnlyTheRoleCount) {
    ASSERT_EQ(defaults(&m_ctx), 1);
    m_ctx.settingWords[1] = int32_t(1u | 1u << 20 | 1u << 9 | 3u << 4);
    // With an invalid block in place, the final comparison also shows that Cancel does not store a
    // replacement for it.
    m_ctx.settingWords[5] ^= 1; // breaks the block's checksum
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "imageRestoration")->isChecked());
        EXPECT_EQ(index(d, "latchEdge"), 1);
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "generalSettings")->isChecked());
        EXPECT_EQ(index(d, "latchEdge"), 0);
        EXPECT_EQ(index(d, "busWidth"), 2);
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    DecodeDataSetting expected = before;
    expected.dialogResult = VQ_DIALOG_CANCELLED;
    // Opening counts 8 + 1 + 1 = 10, Default then counts 4 + 1 + 1 = 6, and Cancel does not put
    // the old count back.
    expected.roleCount = 6; // opening (8 lines + CS) and Default both write it
    // Comparing the whole struct catches a write to a field that the test does not name.
    EXPECT_EQ(std::memcmp(&m_ctx, &expected, sizeof m_ctx), 0);
}

TEST_F(QspiDialog, BothFormatBitsShowImageAndDefaultKeepsTheCommandMode) {
    ASSERT_EQ(defaults(&m_ctx), 1);
    // Both format bits are set at once, with profile 5 from bit 22. Image Restoration wins, and OK
    // writes the word back without bit 21.
    m_ctx.settingWords[1] = int32_t(1u << 20 | 1u << 21 | 1u << 9 | 2u << 4 | 5u << 22); // command mode off
    run([](QDialog* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "imageRestoration")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "userDefine")->isChecked());
        EXPECT_EQ(index(d, "profile"), 5);
        ok(d);
    });
    EXPECT_EQ(word(1), 1u << 20 | 1u << 9 | 2u << 4 | 5u << 22);
    EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
    run([](QDialog* d) {
        child<QPushButton>(d, "defaultButton")->click();
        ok(d);
    });
    // Default clears the image bit and the profile; CS and 4 lines remain because they are the
    // defaults themselves.
    EXPECT_EQ(word(1), 1u << 9 | 2u << 4); // the hidden command mode as it was
}

// With no channels there is no last index to clamp to, and an empty list reports -1 as its current
// index. Opening and OK still have to work.
TEST_F(QspiDialog, NoChannelsLeavesTheListsEmpty) {
    m_ctx.channelCount = 0;
    run([](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "clkChannel")->count(), 0);
        ok(d);
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

} // namespace
