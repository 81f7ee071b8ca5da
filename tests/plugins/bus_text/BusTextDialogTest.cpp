// The bus text settings dialog through its object, offscreen: the status
// texts over table files (one table), the status words' texts, Load's copy
// byte for byte and its failures, what it opens on, OK's words, Default,
// Cancel and closing, and the Chinese texts.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/bus_text/BusTable.h"
#include "plugins/bus_text/CvtTxtTabDlg.h"
#include "plugins/bus_text/VkCvtTxtTab.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace bustext;

namespace {

using BusStatusTexts = std::array<std::string, 3>; // channel, gap time, value section

// Gathers the first three labels, so one comparison covers all sections. Label 3 shows the result
// of Load and is checked separately.
BusStatusTexts busStatusTexts(const CvtTxtTabDlg& d) {
    return {d.status(0)->text().toStdString(), d.status(1)->text().toStdString(),
            d.status(2)->text().toStdString()};
}

// Returns void because ASSERT_NE leaves the function with a plain return. Such a failure ends this
// helper and not the calling test.
void busWriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The marker text keeps a missing file apart from an empty one, which one of the Load cases
// expects. Without text mode the CR bytes come through unchanged.
std::string busReadFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// What the next file dialog answers.
QString& busPickedFile() {
    // Held in a static because the hook is a plain function and cannot reach the fixture. An empty
    // path stands for a cancelled file dialog.
    static QString path;
    return path;
}
// Stands in for the real file dialog, so a click on Load runs to its end without waiting for a
// user. It also checks the filter passed in.
QString busFileHook(QWidget*, bool, const QString&, const QString& filter, const QString&) {
    EXPECT_EQ(filter, QStringLiteral("CSV File(*.csv);;Text File(*.txt)"));
    return busPickedFile();
}

// The dialog reads the table from the working directory when it is built, so a test writes the
// file and the setting words first and creates the dialog afterwards. The context belongs to the
// fixture and outlives the dialogs, which write their results into it.
class BusTextDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        useWorkingDirectory(m_dir.path().toStdString());
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 32;
        // Gives every test a valid group word and colour slots, from which it changes just the
        // words it is about.
        CvtTxtTabDlg::loadDefaults(&m_ctx);
        vqplugin::setFileDialogHook(busFileHook);
    }
    void TearDown() override {
        vqplugin::setFileDialogHook(nullptr);
        vqplugin::resetMsgStore();
        loadBusTable(""); // leave no table behind
    }
    // Can also be called while a dialog is open: the failed Load cases use it to move the target
    // of the copy.
    void useWorkingDirectory(const std::string& dir) {
        const std::string wd = dir + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    }
    std::string tablePath() const { return m_dir.path().toStdString() + "/" + kTableFileName; }
    std::string sourcePath(const char* name) const { return m_dir.path().toStdString() + "/" + name; }
    QTemporaryDir m_dir;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

