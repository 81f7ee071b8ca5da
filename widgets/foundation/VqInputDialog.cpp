/*
 * Asks for one value as text and converts it according to iMode, with the limits dMin and dMax in
 * the same base unit as the result. Every edit runs through valueOf, which also yields the final
 * value, so what enables OK and what the caller receives agree. The two input functions at the end
 * set mode and limits, then let runInputDialog fill in the dialog and run it.
 */
#include "widgets/foundation/VqInputDialog.h"

#include "engine/foundation/Formatting.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {
struct Suffix {
    const char* text;
    double factor;
};
// The factors convert to picoseconds. The bare "s" must stay last because the other suffixes end
// in it too: tried first, it would read "5ns" as 5 seconds. "Hz" comes last in the next table for
// the same reason.
constexpr Suffix kTimeSuffixes[] = {{"ps", 1}, {"ns", 1e3}, {"us", 1e6}, {"ms", 1e9}, {"s", 1e12}};
constexpr Suffix kFrequencySuffixes[] = {{"KHz", 1e3}, {"MHz", 1e6}, {"GHz", 1e9}, {"Hz", 1}};

template <size_t N> double suffixFactor(const QString& text, const Suffix (&table)[N]) {
    for (const Suffix& s : table) {
        if (text.endsWith(QLatin1String(s.text), Qt::CaseInsensitive))
            return s.factor;
    }
    return 1;
}

// Gives the factor to microvolts, with the bare "V" tested last since the other units end in it.
// Text without a unit counts as microvolts, so "5mV" is 5000 and "5" is 5.
double voltageFactor(const QString& text) {
    if (text.endsWith(QLatin1String("uV"), Qt::CaseInsensitive))
        return 1;
    // Upper-case M is mega: "5MV" is 5e12 uV.
    if (text.endsWith(QLatin1String("mV"), Qt::CaseInsensitive))
        return text.endsWith(QLatin1String("mV")) || text.endsWith(QLatin1String("mv")) ? 1e3 : 1e12;
    if (text.endsWith(QLatin1String("KV"), Qt::CaseInsensitive))
        return 1e9;
    if (text.endsWith(QLatin1String("V"), Qt::CaseInsensitive))
        return 1e6;
    return 1;
}

// The mode and limits must be set before this call, because the initial text is checked against
// them at once.
int runInputDialog(VqInputDialog& dlg, const QString& title, const QString& prompt, const QPixmap& pixmap,
                   const QString& initial) {
    dlg.setWindowTitle(title);
    dlg.lbText->setText(prompt);
    if (pixmap.isNull())
        dlg.lbImage->hide();
    else
        dlg.lbImage->setPixmap(pixmap);
    dlg.edInput->setText(initial);
    // setText alone does not signal when the text is unchanged.
    dlg.on_edInput_textChanged(initial);
    dlg.edInput->selectAll();
    return dlg.exec();
}
} // namespace

VqInputDialog::VqInputDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VqInputDialog"));
    resize(396, 114);
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(QFont(QStringLiteral("Arial")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setSpacing(5);
    v->setContentsMargins(5, 5, 5, 5);
    lbText = new QLabel(QStringLiteral("TextLabel"), this);
    lbText->setObjectName(QStringLiteral("lbText"));
    edInput = new QLineEdit(this);
    edInput->setObjectName(QStringLiteral("edInput"));
    lbImage = new QLabel(this);
    lbImage->setObjectName(QStringLiteral("lbImage"));
    lbImage->setAlignment(Qt::AlignCenter);
    auto* h = new QHBoxLayout;
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->addStretch();
    bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), tr("OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")), tr("Cancel"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    h->addWidget(bnOK);
    h->addWidget(bnCancel);
    v->addWidget(lbText);
    v->addWidget(edInput);
    v->addWidget(lbImage);
    v->addLayout(h);
    // Connects the on_..._... slots by object name, so it has to follow the creation and naming of
    // the children, and renaming one of them would silently cut its connection.
    QMetaObject::connectSlotsByName(this);
}

// QRect::right() is the last column inside, hence the + 1. On a desktop of 0 to 1919, a dialog 400
// wide at x 1700 would reach 2100 and moves to 1520. The left and top limits are applied last, so
// a dialog larger than the desktop keeps its top left corner visible.
QPoint VqInputDialog::fitInside(const QPoint& at, const QSize& size, const QRect& desktop) {
    QPoint p = at;
    if (p.x() + size.width() > desktop.right() + 1)
        p.setX(desktop.right() + 1 - size.width());
    if (p.y() + size.height() > desktop.bottom() + 1)
        p.setY(desktop.bottom() + 1 - size.height());
    p.setX(qMax(p.x(), desktop.left()));
    p.setY(qMax(p.y(), desktop.top()));
    return p;
}

