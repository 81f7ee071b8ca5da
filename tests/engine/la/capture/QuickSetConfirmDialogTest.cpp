// The quick-set confirmation run modally and answered through its buttons:
// the texts of both columns, rows with equal values, the dedicated port and
// the flags that "Apply" returns.
#include "widgets/la/capture/QuickSetConfirmDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

QuickSetParam params(qint64 rate, std::initializer_list<qint64> thresholds, int trig = 2) {
    QuickSetParam p;
    p.i64SampleRate = rate;
    int i = 0;
    for (qint64 t : thresholds)
        p.i64Threshold[i++] = t;
    p.iTrigType = trig;
    return p;
}

// Runs the dialog; answer acts on it while it is open.
int run(QuickSetConfirmDialog& dlg, const std::function<void(QuickSetConfirmDialog&)>& answer) {
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() == &dlg)
            answer(dlg);
    });
    return dlg.exec();
}

void click(QuickSetConfirmDialog& dlg, const char* name) {
    dlg.findChild<QPushButton*>(name)->click();
}

} // namespace

TEST(QuickSetConfirmDialogRun, ColumnTexts) {
    struct {
        QuickSetParam p;
        int ports;
        const char* rate;
        const char* threshold;
    } const cases[] = {
        {params(0, {1600, 1600}), 2, "Maximum", "1.6V"},
        {params(50000000, {1600, 900}), 2, "50MHz", "1.6V/900mV"},
        {params(200000000, {1000, 1000}), 2, "200MHz", "1000mV"},
        {params(100000000, {1250, 900}), 0, "100MHz", "1.25V"}, // no ports: the first value
        {params(25000000, {3300, 3300, 900}), 3, "25MHz", "3.3V/3.3V/900mV"},
    };
    const QuickSetParam other = params(1000, {500, 500}, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        QuickSetConfirmDialog dlg("SPI", c.p, other, c.ports, nullptr);
        EXPECT_EQ(dlg.optionButton(1, true)->text(), c.rate);
        EXPECT_EQ(dlg.optionButton(2, true)->text(), c.threshold);
        EXPECT_EQ(dlg.optionButton(0, true)->text(), "Single Level");
    }
}

TEST(QuickSetConfirmDialogRun, FlagsFromTheButtons) {
    const QuickSetParam rec = params(50000000, {1600, 1600}, 2);
    QuickSetParam cur = params(50000000, {900, 900}, 9);

    // Everything recommended that differs; the equal rate row keeps the
    // current value and cannot be switched.
    {
        QuickSetConfirmDialog dlg("PWM", rec, cur, 2, nullptr);
        EXPECT_FALSE(dlg.optionButton(1, true)->isEnabled());
        EXPECT_TRUE(dlg.optionButton(1, false)->isChecked());
        EXPECT_TRUE(dlg.optionButton(0, true)->isChecked());
        EXPECT_FALSE(dlg.optionButton(0, false)->isChecked());
        EXPECT_EQ(run(dlg, [](QuickSetConfirmDialog& d) { click(d, "bnOK"); }), QDialog::Accepted);
        EXPECT_EQ(dlg.resultFlags(), 0x10Eu);
    }
    // The current side of every row.
    cur.i64SampleRate = 100000000;
    {
        QuickSetConfirmDialog dlg("PWM", rec, cur, 2, nullptr);
        const int r = run(dlg, [](QuickSetConfirmDialog& d) {
            for (const char* n : {"bnCurTrig", "bnCurSR", "bnCurThres", "bnCurLabel", "bnCurLabel"})
                click(d, n);
            click(d, "bnOK");
        });
        EXPECT_EQ(r, QDialog::Accepted);
        EXPECT_EQ(dlg.resultFlags(), 0x4u);
        EXPECT_FALSE(dlg.optionButton(4, true)->isChecked());
        // The chosen side carries the OK icon, the other none.
        EXPECT_TRUE(dlg.optionButton(4, true)->icon().isNull());
        EXPECT_FALSE(dlg.optionButton(4, false)->icon().pixmap(16).isNull());
    }
    // Cancel and closing the window both reject and report nothing.
    for (bool close : {false, true}) {
        QuickSetConfirmDialog dlg("PWM", rec, cur, 2, nullptr);
        const int r = run(dlg, [close](QuickSetConfirmDialog& d) {
            click(d, "bnRecSR");
            close ? void(d.close()) : click(d, "bnCancel");
        });
        EXPECT_EQ(r, QDialog::Rejected);
        EXPECT_EQ(dlg.resultFlags(), 0u);
    }
    EXPECT_EQ(cur.i64SampleRate, 100000000); // the sets are the caller's
    EXPECT_EQ(rec.i64Threshold[0], 1600);
}

TEST(QuickSetConfirmDialogRun, DedicatedPortTakesTheProtocolTrigger) {
    QuickSetParam rec = params(50000000, {1600, 1600}, 9);
    rec.fExtPort = 1;
    const QuickSetParam cur = params(50000000, {1600, 1600}, 2);
    QuickSetConfirmDialog dlg("I2C", rec, cur, 2, nullptr);
    EXPECT_FALSE(dlg.optionButton(0, false)->isEnabled());
    const int r = run(dlg, [](QuickSetConfirmDialog& d) {
        click(d, "bnCurTrig"); // disabled: no effect
        click(d, "bnOK");
    });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(dlg.resultFlags(), 0x10Cu);
}
