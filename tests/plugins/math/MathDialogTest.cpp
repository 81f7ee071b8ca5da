// The math settings dialog through its object, offscreen: the operator and
// condition buttons, building the Math List from the labels, the limits of
// the list and the parentheses, the configurations of "VqMath.txt" (Import,
// Delete, the names, the merge question answered through the box hook, a
// file that cannot be written) and the settings words OK stores.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/math/CMathDlg.h"
#include "plugins/math/CVkMath.h"
#include "plugins/math/MathConfigFile.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using vqmath::MathConfiguration;

namespace {

// One answered message box, kept so that a test can check its wording and the buttons it offered
// after the click has returned.
struct MathDlgBox {
    QString text;
    QMessageBox::StandardButtons buttons;
};
// Filled by the hook and read by the tests. It outlives a single test, so SetUp empties it, and a
// test that counts boxes in several stages clears it in between.
std::vector<MathDlgBox> g_mathDlgBoxes;
// What the next box answers. It has to be set before the click that raises the box, because the
// hook returns at once, inside that click.
QMessageBox::StandardButton g_mathDlgAnswer = QMessageBox::Ok;

// Stands in for a modal box: it records the question and returns the prepared answer, so
// okButton()->click() runs to its end without waiting for a user.
QMessageBox::StandardButton mathDlgAnswer(QWidget*, const QString&, const QString& text,
                                          QMessageBox::StandardButtons buttons) {
    g_mathDlgBoxes.push_back({text, buttons});
    return g_mathDlgAnswer;
}

// Reads the formula as the list stores it, with its "\r\n", from the item's user data; the visible
// text has no line end. The row must exist, which is why callers assert the count first.
std::string mathDlgItem(const QListWidget* list, int row) {
    return list->item(row)->data(Qt::UserRole).toString().toStdString();
}

// Callers join the result with commas, so a single comparison covers the number of entries, their
// order and their wording.
QStringList mathDlgTexts(const QComboBox* box) {
    QStringList t;
    for (int i = 0; i < box->count(); ++i)
        t << box->itemText(i);
    return t;
}

QStringList mathDlgTexts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}

