// Cursor measurement bar: rows of cursor pairs and their measured values,
// the three view buttons and the capture-file block.
#include "widgets/la/decode/LaCursorMeas.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/resources/ToolBarIcons.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Setting number from which applyRowCountSetting reads how many rows to show.
constexpr int kEnvCursorMeasRows = 23;

// The size is in points, so the text scales with the screen resolution while the cursor buttons
// keep their fixed pixel size.
QFont arial(int points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// The index in an entry text "Cursor X"; -1 for any other text.
int cursorOfEntry(const QAction* a) {
    if (!a)
        return -1;
    // "Cursor " takes seven characters, so a text of at least eight has its letter at index 7.
    // "Cursor C" gives 'C' - 'A' = 2. The texts made in setCursorInfo must keep this form, because
    // the letter is the only link from a menu entry back to its cursor.
    const QString t = a->text();
    if (!t.startsWith(QLatin1String("Cursor ")) || t.size() < 8)
        return -1;
    const QChar c = t.at(7);
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.unicode() - 'A' : -1;
}

} // namespace

// ---- one row ----

LaCursorMeas_Unit::LaCursorMeas_Unit(int iRow, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form"));
    resize(112, 26);
    setFont(arial(7));
    auto* hl = new QHBoxLayout(this);
    hl->setObjectName(QStringLiteral("horizontalLayout"));
    hl->setSpacing(0);
    auto* vl = new QVBoxLayout;
    vl->setObjectName(QStringLiteral("verticalLayout"));
    vl->setSpacing(0);
    auto button = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(12, 12);
        b->setFont(arial(6, true));
        b->setIconSize(QSize(10, 10));
        return b;
    };
    m_pbCursorA = button("pbCursorA");
    m_pbCursorB = button("pbCursorB");
    vl->addWidget(m_pbCursorA);
    vl->addWidget(m_pbCursorB);
    hl->addLayout(vl);
    // This text stays until refreshValue first runs with a cursor record.
    m_lbValue = new QLabel(QStringLiteral("TextLabel"), this);
    m_lbValue->setObjectName(QStringLiteral("lbValue"));
    m_lbValue->setFont(QFont(QStringLiteral("Arial")));
    m_lbValue->setFrameShape(QFrame::StyledPanel);
    m_lbValue->setFrameShadow(QFrame::Sunken);
    m_lbValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hl->addWidget(m_lbValue);

    // Both buttons share this one menu. m_iMenuFor records which of them opened it, and
    // onMenuTriggered uses that to change the right end of the pair.
    m_pMenu = new QMenu(this);
    connect(m_pMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onMenuTriggered);
    // A menu closed without a choice leaves nothing pending; the reset waits
    // for the event loop because a chosen entry fires after the menu hid.
    connect(m_pMenu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { m_iMenuFor = 0; }, Qt::QueuedConnection);
    });
    connect(m_pbCursorA, &QToolButton::clicked, this, &LaCursorMeas_Unit::on_pbCursorA_clicked);
    connect(m_pbCursorB, &QToolButton::clicked, this, &LaCursorMeas_Unit::on_pbCursorB_clicked);

    // The start pair comes from a default-constructed settings block, so a new bar and a fresh
    // block agree. The row number is bounded because it indexes that block's array.
    const LaCursorMeasBlock defaults;
    const int r = qBound(0, iRow, LaCursorMeasBlock::kPairs - 1);
    m_iCursorA = defaults.pairs[r][0];
    m_iCursorB = defaults.pairs[r][1];
    updateCursorButtons();
}

// The cursor index is clamped before it reads CURSOR_COLOR. The colour number found there is cut
// to its low four bits, 0 to 15, to look up the matching text colour.
QString LaCursorMeas_Unit::cursorButtonStyle(int iCursor) {
    const int color = CURSOR_COLOR[qBound(0, iCursor, kCursorCount - 1)];
    const QColor back = labelColor(color), text = labelColor(CURSOR_TEXT_COLOR[color & 15]);
    return QStringLiteral("background-color: rgb(%1, %2, %3);  color: rgb(%4, %5, %6);")
        .arg(back.red())
        .arg(back.green())
        .arg(back.blue())
        .arg(text.red())
        .arg(text.green())
        .arg(text.blue());
}

