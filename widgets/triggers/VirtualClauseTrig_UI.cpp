/*
 * Runs the graph of a clause trigger dialog: a column of state and counter buttons, two timers, a
 * trigger target and a tabbed area for the current button's conditions. applyClauseView moves the
 * graph between buttons and model, and collectStates writes button records and syncs the block.
 * Buttons in use fill the front of m_pBtns without gaps; their links are button indices, while the
 * model's are state numbers. The used-object and used-state masks and the counts must change
 * together with the buttons. buildClauseView comes first, with m_pClause already set if editor
 * errors and the advanced panel are wanted.
 */
#include "widgets/triggers/VirtualClauseTrig_UI.h"

#include "widgets/resources/TriggerResources.h"
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/ClauseAdvSetting.h"
#include "widgets/triggers/cCnterObjDlg.h"
#include "widgets/triggers/cClauseObjBtn.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <cstring>

namespace {
// Left edges of the two button columns and the top margin, in pixels of the graph panel.
// paintGraph starts its legend from the same values, so a change here moves both.
constexpr int kColumn1 = 20;
constexpr int kColumn2 = 190;
constexpr int kTop = 10;
const QColor kTrueColour(0, 0, 255);
const QColor kFalseColour(0, 125, 0);
const QColor kTriggerColour(200, 0, 0);
const QColor kPreviewColour(10, 100, 250);
const QColor kTargetColour(255, 100, 39);
const QColor kMarkColour(236, 128, 9);

QFont arial9() {
    return QFont(QStringLiteral("Arial"), 9);
}

// The angle runs from the tip back along the shaft; y is negated because it grows downwards on
// screen. An arrow pointing right ends in two strokes reaching about 6.3 pixels back and 3 pixels
// up and down (7 times the cosine and sine of 0.45).
void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QLineF line(tip, from);
    const double a = std::atan2(-line.dy(), line.dx());
    const double s = 7;
    const QPointF p1 = tip + QPointF(std::cos(a + 0.45) * s, -std::sin(a + 0.45) * s);
    const QPointF p2 = tip + QPointF(std::cos(a - 0.45) * s, -std::sin(a - 0.45) * s);
    p.drawLine(tip, p1);
    p.drawLine(tip, p2);
}

void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    arrowHead(p, to, from);
}
} // namespace

// This runs before the body of a derived class's constructor, so conditions built there already
// find the editor factories installed.
VirtualClauseTrig_UI::VirtualClauseTrig_UI(TRIG* block, QWidget* parent) : QDialog(parent), m_pTrig(block) {
    setFont(arial9());
    initTriggerResources();
    // Counters and timers show their own editors in the condition area.
    installTrigObjEditors();
}

// The dying flag goes up first: hiding and deleting children can still raise events and signals,
// and the handlers that test the flag then return instead of touching widgets already gone. The
// timer buttons are not deleted here and go with the graph panel, their parent.
VirtualClauseTrig_UI::~VirtualClauseTrig_UI() {
    m_fDying = true;
    // A watched edit may be a child of the dialog itself (a rate entry): it
    // goes only after this part of the dialog, so it must not report back.
    for (QObject* edit : m_editErrors.keys())
        disconnect(edit, &QObject::destroyed, this, nullptr);
    if (m_pTabs)
        disconnect(m_pTabs, nullptr, this, nullptr);
    delete m_pTabs;
    for (int i = 0; i < kStateButtons; ++i)
        delete m_pBtns[i];
    delete m_pTrigBtn;
    delete m_pAddState;
    delete m_pAddCounter;
    delete m_pCondGroup;
    delete m_pAdvBtn;
    delete m_pRunLabel;
}

void VirtualClauseTrig_UI::writeChannelDefaults(TRIG*, const int*, int) {}

// Copies in one direction: with fromBlock set, or without a block, nothing happens. The copy
// records the rate the clause was written at, which opened() compares with the current rate.
void VirtualClauseTrig_UI::copySampleClock(bool fromBlock, TRIG* block) {
    if (!fromBlock && block)
        block->clause.sampleRateCopy = block->sampleRate;
}

bool VirtualClauseTrig_UI::storeModel(cClauseTrig_Virtual& model) {
    model.setHeaderWord(100);
    model.encodeProtocol(true);
    model.copyTrigOut(callerBlock());
    copySampleClock(false, callerBlock());
    return true;
}

// The null edit records nothing and just re-evaluates the recorded errors, so a button handed over
// late starts out enabled or disabled correctly.
void VirtualClauseTrig_UI::setOkButton(QWidget* button) {
    m_pOkButton = button;
    onEditValueErr(nullptr, false);
}

// ---- building the graph ----

