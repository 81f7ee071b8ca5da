// The tool bar through its widgets: every button's signal, the running state
// and the owner's setters, the LA and PA variants, the threshold pop-up, the
// open-file and language menus and the retranslation with the built
// translations.
#include "engine/foundation/vQDataStream.h"
#include "subwindow/LaPopupScrollBar.h"
#include "subwindow/LaToolBar.h"
#include "engine/capturefiles/CaptureFileFormat.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/core/SysEnv.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

// Records the signals connected to it with the arguments the tests look at.
class Recorder : public QObject {
    Q_OBJECT
public:
    // Counts emissions, whatever arguments they carry. The arguments of successive emissions are
    // appended to args as one flat list, so two emissions of (int, int) leave count at 2 and four
    // entries in args.
    int count = 0;
    QVariantList args;
public slots:
    // Qt lets a slot take fewer arguments than its signal, so this slot fits a signal of any
    // signature when only the number of emissions matters.
    void any() { ++count; }
    void onBool(bool b) {
        ++count;
        args << b;
    }
    void onWidget(QWidget* w) {
        ++count;
        // Kept as void* so that checkButtons can read it back with value<void*>() and compare
        // plain addresses.
        args << QVariant::fromValue<void*>(w);
    }
    void onIntInt(int a, int b) {
        ++count;
        args << a << b;
    }
    void onIntBool(int a, bool b) {
        ++count;
        args << a << b;
    }
    void onString(QString s) {
        ++count;
        args << s;
    }
    // Takes a non-const reference because the signal does: normalizedSignature reduces const
    // QString& to QString but leaves QString& alone, and the two do not match in a connection. The
    // list receives a copy of the text.
    void onStringRef(QString& s) {
        ++count;
        args << s;
    }
    void onDoubleInt(double d, int i) {
        ++count;
        args << d << i;
    }
};

// Connects the tool bar's signal (by signature) to the recorder's slot.
bool listen(LaToolBar* bar, const char* signal, Recorder* rec, const char* slot = "any()") {
    // Both ends are looked up by text at run time. A misspelt or renamed signal or slot therefore
    // still compiles and shows up only as false, which is why the tests assert the result.
    const QMetaObject* mo = bar->metaObject();
    const int si = mo->indexOfSignal(QMetaObject::normalizedSignature(signal));
    const int ri = rec->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot));
    if (si < 0 || ri < 0)
        return false;
    // The connection also converts to false when the argument lists do not fit each other.
    return bool(QObject::connect(bar, mo->method(si), rec, rec->metaObject()->method(ri)));
}

// Searches the whole widget tree below the bar by object name, so it also finds widgets on pages
// that the tab widget does not show. The result is null when the name is missing or the widget is
// not a T; callers that dereference it directly rely on the name and type being right.
template <class T = QWidget> T* child(LaToolBar* bar, const char* name) {
    return bar->findChild<T*>(QLatin1String(name));
}

