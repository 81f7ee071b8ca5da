// The label setting pop-up on a row's record: kind changes with and without
// remembered records, the scale ladder, the name limit, and closing with and
// without a final report; its reports reach the view's current row.
#include "engine/foundation/Formatting.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LaChannelSetting.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// Copies the iChCount entries of the record's raw array into a vector, so that EXPECT_EQ compares
// channel numbers in order and not pointers.
QVector<int> channelList(const CHINFO& r) {
    return QVector<int>(r.piChList, r.piChList + r.iChCount);
}

// A panel on a record of its own, with its reports collected. The panel holds the addresses of rec
// and backup, and the report lambda holds this, so a Popup must stay where it was built and must
// not be copied.
struct Popup {
    CHINFO rec{};
    // Remembered records by kind: slot 0 for a single signal (channel or external scope), 1 for a
    // bus, 2 for a protocol.
    CHINFO backup[3] = {};
    // Turns null if the panel is deleted elsewhere, which makes the delete in the destructor
    // harmless then.
    QPointer<LaChannelSetting> panel;
    QVector<CHINFO> reports;
    Popup(int kind, QVector<qint32> ch, int chCount = 16) {
        rec.iLabelType = kind;
        rec.iDecoderIdx = -1;
        setLabelName(rec, "SIG");
        setChannels(rec, ch.constData(), ch.size());
        rec.i64VoltDiv = 1000000;
        // Fills just the slot of the starting kind. The other two stay zeroed, which is how a test
        // gets a kind with nothing remembered.
        copyChInfo(backup[kind == LABEL_BUS ? 1 : kind == LABEL_PROTOCOL ? 2 : 0], rec);
        make(chCount);
    }
    // Builds a panel from what rec holds at this moment. A test that changes rec afterwards
    // deletes the panel and calls this again; reports already collected are kept.
    void make(int chCount) {
        panel = new LaChannelSetting(&rec, backup, chCount, false, nullptr);
        QObject::connect(panel.data(), &LaChannelSetting::sig_OnChInfoChanged, [this](LPCHINFO p) {
            CHINFO c{};
            copyChInfo(c, *p);
            // The list takes over what c holds, so c is not freed here; the destructor frees it
            // once through the list.
            reports << c;
        });
    }
    ~Popup() {
        // The panel goes first, as it points into rec and backup and its signal appends to
        // reports. The records are freed after it.
        delete panel.data();
        freeChInfo(rec);
        for (CHINFO& b : backup)
            freeChInfo(b);
        for (CHINFO& c : reports)
            freeChInfo(c);
    }
};

class LabelSettingPopupTest : public EnvFixture {};

