/*
 * Runs a search bar for the columns of a table model, with one pop-up for the kind of comparison
 * and one for the columns. The bar and its handler work on the same SEARCH_OPTION: the bar writes
 * kind, flags, column mask and texts into it and then emits a signal, so the signals carry little
 * themselves. The search runs elsewhere and reports back through searchStarted, setProgress,
 * searchFinished and setMatchIndex. updateSearchUi derives what is visible from the option and
 * m_searching, and must run after either changes. m_updating keeps changes made by code from being
 * taken for user input.
 */
#include "widgets/la/decode/AdvSearchWidget.h"

#include "widgets/foundation/NamedObject.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char kNormalStyle[] = "QLineEdit:focus{ background: rgb(0, 255, 255); }";
// Marks a search without a match and also an entry whose text did not fit into the option.
const char kNotFoundStyle[] = "QLineEdit { background: rgb(255, 128, 128); }";
const char kArial[] = "Arial";

// Text kinds in the order of the options list, with the data they give.
const struct {
    // Marked for translation in the context of SearchOptionWidget, because that class passes it to
    // tr(). Under another context the lookup would find no translation.
    const char* text;
    // Value for SEARCH_OPTION::kind. It differs from the position in the list (the first entry has
    // kind 2), so an entry is found through its item data and not by index.
    int kind;
} kTextKinds[] = {
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Include text"), 2},
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Not include text"), 3},
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Whole text matched"), 4},
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Not whole text matched"), 5},
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Text is empty"), 1},
    {QT_TRANSLATE_NOOP("SearchOptionWidget", "Text is not empry"), 0},
};

// A row of widgets without margins.
QHBoxLayout* row(QHBoxLayout* layout, const char* name, int spacing) {
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QToolButton* toolButton(QWidget* parent, const char* name, const char* icon) {
    auto* b = newNamed<QToolButton>(name, parent);
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setText(QStringLiteral("..."));
    return b;
}

// Returns -1 when no entry has the data; the callers turn that into the first entry with qMax(0,
// ...).
int indexOfData(const QComboBox* box, const QVariant& data) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i) == data)
            return i;
    return -1;
}

} // namespace

// ---- the bar ----

AdvSearchWidget::AdvSearchWidget(SEARCH_OPTION* option, QWidget* parent) : QWidget(parent), m_option(option) {
    // The widgets must exist first, since the calls below set their tool tips, styles and
    // visibility. The match number stays hidden until setMatchIndex has something to show.
    buildForm();
    translateForm();
    m_spSearchIndex->hide();
    setEntryStyle(true);
    updateSearchUi();
}

// The usual way to make a bar: it works on the handler's own option object, which must therefore
// outlive the bar. Up, down and jump requests are passed straight on as the handler's signals,
// while option updates and the stop request go to slots of the handler.
AdvSearchWidget* AdvSearchWidget::createFor(AdvSearchHandler* handler, QWidget* parent) {
    auto* w = new AdvSearchWidget(handler->options(), parent);
    handler->setPanel(w);
    connect(w, &AdvSearchWidget::sig_UpdateSearchOption, handler, &AdvSearchHandler::on_SearchOptionUpdated);
    connect(w, &AdvSearchWidget::sig_ForceStopSearch, handler, &AdvSearchHandler::on_ForceStopSearch);
    connect(w, &AdvSearchWidget::sig_StartSearch, handler, &AdvSearchHandler::sig_StartSearch);
    connect(w, &AdvSearchWidget::sig_JpToSearch, handler, &AdvSearchHandler::sig_JumpToSearch);
    // The handler may outlive its bar (window teardown order).
    connect(w, &QObject::destroyed, handler, [handler, w] {
        // Another bar may have become the panel in the meantime, and that one must stay. When
        // destroyed is emitted the bar's own part is already gone, so w serves only for its
        // address.
        if (handler->panel() == static_cast<AdvSearchPanel*>(w))
            handler->setPanel(nullptr);
    });
    return w;
}

