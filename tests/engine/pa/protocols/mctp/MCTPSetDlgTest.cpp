// The MCTP settings page offscreen: shown from a stored record, what OK
// stores and writes (warnings answered by the hook), Default, and the
// packet-condition button's texts.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/mctp/MCTPSetDlg.h"
#include "widgets/pa/protocols/mctp/MCTPWidgetsRow.h"
#include "widgets/triggers/i3c/I3C_SingleTrigDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The texts of the boxes OK shows, each answered as by its default button.
QStringList boxesOfOk(MCTPSetDlg& page) {
    QStringList boxes;
    // Without the hook a warning would wait for a user. Answering with the default button lets OK
    // run to its end, so one call can collect several texts in the order they were shown.
    vQMessageBox::setTestHook([&boxes](QMessageBox& box) {
        boxes << box.text();
        return vQMessageBox::answerDefault(box);
    });
    page.doSettingOK();
    // The lambda refers to the local list, so it must not stay installed after the return.
    vQMessageBox::setTestHook({});
    return boxes;
}

// Gives each test its own record and folder. The page gets a pointer to param, so what it stores
// can be read back through s(). Pages are locals of the test bodies and are gone before these
// members are destroyed.
class MCTPSettingsPage : public ::testing::Test {
protected:
    // Returns a reference, so a test's assignments land in the very record the page works on.
    MCTPSettings& s() { return param.blob(); }
    QByteArray fileBytes(const char* name) const {
        QFile f(QDir(dir.path()).filePath(name));
        // The marker keeps a file that was never written apart from one that was written empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    cMCTPParam param;
};

// The page is built without a warning about slots that find no signal.
QStringList g_messages;
TEST_F(MCTPSettingsPage, BuiltWithoutWarnings) {
    g_messages.clear();
    // Qt takes a plain function pointer here, so the lambda cannot capture and the texts go to a
    // global list. The handler serves the whole process; the previous one is put back once the
    // page is gone, before any check can print.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; });
    { MCTPSetDlg page(&param, dir.path()); }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.filter("connectSlotsByName").isEmpty()) << qPrintable(g_messages.join('\n'));
}

// Covers how stored values are shown. A count outside its range appears as its default: 16 hashes
// as 2, -1 extended hashes as 1, while 7 is in range and stays. With the external port selected
// the page shows channels 0 and 1 rather than the stored 3 and 4, and the threshold control is
// disabled.
TEST_F(MCTPSettingsPage, ShownFromTheStoredRecord) {
    s().header.extPort = 1;
    s().sclChannel = 3;
    s().sdaChannel = 4;
    s().spdmSignatureSize = 0;
    s().spdmHashCount = 16;
    s().spdmExtAsymCount = 7;
    s().spdmExtHashCount = -1;
    mctpMapSet(s().mctpAddrMap, 0x1D);
    mctpMapSet(s().mctpAddrMap, 0x20);
    mctpMapSet(s().staticI2CAddrMap, 0x50);
    mctpMapSet(s().staticI2CAddrMap, 0x20); // both maps: listed as MCTP only
    MCTPSetDlg page(&param, dir.path());
    EXPECT_TRUE(page.m_channelWidget->isExtPortSelected());
    EXPECT_EQ(page.m_channelWidget->channel(0), 0);
    EXPECT_EQ(page.m_channelWidget->channel(1), 1);
    EXPECT_FALSE(page.m_thresWidget->isEnabled());
    EXPECT_EQ(page.edSpdmSignature->text(), "256");
    EXPECT_EQ(page.edSpdmHashCnt->text(), "2");
    EXPECT_EQ(page.edSpdmExtAsymCnt->text(), "7");
    EXPECT_EQ(page.edSpdmExtHashCnt->text(), "1");
    EXPECT_EQ(s().spdmSignatureSize, 0); // shown as its default, kept until OK
    EXPECT_EQ(page.addressSummary()->text(), "MCTP: 0x1D, 0x20   |   Static I2C: 0x50");
    EXPECT_EQ(s().sampleRateIndex, 2);
    EXPECT_TRUE(page.findChild<QGroupBox*>("gbTrigOn")->isHidden());
    EXPECT_TRUE(page.findChild<QGroupBox*>("groupBox")->isHidden());
    EXPECT_TRUE(page.btnMctpOemDlg->isHidden());
    EXPECT_EQ(page.findChild<QCheckBox*>("ckI3Cpacket")->text(), "MCTP Packet");
    // Filling the controls from the record must not count as an edit by the user.
    EXPECT_FALSE(page.m_changed);

    std::memset(s().mctpAddrMap, 0, 16);
    std::memset(s().staticI2CAddrMap, 0, 16);
    // The label does not follow the maps by itself; after a direct change to the record it has to
    // be refreshed by this call.
    page.updateAddressSummary();
    EXPECT_EQ(page.addressSummary()->text(), "MCTP: (none)   |   Static I2C: (none)");
}