// A label table of single channels P, Q, R, S and a working folder of the test's own.
class MathDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is handed the address of abortWord, so both are members of the fixture and
        // live equally long.
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 16;
        table.reset(new ChannelLabelTable);
        // Clears the whole table before four names and their kinds are filled in, so the remaining
        // rows and fields hold zeros and not heap contents.
        memset(table.get(), 0, sizeof *table);
        const char* names[4] = {"P", "Q", "R", "S"};
        for (int i = 0; i < 4; ++i) {
            table->rows[i].channel = i;
            table->rows[i].kind = VQ_LABEL_SINGLE;
            strcpy(table->rows[i].name, names[i]);
        }
        // The end marker in row 4 stops the reader after S. Moving it to row 0 makes the table
        // empty, as one test below does.
        table->rows[4].kind = VQ_LABEL_END;
        // The message carries the table's address as a 64-bit number, not its contents. A test may
        // therefore still change a row after SetUp, as long as it does so before it builds the
        // dialog.
        const uint64_t address = uint64_t(uintptr_t(table.get()));
        vqplugin::setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &address);
        // The trailing slash is needed because path() appends the file name directly.
        folder = dir.path().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
        vqplugin::setMessageBoxHook(mathDlgAnswer);
        g_mathDlgBoxes.clear();
        g_mathDlgAnswer = QMessageBox::Ok;
    }
    // Hook and message store are global to the process. They are reset here, while the table still
    // exists, so no later test finds the address of a freed table or has its boxes answered by
    // this file.
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        vqplugin::resetMsgStore();
    }
    std::string path() const { return folder + "VqMath.txt"; }
    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // alike here. Tests that care about the difference use QFile::exists.
    QByteArray fileBytes() const {
        QFile f(QString::fromStdString(path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<MathConfiguration> readBack() const {
        std::vector<MathConfiguration> list;
        int code = 0, count = 0;
        // EXPECT and not ASSERT, because ASSERT cannot leave a function that returns a value.
        // After a failed read the list is still returned, so callers assert its size before they
        // index it.
        EXPECT_TRUE(vqmath::readConfigurationList(path(), &list, &code, &count)) << code;
        return list;
    }
    // Settings that come from the list: configuration `current`, formula `item`.
    void fromList(int current, int item) {
        ctx.settingsFlags = vqmath::kFlagDialog | vqmath::kFlagConfigurationList | 0x08;
        // The configuration number, counted from 0, starts at bit 4: configuration 1 gives 0x11.
        ctx.settingWords[vqmath::kWordMode] = int32_t(1 | current << 4);
        // Result colour 4 sits in the low four bits, condition colour 6 in the next four and the
        // selected formula from bit 8 on.
        ctx.settingWords[vqmath::kWordColours] = int32_t(4 | 6 << 4 | item << 8 | 2 << 12);
        ctx.settingWords[vqmath::kWordRange] = 2 << 12;
    }
    // Picks by the shown text. findText gives -1 for an unknown text, which would leave the box
    // without a selection, so the text must match exactly, as in "(P + Q)".
    static void pick(QComboBox* box, const char* text) { box->setCurrentIndex(box->findText(text)); }
    // operand 1, the operator cycled to `op`, operand 2, "=".
    static void formula(CMathDlg& d, const char* a, int op, const char* b) {
        pick(d.operand1(), a);
        // The button only steps forward and keeps its operator between two calls, so the loop goes
        // round from wherever it stands. `op` must be an index into kOperatorTexts that the button
        // can reach, or the loop would not end.
        while (d.operatorButton()->text() != QLatin1String(vqmath::kOperatorTexts[op]))
            d.operatorButton()->click();
        pick(d.operand2(), b);
        d.equalButton()->click();
    }

    // The settings record shared with the dialog: the constructor reads it, and OK or Cancel
    // writes the result back into it.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    std::unique_ptr<ChannelLabelTable> table;
    // Deleted with its contents at the end of each test, so every test starts without a
    // "VqMath.txt".
    QTemporaryDir dir;
    std::string folder;
};

// Written as the file keeps them: names and operands end in "\n", formulas in "\r\n". The dialog
// shows the same texts without these line ends.
const MathConfiguration kMathDlgA{"A\n", {"P + Q\r\n"}, {"P\n", "Q\n"}};
const MathConfiguration kMathDlgB{"B\n", {"P - Q\r\n", "R x S\r\n"}, {"P\n"}};
const MathConfiguration kMathDlgC{"C\n", {"S / R\r\n"}, {"S\n"}};

} // namespace

TEST_F(MathDialog, OperatorAndConditionButtonsCycle) {
    CMathDlg d(&ctx);
    EXPECT_EQ(d.operatorButton()->text(), "+");
    EXPECT_EQ(d.conditionButton()->text(), "=");
    QStringList ops;
    // Twelve clicks make one full round and end on "+" again. The position in this order is the
    // number formula() takes: "+" is 0, "/" is 3, "AND" is 4 and "XOR" is 5.
    for (int i = 0; i < 12; ++i) {
        d.operatorButton()->click();
        ops << d.operatorButton()->text();
    }
    EXPECT_EQ(ops.join(' '), "- x / AND XOR OR NAND NOR XNOR << >> +");
    QStringList conditions;
    for (int i = 0; i < 5; ++i) {
        d.conditionButton()->click();
        conditions << d.conditionButton()->text();
    }
    EXPECT_EQ(conditions.join(' '), "< <= > >= =");
}

TEST_F(MathDialog, FreshSettingsShowTheDefaults) {
    CMathDlg d(&ctx);
    EXPECT_EQ(mathDlgTexts(d.operand1()).join(','), "P,Q,R,S");
    EXPECT_EQ(d.operand1()->currentIndex(), 0);
    EXPECT_EQ(d.from()->currentText(), "Buffer Head");
    EXPECT_EQ(d.to()->currentText(), "Buffer Tail");
    EXPECT_FALSE(d.invertBitOrder()->isChecked());
    EXPECT_TRUE(d.radix(1)->isChecked());
    EXPECT_EQ(d.resultColour()->currentIndex(), 4);
    EXPECT_EQ(d.conditionColour()->currentIndex(), 6);
    EXPECT_EQ(d.shiftMode()->currentText(), "Logic Shift");
    EXPECT_EQ(d.conditionValue()->text(), "0");
    EXPECT_EQ(d.mathList()->count(), 0);
    EXPECT_EQ(d.configureList()->count(), 0);

    // The second half looks at the defaults as raw words, on a record of its own that no dialog
    // has touched.
    DecodeDataSetting fresh;
    fakehost::initContext(&fresh, &abortWord);
    fresh.settingsFlags = 0x0100;
    CMathDlg::loadDefaults(&fresh);
    // loadDefaults adds its bit to the flags already there: 0x0100 becomes 0x0108.
    EXPECT_EQ(fresh.settingsFlags, 0x0108);
    // The 100 is 0x64, that is result colour 4 in the low four bits and condition colour 6 above
    // it, the same two indexes the dialog showed.
    EXPECT_EQ(std::vector<int32_t>(fresh.settingWords, fresh.settingWords + 5),
              (std::vector<int32_t>{0, 100, 1, 0, 0}));
}

TEST_F(MathDialog, WithoutLabelsTheOperandsAreDisabled) {
    // The reader stops at the first end marker, so Q, R and S in rows 1 to 3 are not offered
    // either.
    table->rows[0].kind = VQ_LABEL_END;
    CMathDlg d(&ctx);
    EXPECT_FALSE(d.operand1()->isEnabled());
    EXPECT_FALSE(d.operand2()->isEnabled());
    EXPECT_FALSE(d.addToOperandButton()->isEnabled());
    EXPECT_FALSE(d.deleteItemButton()->isEnabled());
    // Operand 1 adds no blank while its list is off.
    d.equalButton()->click();
    ASSERT_EQ(d.mathList()->count(), 1);
    // Both operands are empty, so the operator, the blank after it and the line end are all that
    // is left.
    EXPECT_EQ(mathDlgItem(d.mathList(), 0), "+ \r\n");
}

TEST_F(MathDialog, EqualAddsFormulasThatNestAsOperands) {
    CMathDlg d(&ctx);
    formula(d, "P", 0, "Q");
    ASSERT_EQ(d.mathList()->count(), 1);
    EXPECT_EQ(mathDlgItem(d.mathList(), 0), "P + Q\r\n");
    // A new formula becomes the current row, so the button that adds an operand takes the newest
    // one without a further selection.
    EXPECT_EQ(d.mathList()->currentRow(), 0);
    EXPECT_TRUE(d.addToOperandButton()->isEnabled());
    EXPECT_TRUE(d.deleteItemButton()->isEnabled());
    d.addToOperandButton()->click();
    // The selected formula goes into both operand boxes, wrapped in parentheses and without its
    // line end, and can then be picked like a label.
    EXPECT_EQ(mathDlgTexts(d.operand1()).join(','), "P,Q,R,S,(P + Q)");
    EXPECT_EQ(mathDlgTexts(d.operand2()).join(','), "P,Q,R,S,(P + Q)");
    formula(d, "(P + Q)", 2, "R");
    ASSERT_EQ(d.mathList()->count(), 2);
    EXPECT_EQ(mathDlgItem(d.mathList(), 1), "(P + Q) x R\r\n");
    EXPECT_EQ(d.mathList()->currentRow(), 1);
    d.addToOperandButton()->click();
    EXPECT_EQ(d.operand1()->itemText(5), "((P + Q) x R)");

    // Three ')' in the two operands together are refused with the message.
    d.operand2()->addItem("(S - P)");
    // Two ')' here and one in "(S - P)" make three.
    pick(d.operand1(), "((P + Q) x R)");
    pick(d.operand2(), "(S - P)");
    d.equalButton()->click();
    ASSERT_EQ(g_mathDlgBoxes.size(), 1u);
    EXPECT_EQ(g_mathDlgBoxes[0].text, "Max 2 Parenthese!");
    EXPECT_EQ(d.mathList()->count(), 2);
    // Two stay within the limit.
    pick(d.operand2(), "P");
    d.equalButton()->click();
    EXPECT_EQ(d.mathList()->count(), 3);
}

TEST_F(MathDialog, TheListHoldsEightAndDeletesDownToNone) {
    CMathDlg d(&ctx);
    // Operators 0 to 7 make the rows distinct: row 2 is "P x Q" and row 3 is "P / Q", which the
    // deletion below relies on.
    for (int i = 0; i < 8; ++i)
        formula(d, "P", i, "Q");
    ASSERT_EQ(d.mathList()->count(), 8);
    EXPECT_TRUE(d.addToOperandButton()->isEnabled());
    formula(d, "R", 0, "S"); // a ninth: nothing added, no message
    EXPECT_EQ(d.mathList()->count(), 8);
    EXPECT_TRUE(g_mathDlgBoxes.empty());
    // The refused ninth formula is what switches the button off; with exactly eight in the list it
    // was still on.
    EXPECT_FALSE(d.addToOperandButton()->isEnabled());

    d.mathList()->setCurrentRow(2);
    d.deleteItemButton()->click();
    EXPECT_EQ(d.mathList()->count(), 7);
    EXPECT_TRUE(d.addToOperandButton()->isEnabled());
    // After a deletion the last remaining row is selected, here row 6 of seven, not the neighbour
    // of the deleted one. The loop below needs this, since each click deletes the selected row.
    EXPECT_EQ(d.mathList()->currentRow(), 6);
    EXPECT_EQ(mathDlgItem(d.mathList(), 2), "P / Q\r\n");
    while (d.mathList()->count() > 0)
        d.deleteItemButton()->click();
    EXPECT_FALSE(d.addToOperandButton()->isEnabled());
    EXPECT_FALSE(d.deleteItemButton()->isEnabled());
    d.deleteItemButton()->click(); // disabled: nothing happens
    // Calls the slot directly, past the disabled button: on an empty list without a current row it
    // must do nothing.
    d.onDeleteItem();
    EXPECT_EQ(d.mathList()->count(), 0);
}

TEST_F(MathDialog, OpensOnTheStoredConfigurationImportsAndDeletes) {
    ASSERT_TRUE(vqmath::writeConfigurationList(path(), {kMathDlgA, kMathDlgB, kMathDlgC}));
    // Both numbers count from 0: configuration 1 is B and its formula 1 is "R x S".
    fromList(1, 1);
    // Replaces the range word set by fromList: from 1 and to 2 in the low byte, operator 3 ("/")
    // from bit 8 and condition 4 ("<=") from bit 12.
    ctx.settingWords[vqmath::kWordRange] = int32_t(0x21 | 3 << 8 | 4 << 12);
    CMathDlg d(&ctx);
    EXPECT_EQ(d.operatorButton()->text(), "/");
    EXPECT_EQ(d.conditionButton()->text(), "<=");
    EXPECT_EQ(d.from()->currentIndex(), 1);
    EXPECT_EQ(d.to()->currentIndex(), 2);
    EXPECT_EQ(mathDlgTexts(d.mathList()).join(','), "P - Q,R x S");
    EXPECT_EQ(d.mathList()->currentRow(), 1);
    EXPECT_EQ(mathDlgTexts(d.configureList()).join(','), "A,B,C");
    EXPECT_EQ(d.configureName()->text(), "B");
    EXPECT_EQ(d.currentConfiguration(), 1);

    d.configureList()->setCurrentRow(2);
    d.importButton()->click();
    EXPECT_EQ(d.currentConfiguration(), 2);
    EXPECT_EQ(mathDlgTexts(d.mathList()).join(','), "S / R");
    EXPECT_EQ(d.mathList()->currentRow(), 0);
    EXPECT_EQ(d.configureName()->text(), "C");

    // An earlier entry: the number stays and now denotes the entry past C.
    d.configureList()->setCurrentRow(0);
    d.deleteButton()->click();
    EXPECT_EQ(mathDlgTexts(d.configureList()).join(','), "B,C");
    EXPECT_EQ(d.currentConfiguration(), 2);
    EXPECT_EQ(d.configureName()->text(), "C");
    // The file changes only at OK.
    EXPECT_EQ(readBack().size(), 3u);

    // B has moved up to row 0. Importing it makes it the current configuration, so the deletion
    // that follows takes the other path and clears the Math List, the name and the current number.
    d.configureList()->setCurrentRow(0);
    d.importButton()->click();
    d.configureList()->setCurrentRow(0);
    d.deleteButton()->click(); // the current one
    EXPECT_EQ(d.currentConfiguration(), -1);
    EXPECT_EQ(d.mathList()->count(), 0);
    EXPECT_EQ(d.configureName()->text(), "Default");
    EXPECT_EQ(mathDlgTexts(d.configureList()).join(','), "C");

    // OK saves the empty "Default" beside C; no formula is selected, so
    // Analysis finds none.
    d.okButton()->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    const std::vector<MathConfiguration> back = readBack();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "C\n");
    EXPECT_EQ(back[1].name, "Default\n");
    EXPECT_TRUE(back[1].formulas.empty());
    // Without a selection the row is -1, and -1 shifted up by eight sets all 24 upper bits. The
    // cast to unsigned makes the shift back bring in zeros.
    EXPECT_EQ(uint32_t(ctx.settingWords[vqmath::kWordColours]) >> 8, 0xFFFFFFu);
    CVkMath math;
    // The decoder gets the very record that OK wrote, so both sides have to agree that row -1
    // means no formula.
    math.decode(&ctx);
    EXPECT_EQ(math.itemCount(), 0);
}

