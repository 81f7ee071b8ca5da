// Change tracking and reset of the page and filter bases, the data-rate unit
// modes of the channel panel, and the Protocol Select dialog's Apply,
// Default, OK and Cancel against a fake protocol module and window.
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/framework/PAProtocolDlg.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QComboBox>
#include <QFontComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The header comes first so that the base, which is given only the blob's address, finds size and
// enable at its start; condition is the payload a clear must leave alone.
struct PanelFilterBlob {
    PAFilterHeader header;
    qint32 condition;
};
class cPanelFilter : public cProtocolFilter {
public:
    // The base gets the address of blob before that member is initialised, so the values are
    // written in the body, after the base constructor has run. The filter starts enabled with
    // condition 9, which lets a test see enable drop to 0 while 9 stays.
    cPanelFilter() : cProtocolFilter(nullptr, &blob) { blob = {{int(sizeof blob), 1}, 9}; }
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }
    PanelFilterBlob blob;
};

// A panel on the shared clear of the filter-panel base.
class TestFilterPanel : public cCommonFilterDlg {
public:
    // Each widget that a clear might reset gets a state other than its cleared one, so a widget
    // that was passed over shows. watchWidgets comes last: the children exist by then, and setting
    // them up does not count as a change.
    explicit TestFilterPanel(cProtocolFilter* filter = nullptr) : cCommonFilterDlg(filter) {
        edit = new QLineEdit("abc", this);
        sub = new QFontComboBox(this); // a QComboBox subclass
        sub->setCurrentIndex(1);
        combo = new QComboBox(this);
        combo->addItems({"a", "b"});
        combo->setCurrentIndex(1);
        check = new QCheckBox(this);
        check->setChecked(true);
        group = new QGroupBox(this);
        group->setCheckable(true);
        group->setChecked(true);
        radio = new QRadioButton(this);
        radio->setChecked(true);
        spin = new QSpinBox(this);
        spin->setValue(5);
        watchWidgets(this);
    }
    void doFilterApply() override {}
    void doFilterUpdate2UI() override {}
    QLineEdit* edit;
    QFontComboBox* sub;
    QComboBox* combo;
    QCheckBox* check;
    QGroupBox* group;
    QRadioButton* radio;
    QSpinBox* spin;
};

} // namespace

// The base picks widgets by exact class, so a QFontComboBox is neither watched nor cleared even
// though it is a QComboBox.
TEST(CommonBases, WatchAndClearByExactClass) {
    cPanelFilter filter;
    TestFilterPanel p(&filter);
    EXPECT_FALSE(p.m_changed);
    p.sub->setCurrentIndex(2); // a subclass is not watched
    EXPECT_FALSE(p.m_changed);
    // textEdited is emitted by hand because QLineEdit sends it only for typing, not for setText.
    // The other entries act through the widgets' own setters or a click.
    struct Edit {
        const char* what;
        std::function<void(TestFilterPanel&)> make;
    } edits[] = {
        {"line edit", [](TestFilterPanel& t) { emit t.edit->textEdited("x"); }},
        {"combo", [](TestFilterPanel& t) { t.combo->setCurrentIndex(0); }},
        {"check", [](TestFilterPanel& t) { t.check->setChecked(false); }},
        {"spin", [](TestFilterPanel& t) { t.spin->setValue(7); }},
        {"radio", [](TestFilterPanel& t) { t.radio->click(); }},
    };
    // A fresh panel for each edit, since one change sets both flags and would hide a widget kind
    // that is not watched.
    for (const Edit& e : edits) {
        TestFilterPanel t;
        e.make(t);
        EXPECT_TRUE(t.m_changed) << e.what;
        EXPECT_TRUE(t.m_everChanged) << e.what;
    }
    // Gives the clear a set flag to reset. Afterwards m_changed is false again, but m_everChanged
    // stays true, so the panel still knows that it was touched at some time.
    emit p.edit->textEdited("x");
    p.FilterClear();
    EXPECT_FALSE(p.m_changed);
    EXPECT_TRUE(p.m_everChanged);
    // The filter is off; its conditions stay for the next apply.
    EXPECT_EQ(filter.blob.header.enable, 0);
    EXPECT_EQ(filter.blob.condition, 9);
    EXPECT_EQ(filter.blob.header.size, int(sizeof filter.blob));
    EXPECT_EQ(p.edit->text(), "");
    // Still the index set above: the clear passed over the subclass, while the plain combo beside
    // it went back to 0.
    EXPECT_EQ(p.sub->currentIndex(), 2);
    EXPECT_EQ(p.combo->currentIndex(), 0);
    EXPECT_FALSE(p.check->isChecked());
    EXPECT_FALSE(p.group->isChecked());
    // The clear resets neither radio buttons nor spin boxes, so both keep what the constructor
    // gave them.
    EXPECT_TRUE(p.radio->isChecked());
    EXPECT_EQ(p.spin->value(), 5);
}

