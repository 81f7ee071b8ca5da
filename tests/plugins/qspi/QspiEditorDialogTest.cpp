// The QSPI configuration editor through its object, offscreen: the image page
// from its file and a stored block with the mode rule, Save's checks and
// Cancel; the user-defined-format page from QSPI_Params.csv, the stage flow,
// in-place editing (Enter, Esc, leaving the cell, the choice list), the CMD
// count, the preset, Load and Save JSON keeping a set's other profiles, Save;
// and the settings dialog's OK storing what the editor saved.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/CQSPIStructuredCfgDlg.h"
#include "plugins/qspi/QSPIDlg.h"
#include "plugins/qspi/QspiSettings.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <cstring>

namespace {

using namespace qspi;

// A function-local static keeps the list alive across tests in the process, so SetUp clears it.
// Tests that check one step's message also clear it by hand just before that step.
QStringList& editorBoxes() {
    static QStringList b;
    return b;
}
// Records the box as "title|text" and answers at once, so a test run does not stop at a modal box.
// A test reads from the list both that a message came and its exact wording.
QMessageBox::StandardButton editorAnswer(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons) {
    editorBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}
// SetUp does not reset this path, so a test sets it before each loadJson or saveJson that is to
// use another file.
QString& editorNextFile() {
    static QString f;
    return f;
}
// Load and Save both get their path here; the bool goes unused. The checks are EXPECT and not
// ASSERT, because ASSERT returns without a value and does not compile in a function that returns
// one.
QString editorFileAnswer(QWidget*, bool, const QString&, const QString& filter, const QString& suffix) {
    EXPECT_EQ(filter, "JSON files (*.json)");
    EXPECT_EQ(suffix, "json");
    return editorNextFile();
}

class QspiEditor : public ::testing::Test {
protected:
    // Zeroed words hold no valid block, so a dialog opened on them shows the file's values. The
    // empty path likewise means that no JSON profile is selected.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        vqplugin::setMessageBoxHook(editorAnswer);
        vqplugin::setFileDialogHook(editorFileAnswer);
        editorBoxes().clear();
        std::memset(m_words, 0, sizeof m_words);
        std::memset(m_path, 0, sizeof m_path);
    }
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        vqplugin::setFileDialogHook(nullptr);
    }
    // The QFile goes out of scope on return, which flushes and closes it before a caller opens the
    // path again.
    QString file(const char* name, const char* text) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Sending the key alone is not enough: the cell's text is written from a queued call, so a
    // check made before processEvents would still see the old text.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents(); // the delegate writes on its next turn
    }
    // A missing item gives "?", which differs from an empty cell, so a wrong index fails the
    // comparison instead of dereferencing null.
    static QString cell(const QTableWidget* t, int r, int c) {
        return t->item(r, c) ? t->item(r, c)->text() : "?";
    }

    QTemporaryDir m_dir;
    uint32_t m_words[kWordCount];
    // Room for 127 characters and the terminator, the limit behind the dialog's refusal of long
    // paths.
    char m_path[128];
};

// Byte sizes turn into bit lengths: 1, 3, 0 and End show as 8, 24, 0 and End. There are no colour
// or rate rows, so those cells come from the page's defaults.
const char kEditorCsv[] = "[Type],2\n[Name],READ\n[Value],03\n[Byte Size],1,3,0,End\n"
                          "[Table],Cmd,Addr,Dummy,Data\n[Width],1,1,1,4\n[Bit Mapping],2,2,2,1\n";