// Lists the pages now held by the tab widget, in order. Pages left out for the window kind do not
// appear, so the list tells which variant the bar is in.
QStringList tabTitles(LaToolBar* bar) {
    QStringList titles;
    auto* tabs = child<QTabWidget>(bar, "tabWidget");
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Selects the recorder slot and the check on the argument: None only counts, Bool compares the
// flag with ButtonCase::value, Self expects the pointer to the tool bar itself. The value field is
// ignored for None and Self.
enum ArgKind { None, Bool, Self };
struct ButtonCase {
    const char* button;
    const char* signal;
    ArgKind kind;
    bool value;
};

// Each button in turn, enabled for the click: exactly one emission of its
// signal (a second connection, by name and by hand, would show as two).
void checkButtons(LaToolBar* bar, const std::vector<ButtonCase>& cases) {
    for (const ButtonCase& c : cases) {
        // A new recorder for each case: its destructor drops the connection, so buttons that share
        // a signal, such as bnCvtToLA and bnStackDSO, do not add to each other's count.
        Recorder rec;
        const char* slot = c.kind == Bool ? "onBool(bool)" : c.kind == Self ? "onWidget(QWidget*)" : "any()";
        ASSERT_TRUE(listen(bar, c.signal, &rec, slot)) << c.signal;
        auto* b = child<QAbstractButton>(bar, c.button);
        ASSERT_NE(b, nullptr) << c.button;
        // click() does nothing on a disabled button, and some buttons start disabled, bnLaStop and
        // bnCvtToLA among them. Being hidden does not stop click(), so no page has to be brought
        // to the front.
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(rec.count, 1) << c.button;
        // With no emission the count check above has already failed. Reading an empty list would
        // give an invalid QVariant that converts to false, which would pass for an expected false.
        if (c.kind == Bool && !rec.args.isEmpty()) {
            EXPECT_EQ(rec.args.value(0).toBool(), c.value) << c.button;
        }
        if (c.kind == Self && !rec.args.isEmpty()) {
            EXPECT_EQ(rec.args.value(0).value<void*>(), static_cast<void*>(bar)) << c.button;
        }
    }
}

TEST(LaToolBar, EveryButtonEmitsItsSignalOnce) {
    LaToolBar bar(nullptr);
    // The LA kind is needed for the whole table, because pbConnectDSO and bnSaveAsKTV emit nothing
    // in a PA window. The PA buttons remain children of the bar and can still be clicked here.
    bar.setWindowKind(false);
    // Where buttons share a bool signal, the flag tells them apart: bnCvtToLA sends false and the
    // two stack buttons true, bnPaSearchUp sends false and bnPaSearchDown true.
    checkButtons(&bar, {
                           {"bnNewLA", "sig_bnAddLA_clicked()", None, false},
                           {"bnNewPA", "sig_bnAddPA_clicked()", None, false},
                           {"bnSaveFile", "sig_bnSaveFile_clicked()", None, false},
                           {"bnSaveAsFile", "sig_bnSaveAsFile_clicked()", None, false},
                           {"bnSaveAllFile", "sig_bnSaveAllFile_clicked()", None, false},
                           {"bnCvtToLA", "sig_bnCvtToLa_clicked(bool)", Bool, false},
                           {"bnStackDSO", "sig_bnCvtToLa_clicked(bool)", Bool, true},
                           {"bnStackDSO2", "sig_bnCvtToLa_clicked(bool)", Bool, true},
                           {"bnEnvSetting", "sig_bnEnvSettingClicked()", None, false},
                           {"bnFontSetting", "sig_bnFontSettingClicked()", None, false},
                           {"bnVISAMonitor", "sig_bnVISAMonitorClicked()", None, false},
                           {"bnSaveAnalog", "sig_bnSaveAnalogClicked()", None, false},
                           {"bnSaveRpt", "sig_bnSaveRptClicked()", None, false},
                           {"bnSaveAsKTV", "sig_bnSaveAsKTVFile_Clicked()", None, false},
                           {"bnImport", "sig_bnImportClicked()", None, false},
                           {"bnBatchCvt", "sig_bnBatchCvt_Clicked()", None, false},
                           {"bnConnectDevPa", "sig_bnConnectDevice_clicked()", None, false},
                           {"bnConnectDevLa", "sig_bnConnectDevice_clicked()", None, false},
                           {"bnPaProtocol", "sig_bnPaProtocol_clicked()", None, false},
                           {"bnPaMemory", "sig_bnPaMemory_clicked()", None, false},
                           {"bnPaStart", "sig_bnStartCapture_clicked()", None, false},
                           {"bnLaStart", "sig_bnStartCapture_clicked()", None, false},
                           {"bnPaStop", "sig_bnStopCapture_clicked(bool)", Bool, false},
                           {"bnLaStop", "sig_bnStopCapture_clicked(bool)", Bool, false},
                           {"bnLaRepeatStart", "sig_bnRepeatCapture_clicked()", None, false},
                           {"bnPaSavePCAP", "sig_bnSavePCAP_clicked()", None, false},
                           {"bnPaSaveCSV", "sig_bnSaveCSV_clicked()", None, false},
                           {"bnPaShowLatest", "sig_bnShowLatest_clicked()", None, false},
                           {"bnAddCursor", "sigAddCursor_clicked()", None, false},
                           {"bnGlitchFilter", "sig_GlitchFilter_clicked(QWidget*)", Self, false},
                           {"bnSWGlitchFilter", "sig_SWGlitchFilter_clicked(QWidget*)", Self, false},
                           {"bnPhaseSet", "sig_PhaseSet_clicked(QWidget*)", Self, false},
                           {"bnTimingCheck", "sig_bnTimingCheckClicked()", None, false},
                           {"bnAutoThres", "sig_bnAutoThresClicked()", None, false},
                           {"bnLaMemory", "sig_bnLaMemory_clicked(QWidget*)", Self, false},
                           {"tbHide", "sig_bnHideToolBar()", None, false},
                           {"tbHide_2", "sig_bnHideToolBar()", None, false},
                           {"tbHide_3", "sig_bnHideToolBar()", None, false},
                           {"tbHide_4", "sig_bnHideToolBar()", None, false},
                           {"tbHide_5", "sig_bnHideToolBar()", None, false},
                           {"pbConnectDSO", "sigConnectDSO_Clicked()", None, false},
                           {"bnPaSearchUp", "sig_bnSearchNext(bool)", Bool, false},
                           {"bnPaSearchDown", "sig_bnSearchNext(bool)", Bool, true},
                       });
}

TEST(LaToolBar, StackScopeButtonIsSilentInAPaWindow) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    Recorder rec;
    ASSERT_TRUE(listen(&bar, "sigConnectDSO_Clicked()", &rec));
    // The click must stay without effect even though the signal exists and is connected; the same
    // click in an LA window emits once.
    child<QToolButton>(&bar, "pbConnectDSO")->click();
    EXPECT_EQ(rec.count, 0);
    // The LA-only save button is not wired in a PA window.
    Recorder ktv;
    ASSERT_TRUE(listen(&bar, "sig_bnSaveAsKTVFile_Clicked()", &ktv));
    child<QToolButton>(&bar, "bnSaveAsKTV")->click();
    EXPECT_EQ(ktv.count, 0);
}

