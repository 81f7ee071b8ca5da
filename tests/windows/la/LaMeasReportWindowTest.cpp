// The measurement report in the LA window: the combo-box editor, the
// description buttons, and a row measuring the simulated instrument's
// default scene after a capture.
#include "engine/foundation/Formatting.h"
#include "engine/la/decode/LaMeasReport.h"
#include "widgets/la/decode/LaMeasReport_Description.h"
#include "widgets/la/decode/LaMeasRptItemDelegate.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

using sxatest::waitFor;

class LaMeasReportWindow : public MainWindowFixture {
protected:
    void TearDown() override {
        LaMeasReport_Description::s_execHook = nullptr;
        LaMeasRptItemDelegate::s_openPopup = true;
        MainWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(LaMeasReportWindow, EditorDescriptionAndAMeasurementOfTheDefaultScene) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    // The counter's period is the same in the smallest memory; its two
    // captures and the measurements then take a sixteenth of the time.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    {
        CHINFO row;
        zeroChInfo(row);
        initChannelLabel(row, 8, 22);
        w->waveform->addPendingRow(row, QRect(0, 200, 100, 22));
        freeChInfo(row);
        w->waveform->rebuildLabelWidgets(false);
    }
    ASSERT_TRUE(latk::captureOnce(w));
    w->findChild<QToolButton*>("tbMeasRpt")->click();
    QTableView* view = w->measurementTable();
    LaMeasReport* m = w->measReport();
    ASSERT_EQ(view->model(), m);
    EXPECT_EQ(w->reportKind(), 3);

    // One pick in the type editor sets the type.
    LaMeasRptItemDelegate::s_openPopup = false;
    auto* delegate = qobject_cast<LaMeasRptItemDelegate*>(view->itemDelegate());
    ASSERT_TRUE(delegate);
    const QModelIndex typeCell = m->index(0, 0);
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(view->viewport(), QStyleOptionViewItem(), typeCell));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(box);
    ASSERT_EQ(box->count(), 16);
    delegate->setEditorData(box, typeCell);
    EXPECT_EQ(box->currentIndex(), 0);
    QObject::connect(delegate, &QAbstractItemDelegate::commitData, delegate,
                     [&](QWidget* e) { delegate->setModelData(e, m, typeCell); });
    box->setCurrentIndex(1); // Period Time
    EXPECT_EQ(m->row(0).iType, 1);
    EXPECT_FALSE(m->data(typeCell, Qt::DecorationRole).isNull());

    // Label A: the counter's lowest bit, channel 8.
    const int label = m->findLabel("CH-08");
    ASSERT_GE(label, 0);
    m->setData(m->index(0, 1), label);

    // The row's description button.
    auto* button = view->findChild<QPushButton*>("bnUserInfo0");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    LaMeasReport_Description::s_execHook = [](LaMeasReport_Description* d) {
        d->lineEdit()->setText("counter bit 0");
        d->on_bnOKCancel_accepted();
        return true;
    };
    button->click();
    EXPECT_EQ(m->description(0), "counter bit 0");
    EXPECT_EQ(button->text(), "counter bit 0");

    m->StartCalcThread();
    ASSERT_TRUE(waitFor([&] { return !m->isCalculating() && m->hasResult(0); }));
    const QString twoUs = formatTime(2e6, 3, false);
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), twoUs);
    EXPECT_EQ(m->data(m->index(0, 6)).toString(), twoUs);
    EXPECT_EQ(m->data(m->index(0, 7)).toString(), twoUs);

    // A new capture stops the report's work before the samples go; its end
    // makes the results stale and measures again.
    w->onStartCapture();
    EXPECT_FALSE(m->isCalculating());
    EXPECT_FALSE(m->isRefreshPending());
    ASSERT_TRUE(waitFor([w] { return !w->isCapturing(); }));
    ASSERT_TRUE(waitFor([&] { return m->hasResult(0); }));
    EXPECT_EQ(m->data(m->index(0, 7)).toString(), twoUs);
}
