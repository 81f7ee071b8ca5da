// The UART settings page offscreen, through its object names: what opening it
// shows (and leaves unwritten) for fresh, stamped and unstamped settings with and without
// the RS485 port, the pattern edits per data-bit choice, and the blob bytes
// OK and Default leave.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "widgets/pa/protocols/uart/UARTWidgetsRow.h"
#include "widgets/pa/protocols/uart/cUARTSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Copies the blob's raw bytes, so a snapshot stays as it was when the page writes later, and a
// comparison covers every field, including those no test names.
QByteArray bytes(const UARTSettingsBlob& s) {
    return QByteArray(reinterpret_cast<const char*>(&s), int(sizeof s));
}

class UARTSettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        registerUARTWidgets();
        ASSERT_EQ(1, instance.selectProtocol(kUARTProtocolCode));
        // The cast holds because the UART protocol was selected just above. The instance keeps the
        // pointer, so the fixture never deletes it.
        param = static_cast<cUARTParam*>(instance.param);
    }
    // Replaces the page with a new one built from the current blob, so settings must be in place
    // before the call. A failed ASSERT here only leaves this helper, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void open() {
        page.reset(qobject_cast<cUARTSetDlg*>(instance.createSettingDlg(0)));
        ASSERT_TRUE(page);
    }
    // findChild gives null when the name or the widget type doesn't match, and the tests
    // dereference the result directly, so these names are tied to the page's object names.
    template <typename T> T* child(const char* name) { return page->findChild<T*>(name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }

    PAProtocolInstance instance;
    cUARTParam* param = nullptr;
    // Declared after the instance and so destroyed before it: the page goes while the settings it
    // edits still exist.
    std::unique_ptr<cUARTSetDlg> page;
};

