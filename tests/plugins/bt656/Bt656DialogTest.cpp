// The BT.656 settings dialog through its object, offscreen: DefaultSettings
// against the "Default" button, stored words loaded and written back by OK,
// the data width enabling Data 8 and 9, Cancel; and a raw-data file that
// cannot be made, told once through the box queued to the GUI thread.
#include "tests/common/TestSupport.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/bt656/VkITU656.h"
#include "plugins/bt656/VqITU656Dlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

class Bt656Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        // The channel boxes take their upper limit from this, so they end at 31.
        ctx.channelCount = 32;
    }
    // Widgets are found by their Qt object names, so renaming one in the dialog breaks these tests
    // at run time and not in the build.
    template <class T> T* child(VqITU656Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Role 0 is the clock and role n is Data n-1, so roles 9 and 10 are Data 8 and Data 9.
    QSpinBox* spin(VqITU656Dlg& d, int role) {
        return child<QSpinBox>(d,
                               role == 0 ? "clkChannel" : qPrintable(QString("data%1Channel").arg(role - 1)));
    }
    // Packs the six choices the way the record stores them, four bits each with SAV lowest:
    // 0x654321 means entry 1 for SAV and entry 6 for Y.
    uint32_t colours(VqITU656Dlg& d) {
        static const char* const names[6] = {"colourSav", "colourEav", "colourBlanking",
                                             "colourCr",  "colourCb",  "colourY"};
        uint32_t w = 0;
        for (int k = 0; k < 6; ++k)
            w |= uint32_t(child<QComboBox>(d, names[k])->currentIndex()) << (4 * k);
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(Bt656Dialog, DefaultSettingsAndTheDefaultButton) {
    // Cleared first, so that the 9 found below must come from writeDefaults.
    ctx.roleCount = 0;
    bt656::writeDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 9);
    // All eleven channels are filled in although only nine roles are in use, so Data 8 and 9 have
    // theirs ready when ten bits are chosen.
    for (int r = 0; r < 11; ++r)
        EXPECT_EQ(ctx.roleChannels[r], r);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(ctx.settingWords[1], 0x654321);
    EXPECT_EQ(ctx.settingWords[2], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    VqITU656Dlg d(&ctx);
    EXPECT_EQ(colours(d), 0x654321u) << "loaded from the record";
    d.onDefault();
    EXPECT_EQ(colours(d), 0x123456u) << "the button's colours run the other way";
    // Cleared so that the accepted result can only come from accept().
    ctx.dialogResult = 0;
    d.accept();
    EXPECT_EQ(ctx.settingWords[1], 0x123456);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(ctx.roleCount, 9);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(Bt656Dialog, StoredWordsRoundTripThroughOk) {
    ctx.settingsFlags = 1;
    // The channels run down from 20 to 10, so a role loaded into the wrong box would show.
    for (int r = 0; r < 11; ++r)
        ctx.roleChannels[r] = 20 - r;
    // Makes 0x1132: the range's start in the lowest digit, its end in the next, then the data
    // width and the stream count.
    const uint32_t range = 2u | 3u << 4 | 1u << 8 | 1u << 12;
    ctx.settingWords[0] = int32_t(range);
    ctx.settingWords[1] = 0xFEDCBA;
    ctx.settingWords[2] = 1;
    VqITU656Dlg d(&ctx);
    EXPECT_EQ(spin(d, 0)->value(), 20);
    EXPECT_EQ(spin(d, 10)->value(), 10);
    EXPECT_EQ(spin(d, 0)->maximum(), 31) << "the capture's channels";
    EXPECT_EQ(child<QLabel>(d, "clkText")->text(), QStringLiteral(" CH 20"));
    EXPECT_EQ(child<QComboBox>(d, "dataBits")->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(spin(d, 9)->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(d, "saveRaw")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
    // The stream count is hidden from the user but still loaded, which is what lets OK write the
    // stored value back instead of dropping it.
    EXPECT_TRUE(child<QComboBox>(d, "streamCount")->isHidden());
    EXPECT_EQ(child<QComboBox>(d, "streamCount")->currentIndex(), 1);
    // Data 0 goes from 19 to 20, the clock's channel. The dialog accepts two roles on one channel,
    // and the label follows the box.
    spin(d, 1)->stepUp();
    EXPECT_EQ(child<QLabel>(d, "data0Text")->text(), QStringLiteral(" CH 20"));
    // With the channels wiped and the flags changed, the values found after accept() must have
    // been written by the dialog.
    std::memset(ctx.roleChannels, 0, sizeof ctx.roleChannels);
    ctx.settingsFlags = 0x40;
    d.accept();
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 11);
    EXPECT_EQ(ctx.roleChannels[0], 20);
    EXPECT_EQ(ctx.roleChannels[1], 20);
    EXPECT_EQ(ctx.roleChannels[10], 10);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), range);
    EXPECT_EQ(ctx.settingWords[1], 0xFEDCBA);
    EXPECT_EQ(ctx.settingWords[2], 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(Bt656Dialog, DataWidthEnablesTheTopTwoChannels) {
    ctx.settingsFlags = 1;
    VqITU656Dlg d(&ctx);
    QComboBox* bits = child<QComboBox>(d, "dataBits");
    EXPECT_EQ(bits->currentText(), QStringLiteral("8"));
    EXPECT_FALSE(spin(d, 9)->isEnabled());
    EXPECT_FALSE(spin(d, 10)->isEnabled());
    EXPECT_TRUE(spin(d, 8)->isEnabled());
    // Entry 1 is ten bits; OK then stores 0x100 in the range word and raises the role count from 9
    // to 11.
    bits->setCurrentIndex(1);
    EXPECT_TRUE(spin(d, 9)->isEnabled());
    EXPECT_TRUE(spin(d, 10)->isEnabled());
    d.accept();
    EXPECT_EQ(ctx.roleCount, 11);
    EXPECT_EQ(ctx.settingWords[0], 0x100);
}

TEST_F(Bt656Dialog, NeverSavedRecordOpensWithTheButtonsDefaults) {
    // Flags of 0 mark a record that was never saved, so the range word and the channel set below
    // must be ignored, not loaded.
    ctx.settingsFlags = 0;
    ctx.settingWords[0] = 0x1133;
    ctx.roleChannels[0] = 9;
    VqITU656Dlg d(&ctx);
    EXPECT_EQ(spin(d, 0)->value(), 0);
    EXPECT_EQ(spin(d, 3)->value(), 3);
    EXPECT_EQ(colours(d), 0x123456u);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(d, "dataBits")->currentIndex(), 0);
}

TEST_F(Bt656Dialog, CancelLeavesTheRecord) {
    ctx.settingsFlags = 1;
    ctx.settingWords[1] = 0x111111;
    DecodeDataSetting before;
    // Compared as raw bytes, so a change to any field of the record would be noticed.
    std::memcpy(&before, &ctx, sizeof ctx);
    VqITU656Dlg d(&ctx);
    d.onDefault();
    d.reject();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // The result is the one field Cancel may change, so it is put back before the comparison.
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0);
}

TEST_F(Bt656Dialog, TextsInTheHostsLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"zh_TW", "ITU-R BT.656 (CCIR656) 設定|儲存原始資料|資料 9"},
        {"zh_CN", "ITU-R BT.656 (CCIR656) 设置|保存原始数据|数据 9"},
        {"en_US", "ITU-R BT.656 (CCIR656) Settings|Save RAW Data|Data 9"}};
    for (const auto& l : languages) {
        // The default locale has to be set before the dialog is built, so each language gets a new
        // dialog.
        QLocale::setDefault(QLocale(QLatin1String(l.first)));
        VqITU656Dlg d(&ctx);
        QString data9;
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->text().endsWith(QLatin1String(" 9")))
                data9 = label->text();
        EXPECT_EQ(d.windowTitle() + '|' + child<QCheckBox>(d, "saveRaw")->text() + '|' + data9,
                  QString::fromUtf8(l.second));
    }
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(QLocale::c());
}

