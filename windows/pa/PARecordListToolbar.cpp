/*
 * Builds the navigation strip in code and keeps its number box, total label and buttons in step
 * with what its owner sets. setupForm creates the widgets, then the constructor connects, sizes
 * and disables them, so a new bar stays inert until setTotal and the enabling setters are called.
 * Typed text passes through onTextEdited, which checks it against m_total before sending it on as
 * sigTextEdited. A number set through setCurrent does not come back as that signal. m_metrics
 * measures the texts of both the box and the label.
 */
#include "windows/pa/PARecordListToolbar.h"

#include "widgets/foundation/NamedObject.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Indexed by the kind given to setTitlePicture, whose bound of 4 has to match the number of
// entries here.
const char* const kTitlePictures[] = {":/icon/res/VAV_ShowSearchResult.png", ":/icon/res/VAV_ShowTrigger.png",
                                      ":/icon/res/VAV_ShowStatResult.png", ":/icon/res/VAV_ShowBookmark.png"};

QFrame* vline(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}
} // namespace

cRecordListToolbar::cRecordListToolbar(QWidget* parent) : QWidget(parent) {
    // Must run first: the connects and setters below use the widget pointers it fills.
    setupForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_btnTop, &QToolButton::clicked, this, &cRecordListToolbar::onClickTop);
    connect(m_btnBottom, &QToolButton::clicked, this, &cRecordListToolbar::onClickBottom);
    connect(m_btnPrevious, &QToolButton::clicked, this, &cRecordListToolbar::onClickPrevious);
    connect(m_btnNext, &QToolButton::clicked, this, &cRecordListToolbar::onClickNext);
    connect(m_currRec, &QLineEdit::textEdited, this, &cRecordListToolbar::onTextEdited);
    // The validator has no range and only keeps out text that cannot become an integer;
    // onTextEdited checks the bounds. The box owns it.
    m_currRec->setValidator(new QIntValidator(m_currRec));
    m_metrics = new QFontMetrics(QFont(QStringLiteral("Arial"), 9));
    m_total = 0;
    setAllEnabled(false);
    // setAllEnabled covers the buttons alone, so the box and the label are disabled separately;
    // setTotal enables them once there is a record.
    m_currRec->setEnabled(false);
    m_totalRec->setEnabled(false);
    applyToolTips();
    m_currRec->clear();
    fitNumberBox(QString());
}

cRecordListToolbar::~cRecordListToolbar() {
    // QFontMetrics is no QObject, so no parent deletes it as happens with the child widgets.
    delete m_metrics;
}

