// The Modbus settings page: its controls from the settings blob with and
// without the instrument's RS485 port, the frame-gap row's rules, the typed
// frame-gap text, the bytes OK leaves in the blob, Default, and the upgrade
// of blobs from before the data-block options.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"
#include "widgets/pa/protocols/modbus/cMODBUSSetDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Page gets its dialog through the instance, so registration has to be done before the first test
// runs; a static initializer does that without a fixture.
[[maybe_unused]] const bool kMODBUSSettingsPageRegistered = (registerMODBUSWidgets(), true);

using Edit = void (*)(MODBUSSettingsBlob&);

// Holds an instance with its settings page open, and drives the page through its child controls.
// Edit is a plain function pointer, so the lambdas passed in cannot capture anything; null leaves
// the default blob as it is.
struct Page {
    PAProtocolInstance instance;
    cMODBUSSetDlg* page = nullptr;

    // rs485: the instrument has the port (the window stamps it before the page opens).
    explicit Page(bool rs485, Edit edit = nullptr) {
        // The order matters: blob() reads instance.param, which belongs to the selected protocol,
        // and the page fills its controls from the blob when it is created. An edit made later
        // would not reach the controls.
        EXPECT_EQ(1, instance.selectProtocol(kMODBUSProtocolCode));
        blob().header.deviceValue = rs485 ? 1 : 0;
        if (edit)
            edit(blob());
        page = qobject_cast<cMODBUSSetDlg*>(instance.createSettingDlg(0));
        EXPECT_TRUE(page);
        // Delivers channel changes queued during construction, so the frame-gap row is up to date
        // before a test looks at it.
        settle();
    }
    ~Page() { delete page; }
    // Returns the live blob by reference, so a test sees at once what OK has written.
    MODBUSSettingsBlob& blob() { return static_cast<cMODBUSParam*>(instance.param)->blob(); }
    template <class T = QWidget> T* child(const char* name) const { return page->findChild<T*>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QLineEdit* timeout() const { return child<QLineEdit>("leTimeOut"); }
    cChannelWidget* panel() const { return page->m_channelWidget; }
    // The panel's channel changes reach it queued.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    // The edit and its three labels must be switched together; a label that disagrees fails here,
    // and the edit's state stands for the row.
    bool timeoutRowEnabled() const {
        const bool on = timeout()->isEnabled();
        for (const char* n : {"lbTimeout1", "lbTimeout2", "lbTimeout3"})
            EXPECT_EQ(on, child(n)->isEnabled()) << n;
        return on;
    }
    // Sends one key press per character straight to the edit, so no focus or visible window is
    // needed. The key code is 0: the edit works from the event's text.
    void type(const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(timeout(), &press);
        }
    }
};