TEST_F(QspiEditor, ImagePageModeRuleSaveAndCancel) {
    const QString path = file("VqQSPI.txt", "#VSYNC:AA\n#HSYNC:BB\n#WIDTH:0\n#RGB565\n");
    {
        CQSPIStructuredCfgDlg d(path, CQSPIStructuredCfgDlg::kImageMode, true, m_words, nullptr);
        EXPECT_EQ(d.windowTitle(), "Image Restoration Configuration");
        EXPECT_TRUE(d.syncModeButton()->isChecked());
        EXPECT_FALSE(d.imageEdit(0)->isEnabled());
        EXPECT_TRUE(d.imageEdit(2)->isEnabled());
        EXPECT_TRUE(d.autoLine()->isEnabled());
        EXPECT_EQ(d.imageEdit(2)->text(), "AA");
        EXPECT_EQ(d.rgbFormat()->currentText(), "RGB565");
        EXPECT_EQ(d.rgbOrder()->currentText(), "RBG");
        d.cmdModeButton()->click();
        EXPECT_TRUE(d.imageEdit(0)->isEnabled());
        EXPECT_FALSE(d.imageEdit(2)->isEnabled());
        EXPECT_EQ(d.imageEdit(2)->text(), "AA"); // the disabled edits keep their values
        d.syncModeButton()->click();
        // Width 0 from the file: Save tells it and stays open, the words untouched.
        d.accept();
        // result() starts as Rejected, and a refused Save does not touch it. That is how the test
        // tells a dialog that stayed open from one that was accepted.
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(editorBoxes(), QStringList{"VqQSPI64|Width and Height must be greater than zero."});
        EXPECT_EQ(m_words[kImageWidthWord], 0u);
        d.imageEdit(4)->setText("240");
        d.accept();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(m_words[kImageWidthWord], 240u);
    // In VSYNC / HSYNC mode the VSYNC value takes the place of CMD 1, so #VSYNC:AA lands in the
    // first command word, with flag bit 0 marking the mode.
    EXPECT_EQ(m_words[kImageCommand1Word], 0xAAu);
    EXPECT_EQ(m_words[kImageFlagsWord] & 1u, 1u);
    EXPECT_TRUE(isFormatBlockValid(m_words));

    // Opened again, the stored block wins over the file; Cancel keeps the words.
    uint32_t before[kWordCount];
    std::memcpy(before, m_words, sizeof before);
    CQSPIStructuredCfgDlg again(path, CQSPIStructuredCfgDlg::kImageMode, true, m_words, nullptr);
    // The file still says #WIDTH:0, so 240 can have come from the stored block alone.
    EXPECT_EQ(again.imageEdit(4)->text(), "240");
    again.imageEdit(4)->setText("9");
    again.reject();
    EXPECT_EQ(std::memcmp(before, m_words, sizeof before), 0);
}

TEST_F(QspiEditor, UserPageFillsEditsAndCounts) {
    const QString csv = file("QSPI_Params.csv", kEditorCsv);
    CQSPIStructuredCfgDlg d(csv, CQSPIStructuredCfgDlg::kUserDefineMode, true, m_words, m_path);
    d.show();
    // Qt moves keyboard focus only within the active window. Without this call the later setFocus
    // calls would not produce the focus-out that writes a cell.
    QApplication::setActiveWindow(&d);
    QTableWidget* cmds = d.commandList();
    QTableWidget* stages = d.stageList();
    EXPECT_EQ(d.windowTitle(), "User Define Format Configuration");
    EXPECT_EQ(d.profileIdEdit()->text(), "2");
    ASSERT_EQ(cmds->rowCount(), 1);
    EXPECT_EQ(cell(cmds, 0, 3), "24");
    // A byte over 4 lines takes 8 / 4 = 2 clock edges; the same sum gives 8 edges for the one-line
    // Cmd stage in the preview.
    EXPECT_EQ(cell(stages, 3, 5), "Until CS HIGH; 4 I/O lines; 2 CLK edges/byte (auto)");
    EXPECT_TRUE(d.stageFlow()->text().startsWith("Stage Flow for CMD #1 (shared Stage header)\nCS LOW\n"));
    EXPECT_TRUE(d.preview()->text().startsWith("Cmd - Bit Mapping 2  (1 I/O line, 8 CLK edges/byte)"));
    EXPECT_EQ(d.capacity()->text(), "1 / 16 CMD rows; Compact: value 00-FF, fixed Stage 0-240 bits/End");
    EXPECT_EQ(d.pathLine()->text(), "No JSON profile selected");

    // Enter writes the cell, trimmed; the flow follows.
    cmds->edit(cmds->model()->index(0, 2));
    auto* edit = qobject_cast<QLineEdit*>(d.openCellEditor());
    ASSERT_TRUE(edit);
    edit->setText(" 16 ");
    key(edit, Qt::Key_Return);
    EXPECT_EQ(cell(cmds, 0, 2), "16");
    EXPECT_EQ(cell(stages, 0, 5), "16 bits; 16 CLK edges; 1 I/O line");
    // Esc drops it.
    cmds->edit(cmds->model()->index(0, 2));
    // The editor has to be fetched again for each edit, since the earlier one was closed by Enter
    // and its pointer must not be reused.
    edit = qobject_cast<QLineEdit*>(d.openCellEditor());
    ASSERT_TRUE(edit);
    edit->setText("00");
    key(edit, Qt::Key_Escape);
    EXPECT_EQ(cell(cmds, 0, 2), "16");
    EXPECT_EQ(d.openCellEditor(), nullptr);
    // Leaving the cell writes it.
    cmds->edit(cmds->model()->index(0, 4));
    edit = qobject_cast<QLineEdit*>(d.openCellEditor());
    ASSERT_TRUE(edit);
    // The cell editor needs the focus first; otherwise moving it to the profile id would not count
    // as leaving the cell.
    edit->setFocus();
    edit->setText("00");
    d.profileIdEdit()->setFocus();
    QApplication::processEvents();
    // Leaving the cell stores the text as typed, even though "00" is no valid length. The result
    // column reports it as Invalid, and the checks wait for Save.
    EXPECT_EQ(cell(cmds, 0, 4), "00");
    EXPECT_EQ(cell(stages, 2, 5), "Invalid");
    // The choice list of I/O Lines.
    stages->edit(stages->model()->index(2, 2));
    auto* box = qobject_cast<QComboBox*>(d.openCellEditor());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 4);
    box->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the test
    // emits it to have the choice written. Index 3 of 1, 2, 4, 8 is "8".
    emit box->activated(3);
    EXPECT_EQ(cell(stages, 2, 2), "8");
    // The result column takes no editor.
    EXPECT_FALSE(stages->item(0, 5)->flags() & Qt::ItemIsEditable);

    d.commandCountEdit()->setText("20");
    // setText does not emit editingFinished either. The count 20 is then held to 16, and the empty
    // text further down becomes 1.
    emit d.commandCountEdit()->editingFinished();
    ASSERT_EQ(cmds->rowCount(), 16);
    EXPECT_EQ(cell(cmds, 15, 0), "label_15");
    EXPECT_EQ(cell(cmds, 15, 2), "16"); // the last row's lengths
    EXPECT_EQ(cmds->selectedItems().first()->row(), 15);
    d.commandCountEdit()->setText("");
    emit d.commandCountEdit()->editingFinished();
    EXPECT_EQ(cmds->rowCount(), 1);
    d.commandCountSpin()->setValue(3);
    EXPECT_EQ(cmds->rowCount(), 3);
    EXPECT_EQ(d.commandCountEdit()->text(), "3");

    cmds->selectRow(1);
    // The preset changes the selected command row, here row 1, but also the Data stage that all
    // rows share. Its label "Data" is replaced by "stage_3", and the selection and the preview
    // move to it.
    d.applyPreset();
    EXPECT_EQ(cell(cmds, 1, 2), "32");
    EXPECT_EQ(cell(cmds, 1, 5), "End");
    EXPECT_EQ(cell(stages, 3, 0), "stage_3");
    EXPECT_EQ(cell(stages, 3, 2), "4");
    EXPECT_EQ(stages->selectedItems().first()->row(), 3);
    EXPECT_TRUE(d.preview()->text().startsWith("stage_3 - Bit Mapping 1  (4 I/O lines, 2 CLK edges/byte)"));
}

