// The USB PD settings dialog offscreen, through its object names: a new
// block, a block without the Extended Header colour, Default and the "VDM"
// box, the words OK writes, Cancel, and the definitions file: the default
// copy written only where there is none, Refresh and Edit; the plug-in's
// ConfigDialog and DefaultSettings exports as the host calls them.
#include "engine/foundation/SafeSaveFile.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "plugins/usb_pd/VdmDefinitionTable.h"
#include "plugins/usb_pd/cVqUSB_PDDlg.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// QDesktopServices calls a URL handler by slot name on a QObject, so this class needs Q_OBJECT and
// a slot that takes a QUrl. It records the URLs and starts nothing. Q_OBJECT in a .cpp file also
// needs the UsbPdDialogTest.moc include at the end.
class UsbPdUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

// Texts of the message boxes in the order they came up. The list lives outside the fixture because
// the hook that fills it is a free function; SetUp() empties it so that a count starts from zero
// in each test.
QStringList g_usbPdBoxes;

// Takes the place of the modal box: it notes the text and answers Ok at once, so no test blocks
// waiting for a click.
QMessageBox::StandardButton usbPdAnswer(QWidget*, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
    g_usbPdBoxes << text;
    return QMessageBox::Ok;
}

// Indexed by colour role, so the order must follow the role numbers. Entry 5, for example, is the
// combo box for kColourExtendedHeader.
const char* const kUsbPdColourNames[] = {"colourPreamble",    "colourSopEop", "colourHeader",
                                         "colourDataObjects", "colourCrc",    "colourExtendedHeader"};

