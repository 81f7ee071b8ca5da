// The "Save Waveform" dialog offscreen: its two forms, type switching and the
// option group, extensions, a missing folder, the range boxes and the codes
// they give, the estimate display, the browse proposals, the recent lists
// and the remembered choices.
#include "engine/foundation/SettingsStore.h"
#include "widgets/capturefiles/SaveAsSettingDlg.h"
#include "engine/core/SaveAsOption.h"
#include "engine/core/SysEnv.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Drives the save dialog through its child widgets without showing it, and checks what it
// displays, what it accepts and what it stores. A Case is built by chained calls, but the order of
// those calls does not matter: the first test applies the fields in its own fixed order of types,
// range, browse, typed path and OK. Hooks replace the file browser and the size estimator and
// record how they were called. The second test saves with one dialog and restores with others, so
// the settings file is the state they share.
constexpr qint64 kGiB = qint64(1) << 30;

// One use of the dialog: how it is made, what the user does, what follows.
// "@" in a path stands for the test's folder.
struct Case {
    // Null pointers and -1 in the fields below mostly mean that a step or check is left out; a
    // null estimateCall is different and demands that no estimate was asked for types 0 and 5.
    const char* name;
    // made
    int records = -1; // -1: the LA form
    // Letters of the cursors that are shown, in any order; the boxes list them by letter.
    const char* shown = "";
    const char* proposed = "@/cap.SXW";
    // The last one stored is the newest and is expected at the head of the list.
    std::vector<std::pair<const char*, const char*>> recent; // (prefix, path), stored in turn
    qint64 estimate = 0;
    // done
    std::vector<int> types;
    // Positions in the boxes, not the codes the dialog returns: with cursors B and D shown, index
    // 2 gives code 68, the letter D.
    int start = -1, end = -1; // LA range box indexes
    const char* edStart = nullptr;
    const char* edEnd = nullptr;
    // Null or empty both act as a cancelled browse; the click itself depends on browseCall.
    const char* browseAnswer = nullptr;
    const char* typed = nullptr;
    // expected
    const char* fileText = nullptr; // the file box before typing
    const char* startItems = nullptr;
    int options = -1; // option group: 0 hidden, 1 shown
    const char* estimateText = "";
    const char* estimateCall = nullptr; // "type:start:end" of the last estimate asked
    const char* browseCall = nullptr;   // "proposed|filter"
    bool okEnabled = true;
    bool accepted = true;
    // When null, neither the saved path nor the range and recent list are checked, even if the
    // dialog was accepted.
    const char* path = nullptr;
    int rangeStart = 0, rangeEnd = 0;
    const char* warning = "";
    int recentCount = -1; // entries of the chosen type's recent list after

    // Each setter below stores its values and returns the same object, so a row names just what
    // differs from the defaults.
    Case(const char* n) : name(n) {}
    Case& pa(int n) { return records = n, *this; }
    Case& cursors(const char* s) { return shown = s, *this; }
    Case& propose(const char* p) { return proposed = p, *this; }
    Case& withRecent(const char* prefix, const char* p) { return recent.push_back({prefix, p}), *this; }
    Case& estimating(qint64 bytes) { return estimate = bytes, *this; }
    Case& choose(std::vector<int> t) { return types = std::move(t), *this; }
    Case& range(int s, int e) { return start = s, end = e, *this; }
    Case& numbers(const char* s, const char* e) { return edStart = s, edEnd = e, *this; }
    // Sets the answer and the expected call together, since the click is made when an expected
    // call is given.
    Case& browse(const char* answer, const char* call) { return browseAnswer = answer, browseCall = call, *this; }
    Case& type(const char* t) { return typed = t, *this; }
    Case& showsFile(const char* t) { return fileText = t, *this; }
    Case& startBox(const char* items) { return startItems = items, *this; }
    Case& optionGroup(bool shownNow) { return options = shownNow ? 1 : 0, *this; }
    Case& showsEstimate(const char* t, const char* call) { return estimateText = t, estimateCall = call, *this; }
    // A disabled button is not clicked, so the dialog cannot be accepted either.
    Case& okDisabled() { return okEnabled = false, accepted = false, *this; }
    // OK stays enabled here: the refusal comes after the click, with a warning.
    Case& refused(const char* text) { return accepted = false, warning = text, *this; }
    Case& saves(const char* p, int s, int e) { return path = p, rangeStart = s, rangeEnd = e, *this; }
    Case& recentHolds(int n) { return recentCount = n, *this; }
};

