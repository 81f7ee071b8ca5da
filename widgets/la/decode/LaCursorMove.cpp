// Cursor move tool: its form, label lists, requests and remote set-up.
#include "widgets/la/decode/LaCursorMove.h"
#include "engine/la/decode/LaCaptureSession.h"

#include "engine/foundation/Formatting.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/resources/ToolBarIcons.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/triggers/TrigPattern.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

const char* const kRedStyle = "background-color: rgb(255, 0, 0);";
// Parallel to kUnitFactors: the index of a unit combo picks the same place in both arrays.
const char* const kTimeUnits[5] = {"ps", "ns", "us", "ms", "s"};
// Picoseconds in one unit of kTimeUnits. A change of order in one array needs the same change in
// the other.
const double kUnitFactors[5] = {1.0, 1e3, 1e6, 1e9, 1e12};
// The place in this list is the condition number sent with a pulse search. Entries 6 and 7 are the
// two that take a second time, and the code tests for them by number, so the order must not
// change.
const char* const kConditions[8] = {"Time >", "Time <",  "Time >=",        "Time <=",
                                    "Time =", "Time !=", "T1 < Time < T2", "Time < T1 or Time > T2"};

// The menu icon of a cursor: its flag in the cursor's colour with its letter.
QIcon cursorIcon(int iCursor) {
    // Draws on a transparent pixmap so that only the flag shows. The cursor index is used
    // unchecked, so callers must pass 0 to kCursorCount - 1.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int color = CURSOR_COLOR[iCursor];
    const QPolygon flag(
        {QPoint(4, 1), QPoint(16, 1), QPoint(16, 13), QPoint(11, 19), QPoint(9, 19), QPoint(4, 13)});
    p.setPen(Qt::NoPen);
    p.setBrush(labelColor(color));
    p.drawPolygon(flag);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(labelColor(CURSOR_TEXT_COLOR[color & 15]));
    p.drawText(QRect(QPoint(4, 0), QPoint(15, 16)), Qt::AlignCenter, QString(QChar('A' + iCursor)));
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(pm);
}

QComboBox* combo(QWidget* parent, const char* name, int minChars) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A minimum of 0 leaves the combo to be sized by its items alone.
    if (minChars > 0)
        c->setMinimumContentsLength(minChars);
    return c;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QLatin1String(text), parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void selectText(QComboBox* c, const QString& text) {
    // Exact, case-sensitive match. If the text is no longer in the list the current entry stays,
    // which after a refill is the first one. Of several equal texts the first is taken.
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

// The form is built and filled before any signal is connected, so none of the slots runs on
// half-built widgets. showMoveType then brings the rows in line with the initial choice by hand.
LaCursorMove::LaCursorMove(QWidget* parent) : QWidget(parent) {
    initToolBarIconResources();
    buildForm();
    m_pCursorMenu = new QMenu(this);
    for (int i = 0; i < kCursorCount; ++i) {
        QAction* a = m_pCursorMenu->addAction(cursorIcon(i), QStringLiteral("Cursor %1").arg(QChar('A' + i)));
        // on_CursorSelect reads the cursor from this data and not from the text.
        a->setData(i);
    }
    m_bnCursorSel->setMenu(m_pCursorMenu);
    // The button has no action of its own; a press opens the menu at once.
    m_bnCursorSel->setPopupMode(QToolButton::InstantPopup);
    m_bnCursorSel->setIcon(cursorIcon(m_iSelectedCursor));
    connect(m_pCursorMenu, &QMenu::triggered, this, &LaCursorMove::on_CursorSelect);
    connect(m_bnLeft, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightClicked);
    connect(m_bnRight, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightClicked);
    connect(m_bnMultiLeft, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightMultipleClicked);
    connect(m_bnMultiRight, &QToolButton::clicked, this, &LaCursorMove::on_LeftRightMultipleClicked);
    connect(m_cbMoveType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LaCursorMove::on_cbMoveType_currentIndexChanged);
    connect(m_cbTimeCondition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LaCursorMove::on_cbTimeCondition_currentIndexChanged);
    // Whether the pulse type can be chosen depends on the type of the selected label, so a new
    // label re-evaluates the condition fields. This is needed only while the pulse row is in use,
    // because showMoveType does it on entering that mode.
    connect(m_cbLabel_Pulse, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (m_cbMoveType->currentIndex() == 3)
            on_cbTimeCondition_currentIndexChanged(m_cbTimeCondition->currentIndex());
    });
    showMoveType();
    setEnabled(false); // until the view has a label
}