TEST_F(MCTPSettingsPage, ConditionButtonTexts) {
    MCTPSetDlg page(&param, dir.path());
    const struct {
        // Set mask bits are the ones that must match. A fully masked half byte prints as a hex
        // digit and an unmasked one as X, so F0 with 50 gives "5Xh". A partly masked half switches
        // the text to binary: 0C with 04 fixes bits 3 and 2 to 01. With mask 0 the value plays no
        // part.
        quint8 mask, value;
        const char* text;
    } cases[] = {{0x00, 0x55, "CMD:Any"},
                 {0xFF, 0x1F, "CMD:1Fh"},
                 {0xF0, 0x50, "CMD:5Xh"},
                 {0x0C, 0x04, "CMD:XXXX01XXb"}};
    for (const auto& c : cases) {
        // For the command, byte 5 of the condition is the mask and byte 2 the value.
        s().packetCondition[5] = c.mask;
        s().packetCondition[2] = c.value;
        page.updateTriggerButtonText();
        EXPECT_EQ(page.findChild<QToolButton*>("bnI3Cpacket")->text(), c.text);
    }
    page.on_ckI3Cpacket_clicked(false);
    EXPECT_EQ(page.findChild<QToolButton*>("bnI3Cpacket")->text(), "...");
    EXPECT_FALSE(page.findChild<QToolButton*>("bnI3Cpacket")->isEnabled());

    int titled = 0;
    // Stands in for running the dialog, which would wait for input. The counter rises only if the
    // title matches, and returning Accepted acts as the user's OK.
    page.runPacketDialog = [&titled](I3C_SingleTrigDlg* dlg) {
        titled += dlg->windowTitle() == QStringLiteral("MIPI MCTP Trigger Settings");
        return int(QDialog::Accepted);
    };
    // The slot is called directly because the button was disabled above. Accepting the dialog
    // switches the condition on again, in the record and in the check box.
    page.on_bnI3Cpacket_clicked();
    EXPECT_EQ(titled, 1);
    EXPECT_EQ(s().packetConditionSet, 1);
    EXPECT_TRUE(page.findChild<QCheckBox*>("ckI3Cpacket")->isChecked());
}