void VirtualClauseTrig_UI::buildClauseView(QWidget* graphPanel, int maxEvents, QPoint editorOrigin, int) {
    // The graph is built once; a second call, or one without a panel, changes nothing.
    if (!graphPanel || m_pGraphPanel)
        return;
    m_pGraphPanel = graphPanel;
    // The limit stays within 0..8 because conditions are objects 0 to 7, and the searches for a
    // free one use it as their upper bound.
    m_iMaxEvents = qBound(0, maxEvents, 8);
    m_editorOrigin = editorOrigin;
    const QFont font = arial9();
    const QFontMetrics fm(font);
    // Text narrower than 100 pixels gets exactly 100, wider text gets 10 more than its own width:
    // 99 gives 100, 100 gives 110. Height works the same way around 35.
    const auto fitted = [&](const QString& text) {
        const QRect r = fm.boundingRect(text);
        return QSize(r.width() >= 100 ? r.width() + 10 : 100, r.height() >= 35 ? r.height() + 10 : 35);
    };

    m_pRunLabel = new QLabel(QStringLiteral("Run"), graphPanel);
    m_pRunLabel->setFont(font);
    m_pRunLabel->setAlignment(Qt::AlignCenter);
    m_pRunLabel->setGeometry(QRect(QPoint(kColumn1, kTop), fitted(m_pRunLabel->text())));
    m_pRunLabel->setFrameShape(QFrame::Box);

    // The second column: as wide and tall as its widest and tallest text asks.
    int textW = 0, textH = 0;
    for (const char* t : {"Trigger", "State x 1", "Counter x 1", "Timer 1"}) {
        const QRect r = fm.boundingRect(QString::fromLatin1(t));
        textW = qMax(textW, r.width());
        textH = qMax(textH, r.height());
    }
    // All second-column buttons share one size. A widest text of 84 pixels gives 100, one of 85
    // gives 111.
    const QSize col2(textW < 85 ? 100 : textW + 26, textH < 35 ? 35 : textH + 10);

    for (int i = 0; i < kGraphButtons; ++i) {
        auto* b = new cClauseObjBtn(QStringLiteral("State %1").arg(i + 1), graphPanel);
        b->setFont(font);
        b->hide();
        const QString text = b->text();
        // Slots are 50 pixels apart below the Run label, so button 0 sits at y 60 and button 3 at
        // y 210. A button's place follows from its index, which is why deleting one moves contents
        // and not widgets.
        b->setGeometry(QRect(QPoint(kColumn1, kTop + 50 * (i + 1)), fitted(text)));
        m_pBtns[i] = b;
    }
    // The last two buttons become the timers. They carry no state (-1), cannot be closed and have
    // no else link, and they count as in use from the start, so they can become current but never
    // the end of a link.
    for (int t = 0; t < 2; ++t) {
        cClauseObjBtn* b = m_pBtns[kStateButtons + t];
        b->setText(QStringLiteral("Timer %1").arg(t + 1));
        b->addObject(cTrigObj::kFirstTimer + t);
        b->setState(-1);
        b->setInUse(true);
        b->setClosable(0);
        b->setLink(-1);
        b->setGeometry(kColumn2, 450 + t * (col2.height() + 5), col2.width(), col2.height());
    }
    m_timerColumn = QRect(kColumn2, 450, col2.width(), 2 * col2.height() + 5);

    m_pTrigBtn = new cVqClosableBtn(QStringLiteral(":/icon/res/VAV_BTN_TRIGGER.png"), 16, 16, graphPanel);
    m_pTrigBtn->setText(QStringLiteral("Trigger"));
    m_pTrigBtn->setFont(font);
    m_pTrigBtn->setGeometry(kColumn2, 210, col2.width(), col2.height());

    const QIcon add(QStringLiteral(":/icon/res/AddCross.png"));
    m_pAddState = new QPushButton(add, QStringLiteral("State"), graphPanel);
    m_pAddCounter = new QPushButton(add, QStringLiteral("Counter"), graphPanel);
    for (QPushButton* b : {m_pAddState, m_pAddCounter}) {
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        b->setFont(font);
    }
    m_pAddState->setGeometry(kColumn2, 265, col2.width(), col2.height());
    m_pAddCounter->setGeometry(kColumn2, 265 + col2.height() + 5, col2.width(), col2.height());

    m_pCondGroup = new QGroupBox(graphPanel);
    m_pCondGroup->setFont(font);
    const int groupX = kColumn2 + col2.width() + 30;
    m_pCondGroup->setGeometry(groupX, kTop, 420, 530);
    m_pTabs = new cVqTabCtrl(m_pCondGroup);
    m_pTabs->setGeometry(10, 50, 400, 470);
    m_pRbAnd = new QRadioButton(QStringLiteral("Logic AND"), m_pCondGroup);
    m_pRbOr = new QRadioButton(QStringLiteral("Logic OR"), m_pCondGroup);
    m_pRbAnd->setGeometry(10, 20, 120, 22);
    m_pRbOr->setGeometry(140, 20, 120, 22);
    for (QRadioButton* r : {m_pRbAnd, m_pRbOr}) {
        // Exclusivity is kept by hand: onBnClickedAndORCondition and refreshConditionArea set both
        // radios explicitly.
        r->setAutoExclusive(false);
        r->hide();
    }
    m_pCornerBtn = new QPushButton(add, QStringLiteral("OR"), m_pTabs);
    m_pTabs->setCornerWidget(m_pCornerBtn, Qt::TopRightCorner);
    m_pCornerBtn->hide();
    // The host is a child of the tab control and not of a page, because clearTabs deletes the
    // pages at each rebuild and an editor inside one would be deleted with it. placeEditorHost
    // lays the host over the current page.
    m_pEditorHost = new QWidget(m_pTabs);
    m_pEditorHost->setObjectName(QStringLiteral("editorHost"));
    m_pTabs->installEventFilter(this);

    connect(m_pTrigBtn, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedTrigger);
    connect(m_pTrigBtn, &cVqClosableBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
    connect(m_pAddState, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddstate);
    connect(m_pAddCounter, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddcnter);
    connect(m_pCornerBtn, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddevent);
    for (cClauseObjBtn* b : m_pBtns) {
        connect(b, &cClauseObjBtn::sig_Clicked, this, &VirtualClauseTrig_UI::on_BtnClicked);
        connect(b, &cClauseObjBtn::sig_CloseClicked, this, &VirtualClauseTrig_UI::on_BtnCrossClick);
        connect(b, &cClauseObjBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
    }
    connect(m_pRbAnd, &QRadioButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAndORCondition);
    connect(m_pRbOr, &QRadioButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAndORCondition);
    // Moving to another tab swaps the editor. Code that rebuilds the tabs blocks this signal and
    // calls showCurrentEditor itself when it is done.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] { showCurrentEditor(); });

    // The condition editors report their entries to the dialog.
    if (m_pClause) {
        for (int i = 0; i < m_pClause->objectCount(); ++i)
            if (cTrigObj* o = m_pClause->trigObj(i))
                connect(o, &cTrigObj::sig_EditValueErr, this, &VirtualClauseTrig_UI::onEditValueErr);
    }

    m_fQuiet = false;
    m_pAdvBtn = new QPushButton(QStringLiteral("Advanced Setting >>"), graphPanel);
    m_pAdvBtn->setFont(font);
    m_pAdvBtn->adjustSize();
    m_pAdvBtn->move(m_pCondGroup->geometry().right() - m_pAdvBtn->width(),
                    m_pCondGroup->geometry().bottom() + 6);
    m_pAdvBtn->setEnabled(false);
    connect(m_pAdvBtn, &QPushButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAdvSetting);
    if (m_pClause) {
        const quint64 rate = m_pClause->block().sampleRate;
        // The unsigned rate is capped before the cast, since a larger value would turn negative as
        // a qint64.
        m_pAdvPanel = new ClauseAdvSetting(m_pClause->stateArea(), 0,
                                           qint64(qMin<quint64>(rate, quint64(INT64_MAX))), graphPanel);
        m_pAdvPanel->setFont(font);
        m_pAdvPanel->hide();
        m_fAdvCreated = true;
        connect(m_pAdvPanel, &ClauseAdvSetting::sigUpdateAdvSetting, this,
                &VirtualClauseTrig_UI::onAdvSettingUpdate);
    }
    // updateAddButtons sets the visibility of the state buttons only, so the timers are shown once
    // here and stay visible.
    m_pBtns[10]->show();
    m_pBtns[11]->show();
    // The links and arrows are painted from eventFilter on the panel's paint events, so without
    // this filter the buttons would appear unconnected.
    graphPanel->installEventFilter(this);
    updateAddButtons();
}

// ---- graph edits ----

int VirtualClauseTrig_UI::indexOf(const QWidget* w) const {
    // The search covers the timers as well, so callers that need a state button must check the
    // range themselves. Null, the trigger button and foreign widgets give -1.
    for (int i = 0; i < kGraphButtons; ++i)
        if (m_pBtns[i] && m_pBtns[i] == w)
            return i;
    return -1;
}

// Translates a state number of the model into a button index. Only state buttons in use count, and
// -1 means that the graph does not show the state.
int VirtualClauseTrig_UI::buttonOfState(int state) const {
    if (state < 0)
        return -1;
    for (int i = 0; i < kStateButtons; ++i)
        if (m_pBtns[i] && m_pBtns[i]->inUse() && m_pBtns[i]->state() == state)
            return i;
    return -1;
}

// Conditions use states 0 to 7 and counters 8 and 9, each numbered from 1 for display: state 0
// shows as 1, state 8 as counter 1.
void VirtualClauseTrig_UI::setButtonText(int i) {
    cClauseObjBtn* b = m_pBtns[i];
    if (m_kinds[i] == cTrigObj::KindCounter)
        b->setText(QStringLiteral("%1 %2").arg(clauseItemButtonName(2)).arg(b->state() - 7));
    else
        b->setText(QStringLiteral("%1 %2").arg(clauseItemButtonName(0)).arg(b->state() + 1));
}

// Appends a button for one object and one state, taking the first slot after those in use. It
// fails without a model, before the graph is built or when all slots are taken. The caller must
// pass an object and a state that are still free, because nothing here checks the masks.
bool VirtualClauseTrig_UI::addButton(int kind, int object, int state) {
    if (!m_pClause || m_iBtnsInUse >= kStateButtons || !m_pBtns[0])
        return false;
    const int i = m_iBtnsInUse;
    cClauseObjBtn* b = m_pBtns[i];
    b->clearButton();
    b->addObject(object);
    b->setState(state);
    m_kinds[i] = kind;
    setButtonText(i);
    b->setInUse(true);
    b->setClosable(1);
    b->setSelected(false);
    const cTrigState* st = m_pClause->state(state);
    const int target = st ? buttonOfState(st->elseState) : -1;
    // The else target may have no button yet, for instance while a graph is being loaded. The
    // button then links to itself for the moment, and applyClauseView resolves the links again
    // once all buttons exist.
    b->setLink(target >= 0 ? target : i);
    b->setAndFlag(st ? st->andFlag : 0);
    b->setTriggerFlag(m_pClause->triggerFlag(state));
    ++m_iBtnsInUse;
    if (kind == cTrigObj::KindCounter)
        ++m_iCountersUsed;
    else
        ++m_iEventsUsed;
    // One bit for each object and state: object 3 sets bit 3, a counter's state 8 sets bit 8. The
    // searches for a free number read these masks.
    m_iUsedObjects |= 1 << object;
    m_iUsedStates |= 1 << state;
    // A pending link must still be known here, because afterGraphChange needs its index to
    // deselect the source button. Clearing it afterwards also covers the quiet case, where that
    // method returns at once.
    afterGraphChange(i);
    m_iLinkSource = -1;
    return true;
}

// The shared follow-up of an added button: refresh the add buttons, ask for the data to be
// collected, drop a half-made link and repaint. While m_fQuiet is set, as during a load, all of
// this is skipped.
void VirtualClauseTrig_UI::afterGraphChange(int item) {
    if (m_fQuiet)
        return;
    updateAddButtons();
    emit sig_CollectUIData(quint64(item));
    if (m_iLinkSource >= 0) {
        refreshConditionArea();
        m_pBtns[m_iLinkSource]->setSelected(false);
        m_iLinkSource = -1;
    }
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

void VirtualClauseTrig_UI::OnBnClickedBnAddstate() {
    // A new state takes the lowest free condition object and the lowest free state below 8, and
    // gives up if either has run out. With objects 0, 1 and 3 in use, it takes object 2.
    const int objects = qMin(m_iMaxEvents, 8);
    const int states = m_pClause ? qMin(m_pClause->fullStateCount(), 8) : 0;
    int object = -1, state = -1;
    for (int o = 0; o < objects && object < 0; ++o)
        if (!(m_iUsedObjects & (1 << o)))
            object = o;
    for (int s = 0; s < states && state < 0; ++s)
        if (!(m_iUsedStates & (1 << s)))
            state = s;
    if (object < 0 || state < 0)
        return;
    addButton(cTrigObj::KindCondition, object, state);
}

void VirtualClauseTrig_UI::OnBnClickedBnAddcnter() {
    if (!m_pClause)
        return;
    int object = -1, state = -1;
    for (int o = cTrigObj::kFirstCounter; o < cTrigObj::kFirstTimer && object < 0; ++o)
        if (!(m_iUsedObjects & (1 << o)) && m_pClause->trigObj(o))
            object = o;
    // Counters have states 8 and 9 to themselves, so adding one never uses up a state meant for
    // conditions.
    for (int s = 8; s < 10 && state < 0; ++s)
        if (!(m_iUsedStates & (1 << s)) && m_pClause->state(s))
            state = s;
    if (object < 0 || state < 0)
        return;
    // A counter the user adds starts from what its editor shows.
    if (addButton(cTrigObj::KindCounter, object, state))
        m_pClause->trigObj(object)->clearEditor();
}

// Adds a further condition to the current button. It takes an object from the pool that new states
// draw on, but no state, since all conditions of a button belong to one state and are combined by
// its AND/OR flag.
void VirtualClauseTrig_UI::OnBnClickedBnAddevent() {
    if (m_iCurrent < 0 || m_iCurrent >= kStateButtons || m_kinds[m_iCurrent] != cTrigObj::KindCondition)
        return;
    cClauseObjBtn* b = m_pBtns[m_iCurrent];
    if (!b->inUse() || b->objectCount() >= cClauseObjBtn::kMaxObjects)
        return;
    int object = -1;
    for (int o = 0; o < qMin(m_iMaxEvents, 8) && object < 0; ++o)
        if (!(m_iUsedObjects & (1 << o)))
            object = o;
    if (object < 0)
        return;
    b->addObject(object);
    ++m_iEventsUsed;
    m_iUsedObjects |= 1 << object;
    if (m_fQuiet)
        return;
    // From here on the counts and masks already include the new object; the collect signal and the
    // rebuilt tabs depend on that.
    updateAddButtons();
    emit sig_CollectUIData(quint64(m_iCurrent));
    refreshConditionArea();
    // The new condition comes last in the button, so its tab is the last one. Selecting it brings
    // up its editor through currentChanged.
    if (m_pTabs)
        m_pTabs->setCurrentIndex(m_pTabs->count() - 1);
    if (m_iLinkSource >= 0) {
        m_pBtns[m_iLinkSource]->setSelected(false);
        m_iLinkSource = -1;
    }
}

void VirtualClauseTrig_UI::OnBnClickedBnDelete() {
    // The button selected as link source is deleted, otherwise the last one in use. On an empty
    // graph the index is -1 and nothing happens.
    const int d = m_iLinkSource >= 0 ? m_iLinkSource : m_iBtnsInUse - 1;
    if (d >= 0)
        deleteButton(d);
}

void VirtualClauseTrig_UI::on_BtnCrossClick(QWidget* pWidget) {
    const int i = indexOf(pWidget);
    // Timers and unused slots lie at or beyond m_iBtnsInUse and are refused.
    if (i >= 0 && i < m_iBtnsInUse)
        deleteButton(i);
}

// Removes button d and closes the gap. The order matters: release its objects and state, rewrite
// the links while the old indices still hold, move the later buttons down one slot, then clear the
// last slot.
void VirtualClauseTrig_UI::deleteButton(int d) {
    if (d < 0 || d >= m_iBtnsInUse)
        return;
    // Deleting the current button leaves none current, so all editors are hidden now, before the
    // tabs are rebuilt.
    if (d == m_iCurrent) {
        m_iCurrent = -1;
        if (m_pClause)
            for (int o = 0; o < m_pClause->objectCount(); ++o)
                if (cTrigObj* obj = m_pClause->trigObj(o))
                    obj->hideEditor();
    } else if (m_iCurrent > d && m_iCurrent < kStateButtons) {
        --m_iCurrent; // the current button moves up with the others
    }
    if (m_iLinkSource >= 0) {
        m_pBtns[m_iLinkSource]->setSelected(false);
        m_iLinkSource = -1;
    }
    cClauseObjBtn* del = m_pBtns[d];
    // A button may hold several conditions; each one goes back to the pool, and the matching count
    // drops with its bit.
    for (int k = 0; k < del->objectCount(); ++k) {
        const int o = del->objectAt(k);
        m_iUsedObjects &= ~(1 << o);
        if (o >= cTrigObj::kFirstCounter)
            --m_iCountersUsed;
        else
            --m_iEventsUsed;
    }
    if (del->state() >= 0)
        m_iUsedStates &= ~(1 << del->state());
    // Links are indices and must follow the coming shift. When button 1 of four is deleted, a link
    // from 0 to 2 becomes 1. A link from 3 to 1 loses its target, is first turned to 3 itself and
    // then becomes 2, the new index of that button.
    for (int j = 0; j < m_iBtnsInUse; ++j) {
        if (j == d)
            continue;
        cClauseObjBtn* b = m_pBtns[j];
        int link = b->link();
        if (link == d)
            link = j;
        if (link > d)
            --link;
        b->setLink(link);
    }
    // Going upwards, each slot is overwritten only after its own content has been copied down, so
    // nothing is lost. The text is set after the state and kind it is made from.
    for (int j = d; j < m_iBtnsInUse - 1; ++j) {
        cClauseObjBtn* to = m_pBtns[j];
        const cClauseObjBtn* from = m_pBtns[j + 1];
        to->clearButton();
        to->setInUse(true);
        to->setClosable(from->closable());
        for (int k = 0; k < from->objectCount(); ++k)
            to->addObject(from->objectAt(k));
        to->setState(from->state());
        to->setAndFlag(from->andFlag());
        m_kinds[j] = m_kinds[j + 1];
        to->setLink(from->link());
        to->setTriggerFlag(from->triggerFlag());
        setButtonText(j);
    }
    cClauseObjBtn* last = m_pBtns[m_iBtnsInUse - 1];
    const int keptLink = last->link();
    last->clearButton();
    last->setLink(keptLink);
    last->setTriggerFlag(false);
    last->setCurrent(false);
    --m_iBtnsInUse;
    // In quiet mode only the data changes, and the caller has to refresh the display.
    if (m_fQuiet)
        return;
    clearTabs();
    updateAddButtons();
    refreshConditionArea();
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

// Derives button visibility and the remaining counts from the totals. With a limit of 8 and 3
// conditions used, the state button offers 5 more; at 0 it is disabled. Without a built graph it
// does nothing.
void VirtualClauseTrig_UI::updateAddButtons() {
    if (!m_pAddState)
        return;
    for (int i = 0; i < kStateButtons; ++i)
        m_pBtns[i]->setVisible(i < m_iBtnsInUse);
    const int freeEvents = qMax(0, m_iMaxEvents - m_iEventsUsed);
    m_pAddState->setText(QStringLiteral("%1 x %2").arg(clauseItemButtonName(0)).arg(freeEvents));
    m_pAddState->setEnabled(freeEvents > 0);
    m_pAddCounter->setText(QStringLiteral("%1 x %2").arg(clauseItemButtonName(2)).arg(2 - m_iCountersUsed));
    m_pAddCounter->setEnabled(m_iCountersUsed < 2);
}

// ---- links and the trigger ----

void VirtualClauseTrig_UI::on_BtnClicked(QWidget* pWidget) {
    // Links are drawn with two clicks on state buttons: the first selects the source, the second
    // sets its else link to the button clicked. A second click on the source links it to itself.
    const int i = indexOf(pWidget);
    if (i < 0 || i >= kStateButtons || !m_pBtns[i]->inUse())
        return;
    if (m_iLinkSource < 0) {
        m_iLinkSource = i;
        m_iLinkTarget = i;
        m_fOverTrigger = false;
        m_pBtns[i]->setSelected(true);
        m_pBtns[i]->update();
    } else {
        const int s = m_iLinkSource;
        cClauseObjBtn* src = m_pBtns[s];
        // A source whose link is -1 cannot be given one: clicks on other buttons are ignored and
        // the selection stays until the source is clicked again.
        if (src->link() == -1) {
            if (i != s)
                return;
        } else {
            src->setLink(i);
            emit sig_CollectUIData(quint64(i));
        }
        src->setSelected(false);
        src->update();
        m_iLinkSource = -1;
    }
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

// A click on the close mark removes the trigger flag from all state buttons. Otherwise a pending
// link source receives the flag in addition to any already set, so several states can lead to the
// trigger. A click with no link pending has no effect.
void VirtualClauseTrig_UI::OnBnClickedTrigger() {
    if (!m_pTrigBtn)
        return;
    // The clicked signal carries no position, so the button's last release point decides whether
    // the mark was hit.
    if (m_pTrigBtn->onCloseMark(m_pTrigBtn->lastReleasePos())) {
        for (int i = 0; i < kStateButtons; ++i)
            m_pBtns[i]->setTriggerFlag(false);
        if (m_iLinkSource >= 0)
            m_pBtns[m_iLinkSource]->setSelected(false);
        m_iLinkSource = -1;
    } else if (m_iLinkSource >= 0) {
        m_pBtns[m_iLinkSource]->setTriggerFlag(true);
        m_pBtns[m_iLinkSource]->setSelected(false);
        m_iLinkSource = -1;
    } else {
        return;
    }
    updateAddButtons();
    emit sig_CollectUIData(kTriggerItem);
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

void VirtualClauseTrig_UI::on_BtnTouch(QWidget* pWidget) {
    // Over the trigger button a pending link only changes its preview; the current button and its
    // tabs stay as they are.
    if (pWidget && pWidget == m_pTrigBtn) {
        if (m_iLinkSource >= 0) {
            m_fOverTrigger = true;
            if (m_pGraphPanel)
                m_pGraphPanel->update();
        }
        return;
    }
    const int i = indexOf(pWidget);
    if (i < 0 || !m_pBtns[i]->inUse())
        return;
    // Timers can be touched and become current, but they are not offered as a link target.
    if (m_iLinkSource >= 0 && i < kStateButtons) {
        m_iLinkTarget = i;
        m_fOverTrigger = false;
        if (m_pGraphPanel)
            m_pGraphPanel->update();
    }
    // The tabs are rebuilt only when the current button changes, so a repeated touch keeps the
    // selected tab.
    if (i != m_iCurrent) {
        m_iCurrent = i;
        refreshConditionArea();
    }
}

// ---- the condition area ----

void VirtualClauseTrig_UI::clearTabs() {
    if (!m_pTabs)
        return;
    // Each removal can change the current tab; with signals blocked, showCurrentEditor does not
    // run on a half-emptied control.
    const QSignalBlocker block(m_pTabs);
    while (m_pTabs->count() > 0) {
        QWidget* page = m_pTabs->widget(0);
        // removeTab only takes the page out of the control, so the page is deleted separately.
        m_pTabs->removeTab(0);
        delete page;
    }
}

// Rebuilds the whole area from the current button: one tab for each of its objects, the title, the
// AND/OR controls and the advanced panel. It ends in showCurrentEditor because the tab signals
// were blocked meanwhile.
void VirtualClauseTrig_UI::refreshConditionArea() {
    if (!m_pCondGroup || m_fDying)
        return;
    clearTabs();
    const bool isState = m_iCurrent >= 0 && m_iCurrent < kStateButtons && m_kinds[m_iCurrent] == 0;
    if (m_iCurrent < 0) {
        m_pCondGroup->setTitle(QString());
        m_pCornerBtn->hide();
        m_pAdvBtn->setEnabled(false);
        m_pRbAnd->hide();
        m_pRbOr->hide();
        if (m_pAdvPanel)
            m_pAdvPanel->hide();
        showCurrentEditor();
        return;
    }
    cClauseObjBtn* b = m_pBtns[m_iCurrent];
    const int n = b->objectCount();
    {
        // The first tab added to an empty control becomes current and would signal before the
        // remaining tabs exist.
        const QSignalBlocker block(m_pTabs);
        for (int k = 0; k < n; ++k) {
            const int o = b->objectAt(k);
            // The kind follows from the object number alone: the conditions come first, then the
            // counters, then the timers.
            const int kind = o >= cTrigObj::kFirstTimer     ? cTrigObj::KindTimer
                             : o >= cTrigObj::kFirstCounter ? cTrigObj::KindCounter
                                                            : cTrigObj::KindCondition;
            QString text = clauseItemTabName(kind);
            if (kind == cTrigObj::KindCondition) {
                text += QStringLiteral(" %1").arg(k + 1);
                // The added blanks leave room between the text and the close button.
                if (n > 1)
                    text += QStringLiteral("   ");
            }
            // The page stays empty. It only supplies the position and size that the editor host
            // takes over.
            m_pTabs->addTab(new QWidget, text);
            // A button with a single object gets no close button, so closing tabs can never leave
            // a state without a condition.
            if (n > 1) {
                auto* close = new QToolButton;
                close->setFixedSize(14, 14);
                close->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
                close->setIconSize(QSize(15, 15));
                close->setStyleSheet(
                    QStringLiteral("QToolButton {background-color: rgba(0, 0, 0, 0);} "
                                   "QToolButton:hover {background-color: rgb(202, 221, 220);}"));
                m_pTabs->tabBar()->setTabButton(k, QTabBar::RightSide, close);
                connect(close, &QToolButton::clicked, this, &VirtualClauseTrig_UI::onTabClickCloseEvent);
            }
        }
        m_pTabs->setCurrentIndex(0);
    }
    // Timer buttons have the indices 10 and 11, which gives Timer 1 and Timer 2.
    if (m_iCurrent >= kStateButtons)
        m_pCondGroup->setTitle(QStringLiteral("Timer %1").arg(m_iCurrent - 9));
    else if (m_kinds[m_iCurrent] == cTrigObj::KindCounter)
        m_pCondGroup->setTitle(QStringLiteral("Counter %1").arg(b->state() - 7));
    else
        m_pCondGroup->setTitle(QStringLiteral("State %1").arg(b->state() + 1));
    m_pRbAnd->setVisible(isState && m_fAndOrChoice);
    m_pRbOr->setVisible(isState && m_fAndOrChoice);
    m_pCornerBtn->setVisible(isState);
    if (isState) {
        m_pRbAnd->setChecked(b->andFlag());
        m_pRbOr->setChecked(!b->andFlag());
        // The corner button names the operator that joins the condition it adds to those already
        // there.
        m_pCornerBtn->setText(b->andFlag() ? QStringLiteral("AND") : QStringLiteral("OR"));
    }
    m_pAdvBtn->setEnabled(isState);
    const int s = b->state();
    if (isState && s >= 0 && s < 8 && m_fAdvCreated && m_pAdvPanel && m_pClause) {
        // The model encodes its timers before the panel reads the state area, so the order of
        // these two calls matters. Only states 0 to 7 have advanced settings.
        m_pClause->encodeTimers(&m_pClause->block());
        m_pAdvPanel->loadState(m_pClause->stateArea(), s);
        m_pAdvPanel->setVisible(m_fAdvExpanded);
    } else if (m_pAdvPanel) {
        m_pAdvPanel->hide();
    }
    showCurrentEditor();
}

// Lays the editor host over the current page, or hides it when there is no tab. It runs again when
// the tab control is shown or resized, because the page geometry changes then.
void VirtualClauseTrig_UI::placeEditorHost() {
    if (!m_pEditorHost || !m_pTabs)
        return;
    QWidget* page = m_pTabs->currentWidget();
    if (!page) {
        m_pEditorHost->hide();
        return;
    }
    // The page lies deeper in the widget tree than the host, so its origin is mapped to the tab
    // control, the host's parent.
    m_pEditorHost->setGeometry(QRect(page->mapTo(m_pTabs, QPoint(0, 0)), page->size()));
    m_pEditorHost->show();
    m_pEditorHost->raise();
}

void VirtualClauseTrig_UI::showCurrentEditor() {
    if (m_fDying || !m_pClause)
        return;
    const int t = m_pTabs ? m_pTabs->currentIndex() : -1;
    // The tab index is also the position of the object within the button, so tabs and objects must
    // stay in the same order. The result is -1 when no button is current or there is no tab.
    const int current = m_iCurrent >= 0 && t >= 0 ? m_pBtns[m_iCurrent]->objectAt(t) : -1;
    placeEditorHost();
    if (current < 0) {
        for (int i = 0; i < kStateButtons; ++i)
            if (m_pBtns[i])
                m_pBtns[i]->setCurrent(false);
        for (int o = 0; o < qMin(8, m_pClause->objectCount()); ++o)
            if (cTrigObj* obj = m_pClause->trigObj(o))
                obj->hideEditor();
    } else {
        for (int o = 0; o < m_pClause->objectCount(); ++o) {
            cTrigObj* obj = m_pClause->trigObj(o);
            if (!obj)
                continue;
            if (o == current) {
                // The host is set before the editor is shown, and the editor is then moved to its
                // origin. An editor is reached through its interface, so the cast finds out
                // whether it is a widget that can be moved.
                obj->setEditorHost(m_pEditorHost);
                obj->showEditor();
                if (auto* w = dynamic_cast<QWidget*>(obj->editor()))
                    w->move(m_editorOrigin);
            } else {
                obj->hideEditor();
            }
        }
        // Exactly one button is marked current here, and that may be a timer.
        for (int i = 0; i < kGraphButtons; ++i)
            m_pBtns[i]->setCurrent(i == m_iCurrent);
    }
    for (cClauseObjBtn* b : m_pBtns)
        if (b)
            b->update();
}

// Removes one condition from the current state. Its tab is found through the close button that
// sent the signal, because the positions shift when a tab goes.
void VirtualClauseTrig_UI::onTabClickCloseEvent() {
    if (!m_pTabs || m_iCurrent < 0 || m_iCurrent >= kStateButtons)
        return;
    int tab = -1;
    for (int k = 0; k < m_pTabs->count(); ++k)
        if (m_pTabs->tabBar()->tabButton(k, QTabBar::RightSide) == sender())
            tab = k;
    cClauseObjBtn* b = m_pBtns[m_iCurrent];
    const int o = b->objectAt(tab);
    // Nothing happens if the sender belongs to no tab or the button holds just one object.
    if (tab < 0 || o < 0 || b->objectCount() < 2)
        return;
    b->removeObjectAt(tab);
    if (m_pClause)
        if (cTrigObj* obj = m_pClause->trigObj(o))
            obj->hideEditor();
    // Counter and timer tabs have no close button, so what is removed here is a condition and only
    // that count drops.
    --m_iEventsUsed;
    m_iUsedObjects &= ~(1 << o);
    updateAddButtons();
    refreshConditionArea();
}

// Without a radio as sender, the state of the AND radio decides. The choice goes to the button and
// reaches the model when applyClauseView(true) runs.
void VirtualClauseTrig_UI::onBnClickedAndORCondition() {
    const bool isAnd = sender() == m_pRbAnd ? true : sender() == m_pRbOr ? false : m_pRbAnd->isChecked();
    // A click on a radio that is already checked would clear it, as the two are not
    // auto-exclusive; setting both restores a valid pair.
    m_pRbAnd->setChecked(isAnd);
    m_pRbOr->setChecked(!isAnd);
    if (m_iCurrent >= 0 && m_iCurrent < kStateButtons)
        m_pBtns[m_iCurrent]->setAndFlag(isAnd ? 1 : 0);
    m_pCornerBtn->setText(isAnd ? QStringLiteral("AND") : QStringLiteral("OR"));
}

void VirtualClauseTrig_UI::onBnClickedAdvSetting() {
    if (!m_pAdvPanel || !m_pGraphPanel)
        return;
    // The panel's width plus the 11 pixels it stands away from the condition group. Dialog and
    // graph panel change by the same amount, so the rest of the layout stays put.
    const int grow = m_pAdvPanel->sizeHint().width() + 11;
    m_fAdvExpanded = !m_fAdvExpanded;
    if (m_fAdvExpanded) {
        resize(width() + grow, height());
        m_pGraphPanel->resize(m_pGraphPanel->width() + grow, m_pGraphPanel->height());
        const QRect g = m_pCondGroup->geometry();
        m_pAdvPanel->setGeometry(g.right() + 11, g.top() + m_pTabs->y(), m_pAdvPanel->sizeHint().width(),
                                 m_pTabs->height());
        m_pAdvPanel->setVisible(m_iCurrent >= 0);
        m_pAdvBtn->setText(QStringLiteral("<< Advanced Setting"));
    } else {
        // Narrowed by what it was widened, so that toggling does not creep.
        resize(width() - grow, height());
        m_pGraphPanel->resize(m_pGraphPanel->width() - grow, m_pGraphPanel->height());
        m_pAdvPanel->hide();
        m_pAdvBtn->setText(QStringLiteral("Advanced Setting >>"));
    }
}

// Stores the advanced settings of the current state in the model's fields, in the state's control
// word and on its button. iResetCond holds four flags: bit 0 and 1 reset counter 1 and 2, bit 2
// and 3 start timer 1 and 2. Timers, counters and unset states are ignored.
void VirtualClauseTrig_UI::onAdvSettingUpdate(int iTimer1Cond, int iTimer2Cond, int iResetCond) {
    if (!m_pClause || m_iCurrent < 0 || m_iCurrent >= kStateButtons)
        return;
    cClauseObjBtn* b = m_pBtns[m_iCurrent];
    const int c = b->state();
    if (c < 0 || c > 7)
        return;
    // Two bits for each timer. The model and the button take them a byte apart, the control word
    // side by side: conditions 1 and 2 give 0x201 in the first form and 9 in the second.
    const int t1 = iTimer1Cond & 3, t2 = iTimer2Cond & 3;
    m_pClause->setTimerCondition(c, t1 | t2 << 8);
    // The flags are split the same way, timer or counter 1 in bit 0 and the second one in bit 8.
    // An iResetCond of 5 stores 1 as timer start and 1 as counter reset.
    m_pClause->setTimerStart(c, ((iResetCond >> 2) & 1) | (((iResetCond >> 3) & 1) << 8));
    m_pClause->setCounterReset(c, (iResetCond & 1) | (((iResetCond >> 1) & 1) << 8));
    quint8* word = m_pClause->block().stateMachine.states[c].controlA;
    quint16 w = trigControlWord(word) & 0x33F0; // bits 4-9 and 12-13 kept
    w |= quint16(t1 | t2 << 2);
    w |= (iResetCond & 4) ? kTrigCtlStartTimer1 : 0;
    w |= (iResetCond & 8) ? kTrigCtlStartTimer2 : 0;
    w |= (iResetCond & 1) ? kTrigCtlResetCounter1 : 0;
    w |= (iResetCond & 2) ? kTrigCtlResetCounter2 : 0;
    setTrigControlWord(word, w);
    b->setTimerConditions(t1 | t2 << 8);
    b->update();
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

// Keeps the latest verdict of each edit, and OK is enabled only while none of them is an error. Of
// two invalid edits, correcting one still leaves OK disabled. A null edit records nothing and only
// re-evaluates.
void VirtualClauseTrig_UI::onEditValueErr(QObject* pEdit, bool fErr) {
    if (m_fDying)
        return;
    if (pEdit) {
        // Connected on the first report only, since each further connect would add another call.
        // When an edit is destroyed its entry goes too; otherwise an error nobody can correct any
        // more would hold OK back.
        if (!m_editErrors.contains(pEdit))
            connect(pEdit, &QObject::destroyed, this, [this](QObject* o) {
                m_editErrors.remove(o);
                onEditValueErr(nullptr, false);
            });
        m_editErrors[pEdit] = fErr;
    }
    if (m_pOkButton) {
        bool anyError = false;
        for (auto it = m_editErrors.cbegin(); it != m_editErrors.cend() && !anyError; ++it)
            anyError = it.value();
        m_pOkButton->setEnabled(!anyError);
    }
}

// ---- the model and the graph ----

void VirtualClauseTrig_UI::applyClauseView(bool toModel) {
    if (!m_pClause || !m_pBtns[0])
        return;
    cClauseTrig_Virtual& m = *m_pClause;
    // Towards the model, the flags and links are cleared first and rebuilt from the buttons, so
    // nothing remains of a state that has left the graph.
    if (toModel) {
        m.clearTriggerFlags();
        m.clearLinks();
        int last = -1;
        for (int i = 0; i < kStateButtons; ++i) {
            cClauseObjBtn* b = m_pBtns[i];
            const int a = b->state();
            cTrigState* st = m.state(a);
            if (a < 0 || !st)
                continue;
            for (int k = 0; k < b->objectCount(); ++k)
                if (cTrigObj* o = m.trigObj(b->objectAt(k)))
                    o->setOwnerState(a);
            // The true path is the order of the buttons: each state's next is the state of the
            // button below it.
            st->next = i + 1 < kStateButtons ? m_pBtns[i + 1]->state() : -1;
            // A button index becomes a state number here. If button 0 links to button 2 and that
            // one shows state 5, the elseState is 5; without a valid link it is -1.
            const int link = b->link();
            st->elseState = link >= 0 && link < kStateButtons ? m_pBtns[link]->state() : -1;
            st->andFlag = b->andFlag();
            if (b->inUse()) {
                if (b->triggerFlag())
                    m.setTriggerFlag(a);
                last = i;
            }
        }
        // A condition is in use when the graph holds it, not because it has
        // an editor.
        for (int o = 0; o < m.objectCount(); ++o)
            if (cTrigObj* obj = m.trigObj(o); obj && obj->kind() == cTrigObj::KindCondition)
                obj->setSet(obj->ownerState() >= 0);
        // The first button gives the start state and the last one in use the trigger state. The
        // latter is -1 for an empty graph.
        m.setStartAndTriggerState(m_pBtns[0]->state(), last >= 0 ? m_pBtns[last]->state() : -1);
        m.block().passCount = 0;
        m.block().clause.sampleRateCopy = m.block().sampleRate;
        return;
    }

    const bool quiet = m_fQuiet;
    // Towards the graph, quiet mode keeps addButton from collecting data or refreshing for each
    // button while the graph is only partly rebuilt.
    m_fQuiet = true;
    for (int i = 0; i < kStateButtons; ++i) {
        m_pBtns[i]->clearButton();
        m_pBtns[i]->setSelected(false);
        m_kinds[i] = 0;
    }
    m_iBtnsInUse = 0;
    m_iEventsUsed = m_iCountersUsed = 0;
    m_iUsedObjects = m_iUsedStates = 0;
    m_iLinkSource = -1;
    m_iCurrent = -1;
    for (const cClauseTrig_Virtual::GraphButton& r : m.graphButtons(m_iMaxEvents)) {
        // The lowest bit of the mask is the object the button is created with, and further
        // condition bits are added to it. A mask of binary 101 creates the button with object 0
        // and adds object 2.
        int first = 0;
        while (first < 16 && !(r.mask & (1 << first)))
            ++first;
        if (!addButton(first < cTrigObj::kFirstCounter ? cTrigObj::KindCondition : cTrigObj::KindCounter,
                       first, r.state))
            break;
        cClauseObjBtn* b = m_pBtns[m_iBtnsInUse - 1];
        for (int o = first + 1; o < cTrigObj::kFirstCounter; ++o) {
            if (r.mask & (1 << o)) {
                b->addObject(o);
                // addButton has counted only the first object, so count and mask are updated here
                // for the others.
                ++m_iEventsUsed;
                m_iUsedObjects |= 1 << o;
            }
        }
    }
    // A second pass, because an else link may point to a button added after its source. Unused
    // slots link to themselves and carry no trigger flag.
    for (int i = 0; i < kStateButtons; ++i) {
        cClauseObjBtn* b = m_pBtns[i];
        const int s = b->state();
        const cTrigState* st = m.state(s);
        if (s < 0 || !st) {
            b->setLink(i);
            b->setTriggerFlag(false);
        } else {
            b->setLink(buttonOfState(st->elseState));
            b->setTriggerFlag(m.triggerFlag(s));
            b->setAndFlag(st->andFlag);
            // Only states 0 to 7 have a control word in the block. Its two adjacent 2-bit timer
            // conditions are spread a byte apart, the form onAdvSettingUpdate also gives the
            // button: a word ending in 9 yields 0x201.
            const quint16 w = s < 8 ? trigControlWord(m.block().stateMachine.states[s].controlA) : 0;
            b->setTimerConditions((w & 3) | ((w >> 2) & 3) << 8);
        }
        b->update();
    }
    m_fQuiet = quiet;
    updateAddButtons();
    m_fQuiet = false;
    refreshConditionArea();
    if (m_pGraphPanel)
        m_pGraphPanel->update();
}

// Writes the graph out as button records and then syncs the block. Old records are cleared first,
// so those of deleted buttons do not remain.
void VirtualClauseTrig_UI::collectStates() {
    if (!m_pClause)
        return;
    m_pClause->clearCollectArea();
    m_pClause->clearButtonRecords();
    // The loop ends at the first button not in use, which relies on the buttons in use having no
    // gaps between them.
    for (int i = 0; i < kGraphButtons && m_pBtns[i] && m_pBtns[i]->inUse(); ++i)
        m_pClause->writeButtonRecord(i, true, m_pBtns[i]->state(), m_pBtns[i]->objectMask());
    syncBlock(true);
}

// Finds out what OK would write if the user changed nothing, for acceptFrom to compare with. The
// collection runs on the real block, whose original content is put back afterwards. If the
// conditions below are not met, no snapshot is taken and the collected data stands.
void VirtualClauseTrig_UI::opened() {
    TRIG* b = callerBlock();
    // Defaults applied at the opening, or a rate changed since the block was
    // written, are what OK must write.
    if (!b || !m_pClause || !(b->flags & kTrigFlagProtocol) || b->clause.sampleRateCopy != b->sampleRate)
        return;
    auto stored = std::make_unique<TRIG>(*b);
    collectStates();
    // This must be copied before the block is restored, since it is the result of the collection.
    m_pUnedited = std::make_unique<TRIG>(*b);
    *b = *stored;
    m_pOpened = std::move(stored);
}

// While OK is disabled nothing is collected and the dialog stays open.
void VirtualClauseTrig_UI::acceptFrom(const QWidget* okButton) {
    if (!okButton->isEnabled())
        return;
    collectStates();
    // Without an edit the controls give what they gave at the opening: the
    // block goes back as it came (a file's or a remote command's values the
    // controls would bring into range included), with what every apply sets.
    TRIG* b = callerBlock();
    // The comparison covers the whole block, so a single changed byte counts as an edit and keeps
    // the collected values.
    if (m_pUnedited && b && std::memcmp(b, m_pUnedited.get(), sizeof(TRIG)) == 0) {
        const quint16 header = b->headerWord;
        const quint32 passCount = b->passCount;
        *b = *m_pOpened;
        b->headerWord = header;
        b->passCount = passCount;
    }
    accept();
}

// Brings the dialog back to a single state. The model's state 0 must be prepared before the button
// is added, because addButton reads the AND flag, the else link and the trigger flag from the
// model.
void VirtualClauseTrig_UI::resetClause() {
    if (!m_pClause)
        return;
    cClauseTrig_Virtual& m = *m_pClause;
    for (int o = 0; o < m.objectCount(); ++o)
        if (cTrigObj* obj = m.trigObj(o))
            obj->clearEditor();
    m.clearLinks();
    m.clearTriggerFlags();
    m.clearButtonRecords();
    clearTabs();
    // Each call lowers m_iBtnsInUse by one, which ends the loop; deleting from the end means no
    // button has to be moved.
    while (m_iBtnsInUse > 0)
        deleteButton(m_iBtnsInUse - 1);
    if (cTrigState* s0 = m.state(0)) {
        // State 0 gets OR, an else link to itself and the trigger flag. All objects and states are
        // free by now, so the button added below takes object 0 and state 0.
        s0->andFlag = 0;
        s0->elseState = 0;
        m.setTriggerFlag(0);
    }
    OnBnClickedBnAddstate();
}

void VirtualClauseTrig_UI::OnBnClickedClear() {
    if (!m_pClause)
        return;
    for (int o = 0; o < qMin(10, m_pClause->objectCount()); ++o)
        if (cTrigObj* obj = m_pClause->trigObj(o))
            obj->clearEditor();
    resetClause();
    // The pass count belongs to the block and is not touched by resetClause, so it is set to zero
    // separately.
    m_pClause->block().passCount = 0;
}

// ---- painting ----

cTrigObjEditor* VirtualClauseTrig_UI::objectEditor(int i) const {
    cTrigObj* o = m_pClause ? m_pClause->trigObj(i) : nullptr;
    return o ? o->editor() : nullptr;
}

bool VirtualClauseTrig_UI::eventFilter(QObject* watched, QEvent* event) {
    if (!m_fDying) {
        // A widget may only be painted while it handles a paint event, which is why the graph is
        // drawn from here. The event is then passed on, and the child buttons are painted over the
        // lines.
        if (watched == m_pGraphPanel && event->type() == QEvent::Paint && m_pGraphPanel->isVisible()) {
            QPainter p(m_pGraphPanel);
            paintGraph(p);
        } else if (watched == m_pTabs && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            placeEditorHost();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Draws from the buttons' present geometry and flags, so every change to a link, a flag or the
// current selection must be followed by an update of the panel.
void VirtualClauseTrig_UI::paintGraph(QPainter& p) {
    if (!m_pBtns[0] || !m_pRunLabel || !m_pTrigBtn)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(arial9());
    // Legend
    const struct {
        const char* text;
        QColor colour;
    } legend[3] = {{"Trigger", kTriggerColour}, {"False", kFalseColour}, {"True", kTrueColour}};
    for (int k = 0; k < 3; ++k) {
        const int y = kTop + 12 + 20 * k;
        p.setPen(QPen(legend[k].colour, 2));
        arrow(p, QPointF(kColumn2, y), QPointF(kColumn2 + 30, y));
        p.drawText(QPointF(kColumn2 + 38, y + 4), QString::fromLatin1(legend[k].text));
    }
    // Vertical arrows run between edge centres. QRect's bottom is the last row inside the
    // rectangle, hence the added 1; the same holds for right further down.
    const auto top = [](const QWidget* w) {
        return QPointF(w->geometry().center().x(), w->geometry().top());
    };
    const auto bottom = [](const QWidget* w) {
        return QPointF(w->geometry().center().x(), w->geometry().bottom() + 1);
    };
    // True: Run to the first button, each button to the next.
    p.setPen(QPen(kTrueColour, 2));
    if (m_iBtnsInUse > 0)
        arrow(p, bottom(m_pRunLabel), top(m_pBtns[0]));
    for (int i = 0; i + 1 < m_iBtnsInUse; ++i)
        arrow(p, bottom(m_pBtns[i]), top(m_pBtns[i + 1]));
    // Trigger
    p.setPen(QPen(kTriggerColour, 2));
    const QRect tg = m_pTrigBtn->geometry();
    for (int i = 0; i < m_iBtnsInUse; ++i) {
        if (!m_pBtns[i]->triggerFlag())
            continue;
        const QRect g = m_pBtns[i]->geometry();
        arrow(p, QPointF(g.right() + 1, g.center().y()), QPointF(tg.left(), tg.center().y()));
    }
    // False: the else links.
    p.setPen(QPen(kFalseColour, 2));
    for (int i = 0; i < m_iBtnsInUse; ++i) {
        const int t = m_pBtns[i]->link();
        // Links without a target, or to a slot no longer in use, are not drawn.
        if (t < 0 || t >= m_iBtnsInUse)
            continue;
        const QRect g = m_pBtns[i]->geometry();
        const QRect tgt = m_pBtns[t]->geometry();
        // A link to itself is a loop on the left edge. Its control points lie 22 pixels out, so
        // the curve reaches 16.5 pixels, which fits into the 20 pixels left of the column.
        if (t == i) {
            const double x = g.left();
            const double y = g.center().y();
            QPainterPath loop(QPointF(x, y - 8));
            loop.cubicTo(QPointF(x - 22, y - 16), QPointF(x - 22, y + 16), QPointF(x, y + 8));
            p.drawPath(loop);
            arrowHead(p, QPointF(x, y + 8), QPointF(x - 10, y + 12));
            continue;
        }
        // Links upwards run on the left side, links downwards on the right. The distance grows
        // with the index, 10 pixels for button 0 and 19 for button 3, so the vertical parts do not
        // coincide.
        const int out = 10 + 3 * i;
        const bool up = t < i;
        const double x0 = up ? g.left() : g.right() + 1;
        const double xs = up ? x0 - out : x0 + out;
        const double x1 = up ? tgt.left() : tgt.right() + 1;
        // Leaving and arriving lines are shifted by 6 pixels to opposite sides of the centre,
        // which keeps them apart on a button that has both.
        const double y0 = g.center().y() + (up ? -6 : 6), y1 = tgt.center().y() + (up ? 6 : -6);
        p.drawLine(QPointF(x0, y0), QPointF(xs, y0));
        p.drawLine(QPointF(xs, y0), QPointF(xs, y1));
        arrow(p, QPointF(xs, y1), QPointF(x1, y1));
    }
    // A link being edited.
    if (m_iLinkSource >= 0) {
        const QRect s = m_pBtns[m_iLinkSource]->geometry();
        // The preview ends at the trigger button or at the last state button touched; the index is
        // clamped so that it always names one.
        const QRect t =
            m_fOverTrigger ? tg : m_pBtns[qBound(0, m_iLinkTarget, kStateButtons - 1)]->geometry();
        p.setPen(QPen(kPreviewColour, 3));
        p.drawLine(s.center(), t.center());
        p.setPen(QPen(kTargetColour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(t.adjusted(-2, -2, 2, 2));
    }
    // What each state does when its condition holds.
    p.setPen(kMarkColour);
    for (int i = 0; i < m_iBtnsInUse; ++i) {
        const int s = m_pBtns[i]->state();
        if (s < 0 || s > 7 || !m_pClause)
            continue;
        // The marks come from the control word in the block, so they show a change of the advanced
        // settings as soon as onAdvSettingUpdate has stored it. A state that starts timer 1 and
        // resets counter 2 shows T1 C2.
        const quint16 w = trigControlWord(m_pClause->block().stateMachine.states[s].controlA);
        QStringList marks;
        if (w & kTrigCtlStartTimer1)
            marks << QStringLiteral("T1");
        if (w & kTrigCtlStartTimer2)
            marks << QStringLiteral("T2");
        if (w & kTrigCtlResetCounter1)
            marks << QStringLiteral("C1");
        if (w & kTrigCtlResetCounter2)
            marks << QStringLiteral("C2");
        if (!marks.isEmpty()) {
            const QRect g = m_pBtns[i]->geometry();
            p.drawText(QPointF(g.right() + 6, g.bottom() - 2), marks.join(QLatin1Char(' ')));
        }
    }
}