// The hook the plug-in installs, here with the test's box hook answering.
std::atomic<int> g_bt656Boxes{0};
QString g_bt656BoxText;
// Answers in place of a real message box, which would wait for a click: it counts the call, keeps
// the text and returns Ok.
QMessageBox::StandardButton bt656AnswerBox(QWidget*, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
    ++g_bt656Boxes;
    g_bt656BoxText = text;
    return QMessageBox::Ok;
}

TEST(Bt656RawFiles, AFileThatCannotBeMadeIsToldOnceAndTheReportGoesOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is never created, so opening a file in it fails.
    const QByteArray missing = (dir.path() + "/no such folder/").toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, missing.constData());
    vqplugin::setMessageBoxHook(bt656AnswerBox);
    // The two hooks work in turn: this one queues the message from the report's thread, and the
    // box hook above answers it once the GUI thread handles its events.
    vqplugin::setDecodeMessageHook(vqplugin::queueDecodeMessage);
    g_bt656Boxes = 0;
    std::atomic<bool> done{false};
    // On a thread of its own, as the host's decode thread runs the report.
    std::thread report([&] {
        bt656::RawDataFiles raw(true);
        // Three files' worth of bytes, so a failure told once per file would give more than one
        // box.
        for (int i = 0; i < 3 * bt656::kRawFileLimit; ++i)
            raw.add(uint32_t(i));
        raw.flush();
        done = true;
    });
    report.join();
    EXPECT_TRUE(done);
    // The GUI thread was blocked in join() and has handled no events since the report began, so
    // the message can only be waiting in the queue.
    EXPECT_EQ(g_bt656Boxes, 0) << "shown on the GUI thread, not the report's";
    sxatest::waitFor([] { return g_bt656Boxes != 0; }, 10000);
    // Gives a second box the chance to appear before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_bt656Boxes, 1);
    EXPECT_TRUE(g_bt656BoxText.startsWith(QStringLiteral("open failure: "))) << g_bt656BoxText.toStdString();
    EXPECT_TRUE(g_bt656BoxText.contains(QStringLiteral("ITU656_"))) << g_bt656BoxText.toStdString();

    // A box still queued when the plug-in goes is dropped with it.
    vqplugin::showDecodeMessage("ITU-R BT.656 (CCIR656)", "late");
    // Has to come before events are handled again, or the late message would be shown and the
    // count would reach 2.
    vqplugin::dropQueuedMessageBoxes();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_bt656Boxes, 1);
    // Hooks and message store are shared by the process, so they are cleared for the tests that
    // follow.
    vqplugin::setDecodeMessageHook(nullptr);
    vqplugin::setMessageBoxHook(nullptr);
    vqplugin::resetMsgStore();
}

} // namespace
