// "APML Rev. 1.06 Settings" driven through its object: the defaults an
// opening record receives, OK's words, Default writing at once, Cancel, the
// refused record of another size; and ConfigDialog run modally through the
// export.
#include "ApmlPlugin.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/apml/VqAPMLDlg.h"
#include "tests/common/ModalAnswer.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include <cstring>

namespace {

// Message boxes seen so far as "title|text". The list is shared by the hook and the tests, so
// SetUp empties it before each one.
QStringList& apmlBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the real message box: it notes the text and answers Ok at once, so a test never
// waits for a user.
QMessageBox::StandardButton apmlAnswer(QWidget*, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons) {
    apmlBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

class ApmlDialog : public ::testing::Test {
protected:
    // Leaves a record without the 0x1000 flag, which the dialog takes as one with no settings of
    // this plug-in; storeChoices() makes the other kind. Sixteen channels give the spin boxes
    // their top value of 15.
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 16;
        ctx.settingsFlags = 0;
        ctx.dialogResult = 0;
        vqplugin::setMessageBoxHook(apmlAnswer);
        apmlBoxes().clear();
    }
    // The hook is global to the process, so it is taken out again before another fixture runs.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a widget by class and object name, so both are part of what these tests rely on:
    // renaming a widget in the dialog breaks them.
    template <class T> static T* child(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A record holding this plug-in's settings, none of them the defaults.
    void storeChoices() {
        // 0x1000 marks the record as holding settings, and without it the dialog would overwrite
        // the values below with its defaults. Word 0 = 0x53 is start selector 3 and end selector
        // 5; word 1 gives command colour 0xA up to data colour 0; word 2 = 6 is PEC and Ignore
        // glitch.
        ctx.settingsFlags = 0x1000;
        ctx.roleChannels[0] = 6;
        ctx.roleChannels[1] = 9;
        ctx.settingWords[0] = 0x53;
        ctx.settingWords[1] = int32_t(0x0FEDCBAu);
        ctx.settingWords[2] = 6;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

// In the order of the colour digits in word 1, lowest first: entry i belongs to bits 4i to 4i + 3.
// With 0xA654321 the command gets 1 and the data gets 0xA.
const char* const kColourNames[] = {"colourCommand", "colourAddress", "colourReadWrite", "colourStartStop",
                                    "colourAck",     "colourPec",     "colourData"};

// The fields start with values other than the defaults, so the checks can tell a default that was
// written from one that happened to be there.
TEST_F(ApmlDialog, OpeningARecordWithoutSettingsWritesTheDefaults) {
    ctx.roleChannels[0] = 7;
    ctx.roleChannels[1] = 8;
    ctx.settingWords[0] = 0x21;
    ctx.settingWords[1] = 0x1111111;
    ctx.settingWords[2] = 7;
    // Nothing is clicked: building the dialog is enough to write the defaults into the record.
    VqAPMLDlg d(&ctx);
    EXPECT_EQ(d.windowTitle(), "APML Rev. 1.06 Settings");
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0xA654321u);
    EXPECT_EQ(ctx.settingWords[2], 0);
    EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->maximum(), 15);
    EXPECT_EQ(child<QLabel>(d, "sdaLabel")->text(), " CH 1");
    for (int i = 0; i < 7; ++i) {
        QComboBox* c = child<QComboBox>(d, kColourNames[i]);
        EXPECT_EQ(c->count(), 16) << kColourNames[i];
        EXPECT_EQ(c->currentIndex(), int((0xA654321u >> (4 * i)) & 0xF)) << kColourNames[i];
    }
    // The seven entries of the position table, no more.
    QComboBox* from = child<QComboBox>(d, "rangeFrom");
    QStringList entries;
    for (int i = 0; i < from->count(); ++i)
        entries << from->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Buffer Head", "Cursor Trigger(T)", "Cursor A", "Cursor B", "Cursor C",
                                    "Cursor D", "Cursor E"}));
    EXPECT_FALSE(child<QCheckBox>(d, "eightBit")->isChecked());
    EXPECT_EQ(child<QCheckBox>(d, "eightBit")->text(), "8-bit addressing (Include R/W in Address)");
}

