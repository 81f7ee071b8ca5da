// The generator export wizard offscreen, as one table: capture rates and
// models against the frequency list, the format and method options, the
// range and "Device Limitation", the browse extension, Finish with and
// without a file name, and the recent list.
#include "engine/core/SysEnv.h"
#include "engine/waveform/CursorInfo.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "widgets/capturefiles/KTVExpWizard.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <cstring>

namespace {

// The value rangeEndTime() is expected to give when the end box is not set to a cursor.
constexpr quint64 kAll = ~quint64(0);

// One wizard run: the choices to make, then what must be seen. The defaults describe a run in
// which only the name and the rate are given, so a row states just what differs from that. A null
// freqItems, freqShown, hint, modelInfo, browseCall or file skips its check, while a null box is
// still checked and means that no message may appear.
struct Case {
    const char* name;
    // made and done
    qint64 rate;
    int model = 2;                // chosen after construction (2 is the default)
    // Set in the same wizard after the first choice, to show that nothing of the first model
    // sticks; -1 skips it.
    int thenModel = -1;           // a second choice
    const char* freq = nullptr;   // working frequency chosen by text
    bool slower = false;          // "Convert waveform to slower speed" clicked
    // Start index 0 leaves the start box untouched, whereas for the end box 0 is a real choice and
    // -1 is the value that leaves it alone.
    int start = 0, end = -1;      // range box indexes (-1: as made)
    const char* browse = nullptr; // the save dialog's answer
    // Null and "" differ: "" is typed and empties the box, null keeps what the save dialog put
    // there. A row that checks the browsed name must therefore set this to null, or the default
    // "a" overwrites it.
    const char* typed = "a";      // file box text typed before Finish (null: none)
    // expected
    const char* freqItems = nullptr; // the frequency box, joined by ","
    const char* freqShown = nullptr;
    bool methodsEnabled = false;
    bool realSample = true;
    // The text is compared even when the label is hidden, and hintRed is looked at only when a
    // text is given here.
    const char* hint = nullptr;
    bool hintRed = true;
    bool hintHidden = true;
    const char* format = "raUseIdleCmp"; // the checked format button
    bool formatsEnabled = true;
    // Stands for two buttons: when raTimestamp is shown raUseIdleCmp must be hidden, and the other
    // way round.
    bool timestampShown = false;
    bool resourceShown = false;
    const char* idleText = "Convert to Loop when idle time >=";
    const char* modelInfo = nullptr;
    // Follows the memory depth of the chosen model, 512k giving 512000. It is 0 as soon as an end
    // is picked in the range box.
    quint32 limit = 512000;
    quint64 from = 0, to = kAll;
    // The threshold, which must come back as -1 when the conventional format is the checked one.
    qint32 idle = 10;
    GeneratorFileKind kind = GeneratorFileKind::Ktv;
    const char* browseCall = nullptr; // "proposed|filter"
    const char* file = "a";           // the file name read after Finish
    bool accepted = true;
    const char* box = nullptr;
};

const char* const kTo200M =
    "200MHz,100MHz,50MHz,20MHz,10MHz,5MHz,2MHz,1MHz,500KHz,200KHz,100KHz,50KHz,20KHz,10KHz";

// Builds the table. Each row assigns a whole new Case to c, which puts the fields back to their
// defaults, so a row inherits nothing from the one above. The braces fill name, rate, model and
// thenModel in the order of their declaration; moving those fields would silently change the rows.
std::vector<Case> cases() {
    std::vector<Case> v;
    Case c{"1 GHz capture on EZKT839+", 1000000000};
    c.freqItems = kTo200M;
    c.freqShown = "200MHz";
    c.methodsEnabled = true;
    // 5 ns is one period of the 200MHz shown; the next row runs at 100MHz and so names 10 ns.
    c.hint = "Signals smaller than 5ns might be lost during the convertion!";
    c.hintHidden = false;
    c.modelInfo = "Max. Operating Clock: 200MHz\nMemory Depth: 512k";
    c.typed = "/x/a.KTV";
    c.file = "/x/a.KTV";
    v.push_back(c);

    c = Case{"100 MHz capture on EZKT837: real-time sampling only", 100000000, 0};
    c.freqShown = "100MHz";
    c.hintHidden = true;
    c.limit = 64000;
    c.hint = "Signals smaller than 10ns might be lost during the convertion!";
    v.push_back(c);

    // The ratio is the working frequency over the capture rate: 200 MHz / 1 GHz = 1/5. The hint
    // then is plain information and loses its red colour.
    c = Case{"slowed down 1/5", 1000000000};
    c.slower = true;
    c.methodsEnabled = true;
    c.realSample = false;
    c.hint = "Convert ratio:    1/5 speed to origin signals";
    c.hintRed = false;
    c.hintHidden = false;
    v.push_back(c);

    // The timestamp button is shown here but disabled, as is the idle one, which leaves
    // raNoIdleCmp checked and no idle threshold.
    c = Case{"800MHz on model 6: conventional only", 100000000, 6};
    c.freq = "800MHz";
    c.freqShown = "800MHz";
    c.format = "raNoIdleCmp";
    c.formatsEnabled = false;
    c.timestampShown = true;
    c.idle = -1;
    c.limit = 256000000;
    c.kind = GeneratorFileKind::Rhw;
    c.modelInfo = "Max. Operating Clock: 2.4GHz\nMemory Depth: 256000k";
    v.push_back(c);

    // The dialog's answer already ends in .RHV, so it must come back unchanged.
    c = Case{"model 5 takes the timestamped format", 100000000, 5};
    c.freqShown = "100MHz";
    c.format = "raTimestamp";
    c.timestampShown = true;
    c.limit = 256000000;
    c.kind = GeneratorFileKind::Rhv;
    c.typed = nullptr;
    c.browse = "y.RHV";
    c.browseCall = "*.RHV|RH Vector Files(.RHV)";
    c.file = "y.RHV";
    v.push_back(c);

    // Model 5 alone checks the timestamp button and gives Rhv. After the change to model 8 that
    // button has to be hidden again, the idle button checked and the kind Rhw.
    c = Case{"model 5 then 8: idle hold commands, resource limit", 100000000, 5, 8};
    c.resourceShown = true;
    c.idleText = "Convert to Hold Command when idle time >=";
    c.limit = 1024000;
    c.kind = GeneratorFileKind::Rhw;
    c.modelInfo = "Max. Operating Clock: 200MHz\nMemory Depth: 1024k";
    v.push_back(c);

    c = Case{"model 9 information", 100000000, 9};
    c.resourceShown = true;
    c.idleText = "Convert to Hold Command when idle time >=";
    c.limit = 256000000;
    c.kind = GeneratorFileKind::Rhw;
    c.modelInfo = "Max. Operating Clock: 200MHz\nMemory Depth: 256000k";
    v.push_back(c);

    // The start, 123456, lies after the end, 999: the wizard must report both as chosen, without
    // sorting them.
    c = Case{"cursor range, no device limit", 100000000};
    c.start = 1; // Cursor T
    c.end = 3;   // Cursor B
    c.limit = 0;
    c.from = 123456;
    c.to = 999;
    v.push_back(c);

    // The end time is the same as for an untouched end box, so it is the limit of 0 that shows
    // index 0 was really chosen.
    c = Case{"buffer end: no device limit", 100000000};
    c.start = 2; // Cursor A
    c.end = 0;
    c.limit = 0;
    c.from = 5000;
    v.push_back(c);

    // ".rhw" does not count as ".RHW", so the extension is added a second time.
    c = Case{"browse adds the extension case-sensitively", 100000000, 7};
    c.freqShown = "100MHz";
    c.resourceShown = true;
    c.idleText = "Convert to Hold Command when idle time >=";
    c.limit = 512000;
    c.kind = GeneratorFileKind::Rhw;
    c.typed = nullptr;
    c.browse = "x.rhw";
    c.browseCall = "*.RHW|RH Waveform Files(.RHW)";
    c.file = "x.rhw.RHW";
    v.push_back(c);

    c = Case{"KT browse", 100000000, 0};
    c.limit = 64000;
    c.typed = nullptr;
    c.browse = "/d/out";
    c.browseCall = "*.KTV|KT Vector Files(.KTV)";
    c.file = "/d/out.KTV";
    v.push_back(c);

    // A refused Finish shows the message and leaves the dialog unaccepted on its second page.
    c = Case{"Finish without a file name", 100000000};
    c.typed = "";
    c.file = "";
    c.accepted = false;
    c.box = "File directory is empty!";
    v.push_back(c);
    return v;
}

// The texts of the box in their order, joined by commas, so that one comparison covers count,
// order and wording.
QString items(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l.join(',');
}

class KTVWizard : public EnvFixture {};

TEST_F(KTVWizard, ChoicesOptionsAndResults) {
    CURSOR_INFO cursors;
    std::memset(&cursors, 0, sizeof cursors);
    // Positions are indexed by the cursor's letter, so T is entry 19.
    cursors.i64Pos['T' - 'A'] = 123456;
    cursors.i64Pos['A' - 'A'] = 5000;
    cursors.i64Pos['B' - 'A'] = 999;
    QString browseCall;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that a message or a browse call of an earlier row cannot
        // satisfy this one.
        boxes.clear();
        browseCall.clear();
        // The hook is static and captures this test's locals by reference, so it must not stay set
        // once they are gone.
        KTVExpWizard::s_browseHook = [&](const QString& proposed, const QString& filter) {
            browseCall = proposed + "|" + filter;
            return QString::fromLatin1(c.browse);
        };
        KTVExpWizard w(c.rate, &cursors, nullptr);
        auto* model = w.findChild<QComboBox*>("cbModel");
        auto* freq = w.findChild<QComboBox*>("cbWorkFreq");
        auto* next = w.findChild<QPushButton*>("bnNext");
        auto* prev = w.findChild<QPushButton*>("bnPrevious");
        auto* pages = w.findChild<QStackedWidget*>("stackedWidget");
        auto* hint = w.findChild<QLabel*>("lbConvertInfo");
        // Rows pick models by index up to 9; with fewer entries their choices would not select
        // anything.
        ASSERT_EQ(model->count(), 10);
        EXPECT_EQ(model->currentIndex(), 2);
        EXPECT_EQ(next->text(), "Next >");
        EXPECT_EQ(prev->text(), "< Previous");
        EXPECT_FALSE(prev->isEnabled());

        // The model is chosen before the frequency, because the text is looked up in the list as
        // it stands then, and findText() gives -1 for a text that is not there.
        model->setCurrentIndex(c.model);
        if (c.thenModel >= 0)
            model->setCurrentIndex(c.thenModel);
        if (c.freq)
            freq->setCurrentIndex(freq->findText(c.freq));
        if (c.slower)
            w.findChild<QRadioButton*>("raSlowerSig")->click();
        if (c.start)
            w.findChild<QComboBox*>("cbRangeStart")->setCurrentIndex(c.start);
        if (c.end >= 0)
            w.findChild<QComboBox*>("cbRangeEnd")->setCurrentIndex(c.end);
        // Browsing comes before typing, so a typed text has the last word on the file name.
        if (c.browse)
            w.findChild<QPushButton*>("bnBrowse")->click();
        if (c.typed)
            w.findChild<QComboBox*>("cbFileDir")->setEditText(c.typed);

        if (c.freqItems) {

            EXPECT_EQ(items(freq), c.freqItems);
        }
        if (c.freqShown) {
            EXPECT_EQ(freq->currentText(), c.freqShown);
        }
        EXPECT_EQ(w.findChild<QRadioButton*>("raRealSample")->isEnabled(), c.methodsEnabled);
        EXPECT_EQ(w.findChild<QRadioButton*>("raSlowerSig")->isEnabled(), c.methodsEnabled);
        EXPECT_EQ(w.findChild<QRadioButton*>("raRealSample")->isChecked(), c.realSample);
        if (c.hint) {
            EXPECT_EQ(hint->text(), c.hint);
            EXPECT_EQ(hint->styleSheet(), c.hintRed ? "color: rgb(255, 0, 0);" : "");
        }
        EXPECT_EQ(hint->isHidden(), c.hintHidden);
        EXPECT_TRUE(w.findChild<QRadioButton*>(c.format)->isChecked());
        EXPECT_EQ(w.findChild<QRadioButton*>("raTimestamp")->isEnabled(), c.formatsEnabled);
        EXPECT_EQ(w.findChild<QRadioButton*>("raUseIdleCmp")->isEnabled(), c.formatsEnabled);
        // isHidden() is asked and not isVisible(), which is false for the children of a window
        // that was never shown.
        EXPECT_EQ(!w.findChild<QRadioButton*>("raTimestamp")->isHidden(), c.timestampShown);
        EXPECT_EQ(w.findChild<QRadioButton*>("raUseIdleCmp")->isHidden(), c.timestampShown);
        EXPECT_EQ(!w.findChild<QLabel*>("lbCmdResource")->isHidden(), c.resourceShown);
        EXPECT_EQ(w.findChild<QRadioButton*>("raUseIdleCmp")->text(), c.idleText);
        EXPECT_TRUE(w.findChild<QWidget*>("cbChRemapping")->isHidden());
        if (c.modelInfo) {
            EXPECT_EQ(w.findChild<QLabel*>("lbModelInfo")->text(), c.modelInfo);
        }
        EXPECT_EQ(w.findChild<QLabel*>("lbModelSelected")->text(), model->currentText());

        // The same button is used twice: the first click turns to the second page, the second one
        // is Finish.
        next->click();
        EXPECT_EQ(pages->currentIndex(), 1);
        EXPECT_EQ(next->text(), "Finish");
        EXPECT_TRUE(prev->isEnabled());
        next->click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted);
        // With no message expected this compares with an empty string, so an unexpected box fails
        // the row.
        EXPECT_EQ(boxes.join('|'), c.box ? c.box : "");
        EXPECT_EQ(pages->currentIndex(), 1);
        if (c.browseCall) {
            EXPECT_EQ(browseCall, c.browseCall);
        }
        if (c.file) {
            EXPECT_EQ(w.fileName(), c.file);
        }
        // The results are read after Finish from the dialog object, which still holds the choices.
        EXPECT_EQ(w.deviceLimitCount(), c.limit);
        EXPECT_EQ(w.rangeStartTime(), c.from);
        EXPECT_EQ(w.rangeEndTime(), c.to);
        EXPECT_EQ(w.idleConvertThreshold(), c.idle);
        EXPECT_EQ(w.isSlowerSignalMode(), c.slower);
        // The contents are compared, since == on two char pointers would compare addresses.
        EXPECT_EQ(w.isTimestampedFormat(), std::strcmp(c.format, "raTimestamp") == 0);
        EXPECT_TRUE(w.isRepeatOutput());
        EXPECT_EQ(generatorFileKind(w.choices()), c.kind);
        // Uses the index current now, which is thenModel's in a row with two choices.
        EXPECT_EQ(w.modelChannelCount(), KTVExpWizard::modelTable()[model->currentIndex()].channels);
        EXPECT_EQ(w.modelResourceParam(), KTVExpWizard::modelTable()[model->currentIndex()].modelCode);
        prev->click();
        EXPECT_EQ(pages->currentIndex(), 0);
    }
    KTVExpWizard::s_browseHook = nullptr;
}

// Each name is finished in a wizard of its own, so it can reach the last one only through the
// stored list. Finishing one, two, one must give one, two: a repeated name moves to the front and
// is not listed twice. The exact list also needs a store that holds no names when the test starts.
TEST_F(KTVWizard, FinishedNamesComeBackFirst) {
    for (const char* name : {"/d/one.KTV", "/d/two.KTV", "/d/one.KTV"}) {
        KTVExpWizard w(100000000, nullptr, nullptr);
        w.findChild<QComboBox*>("cbFileDir")->setEditText(name);
        w.findChild<QPushButton*>("bnNext")->click();
        w.findChild<QPushButton*>("bnNext")->click();
        ASSERT_EQ(w.result(), QDialog::Accepted);
    }
    KTVExpWizard w(100000000, nullptr, nullptr);
    auto* files = w.findChild<QComboBox*>("cbFileDir");
    EXPECT_EQ(items(files), "/d/one.KTV,/d/two.KTV");
    // The newest name is already filled in, so fileName() gives it without any typing.
    EXPECT_EQ(w.fileName(), "/d/one.KTV");
    QStringList stored;
    loadRecentFileList("ExportKTV", &stored);
    EXPECT_EQ(stored.size(), 2);
}

} // namespace