TEST(ChannelPanel, UnitModesShowAndReadBack) {
    // The mode and the choice of free edit or preset list together decide text and unit. In mode 0
    // the edit shows 9600 as 9 Kbps, the division by 1000 dropping the rest, so 9000 is read back;
    // the list shows 9600 bps and loses nothing. Mode 4 shows half the rate: 150000 / 2000 = 75,
    // read back as 75 * 2000 = 150000.
    struct Case {
        int mode;
        bool freeEdit;
        int bps;
        const char* shown;
        const char* unit;
        int back;
    } cases[] = {
        {0, true, 9600, "9", "Kbps", 9000},         {0, false, 9600, "9600", "bps", 9600},
        {1, true, 115200, "115200", "bps", 115200}, {2, false, 250000, "250", "Kbps", 250000},
        {4, true, 150000, "75", "Kbps", 150000},    {5, true, 400000, "400", "KHz", 400000},
    };
    for (const Case& c : cases) {
        cChannelWidget w;
        // The mode has to be set before the rate, because it decides how the rate is written and
        // which widget holds it.
        w.showDataRate("Baud Rate:", c.freeEdit, c.mode);
        w.setDataRate(c.bps);
        const QString shown = c.freeEdit ? w.m_DataRateEdit->text() : w.m_DataRateCombo->currentText();
        EXPECT_EQ(shown, c.shown) << c.mode;
        EXPECT_EQ(w.m_DataRateNameUnit->text(), c.unit) << c.mode;
        EXPECT_EQ(w.dataRate(), c.back) << c.mode;
    }
    cChannelWidget w;
    w.showDataRate("Data Rate:", true, 2);
    // Text that is not a number reads as rate 0 instead of keeping the previous rate.
    w.m_DataRateEdit->setText("fast");
    EXPECT_EQ(w.dataRate(), 0);
    // Mode 3 reads as 0 even when the edit holds a valid number such as 12.
    w.showDataRate("Data Rate:", true, 3);
    w.m_DataRateEdit->setText("12");
    EXPECT_EQ(w.dataRate(), 0);
}

TEST(ChannelPanel, RateTexts) {
    cChannelWidget w;
    // Before a mode is chosen the text is the clock alone, at half the bit rate: 150000 / 2 = 75
    // KHz.
    EXPECT_EQ(w.rateText(150000), "75 KHz");
    w.showDataRate("Data Rate:", true, 0);
    // Half of 57600 is 28800, shown as 28 KHz with the rest cut off. The rate in brackets keeps
    // its exact figure in bps here, whereas 150000 below turns into 150 Kbps.
    EXPECT_EQ(w.rateText(57600), "28 KHz (57600 bps)");
    EXPECT_EQ(w.rateText(1800), "900 Hz (1800 bps)");
    EXPECT_EQ(w.rateText(150000), "75 KHz (150 Kbps)");
    // Mode 4 turns the relation round: the full 150000 is the frequency and its half, 75 Kbps, is
    // the data rate.
    w.showDataRate("Data Rate:", true, 4);
    EXPECT_EQ(w.rateText(150000), "150 KHz (75 Kbps)");
}