TEST_F(MathDialog, ConfigurationNames) {
    struct Case {
        const char* name;
        const char* message; // null: accepted
    };
    // The accepted name has to stay last. The cases share one folder, and once it has written the
    // file, the check of a refused name that no file exists would fail.
    const Case cases[] = {
        {"my cfg", "Configure Name can only enter digit, alphabet or bottom line"},
        {"", "Configure Name Can Not Be Empty"},
        {"cfg-1", "Configure Name can only enter digit, alphabet or bottom line"},
        {"Größe", "Configure Name can only enter digit, alphabet or bottom line"},
        {"my_cfg2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_mathDlgBoxes.clear();
        // Starting from 0 shows that a refused name leaves the dialog open and the record
        // unanswered.
        ctx.dialogResult = 0;
        ctx.settingsFlags = 0;
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        d.configureName()->setText(QString::fromUtf8(c.name));
        d.okButton()->click();
        if (c.message) {
            ASSERT_EQ(g_mathDlgBoxes.size(), 1u);
            EXPECT_EQ(g_mathDlgBoxes[0].text, c.message);
            EXPECT_EQ(g_mathDlgBoxes[0].buttons, QMessageBox::Ok);
            EXPECT_EQ(ctx.dialogResult, 0);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
        } else {
            EXPECT_TRUE(g_mathDlgBoxes.empty());
            EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
            const std::vector<MathConfiguration> back = readBack();
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0].name, "my_cfg2\n");
            EXPECT_EQ(back[0].formulas, std::vector<std::string>{"P + Q\r\n"});
            // All labels on offer are saved as operands, not just the P and Q the formula uses.
            EXPECT_EQ(back[0].operands, (std::vector<std::string>{"P\n", "Q\n", "R\n", "S\n"}));
            EXPECT_EQ(uint32_t(ctx.settingWords[vqmath::kWordMode]) >> 4, 0u);
        }
    }
}

