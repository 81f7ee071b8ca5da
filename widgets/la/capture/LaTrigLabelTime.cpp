/*
 * Moves label values and times between the dialogs' controls and the numbers they keep, and paints
 * the preview. A value goes through showValue() into a combo box or hex edit and comes back
 * through readValue(); the channel count picks the control, so both calls need the same one. Times
 * are held in whole nanoseconds and become text only together with a unit number. The functions
 * share no state.
 */
#include "widgets/la/capture/LaTrigLabelTime.h"

#include <QCoreApplication>

#include <QIcon>

#include <QPushButton>

#include <QHBoxLayout>

#include "engine/foundation/Formatting.h"
#include "widgets/foundation/WidgetHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstring>

namespace latrig {

int labelWidth(const QVector<LaLabelRow>& rows, const QString& name) {
    if (name.isEmpty())
        return rows.isEmpty() ? 0 : rows.first().channels.size();
    for (const LaLabelRow& r : rows)
        if (r.name == name)
            return r.channels.size();
    return 1;
}

void showValueControl(QComboBox* combo, QLineEdit* edit, int n) {
    combo->setVisible(n < 2);
    edit->setVisible(n >= 2);
}

// Both controls are loaded, the hidden one too. With n = 5 and value 10 the edit gets (5 + 3) / 4
// = 2 digits, "0Ah". toUpper() also raises the suffix, which is turned back because readHexValue()
// strips only a small h.
void showValue(QComboBox* combo, QLineEdit* edit, int n, qint64 value) {
    showValueControl(combo, edit, n);
    combo->setCurrentIndex(value != 0 ? 1 : 0);
    if (n < 2)
        edit->setText(value != 0 ? QStringLiteral("1h") : QStringLiteral("0h"));
    else
        edit->setText(QStringLiteral("%1h")
                          .arg(quint32(value), (n + 3) / 4, 16, QLatin1Char('0'))
                          .toUpper()
                          .replace(QLatin1String("H"), QLatin1String("h")));
}

qint64 readHexValue(const QString& text) {
    QString t = text;
    if (t.endsWith(QLatin1Char('h')))
        t.chop(1);
    bool ok = false;
    const qint32 v = t.toInt(&ok, 16);
    return ok ? qint64(v) : 0;
}

qint64 readValue(const QComboBox* combo, const QLineEdit* edit, int n) {
    return n == 1 ? qint64(combo->currentIndex()) : readHexValue(edit->text());
}

void markValue(QLineEdit* edit, int n) {
    const qint64 v = readHexValue(edit->text());
    // With n = 4 the largest value is 15, so 1Fh (31) turns red. qMax() keeps a negative n from
    // becoming a negative shift.
    const bool wide = n < 31 && (v < 0 || quint64(v) > (quint64(1) << qMax(n, 0)) - 1);
    edit->setStyleSheet(wide ? QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }") : QString());
}

// Bit i of the value belongs to the i-th channel of the row, not to channel number i. For channels
// 6 and 4 with shift set, value 1 gives value bits 4 (bit 2) and mask 5 (bits 2 and 0). A null row
// leaves both results 0.
void labelPattern(const LaLabelRow* row, qint64 value, bool shift, quint64* valueBits, quint64* maskBits) {
    *valueBits = 0;
    *maskBits = 0;
    if (!row)
        return;
    for (int i = 0; i < row->channels.size(); ++i) {
        const int k = row->channels.at(i) - (shift ? 4 : 0);
        if (k < 0 || k > 63) // the program has no room for them
            continue;
        *maskBits |= quint64(1) << k;
        if (i < 64 && ((quint64(value) >> i) & 1))
            *valueBits |= quint64(1) << k;
    }
}

QString unitName(int unit) {
    return timeUnitName(unit);
}

int nextUnit(int unit) {
    return unit >= 4 || unit < 1 ? 1 : unit + 1;
}

static double unitFactor(int unit) {
    // One unit step is a factor of 1000: unit 3 gives 1000^2, the nanoseconds in a millisecond.
    return std::pow(1000.0, double(laStateUnit(unit) - 1));
}

QString timeText(quint64 ns, int unit) {
    return QString::number(double(ns) / unitFactor(unit), 'f', 3);
}

// NotANumber leaves *ns as it was, so callers preset it. Fractions of a nanosecond are cut off:
// "1.0005" with unit 2 gives 1000.
TimeInput readTime(const QString& text, int unit, quint64 limitNs, quint64* ns) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(v))
        return TimeInput::NotANumber;
    const double r = v * unitFactor(unit);
    // 2^64 and more, or negative, would make the conversion undefined.
    if (!(r >= 0) || r >= 18446744073709551616.0 || r > double(limitNs)) {
        *ns = limitNs;
        return TimeInput::OverLimit;
    }
    *ns = quint64(r);
    // double(limitNs) can round up for limits beyond 2^53, so a result that passed the test above
    // is compared again as an integer.
    if (*ns > limitNs) {
        *ns = limitNs;
        return TimeInput::OverLimit;
    }
    return TimeInput::Number;
}

QString stateLabelName(const char* field) {
    return QString::fromUtf8(field, int(qstrnlen(field, 32)));
}