// A row's name stays readable: its spin box starts after the text, also on
// the narrow rows of the external port.
TEST(ChannelPanel, SpinBoxesLeaveTheirNamesVisible) {
    for (int kind : {0, 1}) {
        cChannelWidget w;
        w.setupChannels(16, 2, kind, nullptr, kind == 0, false);
        w.setChannelRows({{QStringLiteral("Ch"), 0}, {QStringLiteral("CC1/CC2"), 1}});
        for (int row = 0; row < 2; ++row) {
            QLabel* label = w.m_label[row];
            // The end of the text is measured with the font, not taken from the label's width,
            // because a label may be wider or narrower than the text it holds.
            const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_GT(w.m_spin[row]->x(), textEnd) << kind << " " << row;
        }
    }
}

TEST(ChannelPanel, RowsOptionalRowsAndPictures) {
    cChannelWidget w;
    // Four channels give the spin boxes a maximum of 3, as channels count from 0. The second
    // argument makes three rows.
    w.setupChannels(4, 3, 1, nullptr, false, false);
    // Optional rows are counted from the end: with one of three, row 2 gets a check box and rows 0
    // and 1 do not.
    w.setOptionalRowCount(1);
    w.UpdateUI();
    // isHidden is used because the panel is never shown: isVisible would be false for every child,
    // whatever UpdateUI decided.
    EXPECT_TRUE(w.m_check[0]->isHidden());
    EXPECT_FALSE(w.m_check[2]->isHidden());
    EXPECT_EQ(w.m_spin[0]->maximum(), 3);
    EXPECT_FALSE(w.optionalChannelsChecked());
    w.setChannelChecked(2, true);
    EXPECT_TRUE(w.optionalChannelsChecked());
    // Unchecking an optional row disables its spin box and its name. Row 0 is not optional and
    // must stay enabled.
    w.setChannelChecked(2, false);
    EXPECT_FALSE(w.m_spin[2]->isEnabled());
    EXPECT_FALSE(w.m_label[2]->isEnabled());
    EXPECT_TRUE(w.m_spin[0]->isEnabled());
    ASSERT_NE(w.portPicture(), nullptr);
    // LA picture: the connector plus pins 4..15 unusable, plus 3 used pins.
    EXPECT_EQ(w.portPicture()->scene->items().size(), 1 + 12 + 3);
    w.setExtPortSelected(true);
    EXPECT_TRUE(w.isExtPortSelected());

    // Kind 6 has no port to choose: there is no picture, the connector and the port button are
    // hidden, and portKind answers 0 instead of the 6 passed in.
    cChannelWidget six;
    six.setupChannels(8, 1, 6, nullptr, false, false);
    EXPECT_EQ(six.portPicture(), nullptr);
    EXPECT_TRUE(six.m_ConnectorObj->isHidden());
    EXPECT_TRUE(six.m_LA_Port_Btn->isHidden());
    EXPECT_EQ(six.portKind(), 0);
}