// The dialog works on the fixture's context through a pointer, so the context has to outlive it.
// The dialog is therefore declared last, and TearDown() drops it earlier still.
class UsbPdDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // folder of its own.
        ASSERT_TRUE(dir.isValid());
        g_usbPdBoxes.clear();
        vqplugin::setMessageBoxHook(usbPdAnswer);
        vqplugin::resetMsgStore();
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, (dir.path() + "/").toUtf8().constData());
        path = dir.filePath("USBPD_VDM.txt");
        std::memset(&context, 0, sizeof context);
        context.size = VQ_DECODE_DATA_SETTING_SIZE;
        context.channelCount = 16;
        // Neither 0 nor 1, the two results the dialog writes, so a test can tell whether the field
        // was touched at all.
        context.dialogResult = -1;
    }
    void TearDown() override {
        // The dialog goes first, while the message hook and the message store it was opened with
        // are still in place.
        dialog.reset();
        SafeSaveFile::setWriteFailHook(nullptr);
        vqplugin::setMessageBoxHook(nullptr);
        vqplugin::resetMsgStore();
    }

    // The new dialog is built before the assignment destroys the previous one. A test that needs
    // the old one gone first calls dialog.reset() itself.
    void open() { dialog = std::make_unique<cVqUSB_PDDlg>(&context); }
    // Finds a widget by its object name, so these names are part of what the tests fix. EXPECT is
    // used because the ASSERT macros return without a value and do not compile in a function that
    // returns one.
    template <class T> T* child(const char* name) {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
    int colourShown(int role) { return child<QComboBox>(kUsbPdColourNames[role])->currentIndex(); }
    std::string shownText() { return child<QPlainTextEdit>("definitions")->toPlainText().toStdString(); }
    // The file is opened without QIODevice::Text, so "\r\n" reaches the disk as given and can be
    // compared byte for byte with fileBytes().
    void writeFile(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The "<missing>" marker keeps an absent file apart from an empty one, which would read as an
    // empty array.
    QByteArray fileBytes() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Channels 5 and 9 differ from the defaults 0 and 1, so a dialog that showed its defaults in
    // place of the stored block would be noticed.
    void setInitialised(uint16_t flags, uint32_t range, uint32_t colours) {
        context.settingsFlags = flags;
        context.roleChannels[0] = 5;
        context.roleChannels[1] = 9;
        context.settingWords[usb_pd::kWordRange] = int32_t(range);
        context.settingWords[usb_pd::kWordColours] = int32_t(colours);
    }

    QTemporaryDir dir;
    QString path;
    DecodeDataSetting context;
    std::unique_ptr<cVqUSB_PDDlg> dialog;
};

// Brings file bytes to the form QPlainTextEdit returns, where a line ends in "\n" alone. The
// argument is taken by value because replace() changes it in place.
std::string usbPdLines(QByteArray bytes) {
    return bytes.replace("\r\n", "\n").toStdString();
}

// With settingsFlags at 0 the block counts as new. Its range nibbles 0x23 are dropped and its
// option bit survives in the word although the box is shown clear. Of 0x77FFFFFF the six low
// nibbles become 543210 and the top 77 stays, which gives 0x77543210.
TEST_F(UsbPdDialog, NewBlockOpensWithTheDefaultsAndResultOne) {
    context.settingWords[usb_pd::kWordRange] = int32_t(0x23u | usb_pd::kOptionDetailReport);
    context.settingWords[usb_pd::kWordColours] = int32_t(0x77FFFFFFu);
    open();
    EXPECT_EQ(QStringLiteral("USB PD  Ver. 1.0, Rev. 3.2 Settings"), dialog->windowTitle());
    EXPECT_EQ(0, child<QSpinBox>("cc1Channel")->value());
    EXPECT_EQ(1, child<QSpinBox>("cc2Channel")->value());
    EXPECT_EQ(15, child<QSpinBox>("cc1Channel")->maximum());
    EXPECT_EQ(QStringLiteral(" CH 1"), child<QLabel>("cc2Label")->text());
    EXPECT_EQ(0, child<QComboBox>("rangeFrom")->currentIndex());
    EXPECT_EQ(0, child<QComboBox>("rangeTo")->currentIndex());
    for (int role = 0; role < usb_pd::kDialogColourRoles; ++role)
        EXPECT_EQ(role, colourShown(role)) << role;
    EXPECT_FALSE(child<QCheckBox>("detailReport")->isChecked());
    // The defaults went into the block: channels, nibbles and colours, the
    // options and the colour nibbles 6 and 7 as they were.
    EXPECT_EQ(1, context.dialogResult);
    EXPECT_EQ(usb_pd::kFlagInitialised, context.settingsFlags);
    EXPECT_EQ(0, context.roleChannels[0]);
    EXPECT_EQ(1, context.roleChannels[1]);
    EXPECT_EQ(usb_pd::kOptionDetailReport, uint32_t(context.settingWords[usb_pd::kWordRange]));
    EXPECT_EQ(0x77543210u, uint32_t(context.settingWords[usb_pd::kWordColours]));
}

// Range 0x52 holds "from" in the low nibble (2) and "to" in the next (5). Colours sit one nibble
// per role from the low end, so 0x99ABCDEF shows F, E, D, C, B, A for roles 0 to 5, and the two
// top nibbles belong to no dialog role.
TEST_F(UsbPdDialog, StoredBlockIsShownAndOkWritesItsWords) {
    setInitialised(usb_pd::kFlagInitialised | usb_pd::kFlagExtendedColour,
                   0x00000052u | usb_pd::kOptionShow5b | usb_pd::kOptionVdm, 0x99ABCDEFu);
    context.settingWords[usb_pd::kWordMoreColours] = int32_t(0x12345678u);
    context.settingWords[usb_pd::kWordStrict] = 1;
    writeFile("mine\r\n");
    open();
    EXPECT_EQ(5, child<QSpinBox>("cc1Channel")->value());
    EXPECT_EQ(9, child<QSpinBox>("cc2Channel")->value());
    EXPECT_EQ(QStringLiteral(" CH 9"), child<QLabel>("cc2Label")->text());
    EXPECT_EQ(2, child<QComboBox>("rangeFrom")->currentIndex());
    EXPECT_EQ(5, child<QComboBox>("rangeTo")->currentIndex());
    const int shown[] = {0xF, 0xE, 0xD, 0xC, 0xB, 0xA};
    for (int role = 0; role < usb_pd::kDialogColourRoles; ++role)
        EXPECT_EQ(shown[role], colourShown(role)) << role;
    EXPECT_TRUE(child<QCheckBox>("show5b")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("detailReport")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("vdm")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("strict")->isChecked());
    EXPECT_EQ("mine\n", shownText());
    // Opening an initialised block leaves the result alone, unlike opening a new one, which sets
    // it to 1.
    EXPECT_EQ(-1, context.dialogResult);

    child<QSpinBox>("cc1Channel")->setValue(3);
    child<QComboBox>("rangeTo")->setCurrentIndex(1);
    // The CRC colour is role 4, so only nibble 4 changes on OK: 0x99ABCDEF becomes 0x99A7CDEF.
    // Likewise "to" set to 1 turns range 0x52 into 0x12.
    child<QComboBox>("colourCrc")->setCurrentIndex(7);
    child<QCheckBox>("show5b")->setChecked(false);
    child<QCheckBox>("detailReport")->setChecked(true);
    child<QCheckBox>("strict")->setChecked(false);
    child<QPushButton>("okButton")->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ(1, context.dialogResult);
    EXPECT_EQ(7, context.settingsFlags);
    EXPECT_EQ(3, context.roleChannels[0]);
    EXPECT_EQ(9, context.roleChannels[1]);
    EXPECT_EQ(0x00000012u | usb_pd::kOptionDetailReport | usb_pd::kOptionVdm,
              uint32_t(context.settingWords[usb_pd::kWordRange]));
    EXPECT_EQ(0x99A7CDEFu, uint32_t(context.settingWords[usb_pd::kWordColours]));
    EXPECT_EQ(0x12345678u, uint32_t(context.settingWords[usb_pd::kWordMoreColours]));
    EXPECT_EQ(0, context.settingWords[usb_pd::kWordStrict]);
    // The editor held "mine\n", yet the file keeps its "\r\n": OK does not write the text back.
    EXPECT_EQ(QByteArray("mine\r\n"), fileBytes());
}

// Without kFlagExtendedColour the sixth nibble is not taken as a colour. The stored E in
// 0x00EDCBA9 is passed over for colour 5, and OK then stores that, giving 0x005DCBA9.
TEST_F(UsbPdDialog, OlderBlockShowsTheExtendedHeaderColourFive) {
    setInitialised(usb_pd::kFlagInitialised, 0, 0x00EDCBA9u);
    open();
    EXPECT_EQ(9, colourShown(usb_pd::kColourPreamble));
    EXPECT_EQ(5, colourShown(usb_pd::kColourExtendedHeader));
    // Shown, not written, until OK.
    EXPECT_EQ(0x00EDCBA9u, uint32_t(context.settingWords[usb_pd::kWordColours]));
    child<QPushButton>("okButton")->click();
    EXPECT_EQ(0x005DCBA9u, uint32_t(context.settingWords[usb_pd::kWordColours]));
}

// Default acts on two levels. The widgets go to their defaults with "VDM" left ticked, while the
// block gets its channels, range nibbles, colours and flags at once. Option bits and the strict
// word in the block wait for OK, which is why they still read as set here after the boxes have
// been cleared.
TEST_F(UsbPdDialog, DefaultClearsTheOptionsButVdmAndWritesTheBlock) {
    setInitialised(usb_pd::kFlagInitialised | usb_pd::kFlagExtendedColour,
                   0x34u | usb_pd::kOptionShow5b | usb_pd::kOptionDetailReport | usb_pd::kOptionVdm,
                   0x00FFFFFFu);
    context.settingWords[usb_pd::kWordStrict] = 1;
    open();
    child<QPushButton>("defaultButton")->click();
    EXPECT_EQ(0, child<QSpinBox>("cc1Channel")->value());
    EXPECT_EQ(1, child<QSpinBox>("cc2Channel")->value());
    EXPECT_EQ(QStringLiteral(" CH 0"), child<QLabel>("cc1Label")->text());
    EXPECT_EQ(0, child<QComboBox>("rangeFrom")->currentIndex());
    for (int role = 0; role < usb_pd::kDialogColourRoles; ++role)
        EXPECT_EQ(role, colourShown(role)) << role;
    EXPECT_FALSE(child<QCheckBox>("show5b")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("detailReport")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("strict")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("vdm")->isChecked());
    // The block holds the defaults already, its options and strict word as they were.
    EXPECT_EQ(1, context.dialogResult);
    EXPECT_EQ(1, context.settingsFlags);
    EXPECT_EQ(0x543210u, uint32_t(context.settingWords[usb_pd::kWordColours]));
    EXPECT_EQ(usb_pd::kOptionShow5b | usb_pd::kOptionDetailReport | usb_pd::kOptionVdm,
              uint32_t(context.settingWords[usb_pd::kWordRange]));
    EXPECT_EQ(1, context.settingWords[usb_pd::kWordStrict]);

    // Cancel after Default: result 0, the defaults stay.
    child<QPushButton>("cancelButton")->click();
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_EQ(0, context.dialogResult);
    EXPECT_EQ(0, context.roleChannels[0]);
}

// The whole record is compared as bytes, so a stray write to a field that no widget shows would
// fail as well. The result is the one field Cancel may change, hence the 0 put into the saved
// copy.
TEST_F(UsbPdDialog, CancelStoresNothing) {
    setInitialised(usb_pd::kFlagInitialised | usb_pd::kFlagExtendedColour, 0x21u, 0x00123456u);
    DecodeDataSetting before;
    std::memcpy(&before, &context, sizeof context);
    open();
    child<QSpinBox>("cc1Channel")->setValue(2);
    child<QCheckBox>("strict")->setChecked(true);
    child<QPushButton>("cancelButton")->click();
    EXPECT_EQ(0, context.dialogResult);
    before.dialogResult = 0;
    EXPECT_EQ(0, std::memcmp(&before, &context, sizeof context));
}

// Whether the default copy is written depends on the option and on the file together. It appears
// for the option off with no file; an existing file is never overwritten, and with the option on a
// missing file stays missing.
TEST_F(UsbPdDialog, DefinitionsFileForTheOption) {
    const QByteArray builtIn = defaultVdmDefinitionFile();
    ASSERT_TRUE(builtIn.startsWith(QByteArray(53, '=') + "\r\nVelqor USB PD VDM v1.01\r\n"));
    // The version line differs from the built-in text and the next line holds a non-ASCII
    // character in UTF-8, so a mix-up with the default copy or a wrong text decoding would show.
    const QByteArray own = "Velqor USB PD VDM v1.0\r\n\xc3\xa9 mine\r\n";
    struct Case {
        const char* what;
        bool vdm, fileBefore;
        std::string shown;
        QByteArray fileAfter;
    } cases[] = {
        {"option on, no file: nothing written, nothing shown", true, false, "", "<missing>"},
        {"option on, own file shown", true, true, usbPdLines(own), own},
        {"option off, no file: the default copy written and shown", false, false, usbPdLines(builtIn),
         builtIn},
        {"option off, own file kept and shown", false, true, usbPdLines(own), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's dialog and file must both be gone before the block is set up, or the
        // new dialog would find a file that the case says is absent.
        dialog.reset();
        QFile::remove(path);
        if (c.fileBefore)
            writeFile(own);
        setInitialised(usb_pd::kFlagInitialised, c.vdm ? usb_pd::kOptionVdm : 0u, 0);
        open();
        EXPECT_EQ(c.shown, shownText());
        EXPECT_EQ(c.fileAfter, fileBytes());
        EXPECT_EQ(c.vdm, child<QCheckBox>("vdm")->isChecked());
        for (const char* name : {"definitions", "refresh", "edit"})
            EXPECT_EQ(c.vdm, child<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(g_usbPdBoxes.isEmpty());

    // The last case left the box clear.
    child<QCheckBox>("vdm")->click();
    for (const char* name : {"definitions", "refresh", "edit"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    child<QCheckBox>("vdm")->click();
    EXPECT_FALSE(child<QWidget>("refresh")->isEnabled());
}

// The write hook returns false, so the default copy fails to reach the disk. The text shown must
// then come from the built-in definitions, one box must name the file, and no partial file may be
// left behind.
TEST_F(UsbPdDialog, AFailedDefaultCopyIsReportedAndTheDefaultShown) {
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    setInitialised(usb_pd::kFlagInitialised, 0, 0);
    open();
    EXPECT_EQ(usbPdLines(defaultVdmDefinitionFile()), shownText());
    ASSERT_EQ(1, g_usbPdBoxes.size());
    EXPECT_TRUE(g_usbPdBoxes[0].contains("USBPD_VDM.txt"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UsbPdDialog, RefreshRereadsAndEditHandsTheFileToTheDesktop) {
    writeFile("first\r\n");
    setInitialised(usb_pd::kFlagInitialised, usb_pd::kOptionVdm, 0);
    open();
    EXPECT_EQ(dir.filePath("USBPD_VDM.txt"), dialog->definitionFilePath());
    EXPECT_EQ("first\n", shownText());
    // Typed edits are not saved.
    child<QPlainTextEdit>("definitions")->setPlainText("typed");
    writeFile("second\r\nline");
    child<QPushButton>("refresh")->click();
    EXPECT_EQ("second\nline", shownText());
    // Refresh with no file empties the editor instead of keeping the last text read.
    QFile::remove(path);
    child<QPushButton>("refresh")->click();
    EXPECT_EQ("", shownText());

    UsbPdUrlCatcher catcher;
    // Claims the "file" scheme for the length of the click, so that no real editor starts. The
    // handler must be removed again before the local catcher goes out of scope.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    child<QPushButton>("edit")->click();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(1, catcher.urls.size());
    EXPECT_EQ(QUrl::fromLocalFile(path), catcher.urls[0]);
}

// A default-constructed QLocale copies the current default, which is put back at the end for later
// tests. The locale is set before open() both times, and the first title is copied out before the
// second dialog replaces the first.
TEST_F(UsbPdDialog, ChineseTextsFollowTheLocale) {
    const QLocale before;
    setInitialised(usb_pd::kFlagInitialised, usb_pd::kOptionVdm, 0);
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    open();
    const QString traditional = dialog->windowTitle();
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    open();
    const QString simplified = child<QPushButton>("refresh")->text();
    QLocale::setDefault(before);
    EXPECT_EQ(QString::fromUtf8("USB PD  Ver. 1.0, Rev. 3.2 \xE8\xA8\xAD\xE5\xAE\x9A"), traditional);
    EXPECT_EQ(QString::fromUtf8("\xE5\x88\xB7\xE6\x96\xB0"), simplified);
}

// setDefaults() is static and needs no dialog. Flags 6 become 1, range 0xE0000066 keeps its top
// bits as 0xE0000000, and colours 0xABCDEFFF keep the top byte as 0xAB543210. The strict word is
// untouched, and a null block has to be accepted.
TEST(UsbPdDefaults, DefaultSettingsRoutine) {
    DecodeDataSetting c;
    std::memset(&c, 0, sizeof c);
    c.size = VQ_DECODE_DATA_SETTING_SIZE;
    c.settingsFlags = 6;
    c.roleChannels[0] = 7;
    c.roleChannels[1] = 7;
    c.settingWords[usb_pd::kWordRange] = int32_t(0xE0000066u);
    c.settingWords[usb_pd::kWordColours] = int32_t(0xABCDEFFFu);
    c.settingWords[usb_pd::kWordStrict] = 1;
    cVqUSB_PDDlg::setDefaults(&c);
    EXPECT_EQ(1, c.settingsFlags);
    EXPECT_EQ(1, c.dialogResult);
    EXPECT_EQ(0, c.roleChannels[0]);
    EXPECT_EQ(1, c.roleChannels[1]);
    EXPECT_EQ(0xE0000000u, uint32_t(c.settingWords[usb_pd::kWordRange]));
    EXPECT_EQ(0xAB543210u, uint32_t(c.settingWords[usb_pd::kWordColours]));
    EXPECT_EQ(1, c.settingWords[usb_pd::kWordStrict]);
    cVqUSB_PDDlg::setDefaults(nullptr);

    // Roles 8 and above are in the second colour word.
    usb_pd::UsbPdSettings s(&c);
    // Role 9 is the second nibble of its word, so 0xC lands as 0xC0. Role 16 lies past both words:
    // storing it does nothing a later read could see, and reading it gives 0.
    s.setColour(9, 0xC);
    EXPECT_EQ(0xC0u, uint32_t(c.settingWords[usb_pd::kWordMoreColours]));
    EXPECT_EQ(0xCu, s.colour(9));
    s.setColour(16, 1);
    EXPECT_EQ(0u, s.colour(16));
}

// Drives the built library through its exported functions only, as a host would. The record first
// gets its defaults from DefaultSettings, then goes through ConfigDialog, and is checked after
// each step.
TEST_F(UsbPdDialog, PluginExportsRunTheDialogOnTheRecord) {
    PluginLibrary lib("VqUSB_PD64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto setMsgInfo = lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto configDialog = lib.fn<PFN_ConfigDialog>("ConfigDialog");
    ASSERT_TRUE(setMsgInfo && defaults && configDialog);

    EXPECT_EQ(0, defaults(nullptr));
    ASSERT_EQ(1, defaults(&context));
    EXPECT_EQ(1, context.settingsFlags);
    EXPECT_EQ(1, context.roleChannels[1]);
    EXPECT_EQ(0x543210, context.settingWords[usb_pd::kWordColours]);

    // The plug-in's own message store names the folder of the file.
    const QByteArray folder = (dir.path() + "/").toUtf8();
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    bool answered = false;
    // The answer has to be registered before ConfigDialog is called, because that call stays
    // inside the modal dialog until something closes it. The "VDM" option is still off when the
    // dialog opens, so the default definitions are written to the folder and shown.
    sxatest::answerNextModal([&](QWidget* d) {
        answered = true;
        EXPECT_EQ(usbPdLines(defaultVdmDefinitionFile()),
                  d->findChild<QPlainTextEdit*>("definitions")->toPlainText().toStdString());
        d->findChild<QSpinBox*>("cc2Channel")->setValue(4);
        d->findChild<QCheckBox*>("vdm")->setChecked(true);
        d->findChild<QPushButton*>("okButton")->click();
        return true;
    });
    // Cleared so that the accepted result below can come only from this run and not from
    // DefaultSettings.
    context.dialogResult = 0;
    configDialog(&context);
    EXPECT_TRUE(answered);
    EXPECT_EQ(VQ_DIALOG_ACCEPTED, context.dialogResult);
    EXPECT_EQ(7, context.settingsFlags);
    EXPECT_EQ(4, context.roleChannels[1]);
    EXPECT_EQ(usb_pd::kOptionVdm, uint32_t(context.settingWords[usb_pd::kWordRange]));
    EXPECT_EQ(defaultVdmDefinitionFile(), fileBytes());
    // Unloaded last, since the function pointers above point into the library.
    lib.unload();
}

} // namespace

#include "UsbPdDialogTest.moc"
#include "tests/plugins/PluginLibraryTest.h"