// A label that never used the list merges into what other labels stored.
TEST_F(MathDialog, SavingMergesIntoTheFileAndAsksBeforeReplacing) {
    ASSERT_TRUE(vqmath::writeConfigurationList(path(), {kMathDlgA, kMathDlgB}));
    const QByteArray before = fileBytes();
    {
        // The same name with the same formulas: written as it is, no question.
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        d.configureName()->setText("A");
        d.okButton()->click();
        EXPECT_TRUE(g_mathDlgBoxes.empty());
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        // The stored A lists only P and Q while this dialog offers P to S. The bytes still match,
        // so a different operand list alone neither raises the question nor rewrites the entry.
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(uint32_t(ctx.settingWords[vqmath::kWordMode]) >> 4, 0u);
    }
    // The accepted dialog has left its flags in the record. Clearing them makes the next dialog
    // open as for a label without settings, with an empty Math List.
    ctx.settingsFlags = 0;
    ctx.dialogResult = 0;
    {
        // Other formulas: No keeps the dialog and the file.
        CMathDlg d(&ctx);
        formula(d, "R", 4, "S");
        d.configureName()->setText("B");
        g_mathDlgAnswer = QMessageBox::No;
        d.okButton()->click();
        ASSERT_EQ(g_mathDlgBoxes.size(), 1u);
        EXPECT_EQ(g_mathDlgBoxes[0].text, "This configure is already exist, Do You Want Yo Modify It?");
        EXPECT_EQ(g_mathDlgBoxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(ctx.dialogResult, 0);
        EXPECT_EQ(fileBytes(), before);
        // Yes replaces B and keeps A.
        g_mathDlgAnswer = QMessageBox::Yes;
        // The same dialog, not a new one: after No it still holds its formula and name, so a
        // second OK can go through.
        d.okButton()->click();
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        const std::vector<MathConfiguration> back = readBack();
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].formulas, kMathDlgA.formulas);
        EXPECT_EQ(back[1].formulas, std::vector<std::string>{"R AND S\r\n"});
        // B is replaced where it stood, so its number is still 1. A moved entry would make the
        // numbers stored by other labels point at the wrong configuration.
        EXPECT_EQ(uint32_t(ctx.settingWords[vqmath::kWordMode]) >> 4, 1u);
    }
    ctx.settingsFlags = 0;
    {
        // A new name is appended after the others.
        CMathDlg d(&ctx);
        formula(d, "S", 1, "P");
        d.configureName()->setText("New_1");
        d.okButton()->click();
        const std::vector<MathConfiguration> back = readBack();
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[2].name, "New_1\n");
        EXPECT_EQ(uint32_t(ctx.settingWords[vqmath::kWordMode]) >> 4, 2u);
    }
}

