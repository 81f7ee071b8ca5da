// The plug-in through its exports (loaded from plugin/x64 as the host loads
// it), stream mode on a fake host's streams, and the settings dialog driven
// through its object.
#include "UsbLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/usb11/CUsbDlg.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>
#include <map>

namespace {

// Builds the two payload bytes of a SOF packet: 11 bits of frame number, then a CRC5 run from bit
// 0 upwards and stored inverted in bits 11 to 15, low byte first. The frame must stay below 2048
// or it runs into the CRC bits. Frame 9 leaves the remainder 0x0C, inverted 0x13, so the word is
// 0x9809 and the bytes are 09 98.
std::vector<uint8_t> pluginSof(uint32_t frame) {
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i)
        crc = ((crc ^ (frame >> i)) & 1u) ? (crc >> 1) ^ 0x14u : crc >> 1;
    const uint32_t v = frame | (crc ^ 0x1Fu) << 11;
    return {uint8_t(v), uint8_t(v >> 8)};
}

class UsbPlugin : public PluginLibraryTest {
protected:
    UsbPlugin() : PluginLibraryTest("VqUSB64.so", 48000000) {}
};

TEST_F(UsbPlugin, InfoNamesAndDefaults) {
    auto info = fn<int32_t (*)(PluginInfo*)>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    // The 0xAA fill makes a field that the plug-in leaves unwritten fail the checks below instead
    // of passing on a lucky zero.
    memset(&pi, 0xAA, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 2u);
    EXPECT_EQ(pi.channelCount2, 64);
    EXPECT_STREQ(pi.name, "USB1.1");
    // The pointer leads to a table the plug-in keeps and changes: it is read again after Analysis,
    // where entry 6 has gone from 175 to 375.
    ASSERT_NE(pi.columnWidths, nullptr);
    EXPECT_EQ(pi.columnWidths[6], 175u);
    for (const char* missing : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ", "ClearDataArray"})
        EXPECT_EQ(m_lib.resolve(missing), nullptr) << missing;

    auto defaults = fn<int32_t (*)(DecodeDataSetting*)>("DefaultSettings");
    // With the words filled beforehand, the zero expected in word 0 has to come from the call
    // itself.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    ASSERT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.settingsFlags, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x5396BACDu);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x872190u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    auto channelName = fn<int32_t (*)(DecodeDataSetting*, int32_t, char*, int32_t)>("ChannelName");
    char text[64];
    m_ctx.roleChannels[1] = 7;
    ASSERT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 D-");

    // A 16-byte row size widens DATA and ASCII once a decode found items.
    {
        // The braces matter: Line empties the shared capture when built and sets its tail in the
        // destructor, so the decode has to run after the closing brace.
        usbline::Line l;
        l.j(40).packet(0x5, pluginSof(9), 4).j(40);
    }
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 48000000;
    // The defaults go in before the option word is changed, because the call writes that word too
    // and would drop bit 24, the 16-byte row choice.
    defaults(&m_ctx);
    m_ctx.settingWords[2] = int32_t(0x872190u | 1u << 24);
    auto analysis = fn<int32_t (*)(DecodeDataSetting*)>("Analysis");
    EXPECT_EQ(analysis(&m_ctx), 7);
    EXPECT_EQ(pi.columnWidths[6], 375u);
    EXPECT_EQ(pi.columnWidths[7], 125u);
    auto dataConv = fn<int32_t (*)(DecodeDataSetting*, uint64_t, char*, int32_t)>("DataConv");
    ASSERT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[3], text, sizeof text), 1);
    EXPECT_STREQ(text, "Frame:0009");
}

