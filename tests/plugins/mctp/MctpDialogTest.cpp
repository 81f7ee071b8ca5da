// The MCTP settings and address dialogs through their objects, offscreen;
// message boxes are answered by the hook and their texts collected.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstring>

using namespace mctp;

namespace {

// Drives the settings dialog and the address dialog through their child widgets and slots, then
// checks what they leave in the parameters, the address list and the address file. The fixture
// gives each test a temporary working directory and zeroed parameters, and sends message boxes to
// a hook that logs them in this list instead of waiting for a click. The list is static and
// outlives a test, so SetUp() and the steps that count boxes clear it first. Settings reach a
// dialog when it is built and are stored by accept(); the address dialog takes its list by pointer
// and hands back the edited one on accept().
QStringList& boxes() {
    static QStringList b;
    return b;
}
// Answers with Ok at once, so accept() returns instead of blocking on a modal box. Title and text
// are joined by ": ", the form in which the tests write their expected boxes.
QMessageBox::StandardButton answer(QWidget*, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
    boxes() << title + ": " + text;
    return QMessageBox::Ok;
}

class MctpDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters: the tests append kAddressFileName to this string as it
        // stands.
        m_wd = QDir(m_dir.path()).absolutePath() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.toUtf8().constData());
        vqplugin::setMessageBoxHook(answer);
        boxes().clear();
        // The zeroed settingsFlags mark the settings as not stored yet, which the first test
        // needs; tests that want stored settings set the flag to 1 themselves.
        memset(&m_params, 0, sizeof m_params);
        m_params.size = vqplugin::kDecodeParamsSize;
        m_params.channelCount = 16;
    }
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        vqplugin::resetMsgStore();
    }
    // Finds a widget by type and object name. The result is null when either differs, and callers
    // use it unchecked, so renaming a widget in a dialog means renaming it here.
    template <typename T> T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(QLatin1String(name));
    }
    QTemporaryDir m_dir;
    QString m_wd;
    vqplugin::DecodeParams m_params;
};

TEST_F(MctpDialog, NeverStoredSettingsOpenWithTheDefaultsAndOkStoresThem) {
    cVqMCTPDlg dlg(&m_params);
    EXPECT_EQ(dlg.workingList().size(), 128u); // the whole built-in list
    {
        // A copy, so that the address dialog built on it cannot touch the settings dialog's
        // working list.
        AddressList list = dlg.workingList();
        cVqMctpAddrDlg addr(&list);
        EXPECT_EQ(addr.view()->topLevelItemCount(), 128);
        int reserved = 0;
        for (int i = 0; i < 128; ++i)
            reserved += addr.view()->topLevelItem(i)->text(1) == "Reserved";
        // 128 - 92 leaves 36 addresses with another type, the same number of entries that
        // onDefault() gives in the address dialog's own test.
        EXPECT_EQ(reserved, 92);
    }
    child<QLineEdit>(dlg, "size0")->setText(" 0 "); // S = 0 is accepted
    child<QComboBox>(dlg, "rangeTo")->setCurrentIndex(3);
    dlg.accept();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_params.dialogAccepted, 1);
    EXPECT_EQ(m_params.settingsFlags, 1);
    EXPECT_EQ(m_params.settingWords[kWordSpdmSig], 0);
    EXPECT_EQ(m_params.settingWords[kWordSpdmHash], 32);
    // The index of rangeTo lands in bits 4 to 7: 3 << 4 = 0x30, with the low four bits still 0.
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordRange]), 0x30u);
    EXPECT_EQ(uint32_t(m_params.settingWords[kWordColours]), 0x76543210u);
    EXPECT_EQ(MctpSettingsView(&m_params).storedDeviceType(0x2C), int(kDevControl));
    QFile f(m_wd + kAddressFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 128);

    // Stored S = 0 is shown as 256 the next time.
    cVqMCTPDlg again(&m_params);
    EXPECT_EQ(child<QLineEdit>(again, "size0")->text(), "256");
}

