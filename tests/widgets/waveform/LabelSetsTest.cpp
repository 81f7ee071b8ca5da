// Saved label sets through the view's "Label Save/Recall" submenu (the slot
// limit, save, overwrite, clear, a recall that gives each decode row its own
// settings) and the CSV label import through its hooks.
#include "tests/common/TestSupport.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/waveform/LabelSetStore.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformMenus.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformLabelSets.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/common/ViewKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtEndian>

#include <cstring>

namespace {

// Shows the colour index as a fourth field, because the CSV import picks colours by line and a
// recall has to bring them back.
QStringList describeSets(WaveformArea& v) {
    QStringList out;
    LaLabelTable& t = v.labelTable();
    for (int i = 0; i < t.count(); ++i) {
        const CHINFO& r = t.row(i);
        QStringList ch;
        for (int k = 0; k < r.iChCount; ++k)
            ch << QString::number(r.piChList[k]);
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(labelName(r))
                   .arg(r.iLabelType)
                   .arg(ch.join(','))
                   .arg(r.iColorIdx);
    }
    return out;
}

// "text=data" of the submenu's entries, a disabled one marked "-", a submenu as "[...]".
QString menuText(QMenu* m) {
    // A submenu is written as its entries without its own title, and an action without a number
    // shows 0. The disabled entry of a full store therefore reads "Save Slot Full=0-".
    QStringList out;
    for (QAction* a : m->actions()) {
        if (a->menu())
            out << "[" + menuText(a->menu()) + "]";
        else
            out << a->text() + "=" + QString::number(a->data().toInt()) + (a->isEnabled() ? "" : "-");
    }
    return out.join(' ');
}

// Acts as a click on a menu entry. The number chooses the operation, and for deleting (8192) or
// recalling (16384) a set the entry's text is the set's name.
void menuAction(WaveformArea& v, int code, const QString& text = QString()) {
    QAction a(text, nullptr);
    a.setData(code);
    v.labelOperations().onAddMenuSelected(&a);
}

class LabelSetsTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The plugin lists are global, so TearDown empties them again before the base fixture is
        // taken down.
        latk::useTestDecoderOnly();
    }
    void TearDown() override {
        setDecoderPluginLists(DecoderPluginLists());
        EnvFixture::TearDown();
    }
    std::unique_ptr<WaveformArea> makeView() {
        auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        v->session().setDecodeParameters(200000000, 0);
        // Gives the decode rows samples to work on, so hosts can be created and a recall has
        // something to decode.
        latk::fillCountingStore(*v->sampleStore());
        // Each dialog is noted ("type: texts") and answered by `answer`.
        v->labelSets().labelDialogHook = [this](QDialog& d) {
            QStringList texts;
            for (QLabel* l : d.findChildren<QLabel*>())
                texts << l->text();
            // The texts are noted before the answer is given, so a cancelled dialog is recorded as
            // well. Dialogs without a line edit, such as confirmations, just get the answer.
            dialogs << texts.join(" | ");
            if (QLineEdit* e = d.findChild<QLineEdit*>())
                e->setText(setName);
            return answer;
        };
        return v;
    }
    // CH-05, then decode rows P1 and P2 with settings words 111 and 222.
    static void addChannelAndTwoDecodeRows(WaveformArea& v) {
        // The assertions leave this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        CHINFO ch{};
        initChannelLabel(ch, 5, 40);
        ASSERT_TRUE(v.labelOperations().onAddLabel(&ch));
        freeChInfo(ch);
        ASSERT_TRUE(latk::addProtocolRow(v, {0}, 0, "P1", QRect(0, 50, 100, 30)));
        ASSERT_TRUE(latk::addProtocolRow(v, {0}, 0, "P2", QRect(0, 90, 100, 30)));
        // The run is made while decoding is held, and the hold is lifted again afterwards. By then
        // both protocol rows must have their hosts, since the settings are written through them.
        v.session().setHoldDecode(true);
        v.session().runDecode(-1);
        v.session().setHoldDecode(false);
        ASSERT_TRUE(v.labelTable().decoder(1) && v.labelTable().decoder(2));
        // Two different values reveal a save or recall that mixes up the rows or gives both the
        // same settings.
        v.labelTable().decoder(1)->decodeSetting().settingWords[0] = 111;
        v.labelTable().decoder(2)->decodeSetting().settingWords[0] = 222;
    }
    void saveAs(WaveformArea& v, const QString& name) {
        // The dialog hook reads the name while the menu action runs, so it has to be set first.
        setName = name;
        menuAction(v, 12288);
    }
    static bool waitIdle(WaveformArea& v) {
        // Decoding started by a recall can still be running when the menu action returns. Hosts
        // and settings are read after this wait has succeeded.
        return sxatest::waitFor([&] { return !v.isDecoding(); }, 10000);
    }
    QString csv(const QByteArray& content) {
        // A new name for each call, so no test reads the content of an earlier one. The file is
        // opened without text mode, so LF, CR LF and zero bytes reach the import as written, and
        // it is closed when the function returns.
        const QString path = tmp.path() + QString("/labels%1.csv").arg(++csvCount);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    void import(WaveformArea& v, const QString& path, const QString& button) {
        // Both hooks stay installed after this call, so they hold copies of the path and the
        // button text. CsvImportReplacesOrAppends uses this: its last import is still answered
        // with the earlier button.
        v.labelSets().csvFileHook = [path](const QString&, const QString&, const QString&) { return path; };
        boxAnswer = [button](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button)
                    b->click();
            return 0;
        };
        menuAction(v, 1280);
    }

    // Collects across calls until a test clears it, so comparisons see everything since the last
    // clear.
    QStringList dialogs;
    QString setName;
    int answer = QDialog::Accepted;
    // Takes effect where a test installs its own hook that tells "Overwrite ?" from the other
    // dialogs.
    int overwrite = QDialog::Accepted;
    int csvCount = 0;
};

} // namespace