// A section the file does not have for the chosen group reads "None", whatever other groups
// contain.
TEST_F(BusTextDialog, StatusTextsOfTheSelectedGroupFromTheTableFile) {
    struct Case {
        const char* name;
        const char* table; // null: no table file
        int group;         // 0-based
        BusStatusTexts texts;
    };
    const Case cases[] = {
        {"no table file", nullptr, 0, {"None", "None", "None"}},
        {"a group whose sections are absent", "[Ch_2]\n0,\n", 0, {"None", "None", "None"}},
        {"all three sections good",
         "[Ch_1]\n0,1,\n[Gap Time_1]\n10us,\n[Para_1]\n1,One,2,\n",
         0,
         {"OK", "OK", "OK"}},
        {"the group selected, not group 1", "[Ch_1]\n70,\n[Ch_3]\n4,5,\n", 2, {"OK", "None", "None"}},
        {"channel 70", "[Ch_1]\n70,\n", 0, {"Unavailable Channel", "None", "None"}},
        {"seventeen channels",
         "[Ch_1]\n0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,\n",
         0,
         {"Set too many channels", "None", "None"}},
        {"a gap line without unit letters", "[Gap Time_1]\n10,\n", 0, {"None", "Invalid unit", "None"}},
        {"a negative gap: the higher bit's text stays",
         "[Gap Time_1]\n-5ns,\n",
         0,
         {"None", "Invalid unit", "None"}},
        {"a value key past 65535", "[Para_1]\n70000,Big,1,\n", 0, {"None", "None", "Unavailable Value"}},
        {"colour slot 16", "[Para_1]\n9,Nine,16,\n", 0, {"None", "None", "Color value error"}},
        {"a bad key and a bad slot: the slot's bit is higher",
         "[Para_1]\n70000,Big,1,\n9,Nine,16,\n",
         0,
         {"None", "None", "Color value error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so that a case with a null table really finds none.
        unlink(tablePath().c_str());
        if (c.table)
            busWriteFile(tablePath(), c.table);
        // The default word has its group bits at 0, so OR-ing the index in selects the group and
        // leaves the range and the marker bits alone.
        m_ctx.settingWords[kWordGroup] = int32_t(kDefaultGroupWord | uint32_t(c.group));
        // A new dialog for each case, since opening it is what loads the file just written.
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(d.groupSelection(), c.group);
        EXPECT_EQ(busStatusTexts(d), c.texts);
    }
}

// Calls sectionStatusText directly, because some of these words, such as an unnamed bit or bits
// past 31, do not come from any table used in these tests.
TEST_F(BusTextDialog, StatusWordTexts) {
    struct Case {
        int section;
        uint64_t word;
        const char* text;
    };
    // The highest set bit among the low 32 picks the text, and what it says depends on the
    // section. The value section with Negative and TooManyChannels shows "No decoding can match",
    // the text of the higher bit. A bit without a text for its section shows "Error", as the
    // colour slot bit does for channels.
    const Case cases[] = {
        {kSectionCh, 0, "None"},
        {kSectionCh, kStatusContent, "OK"},
        {kSectionCh, kStatusContent | kStatusNegative, "Unavailable Channel"},
        {kSectionCh, kStatusContent | kStatusInvalid, "Unavailable Channel"},
        {kSectionCh, kStatusContent | kStatusTooManyChannels, "Set too many channels"},
        {kSectionCh, kStatusContent | kStatusColourSlot, "Error"},
        {kSectionGap, kStatusContent | kStatusNegative, "Unavailable gap time"},
        {kSectionGap, kStatusContent | kStatusInvalid, "Invalid unit"},
        {kSectionGap, kStatusContent | kStatusTooManyChannels, "Error"},
        {kSectionPara, kStatusContent | kStatusNegative, "Unavailable Value"},
        {kSectionPara, kStatusContent | kStatusInvalid, "Unavailable Value"},
        {kSectionPara, kStatusContent | kStatusTooManyChannels, "No decoding can match"},
        {kSectionPara, kStatusContent | kStatusColourSlot, "Color value error"},
        {kSectionPara, kStatusContent | kStatusNegative | kStatusTooManyChannels, "No decoding can match"},
        {kSectionPara, kStatusContent | 1u << 5, "Error"},
        {kSectionPara, kStatusColourSlot, "Color value error"}, // without the content bit
        {kSectionPara, 1ull << 40, "None"},                     // past bit 31 nothing counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << " word 0x" << std::hex << c.word);
        EXPECT_STREQ(sectionStatusText(c.section, c.word), c.text);
    }
}

// A LF alone becomes CR LF, while an existing CR LF and a lone CR stay as they are, and a last
// line without an end gets none. So "note\rhere\n" is copied as "note\rhere\r\n".
TEST_F(BusTextDialog, LoadCopiesWithCrLfLineEndsAndRefreshesTheStatus) {
    struct Case {
        const char* name;
        std::string source;
        std::string copy;
    };
    const Case cases[] = {
        {"LF", "[Ch_1]\n0,1,\n[Gap Time_1]\n5ms,\n", "[Ch_1]\r\n0,1,\r\n[Gap Time_1]\r\n5ms,\r\n"},
        {"CR LF: an identical copy", "[Ch_1]\r\n0,1,\r\n[Gap Time_1]\r\n5ms,\r\n",
         "[Ch_1]\r\n0,1,\r\n[Gap Time_1]\r\n5ms,\r\n"},
        {"mixed, a lone CR, no line end at the end", "[Ch_1]\r\n0,1,\nnote\rhere\n[Gap Time_1]\n5ms,",
         "[Ch_1]\r\n0,1,\r\nnote\rhere\r\n[Gap Time_1]\r\n5ms,"},
        {"an empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Channel 70 gives the old table a bad status, so an "OK" after the click can only come
        // from reading the new copy.
        busWriteFile(tablePath(), "[Ch_1]\n70,\n"); // the old table
        busWriteFile(sourcePath("source.csv"), c.source);
        busPickedFile() = QString::fromStdString(sourcePath("source.csv"));
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(d.status(0)->text(), QStringLiteral("Unavailable Channel"));
        EXPECT_EQ(d.status(3)->text(), QString());
        // The hook answers at once, so the copy, the new load and the label updates are all done
        // when click returns.
        d.findChild<QPushButton*>(QStringLiteral("load2120"))->click();
        EXPECT_EQ(d.status(3)->text(), QStringLiteral("Succeed"));
        EXPECT_EQ(busReadFile(tablePath()), c.copy);
        // An empty source is still a successful Load: it leaves an empty table, and all three
        // sections go to "None".
        const BusStatusTexts loaded =
            c.source.empty() ? BusStatusTexts{"None", "None", "None"} : BusStatusTexts{"OK", "OK", "None"};
        EXPECT_EQ(busStatusTexts(d), loaded);
        // Cancel leaves the copy: Load replaced the file at once.
        d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        EXPECT_EQ(busReadFile(tablePath()), c.copy);
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    }
    // No temporary file stays beside the table.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}

// One dialog goes through all the failures in turn, and the label texts of a step are the starting
// point of the next. The number shown after "Failed:" is the errno of the step that failed.
TEST_F(BusTextDialog, FailedLoadLeavesTheOldTable) {
    const std::string old = "[Ch_1]\n70,\n";
    busWriteFile(tablePath(), old);
    CvtTxtTabDlg d(&m_ctx);
    QPushButton* load = d.findChild<QPushButton*>(QStringLiteral("load2120"));

    // Cancelling the file dialog changes nothing.
    busPickedFile().clear();
    // With an empty path the result label stays blank, so cancelling counts neither as success nor
    // as failure.
    load->click();
    EXPECT_EQ(d.status(3)->text(), QString());
    EXPECT_EQ(d.status(0)->text(), QStringLiteral("Unavailable Channel"));

    // A source that cannot be opened.
    busPickedFile() = QString::fromStdString(sourcePath("missing.txt"));
    // The source is missing, so nothing may reach the target; the table file must keep its bytes.
    load->click();
    EXPECT_EQ(d.status(3)->text(), QStringLiteral("Failed: %1").arg(ENOENT));
    EXPECT_EQ(busReadFile(tablePath()), old);
    EXPECT_EQ(d.status(0)->text(), QStringLiteral("Unavailable Channel")) << "the old table's status";

    // A target that cannot be written: its folder is a file.
    busWriteFile(sourcePath("source.txt"), "[Ch_1]\n0,\n");
    busPickedFile() = QString::fromStdString(sourcePath("source.txt"));
    busWriteFile(sourcePath("plain"), "x");
    // The target becomes a path below the regular file "plain", which the system refuses with
    // ENOTDIR.
    useWorkingDirectory(sourcePath("plain"));
    load->click();
    EXPECT_EQ(d.status(3)->text(), QStringLiteral("Failed: %1").arg(ENOTDIR));
    // The status is read again after a failed Load too, and from the new working directory, so the
    // old channel error disappears.
    EXPECT_EQ(busStatusTexts(d), (BusStatusTexts{"None", "None", "None"})) << "no table there";

    // A table that cannot be replaced: a folder by its name. Nothing is left
    // beside it.
    const std::string blocked = sourcePath("blocked");
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    // A folder with the table's name cannot be replaced by a file. The entry count after the click
    // must still be 1, which shows that a copy begun beside it was removed.
    ASSERT_EQ(mkdir((blocked + "/" + kTableFileName).c_str(), 0700), 0);
    useWorkingDirectory(blocked);
    load->click();
    EXPECT_EQ(d.status(3)->text(), QStringLiteral("Failed: %1").arg(EISDIR));
    EXPECT_EQ(QDir(QString::fromStdString(blocked)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
              1);

    // Unwritable folder (only an ordinary user is refused).
    if (geteuid() != 0) {
        // Root ignores permission bits, so the step would not fail for that user and is left out.
        // The folder is the first one again, where the old table still lies.
        useWorkingDirectory(m_dir.path().toStdString());
        // Mode 0500 lets the source be read but no file be created in the folder.
        ASSERT_EQ(chmod(m_dir.path().toUtf8().constData(), 0500), 0);
        load->click();
        // Write permission comes back straight after the click, since QTemporaryDir needs it to
        // delete the folder's contents.
        chmod(m_dir.path().toUtf8().constData(), 0700);
        EXPECT_EQ(d.status(3)->text(), QStringLiteral("Failed: %1").arg(EACCES));
        EXPECT_EQ(busReadFile(tablePath()), old);
    }
}

// A stored group word counts only with its marker bits; otherwise all three words are passed over
// and the controls show the defaults.
TEST_F(BusTextDialog, OpensOnTheStoredWordsOrTheDefaults) {
    struct Case {
        const char* name;
        // The group word holds the group in its low bits, the start in bits 16 to 19 and the end
        // in bits 20 to 23. 0x0835000B therefore gives start 5, end 3 and group index 11.
        uint32_t group, low, high;
        int start, end, groupIndex;
        std::array<int, 16> pickers;
    };
    // Index k is slot k, read from the lowest nibble up: 0x65432107 gives 7, 0, 1, 2, and so on to
    // 6 for slot 7. The high word continues with slot 8.
    const std::array<int, 16> defaults = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {"after DefaultSettings", 0x08000000u, 0x65432107u, 0xFEDCBA98u, 0, 0, 0, defaults},
        {"words the dialog wrote",
         0x0835000Bu,
         0x89ABCDEFu,
         0x01234567u,
         5,
         3,
         11,
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"an all-zero block: the defaults", 0, 0x11111111u, 0x22222222u, 0, 0, 0, defaults},
        {"all bits set (a typed group): the defaults", 0xFFFFFFFFu, 0x11111111u, 0x22222222u, 0, 0, 0,
         defaults},
        {"selectors above 6 select the first items", 0x08F9000Fu, 0x65432107u, 0xFEDCBA98u, 0, 0, 15,
         defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingWords[kWordGroup] = int32_t(c.group);
        m_ctx.settingWords[kWordSlotsLow] = int32_t(c.low);
        m_ctx.settingWords[kWordSlotsHigh] = int32_t(c.high);
        // A value other than 1, so that the check below proves the constructor wrote it.
        m_ctx.roleCount = 5;
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(m_ctx.roleCount, 1) << "written on opening";
        EXPECT_EQ(d.start()->currentIndex(), c.start);
        EXPECT_EQ(d.end()->currentIndex(), c.end);
        EXPECT_EQ(d.groupSelection(), c.groupIndex);
        // A start or end outside the list resets that selector alone: 0x08F9000F has start 9 and
        // end 15, both shown as item 0, but keeps group index 15 and its colours.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(d.colour(k)->currentIndex(), c.pickers[k]) << "slot " << k;
    }
}

// Three parts share the context: OK with chosen items, OK with a typed group, and leaving without
// OK. The last one stores its own words first, so it does not depend on what the others left.
TEST_F(BusTextDialog, OkWordsDefaultCancelAndClosing) {
    {
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CvtTxtTab Settings"));
        EXPECT_EQ(d.group()->count(), 16);
        EXPECT_EQ(d.group()->itemText(15), QStringLiteral("16"));
        EXPECT_EQ(d.start()->itemText(0), QStringLiteral("Buffer Head"));
        EXPECT_EQ(d.end()->itemText(0), QStringLiteral("Buffer Tail"));
        EXPECT_EQ(d.end()->itemText(6), QStringLiteral("Cursor E"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note0")), nullptr) << "English has no notes";
        EXPECT_FALSE(d.grab().isNull()); // the rules and icons paint
        // Start 2, end 6 and group index 9 give 0x08620009 on OK: end and start are the nibbles 6
        // and 2, and the leading 08 is the marker.
        d.start()->setCurrentIndex(2);
        d.end()->setCurrentIndex(6);
        d.group()->setCurrentIndex(9);
        // Multiplying by 3 modulo 16 gives each slot a different colour, so swapped slots would
        // show. Slots 0 to 7 get 0, 3, 6, 9, 12, 15, 2, 5, which read from the top nibble down are
        // 0x52FC9630.
        for (int k = 0; k < 16; ++k)
            d.colour(k)->setCurrentIndex((k * 3) & 15);
        // A flag set beforehand shows that OK adds bit 0 and leaves the others as they were.
        m_ctx.settingsFlags = 0x100;
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(m_ctx.settingsFlags, 0x101);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordGroup]), 0x08620009u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSlotsLow]), 0x52FC9630u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSlotsHigh]), 0xDA741EB8u);
    }
    // A group typed, not chosen: every bit of the group word set.
    {
        CvtTxtTabDlg d(&m_ctx);
        // Typing "12" does not choose the item 12: the selection becomes -1, no group's status is
        // shown, and OK stores -1 as the group word. That word has no valid marker, so the next
        // opening falls back to the defaults.
        d.group()->setEditText(QStringLiteral("12"));
        EXPECT_EQ(d.groupSelection(), -1);
        EXPECT_EQ(busStatusTexts(d), (BusStatusTexts{"None", "None", "None"}));
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordGroup]), 0xFFFFFFFFu);
        EXPECT_FALSE(validGroupWord(uint32_t(m_ctx.settingWords[kWordGroup])));
    }
    // Default, then Cancel or closing: only the opening's role count and the
    // dialog result change.
    CvtTxtTabDlg::loadDefaults(&m_ctx);
    // Group index 4, start 5 and end 3 differ from the defaults, so the Default button has
    // something to reset.
    m_ctx.settingWords[kWordGroup] = int32_t(0x08350004u);
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "Cancel" : "close");
        m_ctx.dialogResult = 0;
        // The copy is made before the dialog opens. The role count is already 1 by then, so the
        // value written on opening does not show up as a difference.
        const DecodeDataSetting before = m_ctx;
        CvtTxtTabDlg d(&m_ctx);
        // Default moves the controls alone. The context must stay byte for byte the same until OK
        // is pressed.
        d.findChild<QPushButton*>(QStringLiteral("default"))->click();
        EXPECT_EQ(d.groupSelection(), 0);
        EXPECT_EQ(d.start()->currentIndex(), 0);
        EXPECT_EQ(d.end()->currentIndex(), 0);
        EXPECT_EQ(d.colour(0)->currentIndex(), 7);
        EXPECT_EQ(d.colour(1)->currentIndex(), 0);
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        if (path == 0)
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        else {
            // Shown first, so that close acts on a visible window as it would for a user.
            d.show();
            d.close();
        }
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // The dialog result is the one field that leaving may change. With it back at 0, comparing
        // the whole structure shows that nothing else was written.
        m_ctx.dialogResult = 0;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
}