TEST_F(QspiEditor, JsonLoadSaveKeepOtherProfilesAndSaveStores) {
    const QString csv = file("QSPI_Params.csv", kEditorCsv);
    // A set file holding profile 1 only.
    QSPIProfileSet set;
    setProfileSetDefaults(&set);
    set.activeProfileId = 1;
    // The reader refuses a set whose active profile is not marked present or whose slot number and
    // profileId differ, so these fields have to agree.
    set.present[1] = 1;
    set.profiles[1].profileId = 1;
    set.profiles[1].commandCount = 1;
    std::strcpy(set.profiles[1].commands[0].reportLabel, "OTHER");
    const QString json = m_dir.filePath("set.json");
    char error[160] = {};
    ASSERT_TRUE(writeProfileSetFile(json.toUtf8().constData(), &set, error, sizeof error)) << error;

    CQSPIStructuredCfgDlg d(csv, CQSPIStructuredCfgDlg::kUserDefineMode, true, m_words, m_path);
    editorNextFile() = json;
    // The file already holds a set, so saving merges: profile 2, named by [Type] in the CSV, is
    // added and made active, while profile 1 stays as it was.
    d.saveJson();
    EXPECT_TRUE(editorBoxes().isEmpty()) << qPrintable(editorBoxes().join('\n'));
    EXPECT_EQ(QString::fromUtf8(d.editorPath()), json);
    EXPECT_EQ(d.pathLine()->toolTip(), json);
    QSPIProfileSet back;
    ASSERT_TRUE(readProfileSetFile(json.toUtf8().constData(), &back, error, sizeof error)) << error;
    EXPECT_EQ(back.activeProfileId, 2);
    EXPECT_TRUE(back.present[1]);
    EXPECT_STREQ(back.profiles[1].commands[0].reportLabel, "OTHER");
    EXPECT_TRUE(back.present[2]);
    EXPECT_STREQ(back.profiles[2].commands[0].reportLabel, "READ");

    // A path of 128 characters is refused; nothing changes.
    editorNextFile() = m_dir.filePath(QString(128, 'x') + ".json");
    // The name alone has 128 + 5 = 133 characters. No such file exists, yet the message is about
    // the length, so the length is checked before the file is opened.
    d.loadJson();
    EXPECT_EQ(editorBoxes(), QStringList{"VqQSPI64|The JSON path is too long to store in this capture."});
    EXPECT_EQ(QString::fromUtf8(d.editorPath()), json);

    // Loading shows the set's active profile.
    d.commandCountSpin()->setValue(4);
    editorNextFile() = json;
    // The count was raised to 4 first, so falling back to one row proves that the page was really
    // replaced.
    d.loadJson();
    EXPECT_EQ(d.commandList()->rowCount(), 1);
    EXPECT_EQ(cell(d.commandList(), 0, 0), "READ");
    EXPECT_EQ(cell(d.stageList(), 3, 0), "Data");

    // A file that is not a set is not overwritten.
    const QString junk = file("junk.json", "{ not json");
    editorNextFile() = junk;
    editorBoxes().clear();
    d.saveJson();
    EXPECT_EQ(editorBoxes().size(), 1);
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    EXPECT_EQ(j.readAll(), QByteArray("{ not json"));

    // Save: a failing rule keeps everything; then the block and the path go to the caller.
    d.commandList()->item(0, 1)->setText("1FF");
    editorBoxes().clear();
    // 1FF needs nine bits and the row has eight. The JSON saves above did not touch the caller's
    // words or path either; those change on an accepted Save.
    d.accept();
    EXPECT_EQ(editorBoxes(), QStringList{"VqQSPI64|Command Value does not fit in its Command Bit Length."});
    EXPECT_EQ(m_words[kFormatHeaderWord], 0u);
    EXPECT_EQ(m_path[0], 0);
    d.commandList()->item(0, 1)->setText("9F");
    d.accept();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_TRUE(isFormatBlockValid(m_words));
    // Four stages in the low bits, one command from bit 5, profile id 2 from bit 10. The path is
    // still set.json, so the refused junk file did not replace it.
    EXPECT_EQ(m_words[kFormatHeaderWord], 0xE0000004u | 1u << 5 | 2u << 10);
    EXPECT_EQ(QString::fromUtf8(m_path), json);
}