// Each row fills the blob, opens a page, cancels, and then calls OK on the same page object, so
// one row checks showing, not writing, and writing.
TEST_F(UARTSettingsPage, OpeningShowsTheBlobAndOkStampsOldSettings) {
    struct Case {
        const char* what;
        bool stamped;
        quint8 idleBreak;
        qint32 lineLength;
        qint32 dataBitsIndex;
        // rs485Offered goes into header.deviceValue and rs485Flag into header.extPort; the
        // threshold is expected disabled only in the row where both are set.
        bool rs485Offered, rs485Flag;
        // shown
        bool idleBreakShown;
        // Expected slider value, also used for the label text and for the length OK stores.
        // Without the stamp a length of 0 shows as 8, while 40 is shown as it is.
        int slider;
        int dataBitsShown;
        bool thresholdEnabled;
        bool rs485Shown;
    } cases[] = {
        {"fresh settings", false, 1, 0, 4, false, false, true, 8, 4, true, false},
        {"stamped", true, 0, 40, 8, false, false, false, 40, 8, true, false},
        {"stamped, idle wrap", true, 1, 3, 4, true, false, true, 3, 4, true, true},
        {"unstamped, RS485 port chosen", false, 1, 40, 4, true, true, true, 40, 4, false, true},
        {"length past the slider, index past the items", true, 0, 500, 99, false, false, false, 128, 0, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The OK of the row before has written to this same blob, so every row starts again from
        // the defaults.
        param->setDefaults();
        UARTSettingsBlob& s = param->blob();
        s.lineWrapStamp = c.stamped ? kUARTLineWrapStamp : 0;
        s.wrapOnIdleBreak = c.idleBreak;
        s.lineLength = c.lineLength;
        s.dataBitsIndex = c.dataBitsIndex;
        s.header.deviceValue = c.rs485Offered ? 1 : 0;
        s.header.extPort = c.rs485Flag ? 1 : 0;
        // Cleared so that the 5 expected after OK can only come from OK.
        s.setupExponent = 0;
        const QByteArray before = bytes(s);
        ASSERT_NO_FATAL_FAILURE(open());
        // Without the stamp the box is checked whatever wrapOnIdleBreak holds: the RS485 row
        // stores 0 and still shows it checked. With the stamp the stored value counts.
        EXPECT_EQ(check("checkBox_2")->isChecked(), c.idleBreakShown);
        EXPECT_EQ(child<QSlider>("horizontalSlider")->value(), c.slider);
        EXPECT_EQ(child<QLabel>("label")->text(), QString("%1 bytes").arg(c.slider));
        EXPECT_EQ(combo("m_cb_DBits")->currentIndex(), c.dataBitsShown);
        EXPECT_EQ(page->m_thresWidget->isEnabled(), c.thresholdEnabled);
        // isVisible() would be false for every child of a page that isn't on screen; isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(!page->m_channelWidget->m_ExtnedPort_Btn->isHidden(), c.rs485Shown);
        // Opening writes nothing: a cancelled page leaves the settings.
        page->SettingCancel();
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(bytes(s).toHex(), before.toHex());
        // OK writes what the page shows, and stamps it.
        page->SettingOK();
        EXPECT_EQ(s.setupExponent, 5);
        EXPECT_EQ(s.lineWrapStamp, kUARTLineWrapStamp);
        EXPECT_EQ(s.wrapOnIdleBreak, c.idleBreakShown ? 1 : 0);
        // Values out of range are stored as shown, not as they were: 500 becomes 128, and data-bit
        // index 99 becomes 0.
        EXPECT_EQ(s.lineLength, c.slider);
        EXPECT_EQ(s.dataBitsIndex, c.dataBitsShown);
    }
}

TEST_F(UARTSettingsPage, PatternEditsKeepTheHexDigitsOfTheDataFormat) {
    param->blob().wrapOnPattern = 1;
    param->blob().patternPair = 1;
    param->blob().pattern1 = 0x0a;
    param->blob().pattern2 = 0x1ff;
    param->blob().lineWrapStamp = kUARTLineWrapStamp;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(edit("lineEdit")->text(), "0A");
    EXPECT_EQ(edit("lineEdit_2")->text(), "1FF"); // shown as stored
    EXPECT_TRUE(edit("lineEdit_2")->isEnabled());

    // One hex digit for every four data bits, rounded up: 12 bits give 3 digits, 5 bits give 2.
    // Typed text loses its non-hex characters first, is then cut to that width and put in upper
    // case, so "x9f" at 4 bits leaves "9".
    struct Case {
        int bits;
        const char* typed;
        const char* zeros;
        const char* kept;
    } cases[] = {
        {12, "1g2h3", "000", "123"},   {8, "abcdef", "00", "AB"}, {4, "x9f", "0", "9"},
        {16, "12345", "0000", "1234"}, {5, "zz", "00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Item 0 is 4 bits, so 12 bits is item 8. QComboBox signals only a changed index, so
        // neighbouring rows need different bit counts for the edits to be reset to zeros.
        combo("m_cb_DBits")->setCurrentIndex(c.bits - 4);
        EXPECT_EQ(edit("lineEdit")->text(), c.zeros);
        EXPECT_EQ(edit("lineEdit_2")->text(), c.zeros);
        for (const char* name : {"lineEdit", "lineEdit_2"}) {
            edit(name)->setText(c.typed);
            EXPECT_EQ(edit(name)->text(), c.kept) << name;
        }
    }
    // The second pattern is offered only with both boxes checked.
    check("checkBox")->click();
    EXPECT_FALSE(edit("lineEdit_2")->isEnabled());
    check("checkBox")->click();
    EXPECT_TRUE(edit("lineEdit_2")->isEnabled());
    child<QGroupBox>("groupBox_2")->setChecked(false);
    // QGroupBox::setChecked emits toggled but not clicked, so the user's click is signalled by
    // hand.
    emit child<QGroupBox>("groupBox_2")->clicked(false);
    EXPECT_FALSE(edit("lineEdit_2")->isEnabled());
}

TEST_F(UARTSettingsPage, OkAndDefaultAsBlobBytes) {
    param->blob().header.deviceValue = 1; // RS485 offered
    param->blob().lineWrapStamp = kUARTLineWrapStamp;
    ASSERT_NO_FATAL_FAILURE(open());
    // The expected blobs start from this copy, so any field OK changes beyond those listed below
    // fails the byte comparison.
    const UARTSettingsBlob opened = param->blob();

    // On the LA port (channels 0..3): Tx 3, Rx 2, 7 data bits, Even, 2 stop bits, idle low, a
    // baud rate above the device's, a two-character pattern.
    page->m_channelWidget->setExtPortSelected(false);
    page->m_channelWidget->setChannel(0, 3);
    page->m_channelWidget->setChannel(1, 2);
    page->m_channelWidget->setDataRate(2000000);
    page->m_thresWidget->setThreshold(2500);
    combo("m_cb_DBits")->setCurrentIndex(3);
    combo("m_cb_Parity")->setCurrentIndex(2);
    combo("m_cb_SBits")->setCurrentIndex(2);
    combo("m_cb_Polarity")->setCurrentIndex(1);
    child<QSlider>("horizontalSlider")->setValue(77);
    check("checkBox_2")->setChecked(false);
    child<QGroupBox>("groupBox_2")->setChecked(true);
    check("checkBox")->setChecked(true);
    // Typed after the data bits were chosen, because a new choice resets both edits to zeros. 7
    // bits leave room for two digits.
    edit("lineEdit")->setText("7f");
    edit("lineEdit_2")->setText("0d");
    page->SettingOK();

    UARTSettingsBlob want = opened;
    want.header.extPort = 0;
    want.txChannel = 3;
    want.rxChannel = 2;
    want.header.channelMask = (1 << 3) | (1 << 2);
    want.setupExponent = 5;
    want.header.dataRate = 2000000; // not clamped
    // A separate param works out the expected rate, so the blob under test isn't touched, and the
    // value goes through the same setSampleRate.
    cUARTParam snap;
    want.header.sampleRate = snap.setSampleRate(quint64(sampleRateForBitRate(2000000)));
    // Only baudRate is limited to 921600; dataRate and the sample rate derived from it keep the
    // 2000000 that was entered.
    want.baudRate = 921600;
    want.dataBitsIndex = 3;
    want.parityIndex = 2;
    want.stopBitsIndex = 2;
    want.idlePolarity = 1;
    want.header.laThreshold = 2500;
    want.lineLengthCopy = 77;
    want.lineLength = 77;
    want.wrapOnIdleBreak = 0;
    want.wrapOnPattern = 1;
    want.patternPair = 1;
    want.pattern1 = 0x7f;
    want.pattern2 = 0x0d;
    EXPECT_EQ(bytes(param->blob()), bytes(want));

    // The RS485 port: port flag and the port's mask, whatever the rows say.
    page->m_channelWidget->setExtPortSelected(true);
    page->SettingOK();
    EXPECT_EQ(param->blob().header.extPort, 1);
    // Bits 14 and 15, in place of the 0x000C that channels 3 and 2 gave before.
    EXPECT_EQ(param->blob().header.channelMask, 0xC000);

    // Default changes the page only; OK then stores it.
    const QByteArray beforeDefault = bytes(param->blob());
    page->SettingDefault();
    EXPECT_EQ(bytes(param->blob()), beforeDefault);
    // The Default button sets a length of 2, unlike the 8 shown for fresh settings.
    EXPECT_EQ(child<QSlider>("horizontalSlider")->value(), 2);
    EXPECT_TRUE(check("checkBox_2")->isChecked());
    page->SettingOK();
    // Continues from the blob expected after the first OK, so fields not listed, such as
    // setupExponent 5, must stay. Default also leaves the RS485 port, and the mask 3 is channels 0
    // and 1.
    want.header.extPort = 0;
    want.txChannel = 0;
    want.rxChannel = 1;
    want.header.channelMask = 3;
    want.header.dataRate = 9600;
    want.header.sampleRate = snap.setSampleRate(quint64(sampleRateForBitRate(9600)));
    want.baudRate = 9600;
    want.dataBitsIndex = 4;
    want.parityIndex = 0;
    want.stopBitsIndex = 0;
    want.idlePolarity = 0;
    want.header.laThreshold = 1600;
    want.lineLengthCopy = 2;
    want.lineLength = 2;
    want.wrapOnIdleBreak = 1;
    want.wrapOnPattern = 0;
    want.patternPair = 0;
    want.pattern1 = 0;
    want.pattern2 = 0;
    EXPECT_EQ(bytes(param->blob()), bytes(want));
}

} // namespace