void AdvSearchWidget::buildForm() {
    setObjectName(QStringLiteral("AdvSearchWidget"));
    resize(666, 28);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumHeight(28);
    QFont f = font();
    f.setFamily(QLatin1String(kArial));
    setFont(f);

    QHBoxLayout* bar = row(new QHBoxLayout(this), "horizontalLayout_3", 1);
    m_bnSearchSetting = toolButton(this, "bnSearchSetting", ":/image/res/VAV_SearchTxt.png");
    m_bnSearchSetting->setFixedSize(23, 23);
    m_bnSearchSetting->setIconSize(QSize(32, 32));
    bar->addWidget(m_bnSearchSetting);

    auto* inner = newNamed<QHBoxLayout>("horizontalLayout_4");
    inner->setSpacing(0);
    bar->addLayout(inner);

    // The progress part and the input part sit in the same inner layout, and updateSearchUi shows
    // one of them at a time, so they seem to take each other's place.
    m_wdProgress = newNamed<QWidget>("wdProgress", this);
    QHBoxLayout* hp = row(new QHBoxLayout(m_wdProgress), "horizontalLayout_2", 3);
    m_pbProgress = newNamed<QProgressBar>("pbProgress", m_wdProgress);
    hp->addWidget(m_pbProgress);
    m_bnCancel = toolButton(m_wdProgress, "bnCancel", ":/icon/res/VAV_Close_Red.png");
    hp->addWidget(m_bnCancel);
    inner->addWidget(m_wdProgress);

    m_wdInput = newNamed<QWidget>("wdInput", this);
    QHBoxLayout* hi = row(new QHBoxLayout(m_wdInput), "horizontalLayout", 2);
    m_cbSearchCol = newNamed<QComboBox>("cbSearchCol", m_wdInput);
    m_cbSearchCol->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_lbTextLead = newNamed<QLabel>("lbTextLead", QStringLiteral("V > "), m_wdInput);
    m_edText1 = newNamed<QLineEdit>("edText1", m_wdInput);
    m_edText1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_lbTextMid = newNamed<QLabel>("lbTextMid", QStringLiteral("< V <"), m_wdInput);
    m_edText2 = newNamed<QLineEdit>("edText2", m_wdInput);
    m_edText2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_lbTextOption = newNamed<QLabel>("lbTextOption", m_wdInput);
    m_bnSearchUp = toolButton(m_wdInput, "bnSearchUp", ":/image/res/VAV_SearchUp.png");
    m_bnSearchDown = toolButton(m_wdInput, "bnSearchDown", ":/image/res/VAV_SearchDown.png");
    m_spSearchIndex = newNamed<QSpinBox>("spSearchIndex", m_wdInput);
    m_spSearchIndex->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spSearchIndex->setPrefix(QString());
    m_spSearchIndex->setSuffix(QString());
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_cbSearchCol, m_lbTextLead, m_edText1, m_lbTextMid, m_edText2,
                                         m_lbTextOption, m_bnSearchUp, m_bnSearchDown, m_spSearchIndex})
        hi->addWidget(w);
    inner->addWidget(m_wdInput);

    // Runs after the children are made, as findChildren sees only those that exist; a widget added
    // later would need its font set by hand.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(f);
    setWindowTitle(QStringLiteral("Form"));

    // Connected after the widgets are set up, so none of the settings above runs a slot.
    connect(m_bnSearchSetting, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchSetting_clicked);
    connect(m_bnSearchUp, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchUp_clicked);
    connect(m_bnSearchDown, &QToolButton::clicked, this, &AdvSearchWidget::on_bnSearchDown_clicked);
    connect(m_cbSearchCol, qOverload<int>(&QComboBox::activated), this,
            &AdvSearchWidget::on_cbSearchCol_activated);
    connect(m_bnCancel, &QToolButton::clicked, this, &AdvSearchWidget::on_bnCancel_clicked);
    connect(m_edText1, &QLineEdit::textChanged, this, &AdvSearchWidget::on_edText1_textChanged);
    connect(m_edText2, &QLineEdit::textChanged, this, &AdvSearchWidget::on_edText2_textChanged);
    connect(m_spSearchIndex, qOverload<int>(&QSpinBox::valueChanged), this,
            &AdvSearchWidget::on_spSearchIndex_valueChanged);
}

void AdvSearchWidget::setEntryStyle(bool found) {
    const QString style = QLatin1String(found ? kNormalStyle : kNotFoundStyle);
    m_edText1->setStyleSheet(style);
    m_edText2->setStyleSheet(style);
}

// Draws the small marks for the text options, "Aa" above "EX", each on a line of height h. With h
// = 9 and both set, the pixmap is 20 high and "EX" fills rows 11 to 19; with one set it is 11 high
// and the mark starts at the top.
QPixmap AdvSearchWidget::optionBadge(bool caseSense, bool regExp) const {
    QFont f{QString::fromLatin1(kArial)};
    f.setPointSize(6);
    const QFontMetrics fm(f);
    const int h = fm.height();
    const int lines = int(caseSense) + int(regExp);
    // The width comes from "EX" alone and is at least 1, since a pixmap without width could not be
    // painted on.
    QPixmap pix(qMax(1, fm.horizontalAdvance(QStringLiteral("EX"))), h * lines + 2);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setFont(f);
    if (caseSense)
        p.drawText(QRect(0, 0, pix.width(), h), Qt::AlignCenter, QStringLiteral("Aa"));
    if (regExp)
        p.drawText(QRect(0, caseSense ? h + 2 : 0, pix.width(), h), Qt::AlignCenter, QStringLiteral("EX"));
    return pix;
}