TEST_F(UsbPlugin, StreamModeFillsTheHostsStreams) {
    {
        usbline::Line l;
        l.j(40).packet(0x5, pluginSof(3), 4).j(40).packet(0x2, {}, 4).j(40);
    }
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 48000000;
    fn<int32_t (*)(DecodeDataSetting*)>("DefaultSettings")(&m_ctx);
    // The reference result comes from a direct decode with a context of its own. It reads the same
    // capture as DecodeProc, so the capture must not change between the two.
    const usbline::UsbRun analysed = usbline::usbDecode(48000000, usb11::kSpeedAuto);
    using StreamCall = int32_t (*)(DecodeDataSetting*, const HostStreamTable*);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<StreamCall>("InitProc")(&m_ctx, &table), 1);
    // InitProc sets up two streams, keyed by number: elements of 8 bytes in stream 0 and of 4
    // bytes in stream 1, which is read below as the item codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<StreamCall>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<uint32_t> codes;
    for (int64_t c : host.streams[1])
        codes.push_back(uint32_t(c));
    // The streams hold the closing Idle too.
    ASSERT_EQ(codes.size(), analysed.codes.size() + 1);
    // The size assertion above ends the test on a mismatch, so there is at least one entry to
    // remove here.
    codes.pop_back();
    EXPECT_EQ(codes, analysed.codes);
    // The report pass ends at the newest item the streams hold, with no abort flag set.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "usbStream");
    // The collected pieces are shared by the whole test program, so texts of an earlier report are
    // dropped before this one.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(fn<StreamCall>("ReportProc")(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("||Clock,No.,PID,Frame Number/Variable"), std::string::npos);
}

// Texts of the message boxes raised so far. The list is a function static because the hook that
// fills it is a plain function with no object to keep it in.
QStringList& usbBoxes() {
    static QStringList b;
    return b;
}
QMessageBox::StandardButton usbAnswer(QWidget*, const QString&, const QString& text,
                                      QMessageBox::StandardButtons) {
    usbBoxes() << text;
    return QMessageBox::Ok;
}

// Gives each dialog test a context with the default settings and replaces message boxes by a
// recorder that answers Ok at once, so that none waits for a user. The hook outlives the fixture
// object, hence its removal in TearDown.
class UsbDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        // Sixteen channels give the channel boxes their upper limit of 15.
        ctx.channelCount = 16;
        usb11::writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(usbAnswer);
        usbBoxes().clear();
    }
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    template <class T> T* child(CUsbDlg& d, const char* name) {
        // Controls are found by object name, so renaming one in the dialog breaks these tests at
        // run time and not when compiling.
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

// Three zero words count as no settings at all: the dialog then ignores the stored speed and
// channel 4 as well and shows the full defaults.
TEST_F(UsbDialog, AllZeroWordsOpenOnTheDefaultsAndOkStoresThem) {
    ctx.settingWords[0] = ctx.settingWords[1] = ctx.settingWords[2] = 0;
    ctx.settingsFlags = 0x0101; // stored, low speed
    ctx.roleChannels[0] = 4;
    {
        CUsbDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "USB1.1 Settings");
        EXPECT_TRUE(child<QRadioButton>(d, "autoDetect")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "lowSpeed")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "dPlus")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "dMinus")->value(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "dMinus")->maximum(), 15);
        EXPECT_EQ(child<QLabel>(d, "dMinusLabel")->text(), " CH 1");
        EXPECT_EQ(child<QComboBox>(d, "colour0")->currentIndex(), 13);
        EXPECT_EQ(child<QComboBox>(d, "colour7")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "requestColour0")->currentIndex(), 9);
        EXPECT_EQ(child<QComboBox>(d, "requestColour4")->currentIndex(), 8);
        EXPECT_EQ(child<QComboBox>(d, "markPid")->currentText(), "SOF");
        EXPECT_EQ(child<QComboBox>(d, "showData")->currentText(), "8 Column");
        EXPECT_FALSE(child<QCheckBox>(d, "requests")->isChecked());
        // Cleared first, so that the accepted result checked below must have been written by
        // accept().
        ctx.dialogResult = 0;
        d.accept();
    }
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags, 0x1102);
    // No filter box checked: the filter stays off.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0u);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x5396BACDu);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x872190u);
}

