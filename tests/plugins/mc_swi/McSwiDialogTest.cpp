// "Microchip_SWI Settings" driven through its object: the stored mark, the
// defaults, OK's words, Default, Cancel and its size; and ConfigDialog run modally through the export.
#include "McSwiPlugin.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mc_swi/MC_SWIDlg.h"
#include "tests/common/ModalAnswer.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QLayout>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include <cstring>

namespace {

// Boxes seen by the hook, each kept as "title|text". The list is static and outlives a test, so
// SetUp empties it.
QStringList& swiBoxes() {
    static QStringList b;
    return b;
}
// Takes the place of a real message box, which would block the run waiting for a click. It answers
// Ok whichever buttons were offered.
QMessageBox::StandardButton swiAnswer(QWidget*, const QString& title, const QString& text,
                                      QMessageBox::StandardButtons) {
    swiBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

// Runs the dialog directly on a settings record the fixture owns, without loading the plug-in
// library. Because ctx is a member, each test starts from a fresh record.
class SwiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 16;
        ctx.settingsFlags = 0;
        ctx.dialogResult = 0;
        // The hook is shared by the whole process, so TearDown takes it out again; otherwise later
        // tests would get this file's answers.
        vqplugin::setMessageBoxHook(swiAnswer);
        swiBoxes().clear();
    }
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a control by object name and type. It returns a value, so it can use EXPECT but not
    // ASSERT: a missing control is reported and null is returned, and the callers that use the
    // result in place would then dereference null.
    template <class T> static T* child(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Stored by the dialog: channel 6, from Cursor A to Cursor E, colours 9 and 12.
    void storeChoices() {
        ctx.roleChannels[0] = 6;
        // Selectors sit in word 0: the start in bits 16-19, the end in bits 20-23, with the
        // dialog's mark 0x08000000 above them. Start 2 and end 6 make 0x08620000.
        ctx.settingWords[0] = int32_t(0x08000000u | 2u << 16 | 6u << 20);
        ctx.settingWords[1] = 0x1234;
        // The low nibble is the colour from the device, the high nibble the colour to it: 0xC9
        // gives 9 and 12.
        ctx.settingWords[2] = 0xC9;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(SwiDialog, StoredMarkDecidesWhatShows) {
    storeChoices();
    {
        MC_SWIDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "Microchip_SWI Settings");
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 6);
        // Sixteen channels are numbered from 0, so the highest choice is 15.
        EXPECT_EQ(child<QSpinBox>(d, "channel")->maximum(), 15);
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text(), " CH 6");
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 6);
        EXPECT_EQ(child<QComboBox>(d, "colourFromDevice")->currentIndex(), 9);
        EXPECT_EQ(child<QComboBox>(d, "colourToDevice")->currentIndex(), 12);
        EXPECT_EQ(child<QComboBox>(d, "dataSheet")->currentText(), "ATECC608B");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->itemText(0), "Buffer Tail");
    }
    // Bits 28-31 set: not the dialog's mark, so the defaults show.
    ctx.settingWords[0] = int32_t(0x18000000u | 2u << 16);
    // The record still holds channel 6 and colours 0xC9. Showing 0, 2 and 5 instead proves that a
    // wrong mark makes the dialog pass over the channel and the colours too, not just the range in
    // the marked word.
    MC_SWIDlg d(&ctx);
    EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(d, "colourFromDevice")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "colourToDevice")->currentIndex(), 5);
}

TEST_F(SwiDialog, OkWritesTheWords) {
    storeChoices();
    MC_SWIDlg d(&ctx);
    // One step from the stored 6 gives 7, and the label has to follow without any other call.
    child<QSpinBox>(d, "channel")->stepUp();
    EXPECT_EQ(child<QLabel>(d, "channelLabel")->text(), " CH 7");
    child<QComboBox>(d, "rangeFrom")->setCurrentIndex(1);
    child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
    child<QComboBox>(d, "colourFromDevice")->setCurrentIndex(14);
    child<QComboBox>(d, "colourToDevice")->setCurrentIndex(1);
    child<QPushButton>(d, "okButton")->click();
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.roleChannels[0], 7);
    // Start 1 and end 3 with the mark make 0x08310000.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x08000000u | 1u << 16 | 3u << 20);
    // storeChoices put 0x1234 here, so a 0 shows that OK really writes this word.
    EXPECT_EQ(ctx.settingWords[1], 0);
    // From the device 14 (0xE) goes low, to the device 1 goes high.
    EXPECT_EQ(ctx.settingWords[2], 0x1E);
    EXPECT_EQ(ctx.settingsFlags & 1, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(SwiDialog, DefaultThenCancelKeepsTheRecord) {
    storeChoices();
    // A value other than 1, so that the write made by Default can be seen.
    ctx.roleCount = 3;
    MC_SWIDlg d(&ctx);
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(ctx.roleCount, 1); // the one word Default writes
    EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(d, "colourFromDevice")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "colourToDevice")->currentIndex(), 5);
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // The controls showed channel 0 and the default colours when Cancel was clicked, so the stored
    // 6 and 0xC9 prove that neither button copied them into the record.
    EXPECT_EQ(ctx.roleChannels[0], 6);
    EXPECT_EQ(ctx.settingWords[2], 0xC9);
}

// At its own size every control lies inside the dialog.
TEST_F(SwiDialog, ControlsFitTheDialog) {
    MC_SWIDlg d(&ctx);
    d.show(); // laid out as shown, under the offscreen platform
    d.resize(d.sizeHint());
    // Places the controls at once; otherwise the geometry read below could date from before the
    // resize.
    d.layout()->activate();
    EXPECT_LE(d.width(), 700);
    EXPECT_LE(d.height(), 700);
    for (const char* name : {"channel", "channelLabel", "dataSheet", "colourFromDevice", "colourToDevice",
                             "rangeFrom", "rangeTo", "okButton", "cancelButton", "defaultButton"}) {
        QWidget* w = child<QWidget>(d, name);
        ASSERT_NE(w, nullptr);
        // A control may be nested in another widget, so its corner is mapped into the dialog's
        // coordinates before the two rectangles are compared.
        const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
        EXPECT_TRUE(d.rect().contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width()
                                          << "x" << r.height() << " in " << d.width() << "x" << d.height();
    }
    d.hide();
}

// Adds nothing to its base, which loads the plug-in; the name just groups the test of the export.
class SwiConfigExport : public McSwiPluginTest {};

TEST_F(SwiConfigExport, ConfigDialogRunsModallyAndOkStores) {
    m_ctx.channelCount = 16;
    bool acted = false;
    // The answer is set up before the call, since configDialog does not return until its dialog
    // closes. `acted` shows that a dialog really opened.
    sxatest::answerNextModal([&](QWidget* d) {
        acted = true;
        d->findChild<QSpinBox*>(QStringLiteral("channel"))->setValue(4);
        d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        return true;
    });
    configDialog(&m_ctx);
    EXPECT_TRUE(acted);
    EXPECT_EQ(m_ctx.roleChannels[0], 4);
    // The mark alone: both range selectors are 0, buffer head and buffer tail.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x08000000u);
}

} // namespace
