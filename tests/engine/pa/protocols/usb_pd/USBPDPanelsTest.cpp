// The USB PD filter panel and settings page offscreen, through their object
// names: a row pressed on and off, Apply, Clear and Update against the filter
// blob; the page's definition text with the option on and off, with and
// without the file, Refresh after an edit, Edit handed to the desktop, and
// the bytes OK and Default leave in the settings blob.
#include "engine/foundation/SafeSaveFile.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/usb_pd/USBPDWidgetsRow.h"
#include "widgets/pa/protocols/usb_pd/cUSB_PDFilterWidget.h"
#include "widgets/pa/protocols/usb_pd/cUSB_PDSetDlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// Collects the URLs that QDesktopServices passes to a registered handler, so a test can check what
// would be opened without starting a desktop program. The handler is found by its slot's name, so
// open must stay a slot, and Q_OBJECT is why the .moc file is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

// Calls registerUSBPDWidgets() during static initialisation, before the tests create a panel or
// page. The comma expression drops the call's result and gives the constant its value.
[[maybe_unused]] const bool kUSBPDPanelsRegistered = (registerUSBPDWidgets(), true);

// The lines a text edit shows for file bytes.
std::string lines(QByteArray bytes) {
    // The array is taken by value because replace() edits in place. QTextEdit::toPlainText()
    // separates lines with a bare \n, so file bytes "a\r\nb" must be compared as "a\nb".
    return bytes.replace("\r\n", "\n").toStdString();
}

// Drives a filter panel against the live blob of its own protocol instance. The panel is declared
// after the instance and so is destroyed before it.
class USBPDFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The protocol has to be selected before instance.filter is read: the unchecked cast on
        // the next line relies on it being the USB PD one.
        ASSERT_EQ(1, instance.selectProtocol(kUSBPDProtocolCode));
        filter = static_cast<cUSB_PDFilter*>(instance.filter);
        panel.reset(qobject_cast<cUSB_PDFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
        // Both lists are looked up by object name. A renamed list gives null and ends the setup at
        // the assertion below, before a test can use it.
        sop = panel->findChild<QListWidget*>("m_ListWgtSOP");
        messages = panel->findChild<QListWidget*>("m_ListWgtMsgType");
        ASSERT_TRUE(sop && messages);
    }
    // What a press on the row's text does: the row selected, then pressed.
    void press(QListWidget* list, int row) {
        list->setCurrentItem(list->item(row));
        // The signal is emitted directly, so the panel needs neither to be shown nor to receive a
        // real mouse event.
        emit list->itemPressed(list->item(row));
    }
    static bool checked(QListWidget* list, int row) { return list->item(row)->checkState() == Qt::Checked; }

    PAProtocolInstance instance;
    cUSB_PDFilter* filter = nullptr;
    std::unique_ptr<cUSB_PDFilterWidget> panel;
    QListWidget* sop = nullptr;
    QListWidget* messages = nullptr;
};

// Numbers here are list rows, not message codes: row 19 is Request, while the code Apply stores
// for it is 50.
TEST_F(USBPDFilterPanel, RowsAndPressToggling) {
    EXPECT_EQ(QSize(387, 369), panel->size());
    ASSERT_EQ(7, sop->count());
    EXPECT_EQ(QString("SOP''_Debug"), sop->item(4)->text());
    EXPECT_EQ(QString("Cable Reset"), sop->item(6)->text());
    ASSERT_EQ(36, messages->count());
    EXPECT_EQ(QString("Reserved"), messages->item(0)->text());
    EXPECT_EQ(QString("Request"), messages->item(19)->text());
    EXPECT_EQ(QString("Firmware_Update_Response"), messages->item(35)->text());

    press(messages, 19);
    EXPECT_TRUE(checked(messages, 19));
    EXPECT_TRUE(panel->m_changed);
    // The row is already the current one, so selecting it again changes nothing. The tick goes
    // away because of the press itself, which makes each press a toggle.
    press(messages, 19);
    EXPECT_FALSE(checked(messages, 19));
    press(sop, 1);
    EXPECT_TRUE(checked(sop, 1));
}