// Creates one row of fields for each move type, stacked under the type combo, then the buttons.
// showMoveType later shows just one of these rows.
void LaCursorMove::buildForm() {
    setObjectName(QStringLiteral("LaCursorMove"));
    setWindowTitle(QStringLiteral("Form"));
    resize(604, 161);
    setMinimumWidth(360);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    auto* vl = new QVBoxLayout(this);
    // Ties the form to its size hint, so it shrinks and grows as rows are hidden and shown.
    vl->setSizeConstraint(QLayout::SetFixedSize);
    vl->setSpacing(2);
    vl->setContentsMargins(2, 0, 2, 0);

    m_cbMoveType = combo(this, "cbMoveType", 12);
    vl->addWidget(m_cbMoveType);

    // Returns the row's widget, which is what gets hidden or shown, together with the layout that
    // takes its fields. A negative spacing keeps the style's own value.
    auto row = [this, vl](const char* name, int spacing) {
        auto* w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        auto* hl = new QHBoxLayout(w);
        hl->setContentsMargins(0, 0, 0, 0);
        if (spacing >= 0)
            hl->setSpacing(spacing);
        vl->addWidget(w);
        return std::make_pair(w, hl);
    };
    auto unitCombo = [](QWidget* parent, const char* name) {
        QComboBox* c = combo(parent, name, 0);
        for (const char* u : kTimeUnits)
            c->addItem(QLatin1String(u));
        // Index 2 is "us", so the initial text "10" in a time field means 10,000,000 ps.
        c->setCurrentIndex(2);
        return c;
    };

    auto edge = row("wdByEdgeItem", -1);
    m_wdByEdgeItem = edge.first;
    m_cbChannel = combo(m_wdByEdgeItem, "cbChannel", 6);
    m_cbEdgeCount = combo(m_wdByEdgeItem, "cbEdgeCount", 6);
    // Entry k reads "x" and 2 to the power k, from x 1 to x 4096. The number itself is the item's
    // data, which runMove sends and setSearchByEdge searches for.
    for (int k = 0; k <= 12; ++k)
        m_cbEdgeCount->addItem(QStringLiteral("x %1").arg(1 << k), 1 << k);
    // Entry 3 is x 8.
    m_cbEdgeCount->setCurrentIndex(3);
    m_cbEdgeSelect = combo(m_wdByEdgeItem, "cbEdgeSelect", 0);
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbChannel, m_cbEdgeCount, m_cbEdgeSelect})
        edge.second->addWidget(w);

    auto time = row("wdByTimeItem", -1);
    m_wdByTimeItem = time.first;
    m_edTimePeriod = lineEdit(m_wdByTimeItem, "edTimePeriod", "10");
    m_cbTimeUnit = unitCombo(m_wdByTimeItem, "cbTimeUnit");
    time.second->addWidget(m_edTimePeriod);
    time.second->addWidget(m_cbTimeUnit);

    auto value = row("wdByValueMathItem", -1);
    m_wdByValueMathItem = value.first;
    m_cbLabel = combo(m_wdByValueMathItem, "cbLabel", 0);
    m_edValueMatch = lineEdit(m_wdByValueMathItem, "edValueMatch", "XXh");
    value.second->addWidget(m_cbLabel);
    value.second->addWidget(m_edValueMatch);

    auto pulse = row("wdByPulseWidth", 5);
    m_wdByPulseWidth = pulse.first;
    m_cbLabel_Pulse = combo(m_wdByPulseWidth, "cbLabel_Pulse", 0);
    m_cbPulseType = combo(m_wdByPulseWidth, "cbPulseType", 0);
    m_cbTimeCondition = combo(m_wdByPulseWidth, "cbTimeCondition", 0);
    // Filled in the order of kConditions, so the combo's index serves as the condition number.
    for (const char* c : kConditions)
        m_cbTimeCondition->addItem(QLatin1String(c));
    m_lbConditionText = new QLabel(QStringLiteral(">"), m_wdByPulseWidth);
    m_lbConditionText->setObjectName(QStringLiteral("lbConditionText"));
    m_edPulseTime = lineEdit(m_wdByPulseWidth, "edPulseTime", "10");
    m_cbPulseT1Unit = unitCombo(m_wdByPulseWidth, "cbPulseT1Unit");
    m_lbConditionText2 = new QLabel(QStringLiteral("<"), m_wdByPulseWidth);
    m_lbConditionText2->setObjectName(QStringLiteral("lbConditionText2"));
    m_edPulseTime2 = lineEdit(m_wdByPulseWidth, "edPulseTime2", "100");
    m_cbPulseT2Unit = unitCombo(m_wdByPulseWidth, "cbPulseT2Unit");
    for (QLineEdit* e : {m_edPulseTime, m_edPulseTime2}) {
        e->setMinimumWidth(50);
        e->setMaximumWidth(70);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbLabel_Pulse, m_cbPulseType, m_cbTimeCondition,
                                                      m_lbConditionText, m_edPulseTime, m_cbPulseT1Unit,
                                                      m_lbConditionText2, m_edPulseTime2, m_cbPulseT2Unit})
        pulse.second->addWidget(w);

    auto* buttons = new QHBoxLayout;
    auto tool = [this](const char* name, const char* icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        if (icon)
            b->setIcon(QIcon(QLatin1String(icon)));
        return b;
    };
    m_bnLeft = tool("bnLeft", ":/icon/res/CM_Left.png");
    m_bnCursorSel = tool("bnCursorSel", nullptr);
    m_bnCursorSel->setMinimumSize(30, 30);
    m_bnRight = tool("bnRight", ":/icon/res/CM_Right.png");
    m_bnLeft->setToolTip(tr("Move Left"));
    m_bnCursorSel->setToolTip(tr("Cursor"));
    m_bnRight->setToolTip(tr("Move Right"));
    buttons->addWidget(m_bnLeft);
    buttons->addWidget(m_bnCursorSel);
    buttons->addWidget(m_bnRight);
    buttons->addStretch(1);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Raised);
    auto* fl = new QHBoxLayout(m_frame);
    fl->setContentsMargins(1, 1, 1, 1);
    fl->setSpacing(1);
    m_spCursorCount = new QSpinBox(m_frame);
    m_spCursorCount->setObjectName(QStringLiteral("spCursorCount"));
    // The upper limit allows for all cursors at once. How many can really move depends on the
    // selected cursor and is cut in on_LeftRightMultipleClicked.
    m_spCursorCount->setRange(1, kCursorCount);
    m_spCursorCount->setValue(3);
    m_spCursorCount->setPrefix(QStringLiteral("Move x "));
    m_spCursorCount->setSuffix(QStringLiteral(" Cursor(s)"));
    m_spCursorCount->setGroupSeparatorShown(false);
    m_bnMultiLeft = tool("bnMultiLeft", ":/icon/res/CM_Multi_Left.png");
    m_bnMultiRight = tool("bnMultiRight", ":/icon/res/CM_Multi_Right.png");
    m_bnMultiLeft->setToolTip(tr("Move Cursors Left"));
    m_bnMultiRight->setToolTip(tr("Move Cursors Right"));
    for (QToolButton* b : {m_bnMultiLeft, m_bnMultiRight}) {
        // The helper makes its buttons children of the form; these two belong in the frame with
        // the count field.
        b->setParent(m_frame);
        b->setIconSize(QSize(24, 24));
    }
    fl->addWidget(m_spCursorCount);
    fl->addWidget(m_bnMultiLeft);
    fl->addWidget(m_bnMultiRight);
    buttons->addWidget(m_frame);
    vl->addLayout(buttons);
    // Comes last because it fills combos that are created above.
    fillTranslatedItems();
}