// Works out the whole look of the bar from m_searching and the option. For the range operators
// both entries are shown, and for the two tests on empty text none is. fetchSearchText later
// relies on this visibility to tell which entries count.
void AdvSearchWidget::updateSearchUi() {
    m_wdInput->setVisible(!m_searching);
    m_wdProgress->setVisible(m_searching);
    // The match number belongs to the last finished search. It is not shown again here but by the
    // next setMatchIndex.
    if (m_searching)
        m_spSearchIndex->hide();

    const int kind = m_option->kind;
    const int op = m_option->flags & kSearchOperatorMask;
    const QString value = tr("Value");
    QString lead, mid;
    // Defaults for the common case of a label and one entry; the cases below change only what
    // differs.
    bool leadShown = true, entry1 = true, midShown = false, entry2 = false;
    switch (kind) {
    case 0:
        lead = tr("Text is not empty");
        entry1 = false;
        break;
    case 1:
        lead = tr("Text is empty");
        entry1 = false;
        break;
    case 2:
        lead = tr("Text includes");
        break;
    case 3:
        lead = tr("Text not includes");
        break;
    case 4:
        lead = tr("Text matched");
        break;
    case 5:
        lead = tr("Text not matched");
        break;
    case 6:
        // Reads as "[entry 1] < Value < [entry 2]", so the label in front of the first entry is
        // left out.
        if (op == 5) {
            leadShown = false;
            midShown = entry2 = true;
            mid = QStringLiteral("< ") + value + QStringLiteral(" <");
        } else if (op == 6) {
            lead = value + QStringLiteral(" <");
            midShown = entry2 = true;
            mid = QStringLiteral("OR ") + value + QStringLiteral(" >");
        } else {
            // Operators 1 to 4 are looked up at op - 1, so 3 gives "Value >". Any other number
            // leaves the bare word.
            static const char* const ops[] = {" =", " !=", " >", " <"};
            lead = value + QLatin1String(op >= 1 && op <= 4 ? ops[op - 1] : "");
        }
        break;
    default:
        break;
    }
    m_lbTextLead->setText(lead);
    m_lbTextLead->setVisible(leadShown);
    m_edText1->setVisible(entry1);
    m_lbTextMid->setText(mid);
    m_lbTextMid->setVisible(midShown);
    m_edText2->setVisible(entry2);

    const bool caseSense = m_option->flags & kSearchCaseSensitive;
    const bool regExp = m_option->flags & kSearchRegExp;
    // Case and regular expressions matter only to the kinds that compare a text, 2 to 5, so the
    // badge stays away for the empty tests and for values.
    if (kind >= 2 && kind <= 5 && (caseSense || regExp)) {
        m_lbTextOption->setPixmap(optionBadge(caseSense, regExp));
        m_lbTextOption->setToolTip(tr("Match Case") + QStringLiteral(": ") +
                                   (caseSense ? tr("Yes") : tr("No")) + QStringLiteral("\r\n") +
                                   tr("Use Regular Expression") + QStringLiteral(": ") +
                                   (regExp ? tr("Yes") : tr("No")));
        m_lbTextOption->show();
    } else {
        m_lbTextOption->setToolTip(QString());
        m_lbTextOption->hide();
    }
}

// Hands the entries to the shared option and returns whether a search can start: false when a text
// does not fit or a needed entry is empty. Without a visible entry, as for "Text is empty", there
// is nothing to fetch and the answer is true.
bool AdvSearchWidget::fetchSearchText() {
    // isHidden tells whether this entry itself was hidden. isVisible would also be false when just
    // a parent is hidden, and the entry would then be skipped.
    if (!m_edText2->isHidden()) {
        const bool fits = m_option->setRangeTexts(m_edText1->text(), m_edText2->text());
        if (!fits) {
            for (QLineEdit* e : {m_edText1, m_edText2})
                if (e->text().toUtf8().size() > kSearchRangeText - 1)
                    e->setStyleSheet(QLatin1String(kNotFoundStyle));
            return false;
        }
        return !m_edText1->text().isEmpty() && !m_edText2->text().isEmpty();
    }
    if (!m_edText1->isHidden()) {
        if (!m_option->setText(m_edText1->text())) {
            m_edText1->setStyleSheet(QLatin1String(kNotFoundStyle));
            return false;
        }
        return !m_edText1->text().isEmpty();
    }
    return true;
}