TEST_F(USBPDFilterPanel, ApplyWritesTheCheckedRowsAndClearKeepsThem) {
    // The tick is set without a press, so what Apply stores follows from the check states alone.
    messages->item(19)->setCheckState(Qt::Checked);
    panel->FilterApply();
    // A reference to the live blob: the checks after each later Apply or Clear see the new values
    // without fetching it again.
    const USBPDFilterBlob& b = filter->blob();
    // A code is stored in the slot with its row's number, not packed to the front: row 19 gives
    // messageCodes[19] = 50. Other slots get -1, including those past the 36 rows.
    for (int i = 0; i < kUSBPDFilterMessageSlots; ++i)
        EXPECT_EQ(i == 19 ? 50 : -1, b.messageCodes[i]) << i;
    for (int i = 0; i < kUSBPDFilterSopSlots; ++i)
        EXPECT_EQ(-1, b.sopKinds[i]) << i;
    // Each rule follows its own list: a message row is ticked, so its rule is on, while no SOP row
    // is and that rule stays off.
    EXPECT_EQ(1, b.messageRule);
    EXPECT_EQ(0, b.sopRule);
    EXPECT_EQ(1, b.header.enable);
    EXPECT_FALSE(panel->m_changed);

    sop->item(5)->setCheckState(Qt::Checked);
    panel->FilterApply();
    // SOP slots hold the row number itself, unlike message slots, which hold a code.
    EXPECT_EQ(5, b.sopKinds[5]);
    EXPECT_EQ(1, b.sopRule);

    panel->FilterClear();
    for (int row = 0; row < sop->count(); ++row)
        EXPECT_FALSE(checked(sop, row));
    for (int row = 0; row < messages->count(); ++row)
        EXPECT_FALSE(checked(messages, row));
    // Clear unticks the rows and switches the filter off, but the stored codes and rules stay, so
    // Update can bring the rows back once enable is set.
    EXPECT_EQ(0, b.header.enable);
    EXPECT_EQ(50, b.messageCodes[19]);
    EXPECT_EQ(5, b.sopKinds[5]);
    EXPECT_EQ(1, b.messageRule);
    EXPECT_FALSE(panel->m_changed);

    // Nothing checked: both rules off, enable left on.
    filter->blob().header.enable = 1;
    // Clear had left enable at 0, so it was set by hand just above. Apply with nothing ticked
    // empties the slots and drops both rules but does not touch enable.
    panel->FilterApply();
    EXPECT_EQ(0, b.messageRule);
    EXPECT_EQ(0, b.sopRule);
    EXPECT_EQ(-1, b.messageCodes[19]);
    EXPECT_EQ(1, b.header.enable);
}

TEST_F(USBPDFilterPanel, UpdateChecksTheStoredRowsOfAnEnabledFilter) {
    USBPDFilterBlob& b = filter->blob();
    // Empty slots must be -1, because 0 is a valid SOP kind (plain SOP).
    std::fill(std::begin(b.messageCodes), std::end(b.messageCodes), -1);
    std::fill(std::begin(b.sopKinds), std::end(b.sopKinds), -1);
    b.messageCodes[24] = 63;
    b.sopKinds[2] = 2;
    // Ticked in the list but absent from the blob, so the test can tell whether Update touched the
    // rows at all.
    messages->item(3)->setCheckState(Qt::Checked);

    b.header.enable = 0;
    b.sopRule = 1;
    // With enable at 0, Update leaves the rows as they are: stored row 24 stays unticked and row 3
    // keeps its tick, even with sopRule on.
    panel->FilterUpdate2UI();
    EXPECT_FALSE(checked(messages, 24));
    EXPECT_TRUE(checked(messages, 3));
    EXPECT_FALSE(panel->m_changed);

    struct Case {
        quint8 sopRule;
        bool sopShown;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sopRule));
        // Clear removes the tick on row 3 and also sets enable to 0, so enable has to be set again
        // after it. The slots filled above survive, and sopRule alone decides whether SOP row 2 is
        // shown.
        panel->FilterClear();
        b.header.enable = 1;
        b.sopRule = c.sopRule;
        panel->FilterUpdate2UI();
        EXPECT_TRUE(checked(messages, 24));
        EXPECT_FALSE(checked(messages, 3));
        EXPECT_EQ(c.sopShown, checked(sop, 2));
        EXPECT_FALSE(panel->m_changed);
    }
}