class SaveAsDlg : public EnvFixture {
protected:
    // The folder must exist before a case runs, because the dialog refuses a path whose folder is
    // missing.
    void SetUp() override {
        EnvFixture::SetUp();
        root = tmp.path() + "/out";
        QDir().mkpath(root);
    }
    void TearDown() override {
        // The hook is static and refers to variables of the loop body, so it must not outlive the
        // test.
        SaveAsSettingDlg::s_browseHook = nullptr;
        EnvFixture::TearDown();
    }
    // Turns a path from the table into a real one; the same replacement serves expected texts such
    // as the browse call.
    QString at(const char* p) const { return QString::fromUtf8(p).replace('@', root); }
    QString root;
};

TEST_F(SaveAsDlg, FormsTypesRangesEstimatesAndPaths) {
    // A range code is 0 for a buffer end and the letter's character code for a cursor, so B is 66
    // and D is 68. Extensions are compared with case: data.TXT gets .txt added. Browsing swaps the
    // last extension in its proposal, run.1.SXW to run.1.m, while OK appends, so the cancelled
    // browse saves run.1.SXW.bin. The LA form keeps a start after the end, but the PA form swaps
    // its numbers and does not hold them to the record count: 300 passes with 250 records.
    const Case cases[] = {
        Case("LA, no cursor shown: the buffer ends only")
            .startBox("Buffer Start")
            .optionGroup(false)
            .saves("@/cap.SXW", 0, 0)
            .recentHolds(1),
        Case("cursors in letter order; a start after the end is kept")
            .cursors("DB")
            .estimating(1000)
            .choose({1})
            .range(2, 1)
            .type("@/t")
            .startBox("Buffer Start|Cursor B|Cursor D")
            .optionGroup(true)
            .showsEstimate("", "1:68:66")
            .saves("@/t.txt", 68, 66),
        Case("exactly 1 GiB is not shown")
            .estimating(kGiB)
            .choose({4})
            .showsEstimate("", "4:0:0")
            .saves("@/cap.SXW.bin", 0, 0),
        Case("one byte more shows 1GB")
            .estimating(kGiB + 1)
            .choose({2})
            .optionGroup(true)
            .showsEstimate("1GB", "2:0:0"),
        Case("one and a half GiB, Matlab: options hidden")
            .estimating(kGiB + kGiB / 2)
            .choose({3})
            .optionGroup(false)
            .showsEstimate("1.5GB", "3:0:0"),
        Case("no estimate for a capture file")
            .estimating(5 * kGiB)
            .choose({5})
            .optionGroup(true)
            .showsEstimate("", nullptr),
        Case("type 1 then 7 leaves the options shown").choose({1, 7}).type("@/x").optionGroup(true).saves(
            "@/x.bin", 0, 0),
        Case("type 3 then 8 leaves them hidden").choose({3, 8}).optionGroup(false),
        Case("data.TXT as text becomes data.TXT.txt").choose({2}).type("@/data.TXT").saves("@/data.TXT.txt", 0,
                                                                                           0),
        Case("x.sxw becomes x.sxw.SXW").type("@/x.sxw").saves("@/x.sxw.SXW", 0, 0),
        Case("a missing folder is refused and the dialog stays")
            .type("@/no/such/a.SXW")
            .refused("The save path does not exist!"),
        Case("a bare name has no folder").type("plain.SXW").refused("The save path does not exist!"),
        Case("an empty file box disables OK").propose("").type("").okDisabled(),
        Case("the newest recent path fills an empty proposal")
            .propose("")
            .withRecent("WFM_FILE", "@/older.SXW")
            .withRecent("WFM_FILE", "@/newer.SXW")
            .showsFile("@/newer.SXW")
            .saves("@/newer.SXW", 0, 0)
            .recentHolds(2),
        Case("the proposed path comes back after a type change")
            .withRecent("TXT_FILE", "@/r.txt")
            .choose({2})
            .showsFile("@/cap.SXW")
            .saves("@/cap.SXW.txt", 0, 0)
            .recentHolds(2),
        Case("a path differing only in case replaces the older entry at the top")
            .withRecent("WFM_FILE", "@/A.SXW")
            .withRecent("WFM_FILE", "@/b.SXW")
            .type("@/a.SXW")
            .saves("@/a.SXW", 0, 0)
            .recentHolds(2),
        Case("browse for a Matlab file proposes the .m name")
            .propose("@/run.1.SXW")
            .choose({3})
            .browse("@/picked.m", "@/run.1.m|Matlab Array File (*.m)")
            .saves("@/picked.m", 0, 0),
        Case("browse for a timestamp binary file, cancelled")
            .propose("@/run.1.SXW")
            .choose({7})
            .browse("", "@/run.1.bin|Binary Data File (.bin)")
            .saves("@/run.1.SXW.bin", 0, 0),
        Case("PA: 1 to the record count")
            .pa(250)
            .browse("", "@/cap.SXW|Strandix files (*.SXW)")
            .saves("@/cap.SXW", 1, 250),
        Case("PA: numbers given backwards are swapped; no number reads 0")
            .pa(250)
            .numbers("300", "abc")
            .saves("@/cap.SXW", 0, 300),
        Case("PA: no records, empty boxes give 0 and 0").pa(0).saves("@/cap.SXW", 0, 0),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on fresh lists and settings.
        QDir(docs).removeRecursively();
        for (const auto& r : c.recent)
            ASSERT_TRUE(saveRecentFileList(r.first, at(r.second)));
        // Declared before the dialog, so they are destroyed after it and the hooks that refer to
        // them stay valid as long as it lives.
        QStringList estimateCalls, browseCalls;
        SaveAsSettingDlg::s_browseHook = [&](const QString& proposed, const QString& filter) {
            browseCalls << proposed + "|" + filter;
            return at(c.browseAnswer ? c.browseAnswer : "");
        };
        // One flag for each cursor, all clear at first; a letter is turned into its index, A to 0
        // and D to 3.
        std::array<quint8, SaveAsSettingDlg::kCursorCount> shown{};
        for (const char* p = c.shown; *p; ++p)
            shown[size_t(*p - 'A')] = 1;
        // Notes the arguments of each call and gives back the size fixed by the case, so the
        // display can be tested without data.
        auto estimator = [&](int type, int s, int e) {
            estimateCalls << QString("%1:%2:%3").arg(type).arg(s).arg(e);
            return c.estimate;
        };
        // The type of the first argument picks the form: a pointer to cursor flags for LA, a
        // number for PA. The PA form is given no estimator, so its estimate text is expected to
        // stay empty.
        std::unique_ptr<SaveAsSettingDlg> d(c.records < 0 ? new SaveAsSettingDlg(shown.data(), at(c.proposed),
                                                                                  nullptr, estimator)
                                                           : new SaveAsSettingDlg(c.records, at(c.proposed),
                                                                                  nullptr));
        auto* fileBox = d->findChild<QComboBox*>("cbFileDir");
        auto* typeBox = d->findChild<QComboBox*>("cbFileType");
        auto* startBox = d->findChild<QComboBox*>("cbRangeStart");
        auto* endBox = d->findChild<QComboBox*>("cbRangeEnd");
        auto* edStart = d->findChild<QLineEdit*>("edRangeStart");
        auto* edEnd = d->findChild<QLineEdit*>("edRangeEnd");
        // The widgets are found by object name, and a renamed one gives null; stopping here avoids
        // using it below.
        ASSERT_TRUE(fileBox && typeBox && startBox && endBox && edStart && edEnd);
        EXPECT_EQ(typeBox->count(), c.records < 0 ? 11 : 1);
        EXPECT_EQ(d->windowTitle(), "Save Waveform");
        // isHidden is asked and not isVisible, because the dialog is not shown in this test, and a
        // child of an unshown window is not visible whatever its own state.
        if (c.records < 0) {
            EXPECT_FALSE(startBox->isHidden());
            EXPECT_TRUE(edStart->isHidden());
            EXPECT_EQ(endBox->itemText(0), "Buffer End");
            EXPECT_EQ(endBox->count(), startBox->count());
        } else {
            EXPECT_TRUE(startBox->isHidden());
            EXPECT_TRUE(d->findChild<QGroupBox*>("wdSaveOption")->isHidden());
            EXPECT_TRUE(d->findChild<QPushButton*>("bnLast")->isHidden());
            EXPECT_FALSE(d->findChild<QCheckBox*>("ckSaveSettingOnly")->isHidden());
            // With records the boxes start as 1 and the count; with none they are empty and
            // disabled, and the saved range is then 0 and 0.
            EXPECT_EQ(edStart->text(), c.records ? "1" : "");
            EXPECT_EQ(edEnd->text(), c.records ? QString::number(c.records) : "");
            EXPECT_EQ(edStart->isEnabled(), c.records != 0);
        }
        if (c.startItems) {
            QStringList items;
            for (int i = 0; i < startBox->count(); ++i)
                items << startBox->itemText(i);
            EXPECT_EQ(items.join('|'), c.startItems);
        }

        // The types are chosen one after the other because the result can depend on the way there:
        // type 7 keeps the options shown by type 1, and type 8 keeps them hidden after type 3.
        for (int t : c.types)
            typeBox->setCurrentIndex(t);
        // Comes after the type, so the last estimate asked for carries both the final type and the
        // final range, such as 1:68:66.
        if (c.start >= 0) {
            startBox->setCurrentIndex(c.start);
            endBox->setCurrentIndex(c.end);
        }
        if (c.edStart) {
            edStart->setText(c.edStart);
            edEnd->setText(c.edEnd);
        }
        // Checked before browsing and typing, which would replace the text.
        if (c.fileText)
            EXPECT_EQ(fileBox->currentText(), at(c.fileText));
        if (c.browseCall) {
            d->findChild<QPushButton*>("bnBrowse")->click();
            // The calls are joined, so a second browse from one click would also fail the
            // comparison.
            EXPECT_EQ(browseCalls.join(','), at(c.browseCall));
        }
        // Comes last of the inputs and so overrides the proposal, a recent path or a browse
        // answer.
        if (c.typed)
            fileBox->setEditText(at(c.typed));

        if (c.options >= 0)
            EXPECT_EQ(d->findChild<QGroupBox*>("wdSaveOption")->isHidden(), c.options == 0);
        if (c.records < 0) {
            const int type = typeBox->currentIndex();
            // These two boxes depend on the type shown now and not on the types before it, unlike
            // the option group.
            EXPECT_EQ(d->findChild<QCheckBox*>("ckIncludeTimeUnit")->isHidden(), type != 5);
            EXPECT_EQ(d->findChild<QCheckBox*>("ckSaveSettingOnly")->isHidden(), type != 0);
        }
        EXPECT_EQ(d->estimateText(), c.estimateText);
        EXPECT_EQ(d->findChild<QLabel*>("lbEstSizeTitle")->isHidden(), QString(c.estimateText).isEmpty());
        // On an empty list, value() with index -1 gives an empty string instead of reading outside
        // the list, so a missing call shows as a plain mismatch.
        if (c.estimateCall)
            EXPECT_EQ(estimateCalls.value(estimateCalls.size() - 1), c.estimateCall);
        else
            EXPECT_TRUE(estimateCalls.filter(QRegularExpression("^[05]:")).isEmpty());

        auto* ok = d->findChild<QPushButton*>("bnOK");
        EXPECT_EQ(ok->isEnabled(), c.okEnabled);
        // Drops messages gathered earlier, so the comparison below sees just those caused by OK.
        boxes.clear();
        if (ok->isEnabled())
            ok->click();
        // After a refusal the result is still not Accepted, which is how the test sees that the
        // dialog stayed open.
        EXPECT_EQ(d->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(boxes.join('|'), c.warning);
        if (c.path) {
            EXPECT_EQ(d->filePath, at(c.path));
            EXPECT_EQ(d->rangeStart, c.rangeStart);
            EXPECT_EQ(d->rangeEnd, c.rangeEnd);
            QStringList recent;
            // The list is looked up by the type the dialog reports, so a path stored under another
            // type's prefix would be missed here.
            loadRecentFileList(SaveAsSettingDlg::typePrefix(d->fileType), &recent);
            EXPECT_EQ(recent.value(0), at(c.path)) << "the saved path heads its type's recent list";
            if (c.recentCount >= 0)
                EXPECT_EQ(recent.size(), c.recentCount);
        }
    }
}

// The eight keys go to the window kind's settings file ("N" keys inverted)
// and come back through "Restore Last Settings"; a damaged value leaves its
// box as it is.
TEST_F(SaveAsDlg, LastSettingsAreStoredAndRestored) {
    // The remaining flags are zero, so the range boxes hold the buffer end at 0, A at 1 and B at
    // 2.
    const quint8 shown[SaveAsSettingDlg::kCursorCount] = {1, 1}; // A and B
    const QString laFile = docs + "/Velqor/SXA/UserEnv_LA.vqr";
    {
        // Leaves the block before the file is read, so the values below come from what OK stored
        // and not from a living dialog.
        SaveAsSettingDlg d(shown, root + "/a", nullptr);
        EXPECT_EQ(d.settingsFile, laFile);
        d.findChild<QComboBox*>("cbFileType")->setCurrentIndex(2);
        d.findChild<QComboBox*>("cbRangeStart")->setCurrentIndex(2);
        d.findChild<QComboBox*>("cbRangeEnd")->setCurrentIndex(1);
        d.findChild<QCheckBox*>("ckIncludeHeader")->setChecked(false);
        d.findChild<QCheckBox*>("ckUseTimeS")->setChecked(true);
        d.findChild<QPushButton*>("bnOK")->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        // The header bit is missing because its box was cleared, and the timestamp bit is there
        // although its box was not touched.
        EXPECT_EQ(d.optionBits(), SAVE_AS_OPTION::IncludeTimestamp | SAVE_AS_OPTION::TimeInSeconds);
    }
    // The range keys hold box indexes, 2 and 1, not cursor codes. The inverted keys read the other
    // way round: the cleared header box is stored as 1 and the ticked time column as 0.
    const std::pair<const char*, int> stored[] = {
        {"SAVEAS_FILESEL", 2},    {"SAVEAS_RANGESTART", 2}, {"SAVEAS_RANGEEND", 1}, {"SAVEAS_NINCHEADER", 1},
        {"SAVEAS_NINCTIMECOL", 0}, {"SAVEAS_TIMEUNITS", 1},  {"SAVEAS_UNITTEXT", 0}, {"SAVEAS_SETTINGONLY", 0}};
    for (const auto& k : stored) {
        // Both the variable and the default are -1, a value that no key here should hold, so a
        // missing key cannot pass as a stored 0.
        int v = -1;
        EXPECT_EQ(readSettingInt(laFile, k.first, &v, -1), 0) << k.first;
        EXPECT_EQ(v, k.second) << k.first;
    }

    // Opened with the same cursors, so the stored indexes 2 and 1 are valid in its boxes, and with
    // no path, so the recent list can be seen at work.
    SaveAsSettingDlg again(shown, QString(), nullptr);
    EXPECT_EQ(again.findChild<QComboBox*>("cbFileType")->currentIndex(), 0) << "nothing restored unasked";
    again.findChild<QPushButton*>("bnLast")->click();
    EXPECT_EQ(again.findChild<QComboBox*>("cbFileType")->currentIndex(), 2);
    EXPECT_EQ(again.findChild<QComboBox*>("cbRangeStart")->currentIndex(), 2);
    EXPECT_EQ(again.findChild<QComboBox*>("cbRangeEnd")->currentIndex(), 1);
    EXPECT_FALSE(again.findChild<QCheckBox*>("ckIncludeHeader")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("ckIncludeTime")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("ckUseTimeS")->isChecked());
    // The first dialog was given a path without extension; the stored entry has the .txt that OK
    // added for type 2.
    EXPECT_EQ(again.findChild<QComboBox*>("cbFileDir")->itemText(0), root + "/a.txt")
        << "the type's recent paths";

    // Fewer cursors now than when stored, and a type index out of range.
    const int bad = 99;
    ASSERT_TRUE(writeSettingInt(laFile, "SAVEAS_FILESEL", &bad));
    SaveAsSettingDlg fewer(nullptr, QString(), nullptr);
    // Type 4 is chosen first so that an ignored value can be told from a reset: a fallback to the
    // default would give 0.
    fewer.findChild<QComboBox*>("cbFileType")->setCurrentIndex(4);
    fewer.findChild<QPushButton*>("bnLast")->click();
    EXPECT_EQ(fewer.findChild<QComboBox*>("cbFileType")->currentIndex(), 4);
    // The stored index 2 has no entry in a box with no cursors, so the box stays at the buffer
    // start.
    EXPECT_EQ(fewer.findChild<QComboBox*>("cbRangeStart")->currentIndex(), 0);

    // The PA form keeps its own file.
    SaveAsSettingDlg pa(3, root + "/p.SXW", nullptr);
    EXPECT_EQ(pa.settingsFile, docs + "/Velqor/SXA/UserEnv_PA.vqr");
    // OK alone must create the file, even with no option changed.
    pa.findChild<QPushButton*>("bnOK")->click();
    EXPECT_TRUE(QFile::exists(pa.settingsFile));
}

} // namespace