TEST(LaToolBar, RunningStateEnablesStopsAndLocksTheRest) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(false);
    // LA and PA widgets are mixed on purpose of coverage: the running state reaches both sets
    // whatever the window kind. Not all of them are buttons, so they are looked up as plain
    // QWidget.
    const char* idleOnly[] = {"bnPaStart",       "bnPaProtocol", "bnPaMemory",   "bnLaStart",
                              "bnLaRepeatStart", "bnSampleRate", "bnLaMemory",   "bnTrigger",
                              "bnLaThreshold",   "bnQuickEnv",   "bnPaWaveform", "bnConnectDevLa",
                              "bnConnectDevPa",  "pbConnectDSO", "pbPhaseDelay", "lbSampleRate",
                              "bnPaSaveCSV",     "pbExtClkMode", "tbZoomWnd",    "bnGlitchFilter",
                              "bnAutoThres"};
    // A new tool bar is idle: starts shown and enabled, stops hidden.
    for (const char* n : idleOnly)
        EXPECT_TRUE(child(&bar, n)->isEnabled()) << n;
    // isHidden() tells whether the widget itself was hidden explicitly. isVisible() would be of no
    // use here, since the bar is never shown and every child would report false.
    EXPECT_TRUE(child(&bar, "bnLaStop")->isHidden());
    EXPECT_FALSE(child(&bar, "bnLaStop")->isEnabled());
    EXPECT_FALSE(child(&bar, "bnLaStart")->isHidden());

    auto* tabs = child<QTabWidget>(&bar, "tabWidget");
    // Leaves the capture page, which setWindowKind had brought to the front, so that both the jump
    // to page 1 and the later return to page 0 can be seen.
    tabs->setCurrentIndex(0);
    bar.setCaptureRunning(true);
    EXPECT_TRUE(bar.isCaptureRunning());
    for (const char* n : idleOnly)
        EXPECT_FALSE(child(&bar, n)->isEnabled()) << n;
    // Both stop buttons change together, also the one on the page that this window kind does not
    // hold.
    for (const char* n : {"bnLaStop", "bnPaStop"}) {
        EXPECT_TRUE(child(&bar, n)->isEnabled()) << n;
        EXPECT_FALSE(child(&bar, n)->isHidden()) << n;
    }
    for (const char* n : {"bnLaStart", "bnLaRepeatStart", "bnPaStart"})
        EXPECT_TRUE(child(&bar, n)->isHidden()) << n;
    // The capture page comes to the front; the other pages are locked.
    EXPECT_EQ(tabs->currentIndex(), 1);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->isTabEnabled(i), i == 1) << i;

    // A pending stop: the owner disables the shown stop button only.
    bar.setVisibleStopEnabled(false);
    // bnLaStop is the stop button shown during the run, so the visible-only setter reaches it
    // while the capture still counts as running.
    EXPECT_FALSE(child(&bar, "bnLaStop")->isEnabled());

    bar.setCaptureRunning(false);
    for (const char* n : idleOnly)
        EXPECT_TRUE(child(&bar, n)->isEnabled()) << n;
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
    // The user's page comes back when the run (a save, an export) ends; a
    // repeated busy tick does not take the capture page for the user's.
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(2);
    bar.setCaptureRunning(true);
    // The second call must not store the current page again. That page is now 1, and storing it
    // would lose the user's page 2 and break the return below.
    bar.setCaptureRunning(true);
    EXPECT_EQ(tabs->currentIndex(), 1);
    bar.setCaptureRunning(false);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Ending a run that has already ended must not move the user to a page remembered from before.
    bar.setCaptureRunning(false);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(child(&bar, "bnLaStop")->isHidden());
    // Hidden stops are left alone by the visible-only setter, not by the plain one.
    bar.setVisibleStopEnabled(true);
    // The run has ended and bnLaStop is hidden again, so setVisibleStopEnabled(true) passes over
    // it; setStopEnabled below ignores visibility and enables both stops.
    EXPECT_FALSE(child(&bar, "bnLaStop")->isEnabled());
    bar.setStopEnabled(true);
    EXPECT_TRUE(child(&bar, "bnLaStop")->isEnabled());
    EXPECT_TRUE(child(&bar, "bnPaStop")->isEnabled());
}