namespace {

struct DlgBlob {
    PAParamHeader header;
    qint32 value;
};

class cDlgParam : public cProtocolParam {
public:
    // Called from a constructor, setParam resolves to this class's own version, so the null branch
    // below fills the blob before anyone reads it.
    cDlgParam() : cProtocolParam(&blob) { setParam(nullptr); }
    // Null means defaults: a fresh header and value 0. Anything else goes to the base, which works
    // on the same blob through the pointer it was given.
    bool setParam(const void* src) override {
        if (src)
            return cProtocolParam::setParam(src);
        initBlobHeader(&blob, sizeof blob, true);
        blob.value = 0;
        return true;
    }
    bool getPortSelection(char*, int) override { return false; }
    int getLADecodeSettings(PAProtocolInstance*, void*, unsigned, int**, void*) override { return 0; }
    DlgBlob blob;
};

// The page reads the blob once, when it is built, and writes it only in doSettingOK. Until then
// text and blob may differ, which is how the tests tell an edit from a committed value.
class DlgPage : public cCommonSetDlg {
public:
    explicit DlgPage(PAProtocolInstance* in) : inst(in) {
        edit = new QLineEdit(this);
        edit->setText(QString::number(param()->blob.value));
        watchWidgets(this);
    }
    // The cast holds because the rows in these tests create their param through dlgCreate, which
    // makes a cDlgParam.
    cDlgParam* param() { return static_cast<cDlgParam*>(inst->param); }
    void doSettingOK() override { param()->blob.value = edit->text().toInt(); }
    // Changes the text only; the blob keeps its value until the page is committed.
    void doSettingDefault() override { edit->setText("0"); }
    // An empty edit is the one entry this page refuses. Other text that is no number passes and is
    // committed as 0 by toInt.
    bool inputValid() const override { return !edit->text().isEmpty(); }
    PAProtocolInstance* inst;
    QLineEdit* edit;
};

int dlgCreate(PAProtocolInstance* in, int code) {
    auto* p = new cDlgParam;
    // The code is stamped after construction, since the constructor initialises the header. Tests
    // read it back to see which protocol the instance is on.
    p->header()->protocolCode = code;
    in->param = p;
    return 1;
}
void dlgRelease(PAProtocolInstance*) {}
int dlgGet(PAProtocolInstance* in, void* out, int maxLen) {
    return in->param->copyBlob(out, maxLen);
}
bool dlgSet(PAProtocolInstance* in, const void* blob) {
    return in->param->setParam(blob);
}
QWidget* dlgPage(PAProtocolInstance* in) {
    return new DlgPage(in);
}

PAProtocolOps dlgRow(int code) {
    // Value-initialised, so the slots not set below are null instead of random pointers.
    PAProtocolOps r{};
    r.ProtocolCode = code;
    r.CreateInstance = dlgCreate;
    r.ReleaseInstance = dlgRelease;
    r.GetParamBlob = dlgGet;
    r.SetParamBlob = dlgSet;
    r.CreateSettingDlg = dlgPage;
    return r;
}

// Stands in for the main window. The requests the tests look for are logged in calls as short
// texts, while the drawing and chart requests do nothing.
class FakeWindow : public PAProtocolDlgHost {
public:
    explicit FakeWindow(int code) : settings(&instance, 2) {
        settings.setCode(0, 100);
        settings.setProtocolName(0, "UART");
        settings.setCode(1, 102);
        settings.setProtocolName(1, "I2C");
        // Creates the param through the current PAProtocolOpsTable, so the fixture must have
        // installed its rows before a FakeWindow is built.
        instance.selectProtocol(code);
        protocol = code;
    }
    QWidget* hostWidget() override { return &widget; }
    int protocolCode() override { return protocol; }
    int deviceSlot() override { return 0; }
    PAProtocolSettings* protocolSettings() override { return &settings; }
    PAProtocolInstance* protocolInstance() override { return &instance; }
    bool isModified() override { return modified; }
    int mainRecordCount() override { return records; }
    void requestSave() override { calls << "save"; }
    void setChartMode(bool) override {}
    void SetFWID(int code, bool) override { calls << QStringLiteral("fwid %1").arg(code); }
    void setReportListCount(int count) override { calls << QStringLiteral("lists %1").arg(count); }
    void ClearGraphicItem() override {}
    void SetModel() override {}
    void RestoreGraphicItem() override { calls << "restore"; }

    QWidget widget;
    // Declared before settings because settings takes its address on construction; members are
    // built in the order of declaration.
    PAProtocolInstance instance;
    PAProtocolSettings settings;
    int protocol;
    bool modified = false;
    int records = 0;
    QStringList calls;
};

class ProtocolDlg : public ::testing::Test {
protected:
    void SetUp() override {
        rows[0] = dlgRow(100);
        rows[1] = dlgRow(102);
        // The table is handed over as a bare pointer without a length, so an all-zero row marks
        // its end.
        rows[2] = PAProtocolOps{};
        PAProtocolOpsTable = rows;
    }
    // Both the message box hook and the table pointer are global. rows dies with the fixture, so a
    // pointer left on it would dangle in the next test.
    void TearDown() override {
        vQMessageBox::setTestHook({});
        PAProtocolOpsTable = paBuiltinProtocolOps();
    }
    static DlgPage* page(PAProtocolDlg& d) { return dynamic_cast<DlgPage*>(d.page()); }
    // The list is sorted by name, so a row number does not follow the table. The code kept under
    // Qt::UserRole finds the row; -1 means it is not listed.
    static int rowOf(PAProtocolDlg& d, int code) {
        for (int r = 0; r < d.protocolList->count(); ++r)
            if (d.protocolList->item(r)->data(Qt::UserRole).toInt() == code)
                return r;
        return -1;
    }
    // Answers -1 when no blob is stored, which keeps that case apart from a stored 0.
    static qint32 storedValue(PAProtocolSettings* s, int code) {
        auto* b = static_cast<const DlgBlob*>(s->paramBlob(code));
        return b ? b->value : -1;
    }
    PAProtocolOps rows[3];
};

} // namespace