// The texts may change with the language but their order may not: the index of each of these
// combos is what the code tests or sends, for example 0 for a rising edge and 2 for either.
void LaCursorMove::fillTranslatedItems() {
    const QString moveTypes[4] = {tr("By Edge"), tr("By Time"), tr("By Value Match"),
                                  tr("Search Pulse Width")};
    const QString edges[3] = {tr("Rising"), tr("Falling"), tr("Either")};
    const QString pulses[3] = {tr("High Pulse"), tr("Low Pulse"), tr("All")};
    auto fill = [](QComboBox* c, const QString* texts, int n) {
        // Filling an empty combo changes its current index, which would otherwise reach the slots
        // as if the user had chosen something.
        const QSignalBlocker block(c);
        // The first fill adds the items. Later calls find the right count and only replace the
        // texts, so the user's choice survives a change of language.
        if (c->count() != n) {
            c->clear();
            for (int i = 0; i < n; ++i)
                c->addItem(texts[i]);
            return;
        }
        for (int i = 0; i < n; ++i)
            c->setItemText(i, texts[i]);
    };
    fill(m_cbMoveType, moveTypes, 4);
    fill(m_cbEdgeSelect, edges, 3);
    fill(m_cbPulseType, pulses, 3);
}

// The two condition labels get their plain texts here. The ones that fit the chosen condition
// return through showMoveType, either in the call below or when the pulse row is next shown.
void LaCursorMove::retranslate() {
    setWindowTitle(QStringLiteral("Form"));
    m_lbConditionText->setText(QStringLiteral(">"));
    m_lbConditionText2->setText(QStringLiteral("<"));
    m_spCursorCount->setPrefix(QStringLiteral("Move x "));
    m_spCursorCount->setSuffix(QStringLiteral(" Cursor(s)"));
    fillTranslatedItems();
    showMoveType();
}