TEST(LaToolBar, OwnerSettersFollowTheRunningState) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    auto* pcap = child(&bar, "bnPaSavePCAP");
    auto* csv = child(&bar, "bnPaSaveCSV");
    EXPECT_FALSE(pcap->isEnabled()); // no protocol that can be saved as PCAP yet

    // Setters called during a run only store the owner's wish. The PCAP button stays disabled
    // after setPcapSupported(true) and becomes enabled when setCaptureRunning(false) combines the
    // stored value with the idle state.
    bar.setCaptureRunning(true);
    bar.setPcapSupported(true);
    EXPECT_FALSE(pcap->isEnabled());
    bar.setSaveCsvEnabled(true);
    EXPECT_FALSE(csv->isEnabled());
    bar.setCaptureRunning(false);
    EXPECT_TRUE(pcap->isEnabled());
    // When idle, the setter takes effect at once, with no change of running state needed.
    bar.setSaveCsvEnabled(false);
    EXPECT_FALSE(csv->isEnabled());

    // Conversion to LA: all three buttons follow the owner's switch, also
    // through a capture.
    for (const char* n : {"bnCvtToLA", "bnStackDSO", "bnStackDSO2"})
        EXPECT_FALSE(child(&bar, n)->isEnabled()) << n;
    bar.setConvertToLaEnabled(true);
    for (const char* n : {"bnCvtToLA", "bnStackDSO", "bnStackDSO2"})
        EXPECT_TRUE(child(&bar, n)->isEnabled()) << n;
    // A run locks the conversion buttons although the owner's switch is on, and its end restores
    // them from the switch.
    bar.setCaptureRunning(true);
    EXPECT_FALSE(child(&bar, "bnStackDSO2")->isEnabled());
    bar.setCaptureRunning(false);
    EXPECT_TRUE(child(&bar, "bnStackDSO2")->isEnabled());
    // Ending a run after the switch went off must leave the buttons disabled; enabling everything
    // unconditionally on the way back to idle would fail here.
    bar.setConvertToLaEnabled(false);
    bar.setCaptureRunning(false);
    EXPECT_FALSE(child(&bar, "bnStackDSO")->isEnabled());

    // The device: new pages and the open menu only with a device attached.
    bar.applyModelCode(false, 203, false);
    for (const char* n : {"bnNewLA", "bnNewPA", "bnOpenFile"})
        EXPECT_FALSE(child(&bar, n)->isEnabled()) << n;
    // The model code is kept even when the device is reported as absent; only the buttons react to
    // the first argument.
    EXPECT_EQ(bar.deviceModelCode(), 203);
    bar.applyModelCode(true, 203, false);
    EXPECT_TRUE(child(&bar, "bnNewLA")->isEnabled());
}

TEST(LaToolBar, VariantsKeepTheirPagesAndButtons) {
    LaToolBar la(nullptr);
    // Of the five pages the LA kind keeps four and the PA kind three, as the title lists below
    // show.
    EXPECT_EQ(tabTitles(&la).size(), 5); // all pages until the owner chooses
    la.setWindowKind(false);
    EXPECT_FALSE(la.isPAMode());
    EXPECT_EQ(tabTitles(&la), (QStringList{"File", "Capture", "Adv. Capture", "Cursor"}));
    auto* laTabs = child<QTabWidget>(&la, "tabWidget");
    // Both variants have a page titled "Capture", so the titles cannot show which one was kept.
    // Comparing the page widget itself does.
    EXPECT_EQ(laTabs->currentWidget(), child(&la, "tbLACapture"));
    for (int i = 0; i < laTabs->count(); ++i)
        EXPECT_EQ(laTabs->widget(i)->styleSheet(), "font-family: Arial;font-style: normal;font-size: 9pt");

    LaToolBar pa(nullptr);
    pa.setWindowKind(true);
    EXPECT_TRUE(pa.isPAMode());
    EXPECT_EQ(tabTitles(&pa), (QStringList{"File", "Capture", "Cursor"}));
    EXPECT_EQ(child<QTabWidget>(&pa, "tabWidget")->currentWidget(), child(&pa, "tbPACapture"));

    // One row per widget with the expected hidden flag for each kind. {"bnCvtToLA", true, false},
    // for example, is hidden in an LA window and shown in a PA window, while {true, true} rows are
    // hidden in both.
    struct {
        const char* name;
        bool hiddenInLa;
        bool hiddenInPa;
    } shown[] = {
        {"bnSaveRpt", false, true},    {"bnSaveAsKTV", false, true},  {"bnCvtToLA", true, false},
        {"bnStackDSO", true, false},   {"bnSaveAnalog", true, true},  {"bnImport", true, true},
        {"bnBatchCvt", true, true},    {"bnTimingCheck", true, true}, {"bnPhaseSet", true, true},
        {"toolButton_3", true, true},  {"tbTunningTest", true, true}, {"bnMsoConfig", true, true},
        {"wdExtClkSpeed", true, true}, {"bnAutoThres", true, true},   {"bnOpenFile", false, false},
    };
    for (const auto& s : shown) {
        EXPECT_EQ(child(&la, s.name)->isHidden(), s.hiddenInLa) << "LA " << s.name;
        EXPECT_EQ(child(&pa, s.name)->isHidden(), s.hiddenInPa) << "PA " << s.name;
    }
    // The LA-only menus and the PA-only window menu.
    EXPECT_NE(la.clockModeMenu(), nullptr);
    EXPECT_NE(la.zoomWindowMenu(), nullptr);
    EXPECT_NE(la.phaseDelayMenu(), nullptr);
    EXPECT_EQ(la.windowMenu(), nullptr);
    EXPECT_EQ(pa.clockModeMenu(), nullptr);
    EXPECT_NE(pa.windowMenu(), nullptr);
    // The button must carry the very menu that windowMenu() returns, so that entries the owner
    // adds there appear under the button.
    EXPECT_EQ(child<QToolButton>(&pa, "bnWindow")->menu(), pa.windowMenu());

    // Zoom entries carry their selection; "4 Labels" starts checked.
    QList<int> data;
    QStringList checked;
    for (QAction* a : la.zoomWindowMenu()->actions()) {
        // A separator has no data and toInt() would turn that into 0, which is also the value of a
        // real entry, so it would corrupt the expected list.
        if (a->isSeparator())
            continue;
        data << a->data().toInt();
        if (a->isChecked())
            checked << a->text();
    }
    EXPECT_EQ(data, (QList<int>{-1, 1, 2, 3, 4, 0, -2}));
    // Comparing the whole list also proves that no second entry is checked.
    EXPECT_EQ(checked, QStringList{"4 Labels"});
    EXPECT_EQ(child<QToolButton>(&la, "pbExtClkMode")->text(), "Async. Mode\n(Default) ");
}