TEST_F(ProtocolDlg, SwitchKeepsEditsAndCancelDiscards) {
    FakeWindow win(100);
    {
        PAProtocolDlg d(&win);
        ASSERT_EQ(d.protocolList->count(), 2);
        EXPECT_EQ(d.protocolList->item(0)->text(), "I2C"); // sorted by name
        ASSERT_NE(page(d), nullptr);
        EXPECT_EQ(d.chosenCode(), 100);
        // The poll is called directly, so the button states do not depend on a timer running.
        d.on_TimeOut();
        EXPECT_FALSE(d.applyButton->isEnabled());
        // The signal marks the page as changed, as typing would, and setText then supplies the
        // value; setText alone does not send textEdited.
        emit page(d)->edit->textEdited("7");
        page(d)->edit->setText("7");
        d.on_TimeOut();
        EXPECT_TRUE(d.applyButton->isEnabled());
        // Leaving a row commits its page to the dialog's private settings without Apply, so 7 is
        // stored under 100. Coming back builds the page from that value.
        d.protocolList->setCurrentRow(rowOf(d, 102));
        EXPECT_EQ(d.chosenCode(), 102);
        EXPECT_EQ(storedValue(d.privateSettings(), 100), 7);
        d.protocolList->setCurrentRow(rowOf(d, 100));
        EXPECT_EQ(page(d)->edit->text(), "7");
        d.protocolList->setCurrentRow(rowOf(d, 102));
        d.cancelButton->click();
        EXPECT_EQ(d.result(), 0);
        // Cancel was pressed on 102, yet the instance must be back on the window's protocol 100.
        // It holds the 7 committed by the row switch, while the window's own store has received
        // nothing.
        EXPECT_EQ(win.instance.param->header()->protocolCode, 100);
        EXPECT_EQ(static_cast<cDlgParam*>(win.instance.param)->blob.value, 7);
        EXPECT_TRUE(win.calls.contains("restore"));
    }
    EXPECT_FALSE(win.settings.hasParamBlob(100)); // the window's store is untouched
}