TEST_F(MctpDialog, BadSizesKeepTheDialogOpenAndCancelChangesNothing) {
    MctpSettingsView(&m_params).loadDefaults();
    m_params.settingsFlags = 1;
    // A colour word unlike the default 0x76543210, so that the defaults written by onDefault()
    // would show up if reject() did not put the old words back.
    m_params.settingWords[kWordColours] = 0x11111111;
    const vqplugin::DecodeParams before = m_params;
    const struct {
        int edit;
        const char* text;
        const char* box;
    } cases[] = {
        {0, "", "Input Validation Error: Signature (S) must be a valid number."},
        {0, "513", "Input Validation Error: Signature (S) value must be between 0 and 512 bytes."},
        {1, "40",
         "Input Validation Error: Hash size (H) must be 32, 48 or 64 bytes (SHA-256 / SHA-384 / SHA-512)."},
        {2, "1a", "Input Validation Error: Ext-AsymCnt (A) must be a valid number."},
        {3, "16", "Input Validation Error: Ext-HashCnt (E) value must be between 0 and 15."},
    };
    for (const auto& c : cases) {
        cVqMCTPDlg dlg(&m_params);
        child<QLineEdit>(dlg, QString("size%1").arg(c.edit).toLatin1().constData())->setText(c.text);
        boxes().clear();
        dlg.accept();
        ASSERT_EQ(boxes().size(), 1) << c.text;
        EXPECT_EQ(boxes()[0].toStdString(), c.box);
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.text;
        dlg.onDefault(); // writes into the copy ...
        dlg.reject();    // ... which Cancel puts back
        EXPECT_EQ(memcmp(&before.settingWords, &m_params.settingWords, sizeof before.settingWords), 0)
            << c.text;
        EXPECT_EQ(m_params.dialogAccepted, 0);
    }
    EXPECT_FALSE(QFile::exists(m_wd + kAddressFileName));
}

TEST_F(MctpDialog, AddressDialogEditsAndChecksItsList) {
    AddressList list = {{0x30, kDevPldm}};
    cVqMctpAddrDlg dlg(&list);
    QLineEdit* edit = dlg.addressEdit();
    // The cases run in order on one dialog and the count carries over: one entry at first, two
    // after 1D is added, three after address 0. Input is read as hexadecimal, so "80" is 128 and
    // already past 0x7F.
    const struct {
        const char* text;
        int type;
        const char* box; // null: no box
        size_t count;
    } cases[] = {
        {"1d", 2, nullptr, 2},
        {"0x1D", 4, nullptr, 2}, // the same address: its type replaced
        {"  ", 0, "MCTP: Enter an address (hex, 0x00..0x7F).", 2},
        {"100", 0, "MCTP: Address must be in range 0x00..0x7F.", 2},
        {"80", 0, "MCTP: Address must be in range 0x00..0x7F.", 2},
        {"zz", 1, nullptr, 3}, // no hexadecimal digits: address 0
    };
    for (const auto& c : cases) {
        boxes().clear();
        edit->setText(c.text);
        dlg.typeBox()->setCurrentIndex(c.type);
        dlg.onAddUpdate();
        EXPECT_EQ(boxes().join('|').toStdString(), c.box ? c.box : "") << c.text;
        EXPECT_EQ(dlg.workingList().size(), c.count) << c.text;
    }
    EXPECT_EQ(dlg.workingList()[1].address, 0x1Du);
    // Type index 4 of the second case replaced index 2 of the first, without a second entry for
    // 1D.
    EXPECT_EQ(dlg.workingList()[1].type, kDevNvme);
    dlg.view()->setCurrentItem(dlg.view()->topLevelItem(1));
    EXPECT_EQ(edit->text(), "1D");
    dlg.onRemove();
    EXPECT_EQ(dlg.workingList().size(), 2u);
    dlg.onDefault();
    EXPECT_EQ(dlg.workingList().size(), 36u);
    dlg.accept();
    EXPECT_EQ(list.size(), 36u);

    // A list read from a file with faults is refused on OK.
    AddressList faulty = {{0x30, kDevPldm}, {0x30, kDevSpdm}};
    cVqMctpAddrDlg dup(&faulty);
    boxes().clear();
    dup.accept();
    EXPECT_EQ(boxes().join('|').toStdString(), "Invalid Configuration: Duplicate address in the list.");
    EXPECT_EQ(faulty.size(), 2u);
    EXPECT_NE(dup.result(), QDialog::Accepted);
}

