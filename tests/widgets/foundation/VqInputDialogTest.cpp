/*
 * Checks a dialog that reads a number with a unit, in one of several modes, and allows OK only for
 * a value in range. value() turns the text into the mode's base unit, and the same conversion is
 * measured against dMin and dMax. The last test goes through the modal wrapper functions, which
 * need an answer queued before they are called because they return only when the dialog closes.
 */
#include "widgets/foundation/VqInputDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Mode 1 counts in picoseconds (3ms = 3e9), mode 2 in microvolts (5mV = 5000), mode 3 in hertz and
// mode 4 in bits, where B is eight of them: 2KB = 2 * 1000 * 8 = 16000. Case decides between m and
// M in mode 2 and between b and B in mode 4, but not in modes 1 and 3. A bare number is taken as
// base units except in mode 4, which gives 0.
TEST(VqInputDialog, ValuePerModeAndSuffix) {
    struct Case {
        int mode;
        const char* text;
        double value;
    } cases[] = {
        {1, "3ms", 3e9},     {1, "3s", 3e12},         {1, "2 NS", 2000}, {1, "7", 7},
        {1, "1.5us", 1.5e6}, {1, "4ps", 4},           {2, "5mV", 5000},  {2, "5mv", 5000},
        {2, "5MV", 5e12},    {2, "5Mv", 5e12},        {2, "5 V", 5e6},   {2, "5", 5},
        {2, "5uv", 5},       {2, "2kV", 2e9},         {3, "5KHz", 5e3},  {3, "2mhz", 2e6},
        {3, "1GHz", 1e9},    {3, "50Hz", 50},         {4, "2KB", 16000}, {4, "10Kb", 10000},
        {4, "100", 0},       {5, "  -2.5e3x", -2500}, {5, "abc", 0},     {6, "12", 0},
    };
    VqInputDialog dlg;
    for (const Case& c : cases) {
        dlg.iMode = c.mode;
        dlg.edInput->setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(dlg.value(), c.value) << c.mode << " " << c.text;
    }
}

// Both bounds belong to the range. In mode 5 "abc" reads as 0, so it passes with a minimum of 0
// and fails with 1, while an empty text is refused even though 0 is allowed. Mode 6 accepts
// whatever is typed.
TEST(VqInputDialog, OkOnlyInsideTheRange) {
    struct Case {
        int mode;
        double min, max;
        const char* text;
        bool ok;
    } cases[] = {
        {5, 0, 10, "0", true},
        {5, 0, 10, "10", true},
        {5, 0, 10, "10.5", false},
        {5, 0, 10, "-1", false},
        {5, 0, 10, "abc", true},
        {5, 1, 10, "abc", false},
        {5, 0, 10, "", false},
        {2, 1000, 1e6, "1mV", true},
        {2, 1000, 1e6, "1V", true},
        {2, 1000, 1e6, "2V", false},
        {6, 0, 0, "", true},
        {6, 5, 6, "x", true},
        // A time or a rate that is no number is refused even when 0 is allowed.
        {1, 0, 1e12, "abc", false},
        {3, 0, 1e9, "fast", false},
        {1, 0, 1e12, "1s", true},
    };
    for (const Case& c : cases) {
        VqInputDialog dlg;
        dlg.iMode = c.mode;
        dlg.dMin = c.min;
        dlg.dMax = c.max;
        // A line edit reports no change when it is given the text it already has, so the rows with
        // an empty text need something else in it first.
        dlg.edInput->setText(QStringLiteral("seed"));
        dlg.edInput->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg.bnOK->isEnabled(), c.ok) << c.mode << " " << c.text;
        EXPECT_EQ(dlg.edInput->styleSheet().isEmpty(), c.ok) << c.text;
    }
}

TEST(VqInputDialog, PlacedInsideTheDesktop) {
    const QRect desktop(0, 0, 1920, 1080);
    const QSize size(396, 114);
    EXPECT_EQ(VqInputDialog::fitInside({100, 200}, size, desktop), QPoint(100, 200));
    // 1800 + 396 passes the right edge at 1920, so x moves back to 1524; y is handled the same way
    // on its own.
    EXPECT_EQ(VqInputDialog::fitInside({1800, 200}, size, desktop), QPoint(1920 - 396, 200));
    EXPECT_EQ(VqInputDialog::fitInside({100, 1050}, size, desktop), QPoint(100, 1080 - 114));
    EXPECT_EQ(VqInputDialog::fitInside({-50, -10}, size, desktop), QPoint(0, 0));
}

// Runs `answer` on the dialog once it is shown modally.
void whenShown(const std::function<void(VqInputDialog*)>& answer) {
    // The zero timer fires inside the modal dialog's event loop. The function is captured by value
    // because the parameter is gone by then.
    QTimer::singleShot(0, [answer] {
        auto* dlg = qobject_cast<VqInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        answer(dlg);
    });
}

TEST(VqInputDialog, WrappersOpenWithTheCurrentValueAndReportTheAnswer) {
    QString initial;
    bool okEnabled = false;
    whenShown([&](VqInputDialog* d) {
        initial = d->edInput->text();
        okEnabled = d->bnOK->isEnabled();
        d->edInput->setText(QStringLiteral("20mV"));
        d->bnOK->click();
    });
    bool ok = false;
    // 5000 microvolts must open as "5mV", and the typed "20mV" comes back as 20000.
    EXPECT_EQ(inputVoltsPerDiv(nullptr, "Volts/Div", "Value", QPixmap(), 5000, 1000, 100000, &ok), 20000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(initial, "5mV");
    EXPECT_TRUE(okEnabled);

    // A current value outside the range starts with OK off; cancel leaves ok alone.
    whenShown([&](VqInputDialog* d) {
        okEnabled = d->bnOK->isEnabled();
        d->bnCancel->click();
    });
    ok = false;
    // 500000 is above the maximum of 100000; a cancelled dialog returns 0.
    EXPECT_EQ(inputVoltsPerDiv(nullptr, "t", "p", QPixmap(), 500000, 1000, 100000, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(okEnabled);

    whenShown([&](VqInputDialog* d) {
        initial = d->edInput->text();
        d->bnOK->click();
    });
    ok = false;
    // The 3 is the number of decimals, hence "1.250". Accepting it untouched must give back the
    // same value.
    EXPECT_DOUBLE_EQ(inputVoltOffset(nullptr, "t", "p", QPixmap(), 1.25, -5, 5, 3, &ok), 1.25);
    EXPECT_TRUE(ok);
    EXPECT_EQ(initial, "1.250");
}

} // namespace