TEST(LaToolBar, FormDetails) {
    // No window kind is chosen here, so these are the values the bar has straight after
    // construction.
    LaToolBar bar(nullptr);
    EXPECT_EQ(child<QLineEdit>(&bar, "bnPaSearchEdit")->maxLength(), 32);
    // The trailing blank belongs to the button text but not to the tool tip, and both comparisons
    // are exact.
    EXPECT_EQ(child<QToolButton>(&bar, "bnDelCursor")->text(), "Delete Cursor ");
    EXPECT_EQ(child<QToolButton>(&bar, "bnDelCursor")->toolTip(), "Delete Cursor");
    EXPECT_FALSE(child(&bar, "bnDelCursor")->isEnabled());
    EXPECT_EQ(child<QToolButton>(&bar, "bnLaMemory")->text(), "Memory\n250 MB");
    EXPECT_EQ(child<QToolButton>(&bar, "bnLaThreshold")->text(), "Threshold\n1.6 V");
    EXPECT_FALSE(child<QToolButton>(&bar, "bnOpenFile")->icon().isNull());
    EXPECT_FALSE(child<QToolButton>(&bar, "bnPaProtocol")->icon().isNull()); // the path with the blank
    EXPECT_FALSE(child<QToolButton>(&bar, "bnStackDSO")->icon().isNull());
    for (const char* n : {"bnPaLine", "bnPaTotalLine", "bnCvtToLA", "tbTunningTest"})
        EXPECT_FALSE(child(&bar, n)->isEnabled()) << n;
}

TEST(LaToolBar, SearchFieldsAndSearchText) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    Recorder rec;
    // The signal also carries a label and an index; the slot takes just the leading string, which
    // Qt allows.
    ASSERT_TRUE(listen(&bar, "sig_bnSearchChange(QString,QLabel*,int)", &rec, "onString(QString)"));
    bar.addSearchField("Search All Field  ");
    bar.addSearchField("Data");
    auto* select = child<QComboBox>(&bar, "bnPaSearchSelect");
    EXPECT_EQ(select->count(), 2);
    bar.setSearchState("ab", 1);
    // The exact list shows that adding the two fields emitted nothing and that setting text and
    // field together emitted once, not once per widget.
    EXPECT_EQ(rec.args, QVariantList{"ab"});
    EXPECT_EQ(select->currentIndex(), 1);

    // A null string does not add an entry: it empties the list and disables the whole search
    // group.
    bar.addSearchField(QString());
    EXPECT_EQ(select->count(), 0);
    for (const char* n : {"bnPaSearchSelect", "bnPaSearchEdit", "bnPaSearchUp", "bnPaSearchDown"})
        EXPECT_FALSE(child(&bar, n)->isEnabled()) << n;
}

// The upper limit is the same frequency in each unit: 500 MHz is 500 at the MHz entry, 500000 at
// index 1 and 500000000 at index 0. The lower limit and the decimals change with the unit too.
TEST(LaToolBar, ExternalClockSpeedRangeFollowsTheUnit) {
    LaToolBar bar(nullptr);
    auto* spin = child<QDoubleSpinBox>(&bar, "spExtClkSpeed");
    auto* unit = child<QComboBox>(&bar, "cbExtClkSpeed");
    EXPECT_EQ(unit->currentText(), "MHz");
    EXPECT_DOUBLE_EQ(spin->value(), 200);
    EXPECT_DOUBLE_EQ(spin->maximum(), 500);
    EXPECT_EQ(spin->decimals(), 3);

    Recorder rec;
    ASSERT_TRUE(listen(&bar, "sig_ExtClkSpeedChanged(double,int)", &rec, "onDoubleInt(double,int)"));
    unit->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(spin->minimum(), 1);
    EXPECT_DOUBLE_EQ(spin->maximum(), 500000000);
    EXPECT_EQ(spin->decimals(), 0);
    // Entry 1 of args is the unit index of the first emission caused by the switch to index 0.
    EXPECT_EQ(rec.args.value(1).toInt(), 0);
    unit->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(spin->minimum(), 0.001);
    EXPECT_DOUBLE_EQ(spin->maximum(), 500000);

    // The window reports a speed: both widgets follow and the change is sent.
    rec.args.clear();
    bar.on_ExtClkUpdated(12.5, 2);
    EXPECT_DOUBLE_EQ(spin->value(), 12.5);
    // Setting two widgets may emit more than once, with a half-updated pair on the way, so only
    // the last two entries are compared.
    ASSERT_GE(rec.args.size(), 2);
    EXPECT_DOUBLE_EQ(rec.args.value(rec.args.size() - 2).toDouble(), 12.5);
    EXPECT_EQ(rec.args.last().toInt(), 2);
}