// Common path of the two buttons and the keys. The texts are fetched before the signal, so the
// receiver finds them in the option.
void AdvSearchWidget::startRequest(bool upward) {
    if (fetchSearchText())
        emit sig_StartSearch(upward);
}

void AdvSearchWidget::on_bnSearchUp_clicked() {
    startRequest(true);
}

void AdvSearchWidget::on_bnSearchDown_clicked() {
    startRequest(false);
}

void AdvSearchWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        // Return, Enter and F3 search downward, and upward with Shift. The keys arrive here when
        // the focused child has not used them up.
        startRequest(event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AdvSearchWidget::on_bnCancel_clicked() {
    emit sig_ForceStopSearch();
}

void AdvSearchWidget::on_edText1_textChanged(QString) {
    // Editing either entry clears the red mark from both, since the last result no longer belongs
    // to the new text.
    setEntryStyle(true);
}

void AdvSearchWidget::on_edText2_textChanged(QString) {
    setEntryStyle(true);
}

void AdvSearchWidget::on_spSearchIndex_valueChanged(int arg1) {
    // setMatchIndex changes the number as well; without this test, showing a match would ask for a
    // jump to it.
    if (m_updating)
        return;
    if (fetchSearchText())
        emit sig_JpToSearch(arg1 - 1);
}

// The item data is the column mask to search: -1 has all 64 bits set, column 3 has 1 << 3 = 8, and
// 0 stands for the entry that opens the column pop-up. The shift is taken modulo 64 here and in
// SearchColSelWidget alike, so both give a column the same bit.
void AdvSearchWidget::fillColumns() {
    m_cbSearchCol->clear();
    if (!m_model)
        return;
    m_cbSearchCol->addItem(tr("Search All Fields"), QVariant(qlonglong(-1)));
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_cbSearchCol->addItem(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                               QVariant(qlonglong(quint64(1) << (unsigned(c) % 64))));
    m_cbSearchCol->addItem(tr("Selected Fields") + QStringLiteral("..."), QVariant(qlonglong(0)));
    m_cbSearchCol->setCurrentIndex(0);
}

// A null model empties the column list and disables the bar. m_updating covers the refill, so the
// slots ignore it.
void AdvSearchWidget::setSearchModel(QAbstractItemModel* model) {
    m_updating = true;
    m_model = model;
    fillColumns();
    setEnabled(model != nullptr);
    m_bnSearchUp->setEnabled(model != nullptr);
    m_bnSearchDown->setEnabled(model != nullptr);
    m_updating = false;
    updateSearchUi();
}

void AdvSearchWidget::on_cbSearchCol_activated(int index) {
    if (m_updating || index < 0)
        return;
    // The mask was stored as a signed number; converting back restores the bits, including bit 63,
    // which reads as negative.
    const quint64 data = quint64(m_cbSearchCol->itemData(index).toLongLong());
    // A mask other than 0 is a ready choice and applies at once. With 0 the pop-up opens instead,
    // and the option keeps its mask until a box is ticked there. The slot hangs on activated,
    // which also comes when the entry already shown is picked, so the pop-up can be opened again.
    if (data) {
        m_option->columnMask = data;
        emit sig_UpdateSearchOption();
        return;
    }
    QStringList names;
    if (m_model)
        for (int c = 0; c < m_model->columnCount(); ++c)
            names << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    showPopup(new SearchColSelWidget(names, m_option->columnMask, this), m_cbSearchCol);
}

void AdvSearchWidget::on_bnSearchSetting_clicked() {
    showPopup(new SearchOptionWidget(m_option->kind, m_option->flags, m_option->separator, this),
              m_bnSearchSetting);
}

// Only one pop-up is open at a time. The bar never deletes it, because SearchPopup deletes itself
// on closing. As a window of its own it needs a global position, here just below the widget that
// opened it.
void AdvSearchWidget::showPopup(SearchPopup* pop, QWidget* under) {
    if (m_popup)
        m_popup->close();
    m_popup = pop;
    pop->move(under->mapToGlobal(QPoint(0, under->height())));
    pop->show();
    // The pop-up needs the focus for Escape and for on_ExitCheckTimer, which closes it when the
    // focus is elsewhere.
    pop->setFocus();
}

// Called by SearchOptionWidget on each change, so the option is current while the pop-up is still
// open. The option is written before the signal, as the handler reads it from there.
void AdvSearchWidget::setSearchOption(qint32 kind, qint32 flags, char separator) {
    m_option->kind = kind;
    m_option->flags = flags;
    m_option->separator = separator;
    emit sig_UpdateSearchOption();
    updateSearchUi();
}

void AdvSearchWidget::setColumnMask(quint64 mask) {
    m_option->columnMask = mask;
    emit sig_UpdateSearchOption();
    updateSearchUi();
}

void AdvSearchWidget::searchStarted() {
    m_searching = true;
    m_pbProgress->setFormat(tr("Initializing..."));
    m_pbProgress->setValue(0);
    updateSearchUi();
}

void AdvSearchWidget::searchFinished(bool found) {
    m_searching = false;
    // A search without a match turns the entries red until the text is edited or a later search
    // succeeds.
    setEntryStyle(found);
    m_edText1->setFocus();
    updateSearchUi();
}

void AdvSearchWidget::setProgress(const QString& text, int percent) {
    // The text is the bar's format string, so a "%p" in it is replaced by the percentage.
    m_pbProgress->setFormat(text);
    m_pbProgress->setValue(percent);
}

// Takes an index from 0 and shows it from 1: index 4 of 20 appears as "5 / 20". A new range can
// change the value by itself, so the flag covers the range as well as the value.
void AdvSearchWidget::setMatchIndex(int index, int count) {
    m_updating = true;
    m_spSearchIndex->setSuffix(QStringLiteral(" / %1").arg(count));
    m_spSearchIndex->setRange(1, count);
    m_spSearchIndex->setValue(index + 1);
    m_spSearchIndex->show();
    m_updating = false;
}

void AdvSearchWidget::retranslate() {
    translateForm();
    if (m_model) {
        // The column texts come from the model's headers and the translated entries around them,
        // so the list is filled again, with the slots held off.
        m_updating = true;
        fillColumns();
        m_updating = false;
    }
    updateSearchUi();
}

// The bar's own texts are set by updateSearchUi; nothing else is translated.
void AdvSearchWidget::translateForm() {
    m_bnSearchSetting->setToolTip(tr("Search Options"));
    m_bnCancel->setToolTip(tr("Cancel"));
    m_bnSearchUp->setToolTip(tr("Search Up"));
    m_bnSearchDown->setToolTip(tr("Search Down"));
}

void AdvSearchWidget::focusSearchText() {
    m_edText1->setFocus();
}

// ---- the pop-ups ----

SearchPopup::SearchPopup(AdvSearchWidget* bar)
    // A pop-up window: it has the keyboard (Escape) and closes on a click
    // outside it, as a menu does.
    : QWidget(bar, Qt::Popup | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint), m_bar(bar),
      m_exitCheck(new QTimer(this)) {
    // Closing also deletes the pop-up, so nobody may keep using its pointer after close().
    setAttribute(Qt::WA_DeleteOnClose, true);
    m_exitCheck->setSingleShot(true);
    connect(m_exitCheck, &QTimer::timeout, this, &SearchPopup::on_ExitCheckTimer);
    QFont f = font();
    f.setFamily(QLatin1String(kArial));
    setFont(f);
}

// Called by the timer and directly when the mouse leaves or the focus goes. While the focus is in
// the pop-up it stays open and looks again after 300 ms; once the focus is elsewhere, or no widget
// of the application has it, the pop-up closes.
void SearchPopup::on_ExitCheckTimer() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) {
        m_exitCheck->start(300);
        return;
    }
    m_exitCheck->stop();
    close();
    deleteLater();
}

void SearchPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        deleteLater();
    }
    event->accept();
}

void SearchPopup::enterEvent(QEvent*) {
    // With the mouse back inside, the repeated check ends until the next leave or loss of focus.
    m_exitCheck->stop();
}

void SearchPopup::leaveEvent(QEvent*) {
    on_ExitCheckTimer();
}

void SearchPopup::focusOutEvent(QFocusEvent*) {
    on_ExitCheckTimer();
}

void SearchPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(186, 253, 197));
    // An outline one pixel wide is drawn one pixel past the right and bottom edge of its
    // rectangle, so the rectangle is made smaller to keep the frame inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

SearchOptionWidget::SearchOptionWidget(qint32 kind, qint32 flags, char separator, AdvSearchWidget* bar)
    : SearchPopup(bar) {
    setObjectName(QStringLiteral("SearchOptionWidget"));
    setWindowTitle(tr("Search Options"));
    resize(322, 215);
    auto* v = newNamed<QVBoxLayout>("verticalLayout_2", this);
    v->setSpacing(5);
    v->setContentsMargins(5, 5, 5, 5);

    auto* h2 = newNamed<QHBoxLayout>("horizontalLayout_2");
    m_raTextComp = newNamed<QRadioButton>("raTextComp", tr("Text Compare"), this);
    m_cbTextComp = newNamed<QComboBox>("cbTextComp", this);
    h2->addWidget(m_raTextComp);
    h2->addWidget(m_cbTextComp);
    v->addLayout(h2);

    auto* vt = newNamed<QVBoxLayout>("verticalLayout");
    vt->setContentsMargins(40, 0, 0, 0);
    m_ckRegExp = newNamed<QCheckBox>("ckRegExp", tr("Use Regular Expression"), this);
    m_ckCaseSense = newNamed<QCheckBox>("ckCaseSense", tr("Case Sensitive"), this);
    vt->addWidget(m_ckRegExp);
    vt->addWidget(m_ckCaseSense);
    v->addLayout(vt);

    auto* h1 = newNamed<QHBoxLayout>("horizontalLayout");
    m_raValueComp = newNamed<QRadioButton>("raValueComp", tr("Value Compare"), this);
    m_cbValueComp = newNamed<QComboBox>("cbValueComp", this);
    h1->addWidget(m_raValueComp);
    h1->addWidget(m_cbValueComp);
    v->addLayout(h1);

    auto* line = newNamed<QFrame>("line", this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);

    auto* h3 = newNamed<QHBoxLayout>("horizontalLayout_3");
    m_ckMultiCol = newNamed<QCheckBox>("ckMultiCol", tr("Multi-Column Compare"), this);
    h3->addWidget(m_ckMultiCol);
    v->addLayout(h3);

    auto* h5 = newNamed<QHBoxLayout>("horizontalLayout_5");
    h5->setContentsMargins(40, 0, 0, 0);
    auto* g = newNamed<QGridLayout>("gridLayout_2");
    g->setSpacing(3);
    m_lbColLogic = newNamed<QLabel>("lbColLogic", tr("Logic Between Columns"), this);
    m_cbColLogic = newNamed<QComboBox>("cbColLogic", this);
    m_lbSep = newNamed<QLabel>("lbSep", tr("Column Separate by"), this);
    m_cbSep = newNamed<QComboBox>("cbSep", this);
    g->addWidget(m_lbColLogic, 0, 0);
    g->addWidget(m_cbColLogic, 0, 1);
    g->addWidget(m_lbSep, 1, 0);
    g->addWidget(m_cbSep, 1, 1);
    h5->addLayout(g);
    v->addLayout(h5);
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(font());

    for (const auto& k : kTextKinds)
        m_cbTextComp->addItem(tr(k.text), k.kind);
    const char* const ops[] = {"=", "!=", ">", "<", "In range", "Out of range"};
    // The data runs from 1 to 6 and is the operator number that updateSearchUi reads: "=" is 1,
    // "In range" 5 and "Out of range" 6.
    for (int i = 0; i < 6; ++i)
        m_cbValueComp->addItem(QLatin1String(ops[i]), i + 1);
    m_cbColLogic->addItem(tr("Logic AND"), int(kSearchLogicAnd));
    m_cbColLogic->addItem(tr("Logic OR"), int(kSearchLogicOr));
    m_cbSep->addItem(QStringLiteral(","), 44);
    m_cbSep->addItem(QStringLiteral(";"), 59);
    m_cbSep->addItem(QStringLiteral("Space"), 32);
    m_multiColumn = true;

    if (kind == kSearchValue) {
        m_raValueComp->setChecked(true);
        // An operator that is not in the list falls back to the first entry, "=". The text kind
        // and the separator below are treated the same way.
        m_cbValueComp->setCurrentIndex(qMax(0, indexOfData(m_cbValueComp, flags & kSearchOperatorMask)));
        m_cbTextComp->setCurrentIndex(0);
    } else {
        m_raTextComp->setChecked(true);
        m_cbTextComp->setCurrentIndex(qMax(0, indexOfData(m_cbTextComp, kind)));
        m_cbValueComp->setCurrentIndex(0);
        m_ckCaseSense->setChecked(flags & kSearchCaseSensitive);
        m_ckRegExp->setChecked(flags & kSearchRegExp);
    }
    switch (flags & kSearchLogicMask) {
    case kSearchSingleColumn:
        m_cbColLogic->setCurrentIndex(0);
        m_ckMultiCol->setChecked(false);
        break;
    case kSearchLogicOr:
        m_cbColLogic->setCurrentIndex(1);
        m_ckMultiCol->setChecked(true);
        break;
    case kSearchLogicAnd:
        m_cbColLogic->setCurrentIndex(0);
        m_ckMultiCol->setChecked(true);
        break;
    default:
        break;
    }
    // Through uchar, as a char above 127 could be negative and would then differ from its code as
    // a positive number.
    m_cbSep->setCurrentIndex(qMax(0, indexOfData(m_cbSep, int(uchar(separator)))));

    // The signals are connected only after the start values are set, so opening the pop-up does
    // not write the option back.
    connect(m_raTextComp, &QRadioButton::clicked, this, &SearchOptionWidget::on_raTextComp_clicked);
    connect(m_raValueComp, &QRadioButton::clicked, this, &SearchOptionWidget::on_raValueComp_clicked);
    connect(m_ckRegExp, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckRegExp_clicked);
    connect(m_ckCaseSense, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckCaseSense_clicked);
    connect(m_cbTextComp, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SearchOptionWidget::on_cbTextComp_currentIndexChanged);
    connect(m_cbValueComp, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SearchOptionWidget::on_cbValueComp_currentIndexChanged);
    connect(m_cbSep, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SearchOptionWidget::on_cbSep_currentIndexChanged);
    connect(m_ckMultiCol, &QCheckBox::clicked, this, &SearchOptionWidget::on_ckMultiCol_clicked);
    connect(m_cbColLogic, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SearchOptionWidget::on_cbColLogic_currentIndexChanged);

    updateOptions(false);
    // From here on applyIfIdle lets user changes through.
    m_updating = false;
    setFocus();
}