// ---- binding and label lists ----

void LaCursorMove::setWaveformArea(WaveformArea* view) {
    if (!view)
        return;
    if (m_pView) {
        // Old connections are cut in both directions before new ones are made. Otherwise binding
        // the same view again would carry out each request twice, and a former view would go on
        // answering the buttons.
        disconnect(m_pView, nullptr, this, nullptr);
        disconnect(this, nullptr, m_pView, nullptr);
    }
    if (m_pSearch) {
        disconnect(this, nullptr, m_pSearch, nullptr);
    }
    m_pView = view;
    connect(view, &WaveformArea::sig_LabelUpdate, this, &LaCursorMove::on_LabelChanged);
    connect(view, &WaveformArea::sig_CursorMoved_WithIdx, this, &LaCursorMove::on_CursorMoved);
    // The search object is reached through the view, so it has to be looked up again for every
    // view that is bound.
    WaveformCursorSearch* search = &view->cursorSearch();
    m_pSearch = search;
    connect(this, &LaCursorMove::sig_CursorMoveByEdge, search, &WaveformCursorSearch::onCursorMoveByEdge);
    // Moves by time go to the view itself, while the four searches over edges, values, texts and
    // pulses go to its search object.
    connect(this, &LaCursorMove::sig_CursorMoveByTime, view, &WaveformArea::onCursorMoveByTime);
    connect(this, &LaCursorMove::sig_CursorMoveByValueMatch, search,
            &WaveformCursorSearch::onCursorMoveByValueMatch);
    connect(this, &LaCursorMove::sig_CursorMoveByTextMatch, search,
            &WaveformCursorSearch::onCursorMoveByTextMatch);
    connect(this, &LaCursorMove::sig_CursorMoveSearchPulseWidth, search,
            &WaveformCursorSearch::onCursorMoveByPulseWidth);
    // The lists still describe the former view until this runs.
    rebuildLabelLists();
}

void LaCursorMove::on_LabelChanged(LPCHINFO, int, LPCHINFO) {
    rebuildLabelLists();
}