// What the editor saved reaches the record only through the settings dialog's OK.
TEST_F(QspiEditor, SettingsDialogOkStoresTheSavedBlock) {
    const QString csv = file("QSPI_Params.csv", kEditorCsv);
    const QByteArray folder = (m_dir.path() + "/").toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    EXPECT_EQ(QSPIDlg::editorFile(CQSPIStructuredCfgDlg::kUserDefineMode), csv);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    QSPIDlg dlg(&ctx);
    dlg.findChild<QRadioButton*>("userDefine")->click();
    // The hook is static and takes the place of a user in the editor: it edits one cell and
    // accepts. It must be set back to null, or later calls of openEditor would run it too.
    QSPIDlg::s_editorHook = [](CQSPIStructuredCfgDlg* e) {
        e->commandList()->item(0, 1)->setText("6B");
        e->accept();
    };
    dlg.openEditor(CQSPIStructuredCfgDlg::kUserDefineMode);
    QSPIDlg::s_editorHook = nullptr;
    // The dialog's built-in block (profile 0) stands over the file's profile id.
    EXPECT_NE(uint32_t(ctx.settingWords[kFormatHeaderWord]), 0xE0000004u | 1u << 5);
    // Up to here the edited block lives in the settings dialog; accept copies it into the record.
    dlg.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kFormatHeaderWord]), 0xE0000004u | 1u << 5);
    // 0x26B is the value 6B in the low eight bits plus 0x200, the mark that the row has a value.
    // The mask leaves out bit 8 and the length fields above.
    EXPECT_EQ(uint32_t(ctx.settingWords[14]) & 0x2FFu, 0x26Bu);
    EXPECT_TRUE(editorBoxes().isEmpty()) << qPrintable(editorBoxes().join('\n'));
}

} // namespace