TEST_F(LabelSetsTest, SubmenuOffersSavingUntilTenSetsExist) {
    auto v = makeView();
    EXPECT_EQ(menuText(v->labelSets().saveRecallMenu()),
              "Save Label Settings=12288 [Clear All Settings=4096]");
    CHINFO r{};
    initChannelLabel(r, 1, 40);
    {
        // The store goes out of scope before the menu is refilled, so the menu reads what has been
        // written. Sets saved this way bypass the view, which is why the refill is called by hand.
        cLabelSetStore store;
        for (int k = 0; k < 9; ++k)
            ASSERT_TRUE(store.saveLabelSet(QString("S%1").arg(k), &r, 1));
    }
    v->labelSets().onUpdateLabelSaveRecallList();
    EXPECT_TRUE(
        menuText(v->labelSets().saveRecallMenu()).startsWith("Save Label Settings=12288 [S0=8192 S1=8192"));
    // The inner list holds the entries that delete a set and ends with Clear All. The entries that
    // recall a set follow outside it, in the same order.
    EXPECT_TRUE(menuText(v->labelSets().saveRecallMenu())
                    .endsWith("S8=8192 Clear All Settings=4096] S0=16384 S1=16384 "
                              "S2=16384 S3=16384 S4=16384 S5=16384 S6=16384 "
                              "S7=16384 S8=16384"));
    {
        cLabelSetStore store;
        ASSERT_TRUE(store.saveLabelSet("S9", &r, 1));
    }
    v->labelSets().onUpdateLabelSaveRecallList();
    // The tenth set is still accepted. From then on the save entry is disabled and has another
    // text, while the sets stay listed.
    EXPECT_TRUE(menuText(v->labelSets().saveRecallMenu()).startsWith("Save Slot Full=0- ["));
    freeChInfo(r);

    // Clear All asks first; Cancel keeps the sets.
    answer = QDialog::Rejected;
    menuAction(*v, 4096);
    EXPECT_EQ(dialogs, QStringList{"Clear All Settings ?"});
    EXPECT_EQ(cLabelSetStore().readSetNames().size(), 10);
    answer = QDialog::Accepted;
    menuAction(*v, 4096);
    EXPECT_TRUE(cLabelSetStore().readSetNames().isEmpty());
    // No refill is called here: clearing through the menu updates it by itself.
    EXPECT_EQ(menuText(v->labelSets().saveRecallMenu()),
              "Save Label Settings=12288 [Clear All Settings=4096]");
}