// Opens the settings page on a work folder in which each test controls the definition file. The
// page is declared last, so it goes before the instance it was created from.
class USBPDSettingsPage : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The order matters: the folder is refreshed after the base fixture's setup, and folder
        // and path are then built from the refreshed value.
        refreshPaWorkFolder();
        folder = paWorkFolder();
        ASSERT_FALSE(folder.isEmpty());
        QDir().mkpath(folder);
        path = QDir(folder).filePath("USBPD_VDM.txt");
        ASSERT_EQ(1, instance.selectProtocol(kUSBPDProtocolCode));
        param = static_cast<cUSB_PDParam*>(instance.param);
    }
    void TearDown() override {
        // The page goes first, while its instance and environment still exist. The write hook is
        // static state, so it is cleared here even when a failed assertion left the test early.
        page.reset();
        SafeSaveFile::setWriteFailHook({});
        EnvFixture::TearDown();
    }
    cUSB_PDSetDlg* open() {
        // The new page is built before reset() deletes the old one. A test that needs the old page
        // gone first must call page.reset() itself. The result is null if the created dialog has
        // another type.
        page.reset(qobject_cast<cUSB_PDSetDlg*>(instance.createSettingDlg(0)));
        return page.get();
    }
    // A match needs both the name and the type, and a base type will do: child<QWidget> finds a
    // button by its name.
    template <typename T> T* child(const char* name) { return page->findChild<T*>(name); }
    std::string shown() { return child<QTextEdit>("m_edVDM")->toPlainText().toStdString(); }
    QByteArray fileBytes() const {
        QFile f(path);
        // The marker tells an absent file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeFile(const QByteArray& bytes) const {
        // Opened without text mode, so CR LF bytes reach the disk unchanged. The file is closed on
        // return, ready for the page to read.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString folder, path;
    PAProtocolInstance instance;
    cUSB_PDParam* param = nullptr;
    std::unique_ptr<cUSB_PDSetDlg> page;
};

TEST_F(USBPDSettingsPage, DefinitionTextForTheOptionAndTheFile) {
    const QByteArray builtIn = defaultVdmDefinitionFile();
    // CR LF line ends make the file's bytes and the shown text differ, so the table below really
    // tests both forms.
    ASSERT_TRUE(builtIn.contains("\r\n"));
    ASSERT_FALSE(builtIn.endsWith('\n'));
    // The two escaped bytes are é in UTF-8. shown() converts back to UTF-8, so the texts match
    // only if the page decoded the file as UTF-8.
    const QByteArray own = "Velqor USB PD VDM v1.0\r\n\xc3\xa9 mine\r\n";
    struct Case {
        const char* what;
        bool vdm;
        bool fileBefore;
        std::string shown;
        QByteArray fileAfter;
        bool controlsEnabled;
    } cases[] = {
        {"option on, no file", true, false, "", "<missing>", true},
        {"option on, own file", true, true, lines(own), own, true},
        {"option off, no file: the default is written", false, false, lines(builtIn), builtIn, false},
        {"option off, own file kept", false, true, lines(builtIn), own, false},
    };
    // With the option on, the page shows the file, or nothing if there is none, and writes
    // nothing. With it off, it shows the built-in text and writes that to disk only where no file
    // exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.reset();
        QFile::remove(path);
        if (c.fileBefore)
            writeFile(own);
        // Set before open(), because the page takes its state from the blob while it is being
        // created.
        param->blob().decodeVdm = c.vdm ? 1 : 0;
        ASSERT_TRUE(open());
        EXPECT_EQ(c.shown, shown());
        EXPECT_EQ(c.fileAfter, fileBytes());
        EXPECT_EQ(c.vdm, child<QCheckBox>("m_ckVDM")->isChecked());
        for (const char* name : {"m_bnEditCustom", "m_bnRefreshCustom"})
            EXPECT_EQ(c.controlsEnabled, child<QWidget>(name)->isEnabled()) << name;
        EXPECT_EQ(c.controlsEnabled, child<QTextEdit>("m_edVDM")->isEnabled());
        // isHidden() is used because the page itself is not shown, and isVisible() would be false
        // for every child of it.
        EXPECT_TRUE(child<QCheckBox>("m_CK_5b")->isHidden());
    }
    EXPECT_TRUE(boxes.isEmpty());

    // The page of the last case is still open with the option off, so a single click turns it on
    // and must enable the buttons at once.
    child<QCheckBox>("m_ckVDM")->click();
    EXPECT_TRUE(child<QPushButton>("m_bnRefreshCustom")->isEnabled());
}