// The layout must already be installed on a widget, because that widget becomes the button's
// parent.
QToolButton* cRecordListToolbar::addButton(QHBoxLayout* box, const char* name, const char* icon) {
    auto* b = new QToolButton(box->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setIcon(QIcon(QLatin1String(icon)));
    box->addWidget(b);
    return b;
}

void cRecordListToolbar::setupForm() {
    setObjectName(QStringLiteral("cRecordListToolbar"));
    setWindowTitle(QStringLiteral("Form"));
    resize(475, 58);
    auto* outer = newNamed<QHBoxLayout>("horizontalLayout", this);
    outer->setSpacing(2);
    outer->setContentsMargins(2, 10, 2, 2);
    auto* frame = newNamed<QFrame>("frame", this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* box = newNamed<QHBoxLayout>("horizontalLayout_2", frame);
    box->setSpacing(2);
    box->setContentsMargins(2, 7, 2, 2);

    m_Title = newNamed<QLabel>("m_Title", frame);
    m_Title->setPixmap(QPixmap(QStringLiteral(":/icon/res/RptIcon_Find.png")));
    box->addWidget(m_Title);
    box->addWidget(vline(frame, "line"));
    m_btnTop = addButton(box, "m_btnTop", ":/image/res/VAV_SearchUp_End.png");
    m_btnPrevious = addButton(box, "m_btnPrevious", ":/image/res/VAV_SearchUp.png");
    m_currRec = newNamed<QLineEdit>("m_currRec", frame);
    m_currRec->setFont(QFont(QStringLiteral("Arial")));
    m_currRec->setMaxLength(32767);
    box->addWidget(m_currRec);
    m_totalRec = newNamed<QLabel>("m_totalRec", frame);
    m_totalRec->setFont(QFont(QStringLiteral("Arial")));
    box->addWidget(m_totalRec);
    m_btnNext = addButton(box, "m_btnNext", ":/image/res/VAV_SearchDown.png");
    m_btnBottom = addButton(box, "m_btnBottom", ":/image/res/VAV_SearchDow_End.png");
    box->addWidget(vline(frame, "line_2"));
    m_btnAddBMK = addButton(box, "m_btnAddBMK", ":/icon/res/RptIcon_bookmark_Add.png");
    m_btnDelBMK = addButton(box, "m_btnDelBMK", ":/icon/res/RptIcon_bookmark_Del.png");
    m_btnAddAllBMK = addButton(box, "m_btnAddAllBMK", ":/icon/res/RptIcon_bookmark_AddAll.png");
    m_btnDelAllBMK = addButton(box, "m_btnDelAllBMK", ":/icon/res/RptIcon_bookmark_DelAll.png");
    box->addWidget(vline(frame, "line_3"));
    m_btnSaveRptList = addButton(box, "m_btnSaveRptList", ":/icon/res/RptIcon_saveRptLst.png");
    box->addStretch(1);
    // Binds the bookmark and save buttons to slots such as on_m_btnAddBMK_clicked by object name,
    // so it has to follow their creation and naming. Renaming a button without its slot would
    // leave its clicks unconnected. The navigation slots do not follow this naming pattern and are
    // connected in the constructor.
    QMetaObject::connectSlotsByName(this);
}

void cRecordListToolbar::applyToolTips() {
    // The bar itself has no tip: it would name every spot without one of
    // its own after the save button.
    setToolTip(QString());
    m_btnTop->setToolTip(tr("Go to Top"));
    m_btnPrevious->setToolTip(tr("Go to Previous"));
    m_currRec->setToolTip(tr("Current Packet"));
    m_btnNext->setToolTip(tr("Go to Next"));
    m_btnBottom->setToolTip(tr("Go to Bottom"));
    m_btnAddBMK->setToolTip(tr("Add Bookmark"));
    m_btnDelBMK->setToolTip(tr("Delete Bookmark"));
    m_btnAddAllBMK->setToolTip(tr("Bookmark All"));
    m_btnDelAllBMK->setToolTip(tr("Delete All Bookmark"));
    m_btnSaveRptList->setToolTip(tr("Save to text"));
}

void cRecordListToolbar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // tr() gives the text of the language in force when it is called, so the tips have to be set
    // again after a switch.
    if (e->type() == QEvent::LanguageChange) {
        applyToolTips();
        m_totalRec->setText(QStringLiteral("/ %1").arg(m_total));
    }
}

// The spare digit leaves room for the next keystroke: "7" is measured as "9999" and "12345" as
// "123459". The height stays as it is.
void cRecordListToolbar::fitNumberBox(const QString& text) {
    QString t = text.size() < 3 ? QStringLiteral("999") : text;
    t += QLatin1Char('9');
    m_currRec->setFixedSize(m_metrics->horizontalAdvance(t), m_currRec->height());
}

void cRecordListToolbar::setTotal(int n) {
    const QString t = QStringLiteral("/ %1").arg(n);
    m_totalRec->setText(t);
    m_totalRec->setFixedSize(m_metrics->horizontalAdvance(t), m_totalRec->height());
    // onTextEdited takes this as its upper bound. The number already in the box is neither changed
    // nor checked again here.
    m_total = n;
    m_currRec->setEnabled(n > 0);
    m_totalRec->setEnabled(n > 0);
}

void cRecordListToolbar::setCurrent(int n) {
    if (n < 0)
        return;
    // An empty box reads as 0, so setCurrent(0) leaves it blank instead of showing a zero.
    if (m_currRec->text().toInt() == n)
        return;
    const QString t = QString::number(n);
    // setText does not raise textEdited, so onTextEdited is not run and the box has to be fitted
    // here.
    m_currRec->setText(t);
    fitNumberBox(t);
}

void cRecordListToolbar::onTextEdited(QString txt) {
    fitNumberBox(txt);
    bool ok = false;
    const int n = txt.toInt(&ok);
    // Records count from 1. With a total of 20, "5" is sent on, while "0", "21" and an empty box
    // get the red border and no signal.
    if (!txt.isEmpty() && ok && n > 0 && n <= m_total) {
        m_currRec->setStyleSheet(QString());
        emit sigTextEdited(txt);
    } else {
        m_currRec->setStyleSheet(QStringLiteral("border: 1px solid red"));
    }
}

void cRecordListToolbar::setAllEnabled(bool b) {
    for (QToolButton* t : {m_btnTop, m_btnBottom, m_btnNext, m_btnPrevious, m_btnAddBMK, m_btnDelBMK,
                           m_btnAddAllBMK, m_btnDelAllBMK, m_btnSaveRptList})
        t->setEnabled(b);
}

void cRecordListToolbar::setTopEnabled(bool b) {
    m_btnTop->setEnabled(b);
}
void cRecordListToolbar::setBottomEnabled(bool b) {
    m_btnBottom->setEnabled(b);
}
void cRecordListToolbar::setPreviousEnabled(bool b) {
    m_btnPrevious->setEnabled(b);
}
void cRecordListToolbar::setNextEnabled(bool b) {
    m_btnNext->setEnabled(b);
}
void cRecordListToolbar::setAddBMKEnabled(bool b) {
    m_btnAddBMK->setEnabled(b);
}
void cRecordListToolbar::setDelBMKEnabled(bool b) {
    m_btnDelBMK->setEnabled(b);
}
void cRecordListToolbar::setAddAllBMKEnabled(bool b) {
    m_btnAddAllBMK->setEnabled(b);
}
void cRecordListToolbar::setDelAllBMKEnabled(bool b) {
    m_btnDelAllBMK->setEnabled(b);
}
void cRecordListToolbar::setSaveRptListEnabled(bool b) {
    m_btnSaveRptList->setEnabled(b);
}

void cRecordListToolbar::hideAddButtons() {
    m_btnAddBMK->hide();
    m_btnAddAllBMK->hide();
}

// A kind outside 0 to 3 keeps the present picture, which is the one from setupForm until a valid
// kind arrives.
void cRecordListToolbar::setTitlePicture(int kind) {
    if (kind >= 0 && kind < 4)
        m_Title->setPixmap(QPixmap(QLatin1String(kTitlePictures[kind])));
}