// Goes the whole way round: stored words to widgets, changed widgets, and back to words through
// OK.
TEST_F(ApmlDialog, StoredChoicesShowAndOkWritesTheWords) {
    storeChoices();
    VqAPMLDlg d(&ctx);
    EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 6);
    EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 9);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 5);
    EXPECT_EQ(child<QComboBox>(d, "colourCommand")->currentIndex(), 0xA);
    EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 0x0);
    EXPECT_FALSE(child<QCheckBox>(d, "eightBit")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "pec")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "ignoreGlitch")->isChecked());

    // Steps from 6 to 7 and thereby also checks that the label follows the spin box.
    child<QSpinBox>(d, "sclChannel")->stepUp();
    EXPECT_EQ(child<QLabel>(d, "sclLabel")->text(), " CH 7");
    child<QCheckBox>(d, "eightBit")->setChecked(true);
    child<QCheckBox>(d, "pec")->setChecked(false);
    child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
    child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
    // The indexes 9 to 15 go into the digits from the lowest up, which makes 0xFEDCBA9. Index 15
    // in the top digit also shows that the full range of a digit survives.
    for (int i = 0; i < 7; ++i)
        child<QComboBox>(d, kColourNames[i])->setCurrentIndex(9 + i);
    child<QPushButton>(d, "okButton")->click();
    EXPECT_EQ(ctx.roleChannels[0], 7);
    EXPECT_EQ(ctx.roleChannels[1], 9);
    EXPECT_EQ(ctx.settingsFlags, 0x1000);
    // Start index 2 in the low digit and end index 6 in the next one.
    EXPECT_EQ(ctx.settingWords[0], 0x62);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0xFEDCBA9u);
    EXPECT_EQ(ctx.settingWords[2], 5) << "8-bit addressing and Ignore glitch";
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

// Default changes the record itself and not only the widgets, so Cancel afterwards drops the edits
// made since but does not bring the earlier settings back.
TEST_F(ApmlDialog, DefaultWritesAtOnceAndCancelKeepsIt) {
    storeChoices();
    ctx.settingWords[0] = 0x07; // a start selector past the position table
    VqAPMLDlg d(&ctx);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0xA654321u);
    EXPECT_EQ(ctx.settingWords[2], 0);
    EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 0);
    EXPECT_FALSE(child<QCheckBox>(d, "pec")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 0xA);
    // An edit made after Default, which Cancel must not store: channel 1 stays at 1 and does not
    // become 12.
    child<QSpinBox>(d, "sdaChannel")->setValue(12);
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0xA654321u);
}

TEST_F(ApmlDialog, RecordOfAnotherSizeIsRefusedUntouched) {
    // The size field is how the dialog recognises a record layout it knows.
    ctx.size = 1024;
    // A value that is neither accepted nor cancelled, so that a write of either result would show
    // in the comparison.
    ctx.dialogResult = 7;
    DecodeDataSetting before;
    // Copies the record byte for byte, padding included, so that the memcmp at the end compares
    // like with like.
    memcpy(&before, &ctx, sizeof ctx);
    VqAPMLDlg d(&ctx);
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(apmlBoxes(), QStringList{"|Plugin Version Incompatible!"});
    // Called directly, since the dialog was refused and no button was clicked; none of the three
    // may write to the record.
    d.onDefault();
    d.accept();
    d.reject();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}

class ApmlConfigExport : public ApmlPluginTest {};

TEST_F(ApmlConfigExport, ConfigDialogRunsModallyAndOkStores) {
    auto configDialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
    ASSERT_NE(configDialog, nullptr);
    m_ctx.channelCount = 16;
    bool acted = false;
    // Has to be set up before the export is called, because that call returns only after the
    // dialog has closed. The flag acted then shows that a dialog did appear.
    sxatest::answerNextModal([&](QWidget* d) {
        acted = true;
        d->findChild<QCheckBox*>(QStringLiteral("ignoreGlitch"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        return true;
    });
    configDialog(&m_ctx);
    EXPECT_TRUE(acted);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Only Ignore glitch was ticked on top of the default settings from SetUp, so the word is 4
    // alone.
    EXPECT_EQ(m_ctx.settingWords[2], 4);
    EXPECT_EQ(m_ctx.settingsFlags, 0x1000);
}

} // namespace
