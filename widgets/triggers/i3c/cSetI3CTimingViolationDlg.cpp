/*
 * Lets the user switch eight bus-timing limits on and edit them, and marks the active ones on a
 * timing diagram. Every change of a text or a check box leads to checkEntries(), which colours the
 * fields and decides whether OK can be pressed. The check boxes also drive the picture:
 * paintEvent() asks frameRects() for the ticked rows and draws their frames. The entries stay in
 * the widgets until OK calls storeRows().
 */
#include "widgets/triggers/i3c/cSetI3CTimingViolationDlg.h"

#include "widgets/resources/I3CTimingPicture.h"
#include "widgets/resources/MainIcons.h"
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "widgets/triggers/TimingLimitRows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {
// Indexed by row like TimingLimitRows::kRows, so both tables and the rowClicked() numbers in the
// slots must keep the same order.
const char* const kCaptions[cSetI3CTimingViolationDlg::kRows] = {
    "tSU;STA / tCBSr",
    "tHD;STA / tCAS / tCASr",
    "tSU;DAT / tSU_OD / tSU_PP",
    "tHD;DAT / tHD_PP",
    "tSU;STO / tCBP",
    "tBUF / tIDLE",
    "tLOW / tLow_OD",
    "tHIGH",
};

// Each frame encloses its parameter's name on the picture, offset from the
// picture's top-left corner; in drawing order.
const struct {
    // The index of the limit in kCaptions and m_checks, not the position in this table: the last
    // entry belongs to row 5, tBUF / tIDLE.
    int row;
    QRect at;
} kFrames[cSetI3CTimingViolationDlg::kRows] = {
    {0, QRect(35, 90, 45, 35)},   {1, QRect(87, 110, 45, 35)},  {2, QRect(200, 115, 45, 35)},
    {3, QRect(170, 15, 45, 35)},  {4, QRect(431, 115, 45, 35)}, {6, QRect(185, 210, 40, 35)},
    {7, QRect(145, 210, 40, 35)}, {5, QRect(503, 50, 22, 168)},
};

QPushButton* makeButton(const QString& text, const QString& icon, QWidget* parent, const char* name,
                        bool smallIcon) {
    auto* b = new QPushButton(QIcon(icon), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setMinimumWidth(100);
    if (smallIcon)
        b->setIconSize(QSize(12, 12));
    QFont f = b->font();
    f.setBold(false);
    b->setFont(f);
    return b;
}
} // namespace