TEST_F(MathDialog, AFileThatCannotBeWrittenIsReportedAndChangesNothing) {
    ctx.settingsFlags = 0x0108;
    // Copied before the first dialog is built, so the comparison at the end covers both failed
    // attempts.
    const std::vector<int32_t> words(ctx.settingWords, ctx.settingWords + 7);
    // A damaged file: its message, and nothing written over it.
    QFile damaged(QString::fromStdString(path()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("garbage\n");
    damaged.close();
    const QByteArray damagedBytes = fileBytes();
    {
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        d.configureName()->setText("X");
        d.okButton()->click();
        // Only the number of boxes is checked here. The result of 0 and the unchanged bytes show
        // that OK stopped before writing.
        ASSERT_EQ(g_mathDlgBoxes.size(), 1u);
        EXPECT_EQ(ctx.dialogResult, 0);
        EXPECT_EQ(fileBytes(), damagedBytes);
    }
    g_mathDlgBoxes.clear();
    // The folder does not exist, so there is no old file to read and none can be created either.
    const std::string missing = folder + "no such folder/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, missing.c_str());
    {
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        d.configureName()->setText("X");
        d.okButton()->click();
        ASSERT_EQ(g_mathDlgBoxes.size(), 1u);
        EXPECT_EQ(g_mathDlgBoxes[0].text, "Can not write the configure file VqMath.txt");
        EXPECT_EQ(ctx.dialogResult, 0);
        EXPECT_EQ(ctx.settingsFlags, 0x0108);
        EXPECT_EQ(std::vector<int32_t>(ctx.settingWords, ctx.settingWords + 7), words);
    }
}

TEST_F(MathDialog, OkStoresTheSettingsWords) {
    // Values other than zero, so that the zeros expected in words 5 and 6 must come from OK.
    ctx.settingWords[5] = 55;
    ctx.settingWords[6] = 66;
    CMathDlg d(&ctx);
    formula(d, "P", 0, "Q");
    formula(d, "R", 5, "S");
    // Adding the second formula selected row 1. Going back to row 0 shows that the stored row
    // follows the selection, while the operator follows the button, which still reads "XOR".
    d.mathList()->setCurrentRow(0);
    d.configureName()->setText("Words");
    d.invertBitOrder()->setChecked(true);
    d.radix(2)->setChecked(true);
    d.shiftMode()->setCurrentIndex(3);
    d.resultColour()->setCurrentIndex(9);
    d.conditionColour()->setCurrentIndex(11);
    d.from()->setCurrentIndex(3);
    d.to()->setCurrentIndex(6);
    d.conditionButton()->click(); // "<"
    d.conditionValue()->setText("12h");
    d.okButton()->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags, 0x02 | 0x10 | 0x40 | 0x01 | 0x20);
    // From 3, to 6, operator 5 ("XOR") and condition 3. The stored condition is two above its
    // place in the button's cycle: "<" is at place 1 and gives 3, "<=" gives 4.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x3u | 6u << 4 | 5u << 8 | 3u << 12);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 9u | 11u << 4 | 0u << 8 | 3u << 12);
    EXPECT_EQ(ctx.settingWords[2], 3 | 0 << 4);
    // Words 3 and 4 are the upper and lower half of one 64-bit value; "12h" is 18 and fits in the
    // lower half.
    EXPECT_EQ(ctx.settingWords[3], 0);
    EXPECT_EQ(ctx.settingWords[4], 18);
    EXPECT_EQ(ctx.settingWords[5], 0);
    EXPECT_EQ(ctx.settingWords[6], 0);

    // Opened again, the dialog shows what was stored.
    CMathDlg again(&ctx);
    EXPECT_TRUE(again.invertBitOrder()->isChecked());
    EXPECT_TRUE(again.radix(2)->isChecked());
    EXPECT_EQ(again.shiftMode()->currentIndex(), 3);
    EXPECT_EQ(again.resultColour()->currentIndex(), 9);
    EXPECT_EQ(again.conditionColour()->currentIndex(), 11);
    EXPECT_EQ(again.from()->currentIndex(), 3);
    EXPECT_EQ(again.to()->currentIndex(), 6);
    EXPECT_EQ(again.operatorButton()->text(), "XOR");
    EXPECT_EQ(again.conditionButton()->text(), "<");
    EXPECT_EQ(again.conditionValue()->text(), "12h");
    EXPECT_EQ(mathDlgTexts(again.mathList()).join(','), "P + Q,R XOR S");
    EXPECT_EQ(again.mathList()->currentRow(), 0);
    EXPECT_EQ(again.configureName()->text(), "Words");
}

TEST_F(MathDialog, ConditionValues) {
    struct Case {
        const char* text;
        int64_t value;
        uint32_t form; // 0x40 hexadecimal, 0x80 decimal
        const char* shown;
    };
    // A final h or H selects hexadecimal, even when no digits precede it. Sixteen F digits fill
    // all 64 bits and read as -1; one digit more does not fit and gives 0. Decimal text is taken
    // up to both limits of int64_t, and 9223372036854775808, one past the upper limit, gives 0.
    const Case cases[] = {
        {"12h", 18, 0x40, "12h"},
        {"-5", -5, 0x80, "-5"},
        {"0", 0, 0x80, "0"},
        {"1AH", 26, 0x40, "1Ah"},
        {"FFFFFFFFFFFFFFFFh", -1, 0x40, "FFFFFFFFFFFFFFFFh"},
        {"10000000000000000h", 0, 0x40, "0h"},
        {"1g", 0, 0x80, "0"},
        {"12x", 0, 0x80, "0"},
        {"hh", 0, 0x40, "0h"},
        {"9223372036854775807", INT64_MAX, 0x80, "9223372036854775807"},
        {"-9223372036854775808", INT64_MIN, 0x80, "-9223372036854775808"},
        {"9223372036854775808", 0, 0x80, "0"},
        {"12345678901234567890", 0, 0x80, "0"},
        {"-", 0, 0x80, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.settingsFlags = 0;
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        // Every round saves the same name with the same formula, so from the second round on the
        // entry already in the file is accepted without the replace question.
        d.configureName()->setText("Cond");
        d.conditionValue()->setText(c.text);
        d.okButton()->click();
        ASSERT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(ctx.settingsFlags & 0xC0u, c.form);
        // Both halves are made unsigned first. For -5 the lower word is negative, and widening it
        // directly would fill the upper half with ones whatever word 3 holds.
        const int64_t stored =
            int64_t(uint64_t(uint32_t(ctx.settingWords[3])) << 32 | uint32_t(ctx.settingWords[4]));
        EXPECT_EQ(stored, c.value);
        // The text is rebuilt from the value and the form bit, which is why "1AH" comes back as
        // "1Ah" and "12x" as "0".
        CMathDlg again(&ctx);
        EXPECT_EQ(again.conditionValue()->text(), c.shown);
    }
}

TEST_F(MathDialog, CancelAndEscapeLeaveTheRecord) {
    ctx.settingsFlags = 0x0108;
    for (int way = 0; way < 3; ++way) {
        // Each way of closing must set the result itself, so the value left by the previous round
        // is removed.
        ctx.dialogResult = 0;
        CMathDlg d(&ctx);
        formula(d, "P", 0, "Q");
        d.configureName()->setText("Never");
        if (way == 0)
            d.cancelButton()->click();
        else if (way == 1)
            d.reject(); // Escape and closing end here
        else {
            // The dialog has to be visible first: QDialog turns a close into reject() only while
            // it is shown.
            d.show();
            d.close();
        }
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED) << way;
        EXPECT_EQ(ctx.settingsFlags, 0x0108);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
    }
}

// The earlier layout: its Math List and trailer, under the name "Default".
TEST_F(MathDialog, OpensOnTheEarlierFileLayout) {
    std::string body = "P + Q\r\n(P + Q) x R\r\nfield,1,";
    vqplugin::LabelRecord r;
    memset(&r, 0, sizeof r);
    r.size = 128;
    strcpy(r.name, "P");
    r.channels[0] = 0;
    r.channels[1] = 0xFF;
    // The first line gives the offset at which the record starts, and that offset includes the
    // line itself. The body has 28 bytes, so the passes give 30, then 31 once the number has two
    // digits, and 31 again.
    long n = 0;
    for (int pass = 0; pass < 3; ++pass)
        n = long(std::to_string(n).size() + 1 + body.size());
    // The record is added with its size because it contains zero bytes. After it come result
    // colour 3, from 2, to 1, condition colour 5, the value 7 and "<", in the order the checks
    // below confirm.
    std::string text = std::to_string(n) + "\n" + body +
                       std::string(reinterpret_cast<const char*>(&r), sizeof r) + "0\n3\n2\n1\n5\n7\n<\n1\n";
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
    f.close();
    // Only the dialog flag is set, not the one for the configuration list, so the settings come
    // from the trailer in the file.
    ctx.settingsFlags = vqmath::kFlagDialog;
    CMathDlg d(&ctx);
    EXPECT_EQ(mathDlgTexts(d.mathList()).join(','), "P + Q,(P + Q) x R");
    EXPECT_EQ(d.mathList()->currentRow(), 1);
    EXPECT_EQ(d.resultColour()->currentIndex(), 3);
    EXPECT_EQ(d.from()->currentIndex(), 2);
    EXPECT_EQ(d.to()->currentIndex(), 1);
    EXPECT_EQ(d.conditionColour()->currentIndex(), 5);
    EXPECT_EQ(d.conditionValue()->text(), "7");
    EXPECT_EQ(d.conditionButton()->text(), "<");
    EXPECT_EQ(mathDlgTexts(d.configureList()).join(','), "Default");
    EXPECT_EQ(d.configureName()->text(), "Default");
    EXPECT_TRUE(d.addToOperandButton()->isEnabled());
}

TEST_F(MathDialog, ChineseTexts) {
    // A default-constructed QLocale copies the current default. It is put back at the end so that
    // tests running later do not get Chinese texts.
    const QLocale saved;
    for (const auto& [locale, title] : {std::pair<const char*, const char*>{"zh_TW", "數學運算設定"},
                                        {"zh_CN", "数学运算设置"},
                                        {"en_US", "Math Settings"}}) {
        // Set before the dialog is built, since the title is checked right after construction.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        CMathDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(title)) << locale;
    }
    QLocale::setDefault(saved);
}