void LaCursorMove::rebuildLabelLists() {
    if (!m_pView)
        return;
    // The selection is remembered by text because row numbers can shift when labels are added,
    // removed or moved.
    const QString channel = m_cbChannel->currentText(), label = m_cbLabel->currentText(),
                  pulseLabel = m_cbLabel_Pulse->currentText();
    // Clearing and refilling would fire index changes while the lists are incomplete. The blockers
    // last to the end of the method, which is why the condition fields are updated by a direct
    // call there.
    const QSignalBlocker b1(m_cbChannel), b2(m_cbLabel), b3(m_cbLabel_Pulse);
    m_cbChannel->clear();
    m_cbLabel->clear();
    m_cbLabel_Pulse->clear();
    const LaLabelTable& labels = m_pView->labelTable();
    for (int i = 0; i < labels.count(); ++i) {
        const CHINFO& r = labels.row(i);
        // Labels of these two types appear in none of the three lists.
        if (r.iLabelType == LABEL_EXT_SCOPE || r.iLabelType == LABEL_STACKED_SCOPE)
            continue;
        const QString name = labelName(r);
        int n = 0;
        const qint32* channels = nullptr;
        // A protocol label gets its channels from the session's decoder for that row; other labels
        // carry their own list. A null list adds no channels.
        if (r.iLabelType == LABEL_PROTOCOL) {
            channels = m_pView->session().decoderChannels(i, &n);
        } else {
            channels = r.piChList;
            n = channels ? r.iChCount : 0;
        }
        // The text joins label and channel name, so a channel used by two labels appears under
        // each. The item's data is the channel number that an edge request carries.
        for (int k = 0; channels && k < n; ++k)
            m_cbChannel->addItem(QStringLiteral("%1(%2)").arg(name, channelDisplayName(channels[k])),
                                 channels[k]);
        // The data is the row in the label table, which differs from the place in the combo once a
        // row is skipped. If row 0 is skipped, row 1 sits at index 0 with data 1.
        m_cbLabel->addItem(name, i);
        // Protocol labels are left out here, so a pulse search cannot be set up for one.
        if (r.iLabelType != LABEL_PROTOCOL)
            m_cbLabel_Pulse->addItem(name, i);
    }
    // Gives each popup list 15 pixels more than its combo's size hint.
    for (QComboBox* c : {m_cbChannel, m_cbLabel, m_cbLabel_Pulse})
        c->view()->setMinimumWidth(c->sizeHint().width() + 15);
    // With no labels there is nothing to search, so the whole tool is disabled.
    setEnabled(labels.count() > 0);
    adjustSize();
    // Restores each choice by its text; one that has gone leaves the first entry selected.
    selectText(m_cbChannel, channel);
    selectText(m_cbLabel, label);
    selectText(m_cbLabel_Pulse, pulseLabel);
    if (m_cbMoveType->currentIndex() == 3)
        on_cbTimeCondition_currentIndexChanged(m_cbTimeCondition->currentIndex());
}

// ---- move type and condition fields ----

void LaCursorMove::on_cbMoveType_currentIndexChanged(int) {
    // Another kind of move begins a new series, so the next group move starts from the selected
    // cursor again.
    m_fRestartGroup = true;
    showMoveType();
}

// Shows the one row that belongs to the chosen type. Entering the pulse row also brings its
// condition fields up to date, since label or condition may have changed while it was hidden.
void LaCursorMove::showMoveType() {
    const int type = m_cbMoveType->currentIndex();
    m_wdByEdgeItem->setVisible(type == 0);
    m_wdByTimeItem->setVisible(type == 1);
    m_wdByValueMathItem->setVisible(type == 2);
    m_wdByPulseWidth->setVisible(type == 3);
    if (type == 3)
        on_cbTimeCondition_currentIndexChanged(m_cbTimeCondition->currentIndex());
}

void LaCursorMove::on_cbTimeCondition_currentIndexChanged(int index) {
    bool singleChannel = false;
    if (m_pView) {
        // With no entry selected the data reads as 0, which could pass for a real row. The test of
        // the combo's index below rules that out.
        const int row = m_cbLabel_Pulse->currentData().toInt();
        const LaLabelTable& labels = m_pView->labelTable();
        singleChannel = m_cbLabel_Pulse->currentIndex() >= 0 && labels.isValidRow(row) &&
                        labels.row(row).iLabelType == LABEL_CHANNEL;
    }
    // Only a label of type LABEL_CHANNEL offers the choice between high and low pulses. Without a
    // bound view the field stays hidden.
    m_cbPulseType->setVisible(singleChannel);
    // Conditions 6 and 7 compare with T1 and T2; the others use the first time field alone, so the
    // second field, its caption and its unit are hidden.
    const bool twoTimes = index == 6 || index == 7;
    m_lbConditionText->setText(twoTimes ? QStringLiteral("T1 = ") : QStringLiteral(" "));
    m_lbConditionText2->setText(twoTimes ? QStringLiteral("T2 = ") : QString());
    m_lbConditionText2->setVisible(twoTimes);
    m_edPulseTime2->setVisible(twoTimes);
    m_cbPulseT2Unit->setVisible(twoTimes);
}