TEST(LaToolBar, QuickSetEntryCarriesIndexAndPort) {
    LaToolBar bar(nullptr);
    Recorder rec;
    ASSERT_TRUE(listen(&bar, "sig_QuickEnvSelect(int,bool)", &rec, "onIntBool(int,bool)"));
    QAction a("x", nullptr);
    // The entry's data packs two values: the low byte is the index and bit 8 the bool. 0x105 gives
    // 5 and true, 0x05 gives 5 and false, and 0x0FF gives 255 and false, so the full low byte does
    // not spill into the flag.
    for (int data : {0x105, 0x05, 0x0FF}) {
        a.setData(data);
        bar.on_QuickSetSelected(&a);
    }
    EXPECT_EQ(rec.args, (QVariantList{5, true, 5, false, 255, false}));
}

// ---- threshold pop-up ----

class ThresholdTest : public ::testing::Test {
protected:
    // The recorder is connected before the pop-up opens, so that a report sent while opening would
    // be counted. The pop-up and its sliders are fetched only after on_bnLaThreshold_clicked(),
    // which opens it.
    void SetUp() override {
        bar.reset(new LaToolBar(nullptr));
        bar->setWindowKind(false);
        listen(bar.get(), "sig_ThresholdChanged(int,int)", &rec, "onIntInt(int,int)");
        bar->on_bnLaThreshold_clicked();
        popup = bar->thresholdPopup();
        s1 = popup->findChild<QSlider*>("slSlider");
        s2 = popup->findChild<QSlider*>("slSlider2");
    }
    // The button text is the word "Threshold" with the values on a second line, so it shows what
    // the bar took over from the pop-up.
    QString caption() { return child<QToolButton>(bar.get(), "bnLaThreshold")->text(); }
    QString field(const char* name) { return popup->findChild<QLineEdit*>(name)->text(); }
    std::unique_ptr<LaToolBar> bar;
    Recorder rec;
    // This pointer and the two slider pointers only refer to widgets; the fixture does not delete
    // them.
    LaPopupScrollBar* popup = nullptr;
    QSlider* s1 = nullptr;
    QSlider* s2 = nullptr;
};

TEST_F(ThresholdTest, OpensAtTheCurrentThresholds) {
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(s1->maximum(), 1200);
    // A slider step is 10 mV and position 0 is -6 V, so 760 gives -6 + 7.6 = 1.6 V and the maximum
    // of 1200 gives +6 V.
    EXPECT_EQ(s1->value(), 760);
    EXPECT_EQ(s2->value(), 760);
    EXPECT_EQ(field("edValue"), "1.6");
    EXPECT_EQ(field("edValue2"), "1.6");
    EXPECT_EQ(popup->findChild<QLabel*>("lbUnit")->text(), "V");
    EXPECT_EQ(rec.count, 0); // opening reports nothing
}

TEST_F(ThresholdTest, SliderMovesReportBothPodsInMillivolts) {
    // Position 621 is -6 + 6.21 V, which falls just short of 0.21 in floating point.
    s1->setValue(621);
    // 0.20999... V shows as 0.21 and is reported truncated: 209 mV.
    EXPECT_EQ(field("edValue"), "0.21");
    // One move produces two emissions, each a pair of millivolts and pod number: 209 for pod 0,
    // then 1600 for pod 1.
    EXPECT_EQ(rec.args, (QVariantList{209, 0, 1600, 1}));
    // Two different thresholds are both listed; when they are equal the caption shows the value
    // once, as the last case below expects.
    EXPECT_EQ(caption(), "Threshold\n0.21 V, 1.6 V");
    EXPECT_EQ(bar->threshold_mv(0), 209);

    struct {
        int first, second;
        QVariantList expected;
        const char* caption;
    } cases[] = {
        {0, 760, {-6000, 0, 1600, 1}, "Threshold\n-6 V, 1.6 V"},
        {1200, 760, {6000, 0, 1600, 1}, "Threshold\n6 V, 1.6 V"},
        {760, 760, {1600, 0, 1600, 1}, "Threshold\n1.6 V"},
    };
    for (const auto& c : cases) {
        // The second slider is set before the list is cleared, so only the reports of the first
        // are compared. QSlider signals only real changes, and the order of the cases makes each
        // first value differ from the previous position.
        s2->setValue(c.second);
        rec.args.clear();
        s1->setValue(c.first);
        EXPECT_EQ(rec.args, c.expected) << c.first;
        EXPECT_EQ(caption(), c.caption) << c.first;
    }
    // The second slider reports the first pod as well.
    rec.args.clear();
    // Position 800 is -6 + 8 = 2 V. Pod 0 is still reported first, although the other slider
    // moved.
    s2->setValue(800);
    EXPECT_EQ(rec.args, (QVariantList{1600, 0, 2000, 1}));
}

TEST_F(ThresholdTest, OnePodModelStillReportsTheSecondPod) {
    popup->setSecondPodVisible(false);
    EXPECT_TRUE(s2->isHidden());
    EXPECT_TRUE(popup->findChild<QLabel*>("labelPod1")->isHidden());
    // Position 700 is 1 V for the first pod. The hidden second slider keeps 760, so its 1600 mV is
    // still sent.
    s1->setValue(700);
    EXPECT_EQ(rec.args, (QVariantList{1000, 0, 1600, 1}));
}