TEST_F(USBPDSettingsPage, AFailedDefaultCopyIsReportedAndLeavesNoFile) {
    // Makes every write fail. It is installed before open(), since the default copy is written
    // while the page is created.
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    param->blob().decodeVdm = 0;
    ASSERT_TRUE(open());
    // The text comes from the built-in definitions, not from the file just written, so it appears
    // despite the failure.
    EXPECT_EQ(lines(defaultVdmDefinitionFile()), shown());
    ASSERT_EQ(1, boxes.size());
    EXPECT_TRUE(boxes[0].contains("USBPD_VDM.txt"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(USBPDSettingsPage, RefreshRereadsAndEditOpensTheFile) {
    writeFile("first\r\n");
    param->blob().decodeVdm = 1;
    ASSERT_TRUE(open());
    EXPECT_EQ("first\n", shown());

    // Shorter, different content with no final line end shows that Refresh replaces the old text
    // rather than adding to it.
    writeFile("second\r\nline");
    child<QPushButton>("m_bnRefreshCustom")->click();
    EXPECT_EQ("second\nline", shown());
    QFile::remove(path);
    // With the file gone, Refresh keeps the last text instead of emptying the editor.
    child<QPushButton>("m_bnRefreshCustom")->click();
    EXPECT_EQ("second\nline", shown());

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    child<QPushButton>("m_bnEditCustom")->click();
    // The handler registration is global and points at a local object, so it is removed before
    // catcher goes out of scope. The file was deleted above, yet the click still handed over its
    // URL.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(1, catcher.urls.size());
    EXPECT_EQ(QUrl::fromLocalFile(path), catcher.urls[0]);
}

TEST_F(USBPDSettingsPage, OkAndDefaultBytes) {
    USBPDSettingsBlob& s = param->blob();
    // Seeds values that OK has to overwrite: SVID count, sample rate, layout selector and exponent
    // all differ from what is expected after it.
    s.decodeVdm = 1;
    s.show5b = 1;
    s.svidCount = 3;
    s.svids[0] = 0xFF01;
    s.header.sampleRate = 50000000;
    s.header.layoutSelector = 0;
    s.setupExponent = 0;
    s.header.dataRate = 600000;
    ASSERT_TRUE(open());
    cChannelWidget* ch = page->m_channelWidget;
    // The edit field shows the stored rate divided by 2000: 600000 appears as 300, and 250 typed
    // below is stored as 500000.
    EXPECT_EQ(QString("300"), ch->m_DataRateEdit->text());
    // This box is hidden on the page but still carries show5b from the blob and back again on OK.
    EXPECT_TRUE(child<QCheckBox>("m_CK_5b")->isChecked());

    ch->setChannel(0, 3);
    ch->setChannel(1, 12);
    ch->m_DataRateEdit->setText("250");
    page->m_thresWidget->setThreshold(800);
    page->SettingOK();
    EXPECT_EQ(3, s.cc1Channel);
    EXPECT_EQ(12, s.cc2Channel);
    // One bit for each chosen channel: 8 | 4096 = 4104.
    EXPECT_EQ((1 << 3) | (1 << 12), s.header.channelMask);
    EXPECT_EQ(500000, s.header.dataRate);
    EXPECT_EQ(1, s.show5b);
    EXPECT_EQ(1, s.decodeVdm);
    EXPECT_EQ(0, s.svidCount);
    EXPECT_EQ(0, s.header.extPort);
    EXPECT_EQ(6, s.setupExponent);
    EXPECT_EQ(800, s.header.laThreshold);
    EXPECT_EQ(10000000u, s.header.sampleRate);
    EXPECT_EQ(32, s.header.layoutSelector);

    // Default resets the controls but not the definition text, and its values reach the blob
    // through the OK that follows.
    const std::string textBefore = shown();
    page->SettingDefault();
    EXPECT_EQ(textBefore, shown());
    EXPECT_TRUE(child<QPushButton>("m_bnEditCustom")->isEnabled());
    page->SettingOK();
    EXPECT_EQ(0, s.cc1Channel);
    EXPECT_EQ(1, s.cc2Channel);
    // Default channels 0 and 1 give 1 | 2 = 3.
    EXPECT_EQ(3, s.header.channelMask);
    EXPECT_EQ(500, s.header.laThreshold);
    EXPECT_EQ(600000, s.header.dataRate);
    EXPECT_EQ(0, s.show5b);
    EXPECT_EQ(0, s.decodeVdm);
}

} // namespace

#include "USBPDPanelsTest.moc"