TEST(MODBUSSettingsPage, ConstructionFollowsTheRS485Port) {
    struct Case {
        const char* name;
        bool rs485;
        quint8 portFlag;
        bool interfaceShown, extSelected, thresholdEnabled;
        const char* timeoutCaption;
    } cases[] = {
        {"with the port, LA input", true, 0, true, false, true, "return to TX state"},
        {"with the port, RS485 input", true, 1, true, true, false, "return to TX state"},
        {"without the port", false, 0, false, false, true, "return to TX state. (when Channel TX = RX)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit Edit(...) is needed because a lambda and nullptr have no common type for
        // the conditional operator.
        Page q(c.rs485, c.portFlag ? Edit([](MODBUSSettingsBlob& s) { s.header.extPort = 1; }) : nullptr);
        ASSERT_TRUE(q.page);
        EXPECT_EQ(QString("RS485 Settings"), q.page->windowTitle());
        // isHidden() is used because the page is not shown: isVisible() would be false for each of
        // its children, while isHidden() tells which ones were hidden on purpose.
        EXPECT_EQ(c.interfaceShown, !q.combo("cbInterface")->isHidden());
        EXPECT_EQ(c.interfaceShown, !q.child("lbInterface")->isHidden());
        // Without the port the list stays empty, so its current index is -1; the OK test expects
        // that same -1 in the blob.
        EXPECT_EQ(c.interfaceShown ? 2 : 0, q.combo("cbInterface")->count());
        EXPECT_EQ(c.rs485 ? 3 : 0, q.panel()->portKind());
        EXPECT_EQ(c.extSelected, q.panel()->isExtPortSelected());
        EXPECT_EQ(c.thresholdEnabled, q.page->m_thresWidget->isEnabled());
        EXPECT_EQ(QString(c.timeoutCaption), q.child<QLabel>("lbTimeout3")->text());
        EXPECT_TRUE(q.combo("m_cb_SBits")->isHidden());
        EXPECT_TRUE(q.child("label_11")->isHidden());
        EXPECT_EQ(2, q.panel()->rowCount());
    }
}

TEST(MODBUSSettingsPage, ControlsFromTheBlob) {
    struct Case {
        const char* name;
        Edit edit;
        // These are positions in the lists, not stored codes. The data bits list starts at code 3,
        // so codes 3, 4 and 5 show as items 0, 1 and 2.
        int mode, dataBits, parity, polarity, interface;
        const char* rate;
        const char* gap;
    } cases[] = {
        {"defaults", nullptr, 0, 1, 0, 0, 0, "9600", "1000"},
        {"stored codes",
         [](MODBUSSettingsBlob& s) {
             s.frameMode = 2, s.dataBitsCode = 5, s.parity = 2, s.polarity = 1, s.fourWire = 1,
             s.baudRate = 19200, s.responseTimeoutMs = 250, s.txChannel = 2, s.rxChannel = 3;
         },
         2, 2, 2, 1, 1, "19200", "250"},
        {"7 data bits", [](MODBUSSettingsBlob& s) { s.dataBitsCode = 3; }, 0, 0, 0, 0, 0, "9600", "1000"},
        // A capture file's blob: codes outside the lists show the first item.
        {"codes outside the lists",
         [](MODBUSSettingsBlob& s) {
             // Each code here lies outside its list, on one side or the other, and must fall back
             // to item 0: data bits code 9 shows item 0, not an empty box.
             s.frameMode = 3, s.dataBitsCode = 9, s.parity = -1, s.polarity = 2, s.fourWire = -1;
         },
         0, 0, 0, 0, 0, "9600", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(true, c.edit);
        ASSERT_TRUE(p.page);
        EXPECT_EQ(c.mode, p.combo("m_cb_Mode")->currentIndex());
        EXPECT_EQ(c.dataBits, p.combo("m_cb_DataBits")->currentIndex());
        EXPECT_EQ(c.parity, p.combo("m_cb_Parity")->currentIndex());
        EXPECT_EQ(c.polarity, p.combo("m_cb_Polarity")->currentIndex());
        EXPECT_EQ(c.interface, p.combo("cbInterface")->currentIndex());
        EXPECT_EQ(QString(c.rate), p.panel()->m_DataRateCombo->currentText());
        EXPECT_EQ(QString(c.gap), p.timeout()->text());
        // The channels are compared with the blob itself, so the case with Tx 2 and Rx 3 needs no
        // columns of its own.
        EXPECT_EQ(p.blob().txChannel, p.panel()->channel(0));
        EXPECT_EQ(p.blob().rxChannel, p.panel()->channel(1));
    }
    Page p(true);
    QComboBox* rates = p.panel()->m_DataRateCombo;
    ASSERT_EQ(14, rates->count());
    EXPECT_EQ(QString("110"), rates->itemText(0));
    EXPECT_EQ(QString("921600"), rates->itemText(13));
    EXPECT_EQ(QString("8"), p.combo("m_cb_DataBits")->currentText());
}

// On the LA input the row is in use when Tx and Rx share a channel, and the interface does not
// count: channels 3 and 3 enable it even with interface 1. On the RS485 input only two-wire, item
// 0, enables it, so four-wire with equal channels 2 and 2 leaves it off.
TEST(MODBUSSettingsPage, TimeoutRowRules) {
    struct Case {
        const char* name;
        bool rs485;
        bool rs485Input;
        int interface;
        int tx, rx;
        bool enabled;
    } cases[] = {
        {"no port, same channel", false, false, 0, 2, 2, true},
        {"no port, different channels", false, false, 0, 0, 1, false},
        {"LA input, same channel", true, false, 1, 3, 3, true},
        {"LA input, different channels", true, false, 0, 0, 1, false},
        {"RS485 two-wire", true, true, 0, 0, 1, true},
        {"RS485 four-wire", true, true, 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened on the LA input with different channels and two-wire, then
        // changed through the controls.
        Page p(c.rs485, [](MODBUSSettingsBlob& s) { s.txChannel = 0, s.rxChannel = 1, s.fourWire = 0; });
        ASSERT_TRUE(p.page);
        // The row starts out disabled in each case, so an enabled row at the end must come from
        // the control changes that follow.
        EXPECT_FALSE(p.timeoutRowEnabled());
        if (c.rs485Input)
            p.panel()->m_ExtnedPort_Btn->click();
        p.combo("cbInterface")->setCurrentIndex(c.interface);
        p.panel()->setChannel(0, c.tx);
        p.panel()->setChannel(1, c.rx);
        // The panel reports channel changes through queued calls; without this the row would still
        // show its state from before setChannel().
        Page::settle();
        EXPECT_EQ(c.enabled, p.timeoutRowEnabled());
        if (c.rs485)
            EXPECT_EQ(c.rs485Input, p.combo("cbInterface")->isEnabled());
    }
    // Back to the LA input: the interface is off and the channels rule.
    Page p(true, [](MODBUSSettingsBlob& s) { s.header.extPort = 1, s.txChannel = 0, s.rxChannel = 1; });
    // Two-wire on the RS485 input enables the row although the channels differ.
    EXPECT_TRUE(p.timeoutRowEnabled());
    p.panel()->m_LA_Port_Btn->click();
    EXPECT_FALSE(p.combo("cbInterface")->isEnabled());
    EXPECT_FALSE(p.timeoutRowEnabled());
    // A disabled interface choice never enables the row.
    p.combo("cbInterface")->setCurrentIndex(1);
    p.combo("cbInterface")->setCurrentIndex(0);
    EXPECT_FALSE(p.timeoutRowEnabled());
}

TEST(MODBUSSettingsPage, TypedFrameGapKeepsDigitsOnly) {
    struct Case {
        const char* name;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"letters dropped, five digits kept", "12a345678", "12345"},
        {"sign and point dropped", "-1.5", "15"},
        {"leading zeros kept", "007", "007"},
        {"nothing typed", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal channels put the row in use; a disabled edit would ignore the key presses.
        Page p(false, [](MODBUSSettingsBlob& s) { s.txChannel = s.rxChannel = 0; });
        // The edit opens with "1000", which would take up four of the five places.
        p.timeout()->clear();
        p.type(QString::fromLatin1(c.typed));
        // In "12a345678" the a is dropped, then 3, 4 and 5 fill the five places and 6, 7 and 8 are
        // refused.
        EXPECT_EQ(QString(c.shown), p.timeout()->text());
    }
    // Pasted text goes through the same rule.
    Page p(false, [](MODBUSSettingsBlob& s) { s.txChannel = s.rxChannel = 0; });
    p.timeout()->setText("9x8y7");
    EXPECT_EQ(QString("987"), p.timeout()->text());
}

TEST(MODBUSSettingsPage, EmptyFrameGapIsRefusedWhileTheRowIsInUse) {
    Page p(false, [](MODBUSSettingsBlob& s) { s.txChannel = s.rxChannel = 0; });
    ASSERT_TRUE(p.timeoutRowEnabled());
    EXPECT_TRUE(p.page->inputValid());
    p.timeout()->clear();
    // inputValid() does more than answer: it marks the edit through its style sheet when the text
    // is refused, and a later call that accepts the input removes the mark.
    EXPECT_FALSE(p.page->inputValid());
    EXPECT_FALSE(p.timeout()->styleSheet().isEmpty()); // marked
    // The row out of use: nothing to refuse.
    p.panel()->setChannel(1, 1);
    Page::settle();
    EXPECT_TRUE(p.page->inputValid());
    EXPECT_TRUE(p.timeout()->styleSheet().isEmpty());
    p.page->SettingOK();
    // An empty text is stored as 0.
    EXPECT_EQ(0, p.blob().responseTimeoutMs);
    // The edit is still empty, so bringing the row back into use brings the refusal back too.
    p.panel()->setChannel(1, 0);
    Page::settle();
    EXPECT_FALSE(p.page->inputValid());
    p.type("40");
    EXPECT_TRUE(p.page->inputValid());
}

// Little-endian writes into a byte image of the blob, at the offsets the
// settings file holds.
void put32(quint8* b, int at, quint32 v) {
    // Low byte first: 115200 is 0x0001C200 and is stored as 00 C2 01 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = quint8(v >> (8 * i));
}
void put16(quint8* b, int at, quint16 v) {
    b[at] = quint8(v), b[at + 1] = quint8(v >> 8);
}

TEST(MODBUSSettingsPage, OkWritesTheFieldsOnBothPorts) {
    struct Case {
        const char* name;
        bool rs485, rs485Input;
        int tx, rx;
        quint8 portFlag;
        // On the LA input the mask has one bit per channel used: Tx 0 and Rx 1 give 0x0003, and
        // both on 2 give 0x0004. On the RS485 input channels 3 and 2 are ignored and it is 0xC000.
        quint16 mask;
        int interface;
    } cases[] = {
        {"RS485 port: fixed mask whatever the channels", true, true, 3, 2, 1, 0xC000, 1},
        {"LA port, Tx 0 Rx 1", true, false, 0, 1, 0, 0x0003, 1},
        {"no RS485 port: no interface", false, false, 2, 2, 0, 0x0004, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop bits combo is hidden on this page, so the stored 1 has to come through OK
        // unchanged.
        Page p(c.rs485, [](MODBUSSettingsBlob& s) { s.stopBits = 1; });
        ASSERT_TRUE(p.page);
        if (c.rs485Input)
            p.panel()->m_ExtnedPort_Btn->click();
        p.panel()->setChannel(0, c.tx);
        p.panel()->setChannel(1, c.rx);
        Page::settle();
        // Skipped without the port, where the list is empty and the index stays at -1.
        if (c.rs485)
            p.combo("cbInterface")->setCurrentIndex(1);
        p.panel()->m_DataRateCombo->setCurrentText("115200");
        p.combo("m_cb_Mode")->setCurrentIndex(2);
        p.combo("m_cb_Polarity")->setCurrentIndex(1);
        p.combo("m_cb_DataBits")->setCurrentIndex(2);
        p.combo("m_cb_Parity")->setCurrentIndex(1);
        p.page->m_thresWidget->setThreshold(1600);
        p.timeout()->setText("420");

        quint8 expected[sizeof(MODBUSSettingsBlob)];
        // The snapshot is taken just before OK. Offsets not overwritten below are expected to keep
        // their bytes, so a stray write to another field fails with its offset.
        std::memcpy(expected, &p.blob(), sizeof expected);
        expected[8] = c.portFlag;
        put16(expected, 10, 1600);
        put32(expected, 16, 5000000); // sample rate for 115200 baud
        put32(expected, 20, 0);
        put32(expected, 24, 115200);
        put16(expected, 30, c.mask);
        put32(expected, 120, 5);
        put32(expected, 124, 115200);
        put32(expected, 128, 2);
        put32(expected, 132, 5); // 9 data bits
        put32(expected, 136, 1);
        put32(expected, 144, 1);
        // Both channels are stored as chosen even on the RS485 input, where they have no part in
        // the mask.
        put32(expected, 152, quint32(c.tx));
        put32(expected, 156, quint32(c.rx));
        // The frame gap is stored whether or not the row is in use: in the first two cases it is
        // disabled and 420 is still written.
        put32(expected, 192, 420);
        // Without the port the -1 becomes 0xFFFFFFFF, four bytes of FF.
        put32(expected, 196, quint32(c.interface));
        // The data-block options of an unstamped blob take their defaults.
        put32(expected, 168, 2);
        put32(expected, 184, quint32(kMODBUSBlockStamp));

        p.page->SettingOK();
        quint8 actual[sizeof(MODBUSSettingsBlob)];
        std::memcpy(actual, &p.blob(), sizeof actual);
        // Comparing byte by byte, and not with memcmp, names each offset that differs.
        for (size_t i = 0; i < sizeof actual; ++i)
            EXPECT_EQ(int(expected[i]), int(actual[i])) << "offset " << i;
    }
}

TEST(MODBUSSettingsPage, DefaultFillsThePageOnly) {
    for (bool rs485 : {true, false}) {
        SCOPED_TRACE(rs485 ? "with the port" : "without the port");
        Page p(rs485, [](MODBUSSettingsBlob& s) {
            // The values set here differ from the defaults, so a control that Default forgets
            // would keep showing the old one.
            s.frameMode = 2, s.dataBitsCode = 3, s.parity = 2, s.polarity = 1, s.baudRate = 19200,
            s.responseTimeoutMs = 5, s.txChannel = 3, s.rxChannel = 2, s.fourWire = 1;
        });
        ASSERT_TRUE(p.page);
        quint8 before[sizeof(MODBUSSettingsBlob)];
        std::memcpy(before, &p.blob(), sizeof before);
        p.page->SettingDefault();
        // Default changes the channels too, and the row follows them only once the queued calls
        // are delivered.
        Page::settle();
        EXPECT_EQ(QString("RTU"), p.combo("m_cb_Mode")->currentText());
        EXPECT_EQ(QString("None"), p.combo("m_cb_Parity")->currentText());
        EXPECT_EQ(QString("Idle High"), p.combo("m_cb_Polarity")->currentText());
        EXPECT_EQ(QString("8"), p.combo("m_cb_DataBits")->currentText());
        EXPECT_EQ(QString("9600"), p.panel()->m_DataRateCombo->currentText());
        EXPECT_EQ(QString("1000"), p.timeout()->text());
        EXPECT_EQ(0, p.panel()->channel(0));
        EXPECT_EQ(1, p.panel()->channel(1));
        EXPECT_EQ(1600, p.page->m_thresWidget->threshold());
        // Default picks the RS485 input wherever the instrument has the port, although the blob
        // opened here had the LA input selected.
        EXPECT_EQ(rs485, p.panel()->isExtPortSelected());
        // The RS485 input takes no threshold; the LA input alone keeps it.
        EXPECT_EQ(!rs485, p.page->m_thresWidget->isEnabled());
        if (rs485) {
            EXPECT_EQ(0, p.combo("cbInterface")->currentIndex());
            EXPECT_TRUE(p.combo("cbInterface")->isEnabled());
        }
        // Two-wire on the RS485 port, or different LA channels.
        EXPECT_EQ(rs485, p.timeoutRowEnabled());
        // Default must leave the blob alone: the user can still cancel, and only OK writes the
        // page back.
        EXPECT_EQ(0, std::memcmp(before, &p.blob(), sizeof before));
    }
}

TEST(MODBUSSettingsPage, OkUpgradesUnstampedBlobsAndCancelKeepsThem) {
    // The stamp tells whether the data-block options in the blob mean anything. Without it OK
    // resets them all, so a block length of 64 becomes 2 and patternA 0x3A becomes 0. With it they
    // are kept, except that a block length of 0 is replaced by 2 while patternA stays 5.
    struct Case {
        const char* name;
        Edit edit;
        qint32 blockLength;
        quint8 r164, split, pair;
        qint32 a, b;
    } cases[] = {
        {"no stamp: options reset",
         [](MODBUSSettingsBlob& s) {
             s.blockStamp = 0, s.blockLength = 64, s.reserved164[0] = 7, s.splitOnPattern = 1,
             s.patternPair = 1, s.patternA = 0x3A, s.patternB = 0x0D;
         },
         2, 0, 0, 0, 0, 0},
        {"stamped: options kept",
         [](MODBUSSettingsBlob& s) {
             s.blockStamp = kMODBUSBlockStamp, s.blockLength = 64, s.reserved164[0] = 7, s.splitOnPattern = 1,
             s.patternPair = 1, s.patternA = 0x3A, s.patternB = 0x0D;
         },
         64, 7, 1, 1, 0x3A, 0x0D},
        {"stamped, no block length: 2",
         [](MODBUSSettingsBlob& s) { s.blockStamp = kMODBUSBlockStamp, s.blockLength = 0, s.patternA = 5; },
         2, 0, 0, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Opening and cancelling writes nothing.
            Page p(true, c.edit);
            ASSERT_TRUE(p.page);
            quint8 before[sizeof(MODBUSSettingsBlob)];
            std::memcpy(before, &p.blob(), sizeof before);
            // The unstamped case matters most here: opening the page must not upgrade the blob by
            // itself.
            p.page->SettingCancel();
            EXPECT_EQ(0, std::memcmp(before, &p.blob(), sizeof before));
        }
        // A second page with its own instance starts again from the edited blob, so the OK below
        // does not depend on the cancelled page.
        Page p(true, c.edit);
        ASSERT_TRUE(p.page);
        p.page->SettingOK();
        const MODBUSSettingsBlob& s = p.blob();
        // OK leaves the stamp in the blob in each case, so options saved now count as valid when
        // the page is opened on them again.
        EXPECT_EQ(kMODBUSBlockStamp, s.blockStamp);
        EXPECT_EQ(c.blockLength, s.blockLength);
        EXPECT_EQ(c.split, s.splitOnPattern);
        EXPECT_EQ(c.pair, s.patternPair);
        EXPECT_EQ(c.a, s.patternA);
        EXPECT_EQ(c.b, s.patternB);
        // This reserved byte follows the same rule as the named options: 7 is cleared without the
        // stamp and kept with it.
        EXPECT_EQ(c.r164, s.reserved164[0]);
    }
}

} // namespace