TEST_F(BusTextDialog, TheStatusFollowsTheGroupAtOnce) {
    // Groups 1 and 2 get different results and group 3 gets no section, so every change of the
    // selection must change the labels.
    busWriteFile(tablePath(), "[Ch_1]\n0,\n[Ch_2]\n70,\n[Gap Time_2]\n1us,\n");
    CvtTxtTabDlg d(&m_ctx);
    EXPECT_EQ(busStatusTexts(d), (BusStatusTexts{"OK", "None", "None"}));
    // The labels must be right when setCurrentIndex returns, with no event loop in between and
    // without opening the dialog again.
    d.group()->setCurrentIndex(1);
    EXPECT_EQ(busStatusTexts(d), (BusStatusTexts{"Unavailable Channel", "OK", "None"}));
    d.group()->setCurrentIndex(2);
    EXPECT_EQ(busStatusTexts(d), (BusStatusTexts{"None", "None", "None"}));
}

TEST_F(BusTextDialog, ChineseTexts) {
    // A default-constructed QLocale is a copy of the current default, which is put back at the end
    // so that later tests get their usual language.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        // The language is taken from the default locale when the dialog is built, so the locale is
        // set first and each language gets a dialog of its own.
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("CvtTxtTab 參數設定"));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("default"))->text(), QString::fromUtf8("預設"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("caption4018"))->text(), QString::fromUtf8("波形顏色"));
        EXPECT_EQ(d.start()->itemText(1), QString::fromUtf8("觸發游標(Ｔ)"));
        EXPECT_EQ(d.end()->itemText(6), QString::fromUtf8("游標Ｅ"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note1"))->text(),
                  QString::fromUtf8("選擇要分析的範圍"));
        // The Load button keeps its English text here, unlike the Default button.
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("load2120"))->text(), QStringLiteral("Load"));
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        CvtTxtTabDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("CvtTxtTab 参数设置"));
        EXPECT_EQ(d.end()->itemText(0), QString::fromUtf8("缓冲区结尾"));
        EXPECT_EQ(d.start()->itemText(2), QString::fromUtf8("光标A"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("note0"))->text(), QString::fromUtf8("设置数据的颜色"));
    }
    QLocale::setDefault(saved);
}