TEST_F(UsbDialog, OkWithFiltersAndChoices) {
    ctx.settingsFlags = 0x1100 | usb11::kSpeedFull;
    {
        CUsbDlg d(&ctx);
        EXPECT_TRUE(child<QRadioButton>(d, "fullSpeed")->isChecked());
        child<QRadioButton>(d, "lowSpeed")->setChecked(true);
        EXPECT_FALSE(child<QRadioButton>(d, "fullSpeed")->isChecked());
        child<QCheckBox>(d, "filter0")->setChecked(true);
        child<QCheckBox>(d, "filter9")->setChecked(true);
        child<QCheckBox>(d, "requests")->setChecked(true);
        child<QCheckBox>(d, "scale")->setChecked(true);
        child<QComboBox>(d, "markPid")->setCurrentIndex(7);
        EXPECT_EQ(child<QComboBox>(d, "markPid")->currentText(), "NCK");
        child<QComboBox>(d, "showData")->setCurrentIndex(1);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
        child<QComboBox>(d, "colour3")->setCurrentIndex(4);
        child<QComboBox>(d, "requestColour2")->setCurrentIndex(15);
        child<QSpinBox>(d, "dPlus")->setValue(5);
        child<QSpinBox>(d, "dMinus")->setValue(6);
        EXPECT_EQ(child<QLabel>(d, "dPlusLabel")->text(), " CH 5");
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 0x1110);
    EXPECT_EQ(ctx.roleChannels[0], 5);
    EXPECT_EQ(ctx.roleChannels[1], 6);
    // Boxes 0 and 9 are bits 0 and 9, together 0x0201; the range choices 2 and 3 are the hex
    // digits at bits 16 and 20.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x01320201u);
    // One hex digit per colour, lowest first: colour3 is the fourth digit from the right, so B
    // becomes 4.
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x53964ACDu);
    // From the lowest digit: 1 for requests, five request colours 9, 1, F, 7, 8 with the changed
    // one third, then 1 for the 16-byte rows and 7 for the marked PID.
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x7187F191u);
}

TEST_F(UsbDialog, DefaultCancelAndAWrongRecord) {
    ctx.settingsFlags = 0x1100;
    ctx.settingWords[0] = int32_t(usb11::kFilterOn | 0x3u);
    ctx.settingWords[1] = int32_t(0x11111111u);
    ctx.roleChannels[0] = 3;
    {
        CUsbDlg d(&ctx);
        EXPECT_TRUE(child<QCheckBox>(d, "filter1")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "lowSpeed")->isChecked());
        // Default resets the controls and writes the colour word and the channels to the context
        // at once, while the speed mode and the filter word wait for OK. That is why the reject()
        // below undoes just part of it.
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_FALSE(child<QCheckBox>(d, "filter1")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "autoDetect")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "colour0")->currentIndex(), 13);
        d.reject();
    }
    // Cancel: the words Default wrote stay, the mode and filter word do not change.
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(ctx.settingsFlags, 0x1100);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), usb11::kFilterOn | 0x3u);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x5396BACDu);
    EXPECT_EQ(ctx.roleChannels[0], 0);

    // An old colour word is corrected as the dialog opens.
    ctx.settingsFlags = 0x0100;
    // Counted from the lowest digit, colour3 is E and colour4 is 3 here; the dialog shows them as
    // 11 and 6.
    ctx.settingWords[1] = int32_t(0x5393EACDu);
    {
        CUsbDlg d(&ctx);
        EXPECT_EQ(child<QComboBox>(d, "colour3")->currentIndex(), 11);
        EXPECT_EQ(child<QComboBox>(d, "colour4")->currentIndex(), 6);
    }

    ctx.size = 1000;
    {
        CUsbDlg d(&ctx);
        // A record of another size makes exec() return by itself with Rejected; if the dialog
        // opened, the test would hang here.
        EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    }
    // Comparing the whole list also shows that the two dialogs before raised no box.
    EXPECT_EQ(usbBoxes(), QStringList{"Plugin Version Incompatible!"});
}

} // namespace