TEST_F(LabelSetsTest, SaveOverwriteDeleteAndRecallWithEachRowsSettings) {
    auto v = makeView();
    ASSERT_NO_FATAL_FAILURE(addChannelAndTwoDecodeRows(*v));

    saveAs(*v, "Other");
    saveAs(*v, "Set1");
    EXPECT_EQ(dialogs, (QStringList{"Label Save Name", "Label Save Name"}));
    // The name field is emptied after a save, so the next dialog does not start with the old name.
    EXPECT_TRUE(v->labelSets().labelSetNameEdit()->text().isEmpty());
    {
        cLabelSetStore store;
        EXPECT_EQ(store.readSetNames(), (QStringList{"Other", "Set1"}));
        QByteArray s;
        EXPECT_FALSE(store.readDecoderSetting("Set1", 0, &s)); // the channel row has no decoder
        ASSERT_TRUE(store.readDecoderSetting("Set1", 2, &s));
        EXPECT_EQ(reinterpret_cast<const DecodeDataSetting*>(s.constData())->settingWords[0], 222);
        // The settings block contains a pointer, which would mean nothing once read back from a
        // file, so it has to be stored as null.
        EXPECT_EQ(reinterpret_cast<const DecodeDataSetting*>(s.constData())->abortFlag, nullptr);
    }

    // The same name again asks "Overwrite ?": Cancel keeps the order, OK puts it last.
    dialogs.clear();
    answer = QDialog::Accepted;
    // The initialiser copies the old hook before the new one is assigned, so the new hook calls
    // the fixture's version and not itself. The base call is still needed, as it notes the dialog
    // and types the name.
    v->labelSets().labelDialogHook = [this, base = v->labelSets().labelDialogHook](QDialog& d) {
        base(d);
        return dialogs.last() == "Overwrite ?" ? overwrite : QDialog::Accepted;
    };
    overwrite = QDialog::Rejected;
    saveAs(*v, "Other");
    EXPECT_EQ(dialogs, (QStringList{"Label Save Name", "Overwrite ?"}));
    EXPECT_EQ(cLabelSetStore().readSetNames(), (QStringList{"Other", "Set1"}));
    overwrite = QDialog::Accepted;
    saveAs(*v, "Other");
    // An accepted overwrite drops the old set and saves it anew, which moves it to the end.
    EXPECT_EQ(cLabelSetStore().readSetNames(), (QStringList{"Set1", "Other"}));
    EXPECT_TRUE(menuText(v->labelSets().saveRecallMenu()).endsWith("Set1=16384 Other=16384"));

    // A recall replaces the table; every decode row takes its own saved settings.
    v->labelTable().decoder(1)->decodeSetting().settingWords[0] = 0;
    ASSERT_TRUE(v->labelOperations().onAddDefaultLabel());
    QList<qulonglong> masks;
    // Connected after the extra row was added, so the list holds the recall's signals alone.
    QObject::connect(v.get(), &WaveformArea::sig_ChannelMaskUpdate, [&](qulonglong m) { masks << m; });
    menuAction(*v, 16384, "Set1");
    ASSERT_TRUE(waitIdle(*v));
    // The default row added before the recall is gone, so the set replaces the table instead of
    // adding to it.
    EXPECT_EQ(describeSets(*v),
              (QStringList{"CH-05:0:5:" + QString::number(defaultChannelColor(5)), "P1:2:0:0", "P2:2:0:0"}));
    EXPECT_EQ(masks.size(), 1); // published once, at the end
    ASSERT_TRUE(v->labelTable().decoder(1) && v->labelTable().decoder(2));
    EXPECT_EQ(v->labelTable().decoder(1)->decodeSetting().settingWords[0], 111);
    EXPECT_EQ(v->labelTable().decoder(2)->decodeSetting().settingWords[0], 222);

    // Deleting a set refills the menu; recalling a name gone empties the table.
    menuAction(*v, 8192, "Set1");
    EXPECT_EQ(cLabelSetStore().readSetNames(), QStringList{"Other"});
    menuAction(*v, 16384, "Set1");
    ASSERT_TRUE(waitIdle(*v));
    EXPECT_EQ(v->labelTable().count(), 0);
}

TEST_F(LabelSetsTest, CsvImportReplacesOrAppends) {
    auto v = makeView();
    ASSERT_TRUE(v->labelOperations().onAddSpecifiedLabel(2, "SDA"));
    // LF ends: the blank line counts for colours and is not imported.
    import(*v, csv("SDA,4\nSPI,0,1,2,3\n\nADDR,7..0\nDATA,\"8,9,10\"\nX,3..3\nEMPTY,\n"), "No (Append)");
    EXPECT_EQ(boxes, QStringList{"Do you wish to remove all exist labels?"});
    EXPECT_TRUE(dialogs.isEmpty());
    // Colours count up from 10 by line, so the blank third line uses 12 and ADDR gets 13. The
    // range 7..0 is stored in rising order, 3..3 is a single channel and makes a channel row, and
    // EMPTY has no channel and adds nothing. SDA exists already, so the imported one becomes
    // SDA(1).
    EXPECT_EQ(describeSets(*v),
              (QStringList{"SDA:0:2:" + QString::number(defaultChannelColor(2)), "SDA(1):0:4:10",
                           "SPI:1:0,1,2,3:11", "ADDR:1:0,1,2,3,4,5,6,7:13", "DATA:1:8,9,10:14", "X:0:3:15"}));
    // CR LF ends: blank lines vanish before counting.
    import(*v, csv("A,1\r\n\r\nB,2\r\n"), "Yes (Remove)");
    // A and B get neighbouring colours, 10 and 11, because the blank line between them was not
    // counted.
    EXPECT_EQ(describeSets(*v), (QStringList{"A:0:1:10", "B:0:2:11"}));
    // The label column's menu entry runs the same import.
    v->labelSets().csvFileHook = [path = csv("C,5\n")](const QString&, const QString&, const QString&) {
        return path;
    };
    QAction entry("Import channel label from CSV", nullptr);
    entry.setData(9);
    v->menus().onRBtnMenuClicked(&entry);
    // The box is still answered with "Yes (Remove)" from the import before, so C replaces A and B.
    EXPECT_EQ(describeSets(*v), QStringList{"C:0:5:10"});
}