// Widgets get their object names before connectSlotsByName() runs, because the slots for the check
// boxes and buttons are found by those names alone.
cSetI3CTimingViolationDlg::cSetI3CTimingViolationDlg(I3C_ClauseStruct* model, QWidget* parent)
    : TimingLimitDialog(model, parent) {
    initMainIconResources();
    initI3CTimingResources();
    setObjectName(QStringLiteral("cSetI3CTimingViolationDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(931, 379);

    groupBox = new QGroupBox(QStringLiteral("Timing Violation (Unit: ns / Range: 5 ns ~ 286.7 us)"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 10, 911, 301);
    for (int k = 0; k < kRows; ++k) {
        // Rows are 30 pixels apart: row 0 sits at y = 40 and row 7 at 250, ending at 271 inside
        // the 301-pixel group box.
        const int y = 40 + 30 * k;
        const TimingLimitRows::Row& r = TimingLimitRows::kRows[k];
        m_checks[k] = new QCheckBox(QString::fromLatin1(kCaptions[k]), groupBox);
        m_checks[k]->setObjectName(QString::fromLatin1(r.check));
        m_checks[k]->setGeometry(10, y, 221, 21);
        m_edits[k] = new QLineEdit(groupBox);
        m_edits[k]->setObjectName(QString::fromLatin1(r.edit));
        m_edits[k]->setGeometry(240, y, 71, 20);
        m_edits[k]->setValidator(TimingLimitRows::makeValidator(m_edits[k]));
        // checkEntries() touches all rows and bnOK, so no text may be set between this connection
        // and the creation of the buttons below.
        connect(m_edits[k], &QLineEdit::textChanged, this, &cSetI3CTimingViolationDlg::checkEntries);
    }
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(330, 50, 581, 251);

    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(10, 320, 911, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    layoutWidget = new QWidget(this);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    layoutWidget->setGeometry(10, 340, 911, 29);
    auto* buttons = new QHBoxLayout(layoutWidget);
    buttons->setObjectName(QStringLiteral("horizontalLayout_5"));
    buttons->setContentsMargins(0, 0, 0, 0);
    bnDefault = makeButton(QStringLiteral("Default"), QStringLiteral(":/icon/res/VAV_BTN_DEFAULT.png"),
                           layoutWidget, "bnDefault", false);
    bnOK = makeButton(QStringLiteral("OK"), QStringLiteral(":/icon/res/VAV_BTN_OK.png"), layoutWidget, "bnOK",
                      true);
    bnCancel = makeButton(QStringLiteral("Cancel"), QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png"),
                          layoutWidget, "bnCancel", true);
    buttons->addWidget(bnDefault);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);

    m_pen = QPen(QBrush(QColor(198, 220, 1)), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QMetaObject::connectSlotsByName(this);

    // The row slots react to clicked(), which setChecked() does not emit, so the enabled state of
    // each field is set here from its box. If showStored() returns false, the dialog starts with
    // the defaults instead.
    if (showStored()) {
        for (int k = 0; k < kRows; ++k)
            m_edits[k]->setEnabled(m_checks[k]->isChecked());
        checkEntries();
    } else {
        applyDefaults();
    }
}

cSetI3CTimingViolationDlg::~cSetI3CTimingViolationDlg() = default;

// The defaults can change boxes as well as texts, so validity is worked out again and the frames
// are repainted.
void cSetI3CTimingViolationDlg::applyDefaults() {
    applyDefaultRows();
    checkEntries();
    update();
}

// An unticked row is valid whatever its field holds. For a ticked one toInt() has to succeed, so
// an empty field is invalid while "120" passes.
bool cSetI3CTimingViolationDlg::rowInvalid(int k) const {
    bool ok = false;
    m_edits[k]->text().toInt(&ok);
    return m_checks[k]->isChecked() && !ok;
}

void cSetI3CTimingViolationDlg::checkEntries() {
    bool valid = true;
    // The loop runs through all rows even after a bad one, so each field gains or loses its red
    // background in the same pass.
    for (int k = 0; k < kRows; ++k) {
        const bool bad = rowInvalid(k);
        valid = valid && !bad;
        m_edits[k]->setStyleSheet(bad ? QStringLiteral("background-color: rgb(255, 160, 160)") : QString());
    }
    bnOK->setEnabled(valid);
}

QRect cSetI3CTimingViolationDlg::pictureRect() const {
    // The label's place inside the group box, taken as a place on the
    // dialog's own surface.
    return label->geometry();
}

// Moves the frames of the ticked rows from picture to dialog coordinates. With the label at (330,
// 50), the frame of row 0 at (35, 90) comes out at (365, 140), its size unchanged.
QVector<QRect> cSetI3CTimingViolationDlg::frameRects() const {
    const QPoint origin = pictureRect().topLeft();
    QVector<QRect> frames;
    for (const auto& f : kFrames)
        if (m_checks[f.row]->isChecked())
            frames.append(f.at.translated(origin));
    return frames;
}

// The picture is painted on the dialog's own surface and scaled to the label's size; the label
// only reserves the place. The frames come after the pixmap, which would otherwise cover them, and
// have no brush so that the names inside stay readable.
void cSetI3CTimingViolationDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(pictureRect(), QPixmap(QStringLiteral(":/image/res/I3C_Timming.PNG")));
    p.setPen(m_pen);
    p.setBrush(Qt::NoBrush);
    for (const QRect& r : frameRects())
        p.drawRect(r);
}

void cSetI3CTimingViolationDlg::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    storeRows();
    accept();
}

// Unticking a row with a bad entry can make OK available again, and the row's frame has to appear
// or vanish, hence both the check and the repaint.
void cSetI3CTimingViolationDlg::rowClicked(int k, bool checked) {
    m_edits[k]->setEnabled(checked);
    checkEntries();
    update();
}