// Letter and colours are set together from the pair. Both members must already be valid cursor
// indices; each place that writes them keeps them so. Index 2 shows as 'C'.
void LaCursorMeas_Unit::updateCursorButtons() {
    m_pbCursorA->setText(QString(QChar('A' + m_iCursorA)));
    m_pbCursorA->setStyleSheet(cursorButtonStyle(m_iCursorA));
    m_pbCursorB->setText(QString(QChar('A' + m_iCursorB)));
    m_pbCursorB->setStyleSheet(cursorButtonStyle(m_iCursorB));
}

// Keeps the pointer itself, so the record must stay alive as long as the row may refresh. The menu
// is rebuilt here and nowhere else, with one entry for each shown cursor; a change in which
// cursors are shown therefore has to come through this method. Null empties the menu and leaves
// the last value standing.
void LaCursorMeas_Unit::setCursorInfo(LPCURSOR_INFO pCursorInfo) {
    m_pCursorInfo = pCursorInfo;
    m_pMenu->clear();
    if (m_pCursorInfo)
        for (int i = 0; i < kCursorCount; ++i)
            if (m_pCursorInfo->fShown[i])
                m_pMenu->addAction(QStringLiteral("Cursor %1").arg(QChar('A' + i)));
    refreshValue();
}

void LaCursorMeas_Unit::setSampleRate(quint64 i64SampleRate) {
    m_i64SampleRate = i64SampleRate;
    refreshValue();
}

void LaCursorMeas_Unit::setViewMode(int iView) {
    m_iView = iView;
    refreshValue();
}

// The cast to unsigned turns a negative index into a huge one, so a single comparison rejects both
// ends of the range. -1 becomes 4294967295 and falls back to 0, cursor A.
void LaCursorMeas_Unit::setCursorPair(int iCursorA, int iCursorB) {
    m_iCursorA = quint32(iCursorA) < quint32(kCursorCount) ? iCursorA : 0;
    m_iCursorB = quint32(iCursorB) < quint32(kCursorCount) ? iCursorB : 0;
    updateCursorButtons();
    refreshValue();
}

QString LaCursorMeas_Unit::valueText() const {
    return m_lbValue->text();
}

// Recomputes the label from the live record, the pair, the view and the sample rate. Each setter
// that changes one of these ends here. Without a record the label is left as it is.
void LaCursorMeas_Unit::refreshValue() {
    const CURSOR_INFO* ci = m_pCursorInfo;
    if (!ci)
        return;
    if (!ci->fShown[m_iCursorA] || !ci->fShown[m_iCursorB]) {
        m_lbValue->setText(QStringLiteral("---"));
        return;
    }
    // Positions count picoseconds. They become doubles before the subtraction so that the result
    // can be negative: it is positive when B lies after A. The time view keeps this sign, while
    // the other two views drop it.
    const double dt = double(ci->i64Pos[m_iCursorB]) - double(ci->i64Pos[m_iCursorA]);
    QString text;
    switch (m_iView) {
    case 0:
        // Equal positions would divide by zero, so they show dashes. Otherwise 1e12 picoseconds
        // per second turn the distance into hertz: 2,000,000 ps gives 500,000 Hz.
        text = dt == 0 ? QStringLiteral("---") : formatFrequency(std::fabs(1e12 / dt), 3);
        break;
    case 1:
        text = formatTime(dt, 6, true);
        break;
    case 2: {
        // Rate times seconds: cursors one second apart at the initial rate of 200000000 give
        // 200000000 samples.
        const double samples = std::fabs(double(m_i64SampleRate) * (dt / 1e12));
        // Converting a double beyond the range of qint64 is undefined, so anything from 9.2e18 up,
        // just under 2^63, shows the largest value instead. The fraction is cut off, not rounded.
        text = QString::number(samples < 9.2e18 ? qint64(samples) : std::numeric_limits<qint64>::max());
        break;
    }
    default:
        break;
    }
    m_lbValue->setText(text);
}