TEST_F(ThresholdTest, RawRangeClampsStartValuesAndShowsTheTop) {
    // The raw range gets millivolts as start values: far outside, so the
    // sliders sit at their ends (and no integer overflows on the way).
    popup->setup(10.255, 10.0, 0.001, 1600, -1e12, -1, "%1", "PWM");
    // The range runs from 10.0 to 10.255 in steps of 0.001, which makes 255 steps. The start value
    // 1600 lies above the top and -1e12 below the bottom, hence positions 255 and 0.
    EXPECT_EQ(s1->maximum(), 255);
    EXPECT_EQ(s1->value(), 255);
    EXPECT_EQ(s2->value(), 0);
    EXPECT_DOUBLE_EQ(popup->value1(), 10.255);
    EXPECT_EQ(popup->findChild<QLabel*>("lbUnit2")->text(), "PWM");
    rec.args.clear();
    s2->setValue(255);
    // Both sliders now stand at the top: 10 + 0.255 is reported as 10255 for each pod, without
    // losing a unit to truncation.
    EXPECT_EQ(rec.args, (QVariantList{10255, 0, 10255, 1}));
    // The unit handed to the pop-up changes its own label, while the button caption keeps " V".
    EXPECT_TRUE(caption().endsWith(" V"));
}

TEST_F(ThresholdTest, PodCountSetsTheCaption) {
    // The first argument becomes maxChannels() and the second is the pod count. With two pods the
    // caption drops the value, and with one pod it comes back.
    bar->on_DeviceTypeChanged(32, 2);
    EXPECT_EQ(caption(), "Threshold");
    EXPECT_EQ(bar->maxChannels(), 32);
    bar->on_DeviceTypeChanged(16, 1);
    EXPECT_EQ(caption(), "Threshold\n1.6 V");
}

// ---- menus with a main window and the settings ----

class ToolBarMenuTest : public EnvFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the tests build on what it prepares, such as the
        // temporary folder used by captureFile.
        EnvFixture::SetUp();
        main.reset(new QWidget);
        main->setObjectName("SXAMainWindow");
        // The bars get this child as their parent, not the main window itself. It belongs to main
        // and is deleted with it, so the raw pointer needs no clean-up.
        owner = new QWidget(main.get());
    }
    // A capture file with only its header, of the given kind.
    QString captureFile(const QString& name, int kind) {
        const QString path = tmp.path() + "/" + name;
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        {
            // The inner block ends the stream's life before patchCaptureFileSize works on the same
            // file.
            vQDataStream s(&f);
            const QString serial = "VQSIM0001";
            CaptureHeaderWrite h;
            h.versionWord = kCaptureFileVersion | kCaptureFileUncompressed;
            h.kind = kind;
            // The header holds only a pointer to the serial, so the string must live until
            // writeCaptureHeader has run.
            h.serials = &serial;
            writeCaptureHeader(s, h);
        }
        // Comes after the header is written, when the file has its final length. The file itself
        // is closed when f goes out of scope, before the caller uses the path.
        patchCaptureFileSize(f);
        return path;
    }
    std::unique_ptr<QWidget> main;
    QWidget* owner = nullptr;
};

TEST_F(ToolBarMenuTest, OpenFileMenuListsRecentFilesByKind) {
    {
        LaToolBar bar(owner);
        // Without recent files: only "Open File...".
        ASSERT_EQ(bar.openFileMenu()->actions().size(), 1);
        EXPECT_EQ(bar.openFileMenu()->actions()[0]->text(), "Open File...");
    }
    const QString la = captureFile("a.SXW", 1);
    const QString pa = captureFile("b.SXW", 2);
    // This file is never created, so it cannot be recognised as either kind, and its path is long
    // enough to need shortening in the menu.
    const QString junk = tmp.path() + "/a folder with a long name/not a capture.SXW";
    ASSERT_TRUE(saveRecentFilesToSystemEnv({la, pa, junk}));
    // Checks the fixture's own file first: if the header were not accepted, the "[LA] " check
    // below would fail for a misleading reason.
    ASSERT_EQ(probeCaptureFile(la), 1);

    LaToolBar bar(owner);
    Recorder open, sel;
    ASSERT_TRUE(listen(&bar, "sig_bnOpenFile_clicked()", &open));
    ASSERT_TRUE(listen(&bar, "sig_bnOpenSelFile(QString)", &sel, "onString(QString)"));
    const QList<QAction*> top = bar.openFileMenu()->actions();
    ASSERT_EQ(top.size(), 2);
    QMenu* recent = top[1]->menu();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(top[1]->text(), "Recent Files");
    const QList<QAction*> entries = recent->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->text().startsWith("[LA] "));
    EXPECT_FALSE(entries[0]->icon().isNull());
    EXPECT_TRUE(entries[1]->text().startsWith("[PA] "));
    EXPECT_TRUE(entries[2]->text().startsWith("[Unknown] "));
    EXPECT_TRUE(entries[2]->icon().isNull());
    // The text after the prefix is limited to 32 characters, so the full path has to be available
    // elsewhere: in the tool tip and in the emitted signal.
    EXPECT_LE(entries[2]->text().size(), int(QString("[Unknown] ").size()) + 32);
    EXPECT_EQ(entries[2]->toolTip(), junk);

    top[0]->trigger();
    EXPECT_EQ(open.count, 1);
    entries[2]->trigger();
    EXPECT_EQ(sel.args, QVariantList{junk});
    // Still 1: choosing a recent file must not also emit the signal of "Open File...".
    EXPECT_EQ(open.count, 1);
}