// Places the dialog at the parent's top left corner, kept within the area of all screens together.
// Without a parent the position is left to Qt.
int VqInputDialog::exec() {
    if (QWidget* p = parentWidget()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        const QPoint at = p->mapToGlobal(QPoint(0, 0));
        move(desktop.isValid() ? fitInside(at, frameGeometry().size(), desktop) : at);
    }
    return QDialog::exec();
}

// Modes 1 to 3 multiply the leading number by the factor of its unit: "2.5us" in mode 1 is 2.5 *
// 1e6 = 2500000 ps. Mode 4 reads a bit size, mode 5 a plain number. Any other mode is free text,
// which counts as valid and has the value 0.
double VqInputDialog::valueOf(const QString& text, int mode, bool* isNumber) {
    bool found = false;
    double v = 0;
    switch (mode) {
    case 1:
        v = leadingNumber(text, &found) * suffixFactor(text, kTimeSuffixes);
        break;
    case 2:
        v = leadingNumber(text, &found) * voltageFactor(text);
        break;
    case 3:
        v = leadingNumber(text, &found) * suffixFactor(text, kFrequencySuffixes);
        break;
    case 4:
        // Called only for the found flag; the value comes from parseBitSize.
        leadingNumber(text, &found);
        v = double(parseBitSize(text));
        break;
    case 5:
        v = leadingNumber(text, &found);
        break;
    default:
        found = true;
        break;
    }
    if (isNumber)
        *isNumber = found;
    return v;
}

double VqInputDialog::value() const {
    return valueOf(edInput->text(), iMode);
}

void VqInputDialog::on_bnOK_clicked() {
    accept();
}

void VqInputDialog::on_bnCancel_clicked() {
    reject();
}

// Disables OK and turns the text red while the entry is not acceptable. Both limits are inclusive.
// Mode 6 takes any text, even an empty one.
void VqInputDialog::on_edInput_textChanged(QString arg1) {
    bool acceptable = true;
    if (iMode != 6) {
        bool number = false;
        const double v = valueOf(arg1, iMode, &number);
        // A time or a rate that is no number is no entry at all.
        const bool needsNumber = iMode == 1 || iMode == 3;
        acceptable = !arg1.isEmpty() && (number || !needsNumber) && v >= dMin && v <= dMax;
    }
    bnOK->setEnabled(acceptable);
    edInput->setStyleSheet(acceptable ? QString() : QStringLiteral("color: rgb(255, 0, 0);"));
}

// Works in microvolts. On cancel it returns 0 and leaves *ok untouched, so the caller must set *ok
// to false beforehand to tell the cases apart.
qint64 inputVoltsPerDiv(QWidget* parent, const QString& title, const QString& prompt, const QPixmap& pixmap,
                        qint64 current, qint64 minimum, qint64 maximum, bool* ok) {
    VqInputDialog dlg(parent);
    dlg.iMode = 2;
    dlg.dMin = double(minimum);
    dlg.dMax = double(maximum);
    if (runInputDialog(dlg, title, prompt, pixmap, formatVoltage(double(current), 1000)) != QDialog::Accepted)
        return 0;
    if (ok)
        *ok = true;
    // Rounds to whole microvolts, halves away from zero: "2.5uV" becomes 3.
    return qint64(std::llround(dlg.value()));
}

// Takes a plain number without a unit and treats cancel and *ok as inputVoltsPerDiv does. The
// start text is rounded to the given decimals, so confirming it unchanged returns the rounded
// value: 1.234 with 2 decimals comes back as 1.23.
double inputVoltOffset(QWidget* parent, const QString& title, const QString& prompt, const QPixmap& pixmap,
                       double current, double minimum, double maximum, int decimals, bool* ok) {
    VqInputDialog dlg(parent);
    dlg.iMode = 5;
    dlg.dMin = minimum;
    dlg.dMax = maximum;
    if (runInputDialog(dlg, title, prompt, pixmap, QString::number(current, 'f', decimals)) !=
        QDialog::Accepted)
        return 0;
    if (ok)
        *ok = true;
    return dlg.value();
}