// ---- fields ----

bool LaCursorMove::readTime(const QString& strText, int iUnit, qint64* pi64Ps) {
    bool ok = false;
    // The C locale fixes the decimal point, so the same text means the same time on every system.
    // Text that is not a number, or is infinite or not a number value, is refused and the output
    // stays unwritten.
    const double v = QLocale::c().toDouble(strText.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    // "2.5" with unit index 2 gives 2,500,000 ps. Index 0 and any index outside the table count as
    // picoseconds. A fraction of a picosecond is cut off in the conversion below.
    const double ps = v * (iUnit >= 1 && iUnit <= 4 ? kUnitFactors[iUnit] : 1.0);
    // Past 2^63 picoseconds the count would wrap.
    if (!(std::fabs(ps) < 9223372036854775807.0))
        return false;
    *pi64Ps = qint64(ps);
    return true;
}

// Turns a pattern text into two numbers: the mask has a 1 for each bit that must match, and the
// value holds what that bit must be.
void LaCursorMove::patternValueMask(const QString& strText, int iBits, quint64* pi64Value,
                                    quint64* pi64Mask) {
    // At least one bit and at most what a quint64 can hold. runMove refuses wider labels before it
    // calls this.
    const int n = qBound(1, iBits, 64);
    TrigPattern pattern;
    std::memset(&pattern, 0, sizeof pattern);
    pattern.bitCount = n;
    // A text that cannot be read becomes all X, which ends as value 0 and mask 0.
    if (!patternFromText(&pattern, strText.toUtf8().constData()))
        std::memset(pattern.bits, 'X', size_t(n));
    quint64 value = 0, mask = 0;
    // The first pattern character ends up as the highest bit. For the four bits 1X01 the value
    // grows 1, 2, 4, 9 and the mask 1, 2, 5, 11, so the second bit is left out of the comparison.
    for (int i = 0; i < n; ++i) {
        const char c = pattern.bits[i];
        value <<= 1;
        mask <<= 1;
        if (c == '0' || c == '1') {
            value |= quint64(c == '1');
            mask |= 1;
        }
    }
    *pi64Value = value;
    *pi64Mask = mask;
}

// An empty style sheet removes the red and gives the field back its normal look.
void LaCursorMove::setRed(QLineEdit* pEdit, bool fRed) {
    pEdit->setStyleSheet(fRed ? QLatin1String(kRedStyle) : QString());
}

// Writes a time in the largest unit that loses nothing. 10,000,000 ps becomes 10,000 ns and then
// 10 us, while 1500 ps stays as it is because it does not divide evenly.
void LaCursorMove::setReducedTime(qint64 i64Ps, QLineEdit* pEdit, QComboBox* pUnit) {
    int unit = 0;
    // Exactly 1000 is not reduced further, so 1,000,000 ps shows as 1000 ns. The unit stops at
    // index 4, seconds.
    while (unit < 4 && i64Ps > 1000 && i64Ps % 1000 == 0) {
        i64Ps /= 1000;
        ++unit;
    }
    pEdit->setText(QString::number(i64Ps));
    pUnit->setCurrentIndex(unit);
}

// ---- moves ----

void LaCursorMove::runMove(int iRefCursor, int iCount, int iDirection) {
    bool right;
    // -1 means that a button asked, and the direction follows from which one it was. sender()
    // knows the button only while its slot is running, so the slots must call this directly. For
    // other callers 0 is right and any other number is left.
    if (iDirection == -1) {
        const QObject* s = sender();
        right = s && (s == m_bnRight || s == m_bnMultiRight);
    } else {
        right = iDirection == 0;
    }
    // The first cursor to move is always the selected one. iRefCursor is the cursor whose position
    // the move starts from, and it may be a different one.
    const int first = m_iSelectedCursor;
    switch (m_cbMoveType->currentIndex()) {
    case 0:
        emit sig_CursorMoveByEdge(iRefCursor, first, iCount, right, m_cbChannel->currentData().toInt(),
                                  m_cbEdgeCount->currentData().toInt(), m_cbEdgeSelect->currentIndex());
        break;
    case 1: {
        qint64 ps = 0;
        // A time that cannot be read marks its field red and sends nothing. The next good one
        // clears the mark.
        if (!readTime(m_edTimePeriod->text(), m_cbTimeUnit->currentIndex(), &ps)) {
            setRed(m_edTimePeriod, true);
            return;
        }
        setRed(m_edTimePeriod, false);
        emit sig_CursorMoveByTime(iRefCursor, first, iCount, right, qulonglong(ps));
        break;
    }
    case 2: {
        const QString text = m_edValueMatch->text();
        if (text.isEmpty()) {
            setRed(m_edValueMatch, true);
            return;
        }
        const int row = m_cbLabel->currentData().toInt();
        // The row stored with the entry is checked against the live table before it is used to
        // read the label.
        if (!m_pView || m_cbLabel->currentIndex() < 0 || !m_pView->labelTable().isValidRow(row))
            return;
        const CHINFO& r = m_pView->labelTable().row(row);
        if (r.iLabelType == LABEL_CHANNEL || r.iLabelType == LABEL_BUS) {
            // Value and mask hold 64 channels; a wider label cannot be matched.
            if (r.iChCount > 64) {
                setRed(m_edValueMatch, true);
                return;
            }
            quint64 value = 0, mask = 0;
            patternValueMask(text, r.iChCount, &value, &mask);
            emit sig_CursorMoveByValueMatch(iRefCursor, first, iCount, right, row, value, mask);
        } else if (r.iLabelType == LABEL_PROTOCOL) {
            // Protocol labels are matched by the text as typed, without turning it into value and
            // mask.
            emit sig_CursorMoveByTextMatch(iRefCursor, first, iCount, right, row, text);
        }
        setRed(m_edValueMatch, false);
        break;
    }
    case 3: {
        const int condition = m_cbTimeCondition->currentIndex();
        const bool twoTimes = condition == 6 || condition == 7;
        qint64 t1 = 0, t2 = 0;
        // Both times are read before either result is acted on, so two bad fields are marked in
        // the same attempt and no request goes out with only one good time.
        const bool t1Ok = readTime(m_edPulseTime->text(), m_cbPulseT1Unit->currentIndex(), &t1);
        // With a single-time condition the second field is not read: t2 stays 0 and whatever the
        // hidden field contains cannot block the search.
        const bool t2Ok = !twoTimes || readTime(m_edPulseTime2->text(), m_cbPulseT2Unit->currentIndex(), &t2);
        if (!t1Ok)
            setRed(m_edPulseTime, true);
        if (!t2Ok)
            setRed(m_edPulseTime2, true);
        if (!t1Ok || !t2Ok)
            return;
        setRed(m_edPulseTime, false);
        setRed(m_edPulseTime2, false);
        // The row comes from the entry's data and the pulse type and condition are combo indices,
        // so the receiver depends on the order of those lists.
        emit sig_CursorMoveSearchPulseWidth(iRefCursor, first, iCount, right,
                                            m_cbLabel_Pulse->currentData().toInt(),
                                            m_cbPulseType->currentIndex(), condition, t1, t2);
        break;
    }
    default:
        break;
    }
}

void LaCursorMove::on_LeftRightClicked() {
    // A single move starts from the cursor's own position and moves only that cursor.
    runMove(m_iSelectedCursor, 1, -1);
    // Moving the selected cursor alone breaks a running series of group moves.
    m_fRestartGroup = true;
}

void LaCursorMove::on_LeftRightMultipleClicked() {
    int n = m_spCursorCount->value();
    // The group must not run past the last cursor. With the second-last cursor selected and three
    // asked for, n becomes 2.
    if (m_iSelectedCursor + n > kCursorCount)
        n = kCursorCount - m_iSelectedCursor;
    // The first press searches from the selected cursor. Later presses go on from the last cursor
    // of the group: with cursor 2 selected and three to move, the reference is 4, so each press
    // places the group further along.
    const int ref = m_fRestartGroup ? m_iSelectedCursor : m_iSelectedCursor + n - 1;
    runMove(ref, n, -1);
    // Has to follow runMove: a report of the tool's own moves that arrives during the call sets
    // the flag in on_CursorMoved, and that would restart the series at every press.
    m_fRestartGroup = false;
}

// Keeps the button's icon in step with the selection. The index must already be valid because the
// icon is drawn from it unchecked.
void LaCursorMove::selectCursor(int iCursor) {
    m_iSelectedCursor = iCursor;
    m_bnCursorSel->setIcon(cursorIcon(iCursor));
}

void LaCursorMove::on_CursorSelect(QAction* pAction) {
    if (!pAction)
        return;
    const int i = pAction->data().toInt();
    // An action without usable data reads as 0, while numbers outside the cursor range are
    // ignored.
    if (i >= 0 && i < kCursorCount)
        selectCursor(i);
}

void LaCursorMove::on_CursorMoved(int iCursorIdx) {
    // A cursor moved by other means makes the group's last place useless as a starting point, so
    // the next group move begins at the selected cursor.
    if (iCursorIdx >= m_iSelectedCursor && iCursorIdx <= m_iSelectedCursor + m_spCursorCount->value())
        m_fRestartGroup = true;
}

// ---- remote set-up ----

bool LaCursorMove::startSearch(int iLeft, int iCursor, int iCount) {
    // A group that does not fit is refused here, unlike the button path, which shortens it.
    // Nothing has been changed at this point.
    if (iCursor < 0 || iCursor >= kCursorCount || iCount < 1 || iCursor + iCount > kCursorCount)
        return false;
    // runMove takes its first cursor from the selection, so this has to come before it.
    selectCursor(iCursor);
    m_spCursorCount->setValue(iCount);
    // 1 means left and 0 right. -1 is never passed, so the direction cannot depend on a sender.
    runMove(iCursor, iCount, iLeft == 1 ? 1 : 0);
    // Tells that the cursor range was accepted. It does not tell whether the fields could be read
    // or anything was found.
    return true;
}

bool LaCursorMove::setSearchByEdge(const QString& strChannel, int iEdgeCount, int iEdgeType) {
    // Both entries are looked up before any field is touched, so a failed call leaves the tool as
    // it was. The channel must be given as listed, in the form label(channel), and the count must
    // be a power of two up to 4096.
    const int channel = m_cbChannel->findText(strChannel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int count = m_cbEdgeCount->findData(iEdgeCount);
    if (channel < 0 || count < 0)
        return false;
    m_cbMoveType->setCurrentIndex(0);
    m_cbChannel->setCurrentIndex(channel);
    m_cbEdgeCount->setCurrentIndex(count);
    m_cbEdgeSelect->setCurrentIndex(iEdgeType);
    // setCurrentIndex signals only a real change, so the rows are brought up to date here in
    // either case.
    showMoveType();
    return true;
}

bool LaCursorMove::setSearchByTime(qint64 i64Time_ps) {
    m_cbMoveType->setCurrentIndex(1);
    // The time passes through the edit field and is read back by runMove. 1,500,000 ps is written
    // as 1500 ns.
    setReducedTime(i64Time_ps, m_edTimePeriod, m_cbTimeUnit);
    showMoveType();
    return true;
}

bool LaCursorMove::setSearchByValueMatch(const QString& strLabel, const QString& strValue) {
    const int label = m_cbLabel->findText(strLabel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (label < 0)
        return false;
    m_cbMoveType->setCurrentIndex(2);
    m_cbLabel->setCurrentIndex(label);
    // The text is not checked here. runMove interprets it when the search starts, according to the
    // type of the label.
    m_edValueMatch->setText(strValue);
    showMoveType();
    return true;
}

bool LaCursorMove::setSearchPulseWidth(const QString& strLabel, int iPulseType, int iCondition,
                                       qint64 i64T1_ps, qint64 i64T2_ps) {
    // Searches the pulse list, so the name of a protocol label is not found and gives false with
    // nothing changed.
    const int label = m_cbLabel_Pulse->findText(strLabel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (label < 0)
        return false;
    m_cbMoveType->setCurrentIndex(3);
    m_cbLabel_Pulse->setCurrentIndex(label);
    m_cbPulseType->setCurrentIndex(iPulseType);
    m_cbTimeCondition->setCurrentIndex(iCondition);
    setReducedTime(i64T1_ps, m_edPulseTime, m_cbPulseT1Unit);
    // The second time is filled in for every condition, but runMove reads it only for 6 and 7.
    setReducedTime(i64T2_ps, m_edPulseTime2, m_cbPulseT2Unit);
    // Comes after label and condition are set, because both decide which of the pulse fields are
    // visible.
    showMoveType();
    return true;
}