TEST_F(ToolBarMenuTest, LanguageMenuAndIcon) {
    // Set before the bar is built, because the first icon check expects the icon without any call
    // to retranslateTexts().
    main->setProperty("m_iLanguage", 2);
    LaToolBar bar(owner);
    auto* lang = child<QPushButton>(&bar, "pbLanguage");
    // QIcon has no comparison, so both icons are rendered at the same size and compared as images.
    auto image = [](const QIcon& icon) { return icon.pixmap(80, 22).toImage(); };
    const QImage cn = image(QIcon(":/image/res/cn.png"));
    EXPECT_EQ(image(lang->icon()), cn);
    bar.retranslateTexts();
    EXPECT_EQ(image(lang->icon()), cn);
    main->setProperty("m_iLanguage", 1);
    // The bar reads the property again here: value 2 gave the cn image and value 1 now gives the
    // tw image.
    bar.retranslateTexts();
    EXPECT_EQ(image(lang->icon()), image(QIcon(":/image/res/tw.png")));

    // Entries English, tw, cn in this order give the language codes.
    Recorder rec;
    ASSERT_TRUE(listen(&bar, "sig_bnCh2Language(QString&)", &rec, "onStringRef(QString&)"));
    const QList<QAction*> entries = bar.languageMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    for (QAction* a : entries)
        a->trigger();
    EXPECT_EQ(rec.args, (QVariantList{"en", "zh_TW", "zh_CN"}));
}

// ---- retranslation with the built translations ----

TEST(LaToolBarTranslation, LanguageChangeRetranslatesEveryText) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(false);
    auto* glitch = child<QToolButton>(&bar, "bnGlitchFilter");
    // Stands for a caption changed at run time. Retranslation has to replace the first line and
    // keep the value on the second.
    glitch->setText("Glitch Filter\n< 20ns");
    // Picks a clock mode other than the default, so the button caption must follow the checked
    // entry through each language change and not fall back to the first one.
    bar.clockModeMenu()->actions()[3]->setChecked(true);

    for (const char* lang : {"en", "zh_CN"}) {
        // These two are only loaded, never installed: the loop checks that the files exist and can
        // be read.
        QTranslator t;
        EXPECT_TRUE(t.load(sxatest::programDir() + "/lang/lang_" + lang + ".qm")) << lang;
    }
    QTranslator tw;
    ASSERT_TRUE(tw.load(sxatest::programDir() + "/lang/lang_zh_TW.qm"));
    QCoreApplication::installTranslator(&tw); // sends the language change
    // The application passes the language change on to top-level widgets as posted events, so the
    // bar sees it only once the event loop has run.
    QCoreApplication::processEvents();
    bar.retranslateTexts(); // the owner runs it once more: same result

    EXPECT_EQ(tabTitles(&bar), (QStringList{"檔案", "擷取", "進階擷取", "游標"}));
    EXPECT_EQ(glitch->text(), "突波濾波\n< 20ns");
    EXPECT_EQ(child<QToolButton>(&bar, "bnSWGlitchFilter")->text(), "軟體濾波\n");
    EXPECT_EQ(child<QToolButton>(&bar, "pbExtClkMode")->text(), "同步模式\n(上升緣) ");
    EXPECT_EQ(bar.clockModeMenu()->actions()[0]->text(), "非同步模式 (預設)");
    // The threshold value survives because only the word in front of it is translated.
    EXPECT_EQ(child<QToolButton>(&bar, "bnLaThreshold")->text(), "臨界值\n1.6 V");
    EXPECT_EQ(bar.zoomWindowMenu()->actions()[0]->text(), "停用");
    EXPECT_EQ(child<QLineEdit>(&bar, "bnPaSearchEdit")->placeholderText(), "搜尋");
    // Texts set once by the form stay.
    EXPECT_EQ(child<QToolButton>(&bar, "bnTrigger")->text(), "Free Run");

    // Translators apply to the whole application, and other tests compare English texts. With this
    // one removed the source strings apply again.
    QCoreApplication::removeTranslator(&tw);
    QCoreApplication::processEvents();
    EXPECT_EQ(tabTitles(&bar), (QStringList{"File", "Capture", "Adv. Capture", "Cursor"}));
    // The way back works as well: the first line returns to English although the button held the
    // translated text, and the value is still there.
    EXPECT_EQ(glitch->text(), "Glitch Filter\n< 20ns");
    EXPECT_EQ(child<QToolButton>(&bar, "pbExtClkMode")->text(), "Sync. Mode\n(Rising) ");
}

} // namespace

#include "LaToolBarTest.moc"