// Brings the enabled states in line with the choices and, if apply is set, builds kind, flags and
// separator and gives them to the bar. The constructor passes false, since it shows an option that
// is already in force. The check boxes report through clicked, which setChecked does not emit, so
// the changes made here do not call this method again.
void SearchOptionWidget::updateOptions(bool apply) {
    const bool text = m_raTextComp->isChecked();
    const bool value = m_raValueComp->isChecked();
    m_cbTextComp->setEnabled(text);
    m_cbValueComp->setEnabled(value);
    const int textKind = m_cbTextComp->currentData().toInt();
    // The two empty tests, kinds 0 and 1, have no text to compare, so case and regular expression
    // are greyed out.
    const bool caseAndExp = text && textKind != 0 && textKind != 1;
    m_ckCaseSense->setEnabled(caseAndExp);
    m_ckRegExp->setEnabled(caseAndExp);
    const int op = m_cbValueComp->currentData().toInt();
    const bool range = value && (op == 5 || op == 6);
    // The range operators work without several columns: the box is cleared and locked, and the
    // flags get kSearchSingleColumn. On leaving the range, the box returns to the choice kept in
    // m_multiColumn.
    if (range) {
        m_ckMultiCol->setChecked(false);
        m_ckMultiCol->setEnabled(false);
    } else {
        m_ckMultiCol->setEnabled(true);
        m_ckMultiCol->setChecked(m_multiColumn);
    }
    const bool multi = m_ckMultiCol->isEnabled() && m_ckMultiCol->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbColLogic, m_lbColLogic, m_cbSep, m_lbSep})
        w->setEnabled(multi);
    if (!apply)
        return;
    const char sep = char(m_cbSep->currentData().toInt());
    qint32 kind, flags;
    if (value) {
        kind = kSearchValue;
        // The low bits hold the operator and the logic is added below: ">" with "Logic OR" gives 3
        // | kSearchLogicOr.
        flags = op;
    } else {
        kind = textKind;
        flags = m_ckCaseSense->isChecked() ? kSearchCaseSensitive : kSearchCaseInsensitive;
        if (m_ckRegExp->isChecked())
            flags |= kSearchRegExp;
    }
    flags |= m_ckMultiCol->isChecked() ? m_cbColLogic->currentData().toInt() : int(kSearchSingleColumn);
    m_bar->setSearchOption(kind, flags, sep);
}