TEST_F(MCTPSettingsPage, OkStoresValidatesAndWritesFiles) {
    for (const int variant : {kMCTPVariantI3C, kMCTPVariantSMBus}) {
        // The record is shared by both passes, so everything the previous OK overwrote is set up
        // again before the page is built.
        s().transportVariant = variant;
        s().startupMode = 3;
        std::memset(s().triggerOn, 1, sizeof s().triggerOn);
        // Gives 32 different bytes, the largest 31 * 7 = 217, so a shifted or reordered block
        // would show in the file.
        for (int i = 0; i < 32; ++i)
            s().staticAddrBlock[i] = quint8(i * 7);
        MCTPSetDlg page(&param, dir.path());
        page.m_channelWidget->setExtPortSelected(false);
        page.m_channelWidget->setChannel(0, 3);
        page.m_channelWidget->setChannel(1, 4);
        page.edSpdmSignature->setText("");
        page.edSpdmHashCnt->setText("0");
        page.edSpdmExtAsymCnt->setText("3");
        page.edSpdmExtHashCnt->setText("");
        const QStringList boxes = boxesOfOk(page);
        // The external asymmetric count of 3 is valid and raises no box. The three refused fields
        // do not stop OK: each is stored as its default, 256, 2 and 1, and the files are still
        // written.
        EXPECT_EQ(boxes, QStringList({"Signature (S) must be between 0 and 512 bytes.",
                                      "HashCnt (H) must be between 1 and 15.",
                                      "Ext-HashCnt (E) must be between 0 and 15."}));
        EXPECT_EQ(s().header.extPort, 0);
        // Channels 3 and 4 set bits 3 and 4: 0x08 + 0x10 = 0x18.
        EXPECT_EQ(s().header.channelMask, 0x0018);
        // The I3C variant keeps the stored startup mode, while SMBus replaces it with 1.
        EXPECT_EQ(s().startupMode, variant == kMCTPVariantI3C ? 3 : 1);
        EXPECT_EQ(s().captureEngine, 5);
        for (quint8 t : s().triggerOn)
            EXPECT_EQ(t, 0);
        EXPECT_EQ(s().spdmSignatureSize, 256);
        EXPECT_EQ(s().spdmHashCount, 2);
        EXPECT_EQ(s().spdmExtAsymCount, 3);
        EXPECT_EQ(s().spdmExtHashCount, 1);
        EXPECT_EQ(fileBytes(kMCTPStatAddrFileName),
                  QByteArray(reinterpret_cast<const char*>(s().staticAddrBlock), 32));
        EXPECT_EQ(fileBytes(kMCTPAddressFileName).count("\r\n"), 128);
    }
    s().header.extPort = 1;
    MCTPSetDlg page(&param, dir.path());
    page.doSettingOK();
    // The external port has fixed mask bits, 15 and 14, whatever channels are stored.
    EXPECT_EQ(s().header.channelMask, 0xC000);
}

TEST_F(MCTPSettingsPage, FailedFileWriteReported) {
    MCTPSetDlg page(&param, dir.path());
    // A folder under the file's name makes opening it for writing fail. One box is expected, since
    // the address file can still be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kMCTPStatAddrFileName));
    const QStringList boxes = boxesOfOk(page);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(kMCTPStatAddrFileName)) << boxes[0].toStdString();
}

TEST_F(MCTPSettingsPage, DefaultResetsPageAndAddresses) {
    for (const int variant : {kMCTPVariantI3C, kMCTPVariantSMBus}) {
        s().transportVariant = variant;
        mctpMapSet(s().mctpAddrMap, 0x1D);
        s().addrKindOverride[0x1D] = 2;
        MCTPSetDlg page(&param, dir.path());
        page.m_channelWidget->setExtPortSelected(false);
        page.edSpdmSignature->setText("12");
        // Default works on the record at once: the address map, the override and the SPDM values
        // are checked below without any OK in between.
        page.doSettingDefault();
        EXPECT_TRUE(page.m_channelWidget->isExtPortSelected());
        EXPECT_EQ(page.m_thresWidget->threshold(), 900);
        EXPECT_EQ(page.findChild<QComboBox*>("cbStartup")->currentIndex(),
                  variant == kMCTPVariantI3C ? 0 : 1);
        EXPECT_FALSE(mctpMapHas(s().mctpAddrMap, 0x1D));
        EXPECT_EQ(s().addrKindOverride[0x1D], 0);
        EXPECT_EQ(page.edSpdmSignature->text(), "256");
        EXPECT_EQ(s().spdmSignatureSize, 256);
        EXPECT_EQ(s().spdmExtHashCount, 1);
    }
}

TEST(MCTPSettingsPageRow, BothRowsCreateThePage) {
    registerMCTPWidgets();
    for (const int code : {kMCTPOverSMBusCode, kMCTPOverI3CCode}) {
        PAProtocolInstance instance;
        ASSERT_GT(instance.selectProtocol(code), 0);
        // The caller owns the created page, so the smart pointer deletes it in each pass.
        std::unique_ptr<QWidget> page(instance.createSettingDlg(0));
        // The cast gives null for a missing page as well as for one of another class, so one check
        // covers both.
        EXPECT_TRUE(qobject_cast<MCTPSetDlg*>(page.get())) << code;
    }
}

} // namespace
