/*
 * Keeps a delay as whole nanoseconds in m_ui64Time and shows it as text in the unit m_iUnit.
 * timeText and parseTimeText convert between the two with integers, and both rely on the same
 * unit, so the unit has to be set before either runs. Finishing an edit or changing the unit
 * writes the time to the owner and marks it set. m_fEdited records whether the user changed the
 * text, with m_fShowing masking the changes showTime makes.
 */
#include "widgets/triggers/cTimerObjDlg.h"

#include "widgets/triggers/cCnterObjDlg.h"
#include "widgets/triggers/ObjectNames.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <limits>

namespace {
const char* const kUnitNames[4] = {"ns", "us", "ms", "S"};

// Gives 1000 to the power of unit: 1 for ns, 1000000000 for S. Callers clamp unit to 0 to 3 first;
// from 7 on the product would overflow 64 bits.
quint64 unitScale(int unit) {
    quint64 s = 1;
    for (int i = 0; i < unit; ++i)
        s *= 1000;
    return s;
}

QString stepText(double v) {
    return QString::number(v, 'g', 51);
}
} // namespace

cTimerObjDlg::cTimerObjDlg(cTimerObj* owner, QWidget* parent) : TrigObjEditorPane(parent), m_pOwner(owner) {
    setObjectName(QStringLiteral("cTimerObjDlg"));
    setWindowTitle(tr("Form"));
    resize(361, 337);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont arial(QStringLiteral("Arial"), 9);
    arial.setBold(false);
    setFont(arial);
    auto* top = new QVBoxLayout(this);
    top->addStretch();
    auto* grid = new QGridLayout;
    label = new QLabel(tr("Delay Time"), this);
    edTime = new QLineEdit(this);
    pbTimeUnit = new QPushButton(QStringLiteral("ns"), this);
    pbTimeUnit->setMinimumWidth(30);
    pbTimeUnit->setStyleSheet(QStringLiteral("padding: 2px;\nborder: 1px solid gray;\n"));
    lbMin = new QLabel(tr("Minimum 15 ns"), this);
    lbMax = new QLabel(tr("Maximum 8 Days"), this);
    lbStep = new QLabel(tr("Step 5 ns"), this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edTime, 0, 1);
    grid->addWidget(pbTimeUnit, 0, 2);
    grid->addWidget(lbMin, 1, 1);
    grid->addWidget(lbMax, 2, 1);
    grid->addWidget(lbStep, 3, 1);
    top->addLayout(grid);
    top->addStretch();
    const std::pair<QObject*, const char*> names[] = {
        {label, "label"}, {edTime, "edTime"}, {pbTimeUnit, "pbTimeUnit"},
        {lbMin, "lbMin"}, {lbMax, "lbMax"},   {lbStep, "lbStep"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);

    m_ui64Time = m_pOwner ? m_pOwner->time() : 0;
    m_iUnit = unitOfTime(m_ui64Time);
    showTime();
    // An owner that was never set shows the 5 ns default instead of its stored time; the owner
    // itself is not touched.
    if (!m_pOwner || !m_pOwner->isSet()) {
        m_ui64Time = 5;
        m_iUnit = 0;
        showTime();
    }
    // onTimeUnitClicked does not follow the naming pattern connectSlotsByName looks for, so it is
    // connected by hand.
    connect(pbTimeUnit, &QPushButton::clicked, this, &cTimerObjDlg::onTimeUnitClicked);
    connect(edTime, &QLineEdit::textChanged, this, [this] { m_fEdited = m_fEdited || !m_fShowing; });
}

// Zero is tested first because it divides by everything and would come out as S. 1500000 fails the
// S and ms tests and gives 1, so it is shown as 1500.000 us.
int cTimerObjDlg::unitOfTime(quint64 ns) {
    if (ns == 0)
        return 0;
    if (ns % 1000000000 == 0)
        return 3;
    if (ns % 1000000 == 0)
        return 2;
    if (ns % 1000 == 0)
        return 1;
    return 0;
}

QString cTimerObjDlg::timeText(quint64 ns, int unit) {
    unit = qBound(0, unit, 3);
    if (unit == 0)
        return QString::number(ns);
    // Every nanosecond stays visible: 3 decimals per unit step.
    const quint64 scale = unitScale(unit);
    // The remainder is padded with zeros to 3 digits per unit step: 5 ns in us is 0.005, where an
    // unpadded remainder would read 0.5.
    return QString::number(ns / scale) + QLatin1Char('.') +
           QStringLiteral("%1").arg(ns % scale, 3 * unit, 10, QLatin1Char('0'));
}

// Accepts surrounding blanks, one leading plus and a missing part on one side of the dot, as in
// ".5" or "5."; a minus or a second dot fails the digit test. On false, ns is left unwritten.
bool cTimerObjDlg::parseTimeText(const QString& text, int unit, quint64* ns) {
    unit = qBound(0, unit, 3);
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const int dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    // The ns unit takes whole numbers only.
    if ((unit == 0 && dot >= 0) || (whole.isEmpty() && frac.isEmpty()))
        return false;
    for (const QString& part : {whole, frac})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    const quint64 max = std::numeric_limits<quint64>::max();
    const quint64 scale = unitScale(unit);
    quint64 v = 0;
    bool saturated = false;
    for (QChar c : whole) {
        const quint64 d = quint64(c.unicode() - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. A later digit
        // may still change v, but saturated stays set and decides the result.
        if (v > (max - d) / 10)
            saturated = true;
        else
            v = v * 10 + d;
    }
    // In S the limit is 18446744073 whole seconds; one more gives the largest time.
    if (!saturated && v > max / scale)
        saturated = true;
    // Digits below a nanosecond are cut off, toward zero.
    quint64 part = 0;
    // Each decimal is worth a tenth of the one before. For "1.5" in us the weight drops from 1000
    // to 100, part becomes 500 and the result is 1500 ns.
    quint64 weight = scale;
    for (QChar c : frac) {
        if (weight <= 1)
            break;
        weight /= 10;
        part += quint64(c.unicode() - '0') * weight;
    }
    if (!saturated && v * scale > max - part)
        saturated = true;
    *ns = saturated ? max : v * scale + part;
    return true;
}

void cTimerObjDlg::showTime() {
    // setText emits textChanged at once, so the flag must be up before it; the rollback restores
    // the earlier value on return.
    const QScopedValueRollback<bool> showing(m_fShowing, true);
    edTime->setText(timeText(m_ui64Time, m_iUnit));
    pbTimeUnit->setText(QString::fromLatin1(kUnitNames[qBound(0, int(m_iUnit), 3)]));
}

quint64 cTimerObjDlg::parseTime() const {
    quint64 ns = 0;
    return parseTimeText(edTime->text(), m_iUnit, &ns) ? ns : 0;
}

void cTimerObjDlg::on_edTime_editingFinished() {
    m_ui64Time = parseTime();
    if (!m_pOwner)
        return;
    m_pOwner->setTime(m_ui64Time);
    // From here on loadTime takes the owner's time instead of the default.
    m_pOwner->setSet(true);
}

void cTimerObjDlg::onTimeUnitClicked() {
    // Set by hand, because the text change made by showTime is not counted as an edit.
    m_fEdited = true;
    m_iUnit = m_iUnit >= 3 ? 0 : m_iUnit + 1;
    // The text must be redrawn before it is parsed: 1500 ns becomes "1.500" in us and reads back
    // as 1500 ns, while the old text "1500" would be read as 1500 us.
    showTime();
    on_edTime_editingFinished();
}

// Refreshes m_ui64Time from the text without writing to the owner.
void cTimerObjDlg::OnBnClickedOk() {
    m_ui64Time = parseTime();
}

void cTimerObjDlg::clearTime() {
    m_ui64Time = 5;
    m_iUnit = 0;
    showTime();
}

void cTimerObjDlg::loadTime() {
    m_ui64Time = m_pOwner ? m_pOwner->time() : 0;
    m_dStep = m_pOwner ? m_pOwner->step() : 5.0;
    if (m_pOwner && m_pOwner->isSet()) {
        m_iUnit = unitOfTime(m_ui64Time);
    } else {
        m_ui64Time = 5;
        m_iUnit = 0;
    }
    showTime();
    // Cleared last, so a freshly loaded time does not count as edited.
    m_fEdited = false;
    // The minimum is three steps, 15 ns for a step of 5. The maximum label keeps its fixed text.
    lbMin->setText(QStringLiteral("Minimum ") + stepText(3 * m_dStep) + QStringLiteral(" ns"));
    lbStep->setText(QStringLiteral("Step ") + stepText(m_dStep) + QStringLiteral(" ns"));
}