void SearchOptionWidget::applyIfIdle() {
    if (!m_updating)
        updateOptions(true);
}

void SearchOptionWidget::on_raTextComp_clicked() {
    applyIfIdle();
}
void SearchOptionWidget::on_raValueComp_clicked() {
    applyIfIdle();
}
void SearchOptionWidget::on_ckRegExp_clicked() {
    applyIfIdle();
}
void SearchOptionWidget::on_ckCaseSense_clicked() {
    applyIfIdle();
}
void SearchOptionWidget::on_cbTextComp_currentIndexChanged(int) {
    applyIfIdle();
}
void SearchOptionWidget::on_cbValueComp_currentIndexChanged(int) {
    applyIfIdle();
}
void SearchOptionWidget::on_cbSep_currentIndexChanged(int) {
    applyIfIdle();
}
void SearchOptionWidget::on_cbColLogic_currentIndexChanged(int) {
    applyIfIdle();
}

void SearchOptionWidget::on_ckMultiCol_clicked() {
    // Only a click by the user updates the remembered choice. The clearing for a range operator
    // does not come here, so the choice survives it.
    m_multiColumn = m_ckMultiCol->isChecked();
    applyIfIdle();
}

SearchColSelWidget::SearchColSelWidget(const QStringList& columns, quint64 mask, AdvSearchWidget* bar)
    : SearchPopup(bar) {
    setObjectName(QStringLiteral("SearchColSelWidget"));
    setWindowTitle(tr("Search Columns"));
    resize(390, 299);
    auto* v = newNamed<QVBoxLayout>("verticalLayout_2", this);
    v->setSpacing(5);
    v->setContentsMargins(5, 5, 5, 5);
    m_tree = newNamed<QTreeWidget>("twColumnSelection", this);
    m_tree->setColumnCount(1);
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->setHeaderHidden(true);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeView::indicator:checked { image: url(:/image/res/checkbox_checked.png); }"
        "QTreeView::indicator:indeterminate { image: url(:/image/res/checkbox_tristate.png); }"
        "QTreeView::indicator { width: 14px; height: 14px; border: 1px solid gray;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 rgb(200, 229, 255), stop:1 white); }"));
    v->addWidget(m_tree);
    // The tree is filled before itemChanged is connected, so setting the first check marks does
    // not write the mask back.
    fillColumns(columns, mask);
    m_updating = false;
    setFocus();
    connect(m_tree, &QTreeWidget::itemChanged, this, &SearchColSelWidget::on_TreeItemChanged);
}