void writeStateLabelName(char* field, const QString& name) {
    // Clearing the whole field supplies the closing NUL, since at most 31 of the 32 bytes are
    // written below, and removes the rest of a longer old name.
    std::memset(field, 0, 32);
    QByteArray u = name.toUtf8();
    // Cut at 31 bytes without splitting a character.
    int len = qMin(u.size(), 31);
    // The byte at len is the first one dropped; while it continues a character, the cut moves
    // back. With 30 ASCII letters and one 3-byte character, len goes from 31 to 30 and that
    // character is left out whole.
    while (len > 0 && len < u.size() && (uchar(u.at(len)) & 0xC0) == 0x80)
        --len;
    std::memcpy(field, u.constData(), size_t(len));
}

QPixmap drawPreview(const QSize& size, const Preview& p) {
    const int W = qMax(size.width(), 1), H = qMax(size.height(), 1);
    QPixmap pix(W, H);
    pix.fill(Qt::black);
    QPainter g(&pix);
    g.setPen(QPen(Qt::yellow, 1));
    g.setFont(QFont(QStringLiteral("Arial"), 9));
    const int m = W / 10, o = W * 9 / 10;
    const int hi = H / 10, lo = H / 2;
    const int end = W - 4;
    // One channel is a single line that changes level at 10 % of the width; wider labels and "Any"
    // are two rails that cross there.
    if (p.width < 2 && !p.any) {
        const int at = p.value != 0 ? hi : lo, other = p.value != 0 ? lo : hi;
        g.drawLine(5, other, m, other);
        g.drawLine(m, other, m, at);
        if (p.pulse) {
            g.drawLine(m, at, o, at);
            g.drawLine(o, at, o, other);
            g.drawLine(o, other, end, other);
        } else {
            g.drawLine(m, at, end, at);
        }
    } else {
        auto cross = [&](int x) {
            g.drawLine(x - 3, hi, x + 3, lo);
            g.drawLine(x - 3, lo, x + 3, hi);
        };
        g.drawLine(5, hi, m - 3, hi);
        g.drawLine(5, lo, m - 3, lo);
        cross(m);
        if (p.pulse) {
            g.drawLine(m + 3, hi, o - 3, hi);
            g.drawLine(m + 3, lo, o - 3, lo);
            cross(o);
            g.drawLine(o + 3, hi, end, hi);
            g.drawLine(o + 3, lo, end, lo);
        } else {
            g.drawLine(m + 3, hi, end, hi);
            g.drawLine(m + 3, lo, end, lo);
        }
    }
    const int top = lo + 5, bottom = top + H * 3 / 10, mid = (top + bottom) / 2;
    g.drawLine(m, top, m, bottom);
    // Without a pulse nothing changes at the 90 % mark, so its marker is dashed.
    if (!p.pulse) {
        QPen dashed(Qt::yellow, 1, Qt::DashLine);
        g.setPen(dashed);
    }
    g.drawLine(o, top, o, bottom);
    g.setPen(QPen(Qt::yellow, 1));
    const int textW = g.fontMetrics().horizontalAdvance(p.timeText);
    // Each arrow shaft stops 30 pixels short of the centred text: with W = 300 and a text of 80 it
    // is (270 - 30 - 80) / 2 - 30 = 50 long. If the text is too wide, only the arrow heads remain.
    const int shaft = qMax(0, (o - m - textW) / 2 - 30);
    g.drawLine(m, mid, m + shaft, mid);
    g.drawLine(m, mid, m + 5, mid - 3);
    g.drawLine(m, mid, m + 5, mid + 3);
    g.drawLine(o - shaft, mid, o, mid);
    g.drawLine(o, mid, o - 5, mid - 3);
    g.drawLine(o, mid, o - 5, mid + 3);
    QString valueText;
    if (p.any)
        valueText = QStringLiteral("Any");
    else {
        valueText = QStringLiteral("%1")
                        .arg(quint32(p.value), (qMax(p.width, 1) + 3) / 4, 16, QLatin1Char('0'))
                        .toUpper();
        if (p.width > 1)
            valueText += QLatin1Char('h');
    }
    g.drawText(QRect(m, hi, o - m, lo - hi), Qt::AlignCenter, valueText);
    g.drawText(QRect(m, top, o - m, bottom - top), Qt::AlignCenter, p.timeText);
    return pix;
}

QString formatNs(quint64 ns) {
    return formatTime(double(ns) * 1000.0, 3, false);
}

void fillLabelBox(QComboBox* box, const QVector<LaLabelRow>& rows) {
    box->clear();
    for (const LaLabelRow& r : rows)
        box->addItem(r.name);
}

QHBoxLayout* buttonRow(QWidget* dialog, QPushButton** ok) {
    // The layout has no parent yet; the caller must add it to its own layout.
    auto* h = new QHBoxLayout;
    h->setObjectName(QStringLiteral("horizontalLayout"));
    auto button = [dialog](const char* name, const char* text, const char* icon) {
        return dialogButton(dialog, name, QCoreApplication::translate("LaTrigDialog", text), icon);
    };
    h->addWidget(button("bnDefault", "Default", nullptr));
    h->addStretch();
    *ok = button("bnOK", "OK", ":/icon/res/VAV_BTN_OK.png");
    h->addWidget(*ok);
    h->addWidget(button("bnCancel", "Cancel", ":/icon/res/VAV_BTN_CANCEL.png"));
    return h;
}

} // namespace latrig