// The exports the host calls: DefaultSettings, and the dialog modal on the
// loaded plug-in, accepted as soon as it shows.
TEST_F(BusTextDialog, ExportsRunTheDialog) {
    PluginLibrary lib("VqCvtTxtTab64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto configDialog = lib.fn<PFN_ConfigDialog>("ConfigDialog");
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(configDialog, nullptr);
    // Neither value is the default, so the checks after the call prove that the export wrote both.
    m_ctx.settingWords[kWordGroup] = 0;
    m_ctx.roleCount = 3;
    EXPECT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordGroup]), kDefaultGroupWord);
    QString title;
    // Queued before ConfigDialog is called, because that call blocks in the dialog's own event
    // loop. The timer fires inside that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&title] {
        QWidget* w = QApplication::activeModalWidget();
        // The assertion returns from the lambda alone. It stops the lines below from using a null
        // window.
        ASSERT_NE(w, nullptr);
        // A copy of its own: the plug-in's literals go with the library.
        title = QString::fromUtf8(w->windowTitle().toUtf8());
        // Ends the modal loop, so that ConfigDialog returns to the test.
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // Starts from 0, so the flags checked at the end are exactly what OK set.
    m_ctx.settingsFlags = 0;
    configDialog(&m_ctx);
    EXPECT_EQ(title, QStringLiteral("CvtTxtTab Settings"));
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    // Comes last, because the function pointers fetched above are invalid once the library is
    // gone.
    lib.unload();
}