void LaCursorMeas_Unit::openMenu(int iFor) {
    QToolButton* b = iFor == 1 ? m_pbCursorA : m_pbCursorB;
    // Must be set before the menu can fire, since popup returns at once and the choice arrives
    // later through onMenuTriggered.
    m_iMenuFor = iFor;
    // The negative offset of one menu height places the menu above the button, where a bar at the
    // bottom of a window has room.
    m_pMenu->popup(b->mapToGlobal(QPoint(0, -m_pMenu->sizeHint().height())));
}

void LaCursorMeas_Unit::on_pbCursorA_clicked() {
    openMenu(1);
}

void LaCursorMeas_Unit::on_pbCursorB_clicked() {
    openMenu(2);
}

void LaCursorMeas_Unit::onMenuTriggered(QAction* pAction) {
    // The target is taken and cleared first, so one opening of the menu changes at most one
    // cursor. With 0 pending, neither end changes.
    const int target = m_iMenuFor;
    m_iMenuFor = 0;
    if (target == 1)
        onCursorMenuASelected(pAction);
    else if (target == 2)
        onCursorMenuBSelected(pAction);
}

void LaCursorMeas_Unit::onCursorMenuASelected(QAction* pAction) {
    // An entry whose text names no cursor, or a null action, gives -1 and keeps the current
    // cursor. Side B works the same way.
    const int c = cursorOfEntry(pAction);
    if (c >= 0)
        m_iCursorA = c;
    updateCursorButtons();
    refreshValue();
}

void LaCursorMeas_Unit::onCursorMenuBSelected(QAction* pAction) {
    const int c = cursorOfEntry(pAction);
    if (c >= 0)
        m_iCursorB = c;
    updateCursorButtons();
    refreshValue();
}

// ---- the bar ----

LaCursorMeas::LaCursorMeas(QWidget* parent) : QWidget(parent) {
    // Has to come before the icons below are loaded from their resource paths.
    initToolBarIconResources();
    setObjectName(QStringLiteral("Form"));
    resize(466, 26);
    auto* hl = new QHBoxLayout(this);
    hl->setObjectName(QStringLiteral("horizontalLayout"));
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(2);
    m_frCursorMeas = new QFrame(this);
    m_frCursorMeas->setObjectName(QStringLiteral("frCursorMeas"));
    m_frCursorMeas->setFrameShape(QFrame::NoFrame);
    auto* hlFrame = new QHBoxLayout(m_frCursorMeas);
    hlFrame->setObjectName(QStringLiteral("hlFrame"));
    hlFrame->setContentsMargins(0, 0, 0, 0);
    hlFrame->setSpacing(1);
    // All rows exist from the start, whatever number is visible. Hidden ones receive the same
    // updates, so they are correct as soon as they are shown.
    for (int i = 0; i < kRows; ++i) {
        m_rows[i] = new LaCursorMeas_Unit(i, m_frCursorMeas);
        hlFrame->addWidget(m_rows[i]);
    }
    hl->addWidget(m_frCursorMeas);
    auto button = [this, hl](const char* name, const char* icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        hl->addWidget(b);
        return b;
    };
    m_pbTime = button("pbTime", ":/image/res/VAV_CSR_TIME.png");
    m_pbFreq = button("pbFreq", ":/image/res/VAV_CSR_FREQ.png");
    m_pbTrans = button("pbTrans", ":/image/res/VAV_CSR_TRANS.png");
    m_pbTime->setToolTip(tr("Time between the cursors"));
    m_pbFreq->setToolTip(tr("Frequency between the cursors"));
    m_pbTrans->setToolTip(tr("Transitions between the cursors"));
    connect(m_pbTime, &QToolButton::clicked, this, &LaCursorMeas::on_pbTime_clicked);
    connect(m_pbFreq, &QToolButton::clicked, this, &LaCursorMeas::on_pbFreq_clicked);
    connect(m_pbTrans, &QToolButton::clicked, this, &LaCursorMeas::on_pbTrans_clicked);
    applyRowCountSetting();
    checkViewButton(1);
}

// The setting is bounded to 3 up to kRows. One that does not read as a number counts as 0 and so
// gives three rows, and 5 shows rows 0 to 4.
void LaCursorMeas::applyRowCountSetting() {
    const int n = qBound(3, getEnvSetting(kEnvCursorMeasRows).toInt(), kRows);
    for (int i = 0; i < kRows; ++i)
        m_rows[i]->setVisible(i < n);
}