// Makes one parent with a child per column and ticks the children whose bit is set: mask 5 ticks
// columns 0 and 2. The child's position is its bit number, which applyColumnMask relies on.
void SearchColSelWidget::fillColumns(const QStringList& columns, quint64 mask) {
    auto* top = new QTreeWidgetItem(QStringList{tr("Report Column")});
    top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
    for (int i = 0; i < columns.size(); ++i) {
        auto* child = new QTreeWidgetItem(top, QStringList{columns[i]});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, (mask >> (unsigned(i) % 64)) & 1 ? Qt::Checked : Qt::Unchecked);
    }
    m_tree->addTopLevelItem(top);
    updateParentCheckState();
    top->setExpanded(true);
}

void SearchColSelWidget::updateParentCheckState() {
    // Setting the parent's mark would emit itemChanged, and on_TreeItemChanged would copy that
    // mark to the children. The earlier blocking state is put back at the end, so the method also
    // works inside a blocked section.
    const bool blocked = m_tree->blockSignals(true);
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = m_tree->topLevelItem(t);
        int checked = 0;
        for (int i = 0; i < top->childCount(); ++i)
            checked += top->child(i)->checkState(0) == Qt::Checked;
        const int n = top->childCount();
        // With three columns, 3 ticked give a full mark, 1 or 2 a partial one and 0 none. A parent
        // without children counts as unticked.
        top->setCheckState(0, n && checked == n ? Qt::Checked
                                                : (checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked));
    }
    m_tree->blockSignals(blocked);
}

// Builds the mask anew from the ticks: columns 0 and 2 give 1 + 4 = 5, and no tick gives 0. The
// bar passes it on at once, so there is no separate step to confirm.
void SearchColSelWidget::applyColumnMask() {
    quint64 mask = 0;
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = m_tree->topLevelItem(t);
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->checkState(0) == Qt::Checked)
                mask |= quint64(1) << (unsigned(i) % 64);
    }
    m_bar->setColumnMask(mask);
}

void SearchColSelWidget::on_TreeItemChanged(QTreeWidgetItem* pItem, int) {
    if (m_updating || !pItem)
        return;
    const Qt::CheckState state = pItem->checkState(0);
    const bool blocked = m_tree->blockSignals(true);
    // A change of the parent is copied to all its children; a column has no children, so the loop
    // does nothing for it. Signals are blocked because each child set here would otherwise start
    // this slot again.
    for (int i = 0; i < pItem->childCount(); ++i)
        pItem->child(i)->setCheckState(0, state);
    m_tree->blockSignals(blocked);
    // The children are settled first, then the parent's mark is derived from them, and the mask
    // goes out last, once per user action.
    updateParentCheckState();
    applyColumnMask();
}