TEST_F(MctpDialog, ConfigureRunsTheAddressDialogOnTheWorkingList) {
    m_params.settingsFlags = 1;
    cVqMCTPDlg dlg(&m_params);
    dlg.workingList() = {{0x30, kDevPldm}};
    struct Run {
        const char* address;
        bool ok;
        size_t count; // of the working list after the run
    } runs[] = {{"1d", true, 2}, {"2e", false, 2}};
    for (const Run& r : runs) {
        int seenRows = -1;
        // Queued before the click because click() does not return until the modal dialog closes;
        // the timer then fires inside that dialog's event loop. The captured locals are still
        // alive for the same reason.
        QTimer::singleShot(0, [&] {
            auto* addr = dynamic_cast<cVqMctpAddrDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(addr, nullptr);
            seenRows = addr->view()->topLevelItemCount();
            addr->addressEdit()->setText(r.address);
            addr->typeBox()->setCurrentIndex(int(kDevNcsi));
            addr->onAddUpdate();
            if (r.ok)
                addr->accept();
            else
                addr->reject();
        });
        dlg.findChild<QPushButton*>(QStringLiteral("configure"))->click();
        // An accepted run adds one entry, so it saw one row fewer than the final count: 2 - 1 = 1.
        // The cancelled run saw both rows and its 2E is dropped. A callback that did not run
        // leaves -1 and fails here.
        EXPECT_EQ(seenRows, int(r.count) - (r.ok ? 1 : 0)) << r.address;
        EXPECT_EQ(dlg.workingList().size(), r.count) << r.address;
    }
    EXPECT_EQ(dlg.workingList()[1].address, 0x1Du);
    EXPECT_EQ(dlg.workingList()[1].type, kDevNcsi);
    EXPECT_FALSE(QFile::exists(m_wd + kAddressFileName)); // only the settings dialog's OK saves
}

TEST_F(MctpDialog, PaintingDrawsTheEtchedLineAndTheSectionIcons) {
    m_params.settingsFlags = 1;
    cVqMCTPDlg dlg(&m_params);
    // The layout is settled before and after the resize, so that the button and icon positions
    // read below are those of the grabbed picture.
    dlg.layout()->activate();
    dlg.resize(dlg.sizeHint());
    dlg.layout()->activate();
    const QImage img = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = dlg.cancelButton()->geometry().top() - 10;
    // The etched line is two pixel rows, grey above white, and starts 10 pixels above the Cancel
    // button. The mask drops the alpha byte, which RGB32 images hold as FF.
    EXPECT_EQ(img.pixel(dlg.width() / 2, y) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(dlg.width() / 2, y + 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(img.pixel(2, y) & 0xFFFFFF, 0x808080u); // 5 pixels in from the side

    const QImage icons = sectionIcons().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = dlg.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    for (int i = 0; i < 3; ++i) {
        const QPoint at = dlg.iconPlaceholder(i)->mapTo(&dlg, QPoint(0, 0));
        int shown = 0, wrong = 0, clear = 0;
        for (int yy = 0; yy < 32; ++yy)
            for (int xx = 0; xx < 32; ++xx) {
                const QRgb got = img.pixel(at.x() + xx, at.y() + yy) & 0xFFFFFF;
                // The strip holds the icons side by side, 32 pixels wide, with pictures in rows 0
                // to 31 and their masks in rows 32 to 63. A black mask pixel means the picture's
                // pixel is drawn; elsewhere the dialog's background stays.
                if ((icons.pixel(i * 32 + xx, 32 + yy) & 0xFFFFFF) == 0) {
                    ++shown;
                    wrong += got != (icons.pixel(i * 32 + xx, yy) & 0xFFFFFF);
                } else {
                    clear += got == background;
                }
            }
        // Without this lower bound an empty mask would pass, as no drawn pixel could then be
        // wrong.
        EXPECT_GT(shown, 20) << i;
        EXPECT_EQ(wrong, 0) << i;
        EXPECT_GT(clear, 300) << i; // the dialog shows through the rest
    }
}

} // namespace