TEST_F(LabelSetsTest, CsvImportShowsEveryBadRowAndImportsNothing) {
    auto v = makeView();
    ASSERT_TRUE(v->labelOperations().onAddDefaultLabel());
    QStringList titles;
    auto base = v->labelSets().labelDialogHook;
    v->labelSets().labelDialogHook = [&](QDialog& d) {
        // The title is noted before the base hook answers, so titles and dialog texts stay in
        // step.
        titles << v->labelSets().messageDialogTitle();
        return base(d);
    };
    import(*v, csv("A,1\nB,1,,2\nC,x&y\n"), "Yes (Remove)");
    EXPECT_EQ(titles, (QStringList{"File format errors, in row 2", "File format errors, in row 3"}));
    // The row is shown as rich text: every bad character is put in red on its own, and the
    // ampersand is escaped so that it is displayed and not read as markup. The row keeps its line
    // end.
    EXPECT_EQ(dialogs.last(), "File format errors, in row 3 | <font size = 12>C,<font color = Red>x</font>"
                              "<font color = Red>&amp;</font><font color = Red>y</font>\n</font>");
    // The question about removing labels comes after the checks, so a file with errors never gets
    // that far and the existing row stays.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(v->labelTable().count(), 1);

    // Cancel on a message stops the checks there.
    titles.clear();
    answer = QDialog::Rejected;
    import(*v, csv("A,x\nB,y\n"), "Yes (Remove)");
    EXPECT_EQ(titles, QStringList{"File format errors, in row 1"});

    // More than 500 lines, blank LF lines included, are refused unchecked;
    // 500 lines and blank CR LF lines pass.
    titles.clear();
    dialogs.clear();
    import(*v, csv(QByteArray("A,1\n").repeated(500) + "\n"), "Yes (Remove)");
    // 500 lines plus one blank line make 501, one too many.
    EXPECT_EQ(dialogs, QStringList{"File format error | Detect 501 rows. The maximum limit is 500"});
    dialogs.clear();
    import(*v, csv(QByteArray("A,1\r\n\r\n").repeated(500)), "Yes (Remove)");
    EXPECT_TRUE(dialogs.isEmpty());
    // All 500 rows pass the checks, but the table stops taking them at its own limit.
    EXPECT_EQ(v->labelTable().count(), 250); // the table's limit

    // A file that is no text is refused before any row is checked.
    import(*v, csv(QByteArray("A,1\n\0", 5)), "Yes (Remove)");
    // The length 5 is given explicitly because the text would otherwise end before its zero byte.
    // That single byte is enough to refuse the file, although the line before it is valid.
    EXPECT_EQ(dialogs, QStringList{"File format error | The file is not a text file"});
}