TEST_F(ProtocolDlg, ApplyDefaultAndOkWithSaveQuestion) {
    // The window is modified in every case, so the record count decides whether the question
    // appears: not with 2 records, but with 3. The first case's answer is therefore never used.
    // Cancel is the one answer that keeps the dialog open.
    struct Case {
        int records;
        int answer;
        bool asked;
        bool closes;
    } cases[] = {
        {2, QMessageBox::Save, false, true},
        {3, QMessageBox::Discard, true, true},
        {3, QMessageBox::Save, true, true},
        {3, QMessageBox::Cancel, true, false},
    };
    for (const Case& c : cases) {
        FakeWindow win(100);
        win.modified = true;
        win.records = c.records;
        bool asked = false;
        // The hook answers in place of a user; a real modal box would block the test. It holds
        // references to asked and c, which last for this pass of the loop.
        vQMessageBox::setTestHook([&](QMessageBox& box) {
            asked = true;
            EXPECT_EQ(box.windowTitle(), "Protocol Analyzer");
            return vQMessageBox::answer(box, c.answer);
        });
        PAProtocolDlg d(&win);
        page(d)->edit->setText("5");
        // The slot is called directly because a click on a disabled button does nothing, and
        // setText has not been followed by a poll that could enable it.
        d.on_applyButton_clicked();
        EXPECT_EQ(storedValue(d.privateSettings(), 100), 5);
        d.defaultButton->click();
        EXPECT_EQ(page(d)->edit->text(), "0");
        // Typed after Apply stored 5 and Default showed 0, and committed by the row switch alone.
        // OK must therefore hand 9 to the window.
        page(d)->edit->setText("9");
        d.protocolList->setCurrentRow(rowOf(d, 102));
        d.okButton->click();
        EXPECT_EQ(asked, c.asked) << c.records << " " << c.answer;
        EXPECT_EQ(d.result() == 1, c.closes);
        if (c.closes) {
            EXPECT_EQ(win.settings.paramBlob(100) != nullptr, true);
            EXPECT_EQ(storedValue(&win.settings, 100), 9);
            // The window started on 100; the code passed on is that of the row current when OK was
            // pressed.
            EXPECT_TRUE(win.calls.contains("fwid 102"));
            // Save must be requested only if the question was really asked: the first case also
            // carries Save as its answer, but nobody was asked.
            EXPECT_EQ(win.calls.contains("save"), c.answer == QMessageBox::Save && c.asked);
        } else {
            EXPECT_FALSE(win.settings.hasParamBlob(100));
        }
    }
}

TEST_F(ProtocolDlg, RefusedPageEntryKeepsOkAndApplyOff) {
    FakeWindow win(100);
    PAProtocolDlg d(&win);
    ASSERT_NE(page(d), nullptr);
    // Stores a valid 6 first, so that a refused entry which slipped through would show as a
    // changed value.
    page(d)->edit->setText("6");
    d.on_applyButton_clicked();
    emit page(d)->edit->textEdited("");
    page(d)->edit->setText("");
    d.on_TimeOut();
    EXPECT_FALSE(d.okButton->isEnabled());
    EXPECT_FALSE(d.applyButton->isEnabled());
    // Reached before the next poll, neither stores the refused entry.
    d.on_applyButton_clicked();
    d.on_okButton_clicked();
    // -1 means that the dialog has not been closed yet, which keeps it apart from 0 for Cancel and
    // 1 for OK.
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(storedValue(d.privateSettings(), 100), 6);
    page(d)->edit->setText("8");
    d.on_TimeOut();
    EXPECT_TRUE(d.okButton->isEnabled());
    EXPECT_TRUE(d.applyButton->isEnabled());
    d.on_okButton_clicked();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(storedValue(&win.settings, 100), 8);
}

TEST(ChannelPanel, ChannelChangesRestartOnce200msAfterTheLast) {
    cChannelWidget w;
    w.setupChannels(8, 1, 0, nullptr, false, false);
    int runs = 0;
    QElapsedTimer sinceLast;
    qint64 firstRunAt = -1;
    QObject::connect(&w, &cChannelWidget::sig_LAPortSelect, [&] {
        if (++runs == 1)
            firstRunAt = sinceLast.elapsed();
    });
    // The changes reach the panel queued; they are delivered here without
    // running timers, so that a late event loop cannot let the first change's
    // wait end before the second change.
    w.setChannel(0, 3);
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
    // Half the 200 ms wait. Were the wait not restarted by the second change, the signal would
    // come only about 100 ms after it.
    QThread::msleep(100);
    w.setChannel(0, 4);
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
    sinceLast.start();
    QElapsedTimer t;
    t.start();
    // The 30 s limit turns a signal that never comes into a failed count instead of a test that
    // hangs.
    while (runs == 0 && t.elapsed() < 30000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // No second run follows the first.
    const qint64 firstSeen = t.elapsed();
    // Goes on for twice the wait, long enough for a second run left over from the first change to
    // show up.
    while (t.elapsed() < firstSeen + 400) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(runs, 1);
    // A restarted wait gives about 200 ms and one that kept running about 100, so 150 separates
    // them and leaves room for timer tolerance.
    EXPECT_GE(firstRunAt, 150); // counted from the second change, not the first
}