TEST_F(LabelSettingPopupTest, KindChangesBuildOrRestoreChannels) {
    struct Case {
        int chCount, ch;
        // The eight channels expected, counted up from ch and wrapping at chCount: with 8 channels
        // and ch 6 they run 6, 7, then 0 to 5.
        QVector<int> bus;
    };
    for (const Case& c : {Case{16, 3, {3, 4, 5, 6, 7, 8, 9, 10}}, Case{8, 6, {6, 7, 0, 1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.ch);
        Popup p(LABEL_CHANNEL, {c.ch}, c.chCount);
        freeChInfo(p.backup[0]); // nothing remembered
        // The bus slot is still zeroed here, so the panel has to build a bus from the current
        // channel instead of restoring one.
        p.panel->on_raParaBus_clicked();
        // An assertion that stops the test, because reports[0] is read next.
        ASSERT_EQ(p.reports.size(), 1);
        EXPECT_EQ(p.reports[0].iLabelType, LABEL_BUS);
        EXPECT_EQ(channelList(p.reports[0]), c.bus);
        p.panel->on_raSignal_clicked();
        EXPECT_EQ(channelList(p.panel->record()), QVector<int>{c.ch}); // the bus's first
        EXPECT_EQ(p.panel->record().iLabelType, LABEL_CHANNEL);
    }
    // A remembered external-scope record comes back with its kind.
    Popup p(LABEL_BUS, {1, 2});
    freeChInfo(p.backup[0]);
    // Slot 0 serves two kinds, so the signal button must take the kind from the remembered record
    // and not assume LABEL_CHANNEL.
    p.backup[0].iLabelType = LABEL_EXT_SCOPE;
    const qint32 ext = 4096;
    setChannels(p.backup[0], &ext, 1);
    // A flag the starting bus lacks, to show that the restore brings back more than kind and
    // channels.
    p.backup[0].dwFlags = CHF_SYNC_SCOPE;
    p.panel->on_raSignal_clicked();
    EXPECT_EQ(p.panel->record().iLabelType, LABEL_EXT_SCOPE);
    EXPECT_EQ(channelList(p.panel->record()), QVector<int>{4096});
    EXPECT_EQ(p.panel->record().dwFlags, quint32(CHF_SYNC_SCOPE));
    EXPECT_EQ(p.panel->bnSignalChannel->text(), channelName(4096));
}

// The steps go 1, 2, 5 per decade, from 1000 to 5000000000. A value between two steps moves to the
// neighbour in the direction asked: 3000 goes up to 5000 or down to 2000.
TEST_F(LabelSettingPopupTest, ScaleLadderStopsAtItsEnds) {
    struct Case {
        qint64 from;
        bool larger;
        qint64 to; // from: no change, no report
    };
    for (const Case& c : {Case{5000000000, true, 5000000000}, Case{1000, false, 1000}, Case{3000, true, 5000},
                          Case{3000, false, 2000}, Case{1000000, true, 2000000}}) {
        SCOPED_TRACE(c.from);
        Popup p(LABEL_EXT_SCOPE, {4096});
        p.rec.i64VoltDiv = c.from;
        // The constructor made its panel while the scale was still 1000000. A new one is made so
        // that it starts from c.from.
        delete p.panel.data();
        p.make(16);
        c.larger ? p.panel->on_bnVDivL_clicked() : p.panel->on_bnVDivS_clicked();
        EXPECT_EQ(p.panel->record().i64VoltDiv, c.to);
        EXPECT_EQ(p.reports.size(), c.from == c.to ? 0 : 1);
    }
    // Offsets count tenths of a division: 15 reads +1.50 and -23 reads -2.30. Zero carries no
    // sign.
    EXPECT_EQ(LaChannelSetting::offsetCaption(15), "+1.50 Div");
    EXPECT_EQ(LaChannelSetting::offsetCaption(0), "0.00 Div");
    EXPECT_EQ(LaChannelSetting::offsetCaption(-23), "-2.30 Div");
}

// The limit counts UTF-8 bytes. Ten characters of three bytes plus "x" make 31 and fit; a further
// "y" would be byte 32 and is dropped. An empty name is refused: the old one stays and nothing is
// reported.
TEST_F(LabelSettingPopupTest, NameIsCutToWholeCharactersWithin31Bytes) {
    struct Case {
        QString typed, stored;
    };
    const QString ten3 = QString(10, QChar(0x4E2D)); // three bytes each
    for (const Case& c : {Case{QString(31, 'a'), QString(31, 'a')}, Case{ten3 + "x", ten3 + "x"},
                          Case{ten3 + "xy", ten3 + "x"}, Case{"", "SIG"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        Popup p(LABEL_CHANNEL, {1});
        p.panel->enLabelName->setText(c.typed);
        // Called directly, since setText() does not emit editingFinished.
        p.panel->onLabelNameChanged();
        EXPECT_EQ(labelName(p.panel->record()), c.stored);
        // The edit keeps the text as typed even where the record stores a shorter one; just the
        // empty text is replaced, by the old name.
        EXPECT_EQ(p.panel->enLabelName->text(), c.typed.isEmpty() ? "SIG" : c.typed);
        EXPECT_EQ(p.reports.size(), c.typed.isEmpty() ? 0 : 1);
    }
}

TEST_F(LabelSettingPopupTest, EscapeClosesWithoutAFinalReportAndCloseReports) {
    Popup p(LABEL_CHANNEL, {1});
    p.panel->ckInverseDisplay->setChecked(true);
    // setChecked() does not emit clicked(), so the slot is called by hand, and the count of one
    // report below comes from this call.
    p.panel->on_ckInverseDisplay_clicked();
    ASSERT_EQ(p.reports.size(), 1);
    p.panel->on_ForceClose();
    EXPECT_EQ(p.reports.size(), 1);

    Popup q(LABEL_CHANNEL, {1});
    q.panel->m_fBusy = true; // a dialog of the panel is open
    // While the panel is busy, close() must neither report nor destroy it: the same panel is used
    // again below and then gives its single report.
    q.panel->close();
    EXPECT_TRUE(q.reports.isEmpty());
    q.panel->m_fBusy = false;
    q.panel->close();
    EXPECT_EQ(q.reports.size(), 1);
}

// Here the panel works on the view's own row and backup records, and its signal is connected by
// hand to the view's update slot. Row 1 is current, so the changes must land on "B".
TEST_F(LabelSettingPopupTest, ReportsApplyToTheViewsCurrentRow) {
    auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
    v->resize(900, 400);
    v->relayout(true);
    v->labelOperations().onAddSpecifiedLabel(2, "A");
    v->labelOperations().onAddSpecifiedLabel(5, "B");
    v->labelTable().setCurrentRow(1);
    v->setRowSelected(1, true);
    auto* panel =
        new LaChannelSetting(&v->labelTable().row(1), v->labelTable().backup(1), 16, false, v.get());
    QObject::connect(panel, &LaChannelSetting::sig_OnChInfoChanged, &v->labelOperations(), &WaveformLabelOperations::onLabelUpdate);
    panel->on_raParaBus_clicked();
    // The action's position in the colour menu is the colour index stored in the row.
    panel->onbnColorMenu_clicked(panel->m_pColorMenu->actions().at(9));
    const CHINFO& r = v->labelTable().row(1);
    EXPECT_EQ(r.iLabelType, LABEL_BUS);
    EXPECT_EQ(r.iColorIdx, 9);
    // The inner parentheses keep the macro from splitting the braced list at its commas. Channel 5
    // of 16 grows to 5 to 12 without wrapping.
    EXPECT_EQ(QVector<int>(r.piChList, r.piChList + r.iChCount), (QVector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(v->labelTable().backup(1)[BACKUP_BUS].iLabelType, LABEL_BUS);
    panel->on_ForceClose();
}

} // namespace

namespace {

// Unlike the test above, nothing is connected here: openLabelSettingPopup() itself must link the
// panel to the row and to the view's close signal.
TEST_F(LabelSettingPopupTest, ViewOpensOnePopupForTheCurrentRow) {
    auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
    v->resize(900, 400);
    v->relayout(true);
    v->labelOperations().onAddSpecifiedLabel(2, "A");
    v->labelTable().setCurrentRow(0);
    v->setRowSelected(0, true);
    v->labelOperations().openLabelSettingPopup(&v->labelTable().row(0), true, v->labelTable().backup(0), false);
    v->labelOperations().openLabelSettingPopup(&v->labelTable().row(0), true, v->labelTable().backup(0), false);
    // No event loop runs in the test, so deferred deletions are carried out by hand. Without this
    // the closed first panel could still be found among the view's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto panels = v->findChildren<LaChannelSetting*>();
    ASSERT_EQ(panels.size(), 1); // the first closed when the second opened
    panels[0]->enLabelName->setText("CLK");
    panels[0]->onLabelNameChanged();
    EXPECT_EQ(labelName(v->labelTable().row(0)), "CLK");
    // The new name must reach the row's widget as well as its record.
    EXPECT_EQ(v->rowWidget(0)->m_strLabel, "CLK");
    emit v->sig_CloseChSetting();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v->findChildren<LaChannelSetting*>().isEmpty());
}

} // namespace