namespace {
QByteArray labelSetFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The decoder file's directory filled up to its last free entry with rows
// of another set, all pointing at the first block (the reader only checks
// that each entry's block lies inside the data).
void fillDecoderDirectory(const QString& path) {
    // As read here, the entry count is at byte 1 and the entries start at byte 5. Each begins with
    // the offset of its data block, followed by the set name at 4 and the record number at 36. One
    // more entry after the last used one holds just the offset where the data ends.
    QByteArray b = labelSetFileBytes(path);
    ASSERT_GE(b.size(), cLabelSetStore::kDecoderDataStart + cLabelSetStore::kSettingSize);
    const auto get = [&](int at) { return qFromLittleEndian<qint32>(b.constData() + at); };
    const auto put = [&](int at, qint32 v) { qToLittleEndian<qint32>(v, b.data() + at); };
    const int n = get(1), last = cLabelSetStore::kDecoderDirCapacity - 1;
    const qint32 first = get(5), end = get(5 + cLabelSetStore::kEntrySize * n);
    // Starts behind the entries in use, so the set saved before stays readable. The new entries
    // add no data, which is why the end offset read above can be written back unchanged.
    for (int k = n; k < last; ++k) {
        char* e = b.data() + 5 + cLabelSetStore::kEntrySize * k;
        std::memset(e, 0, cLabelSetStore::kEntrySize);
        put(5 + cLabelSetStore::kEntrySize * k, first);
        std::memcpy(e + 4, "Fill", 4);
        put(5 + cLabelSetStore::kEntrySize * k + 36, k % (cLabelSetStore::kMaxRecords - 1));
    }
    put(1, last);
    // The closing entry moves to the last place of the directory and takes the old end offset with
    // it.
    std::memset(b.data() + 5 + cLabelSetStore::kEntrySize * last, 0, cLabelSetStore::kEntrySize);
    put(5 + cLabelSetStore::kEntrySize * last, end);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}
} // namespace

// Overwrite drops the stored set and saves the table again: a step that
// fails after the drop (the decoder file cannot be rebuilt, or its directory
// runs full after the labels went in) leaves both files as they were, the
// old set readable whole.
TEST_F(LabelSetsTest, AFailedOverwriteLeavesTheOldSetWhole) {
    const char* const ways[] = {"decoder file cannot be rebuilt", "decoder directory runs full"};
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(ways[way]);
        // The second pass would otherwise find the sets of the first.
        cLabelSetStore().clearAllSets();
        auto v = makeView();
        ASSERT_NO_FATAL_FAILURE(addChannelAndTwoDecodeRows(*v));
        saveAs(*v, "Old");
        const QString labels = workDir + "FileChInfo.bin", decoders = workDir + "FileDecodeInfo.bin";
        // Done after the save, so the set's own entries are in the directory, and before the bytes
        // are read, so the comparison includes the filling.
        if (way == 1) {
            ASSERT_NO_FATAL_FAILURE(fillDecoderDirectory(decoders));
        }
        const QByteArray labelBytes = labelSetFileBytes(labels), decoderBytes = labelSetFileBytes(decoders);
        ASSERT_FALSE(labelBytes.isEmpty());

        // The table changes: a third decode row, other settings.
        ASSERT_TRUE(latk::addProtocolRow(*v, {0}, 0, "P3", QRect(0, 130, 100, 30)));
        // Creates the host of the third decode row. That row matters for the full directory:
        // dropping the old set gives back two entries, but the changed table needs three.
        v->session().setHoldDecode(true);
        v->session().runDecode(-1);
        v->session().setHoldDecode(false);
        ASSERT_TRUE(v->labelTable().decoder(3));
        v->labelTable().decoder(1)->decodeSetting().settingWords[0] = 333;
        // A directory in the place of the temporary file keeps that file from being created. The
        // file inside it keeps the directory from being removed by a plain delete, which works on
        // empty directories alone.
        QDir blocker(workDir + "FileDecodeInfo.tmp");
        if (way == 0) {
            ASSERT_TRUE(QDir().mkpath(blocker.path()));
            QFile in(blocker.filePath("keep"));
            ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        }
        saveAs(*v, "Old"); // "Overwrite ?" answered OK
        EXPECT_EQ(dialogs.last(), "Overwrite ?");
        // The blocking directory goes before the files are checked, so that reading them and the
        // next pass are not affected.
        if (way == 0) {
            ASSERT_TRUE(blocker.removeRecursively());
        }

        // Compared inside EXPECT_TRUE so that a failure does not print both binary files.
        EXPECT_TRUE(labelSetFileBytes(labels) == labelBytes);
        EXPECT_TRUE(labelSetFileBytes(decoders) == decoderBytes);
        cLabelSetStore store;
        ASSERT_EQ(store.readLabelSet("Old"), 1);
        // One channel and two decode rows, as first saved. Four would mean that the changed table
        // got through.
        EXPECT_EQ(store.recordCount(), 3);
        QByteArray s;
        ASSERT_TRUE(store.readDecoderSetting("Old", 1, &s));
        // The old 111 and not 333, so the settings changed before the failed save did not reach
        // the file.
        EXPECT_EQ(reinterpret_cast<const DecodeDataSetting*>(s.constData())->settingWords[0], 111);
        ASSERT_TRUE(store.readDecoderSetting("Old", 2, &s));
        EXPECT_EQ(reinterpret_cast<const DecodeDataSetting*>(s.constData())->settingWords[0], 222);
        EXPECT_FALSE(store.readDecoderSetting("Old", 3, &s));
    }
}