void LaCursorMeas::onCursorUpdate(LPCURSOR_INFO pCursorInfo) {
    for (LaCursorMeas_Unit* r : m_rows)
        r->setCursorInfo(pCursorInfo);
}

// Only the values are recomputed, from the record handed over by onCursorUpdate. The menus stay as
// they are, which keeps this cheap while a cursor is dragged.
void LaCursorMeas::onCursorMoved() {
    for (LaCursorMeas_Unit* r : m_rows)
        r->refreshValue();
}

void LaCursorMeas::SampleRateChanged(qulonglong i64SampleRate) {
    for (LaCursorMeas_Unit* r : m_rows)
        r->setSampleRate(i64SampleRate);
}

// A click has already toggled its checkable button, so clicking the active view would switch it
// off. Setting all three restores exactly one. setChecked does not emit clicked, so the slots are
// not entered again.
void LaCursorMeas::checkViewButton(int iView) {
    m_pbFreq->setChecked(iView == 0);
    m_pbTime->setChecked(iView == 1);
    m_pbTrans->setChecked(iView == 2);
}

void LaCursorMeas::setView(int iView) {
    checkViewButton(iView);
    m_iView = iView;
    for (LaCursorMeas_Unit* r : m_rows)
        r->setViewMode(iView);
}

void LaCursorMeas::on_pbTime_clicked() {
    setView(1);
}

void LaCursorMeas::on_pbFreq_clicked() {
    setView(0);
}

void LaCursorMeas::on_pbTrans_clicked() {
    setView(2);
}

// Collects the state in use from all rows, hidden ones included. Loaded settings that still wait
// for applyLoadedSettings are not part of it.
LaCursorMeasBlock LaCursorMeas::settingsBlock() const {
    LaCursorMeasBlock b;
    b.view = m_iView;
    for (int i = 0; i < kRows; ++i) {
        b.pairs[i][0] = m_rows[i]->cursorPair().first;
        b.pairs[i][1] = m_rows[i]->cursorPair().second;
    }
    return b;
}

void LaCursorMeas::saveSettings(vQDataStream& s) const {
    settingsBlock().write(s);
}

bool LaCursorMeas::loadSettings(vQDataStream& s, QString* why) {
    // Reading into a local block means that a failed read leaves earlier pending settings
    // untouched.
    LaCursorMeasBlock b;
    if (!b.read(s, why))
        return false;
    loadSettingsBlock(b, b.storedPairs);
    return true;
}

void LaCursorMeas::loadSettingsBlock(const LaCursorMeasBlock& block, int iPairs) {
    m_iLoadedView = block.view;
    // The count is bounded to the rows that exist, so the loops here and in applyLoadedSettings
    // stay inside their arrays. Rows beyond it keep their present pairs.
    m_uLoadedCount = quint32(qBound(0, iPairs, int(kRows)));
    for (quint32 i = 0; i < m_uLoadedCount; ++i) {
        // A stored index that names no cursor becomes 0, so the pending pairs are already valid
        // when they are applied.
        m_loadedPairs[i][0] = quint32(block.pairs[i][0]) < quint32(kCursorCount) ? block.pairs[i][0] : 0;
        m_loadedPairs[i][1] = quint32(block.pairs[i][1]) < quint32(kCursorCount) ? block.pairs[i][1] : 0;
    }
    m_fPending = true;
}

// Does nothing unless a load is pending, so a repeated call cannot undo what the user has changed
// since.
void LaCursorMeas::applyLoadedSettings() {
    if (!m_fPending)
        return;
    for (quint32 i = 0; i < m_uLoadedCount; ++i)
        m_rows[i]->setCursorPair(m_loadedPairs[i][0], m_loadedPairs[i][1]);
    m_iView = m_iLoadedView;
    for (LaCursorMeas_Unit* r : m_rows)
        r->setViewMode(m_iView);
    // The buttons are set directly because no click took place. The view has already reached the
    // rows above.
    checkViewButton(m_iView);
    m_fPending = false;
}
