/*
 * Implements sticky notes that float over a waveform view, with a shared base and a text and a
 * picture variant. Each note edits a record it holds by pointer: typing starts a timer, and
 * commit() writes the fields and then signals the change. Dragging and view changes keep the
 * record's position and time anchor in step with the widget, and drawMark() paints the link from
 * the note to its time span. Derived constructors build their controls between buildHeader() and
 * finishConstruction(), which needs them all in place.
 */
#include "widgets/waveform/LaUserComment.h"

#include "widgets/foundation/NamedObject.h"
#include "widgets/foundation/FontSettings.h"
#include "widgets/waveform/WaveformArea.h"

#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// A picture note holds a picture to look at, not a poster: larger claims in
// a file are treated as a picture that does not decode.
constexpr qint64 kMaxPicturePixels = 16384LL * 16384LL;

// The object name matters beyond styling: connectSlotsByName uses it to find slots such as
// on_bnDock_clicked.
QToolButton* toolButton(QWidget* parent, const char* name, const char* icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(12, 12));
    return b;
}

} // namespace

// Returns a null pixmap for empty, unreadable or oversized data, so callers test isNull() instead
// of an error code.
QPixmap decodeNotePicture(const QByteArray& png) {
    if (png.isEmpty())
        return QPixmap();
    QBuffer buf;
    // QBuffer ignores setData while open, so the bytes go in first.
    buf.setData(png);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "png");
    const QSize s = reader.size();
    // The size is checked before the pixels are decoded, so a huge claim costs no memory. The
    // total counts, not each side: 30000 x 8000 passes at 240 million, 20000 x 20000 fails at 400
    // million. The cast keeps the product from overflowing int.
    if (!s.isValid() || qint64(s.width()) * s.height() > kMaxPicturePixels)
        return QPixmap();
    QImage img;
    if (!reader.read(&img))
        return QPixmap();
    return QPixmap::fromImage(img);
}

LaUserComment::LaUserComment(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent)
    : QWidget(parent, Qt::SubWindow | Qt::WindowStaysOnTopHint), m_pInfo(pInfo), m_pView(pView) {
    setGeometry(rect);
    m_textTimer.setSingleShot(true);
}

// Must run before finishConstruction(), which needs bnDock. The pin icon given here is
// provisional, since setPinIcon() later picks the one matching the record.
void LaUserComment::buildHeader(QVBoxLayout* outer, const char* pinIcon, bool withDeleteText) {
    auto* row = newNamed<QHBoxLayout>("horizontalLayout");
    bnDock = toolButton(this, "bnDock", pinIcon);
    bnMinimize = toolButton(this, "bnMinimize", ":/icon/res/UserCmt_Minimize.png");
    bnDelete = toolButton(this, "bnDelete", ":/icon/res/VAV_BTN_CANCEL.png");
    if (withDeleteText)
        bnDelete->setText(QStringLiteral("..."));
    row->addWidget(bnDock);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(bnMinimize);
    row->addWidget(bnDelete);
    outer->addLayout(row);
}

void LaUserComment::finishConstruction() {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAutoFillBackground(true);
    // The record's stored geometry replaces the rect passed to the constructor.
    setGeometry(QRect(m_pInfo->iX, m_pInfo->iY, m_pInfo->iWidth, m_pInfo->iHeight));
    m_pGrip = new QSizeGrip(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_pGrip, 0, Qt::AlignBottom | Qt::AlignRight);
    m_pGrip->show();
    // Matches slots to children by object name, so every named control must exist by now. A
    // control created later would stay unconnected.
    QMetaObject::connectSlotsByName(this);
    // The title's textChanged slot is already connected, so an unblocked setText would start the
    // timer and report a change nobody made.
    edTitle->blockSignals(true);
    edTitle->setText(m_pInfo->title());
    edTitle->blockSignals(false);
    setPinIcon();
    connect(&m_textTimer, &QTimer::timeout, this, &LaUserComment::on_TextCheckTimer);
    // From here on, resizes and description edits may reach the record.
    m_fConstructed = true;
}

void LaUserComment::setPinIcon() {
    bnDock->setIcon(QIcon(m_pInfo->fPinned ? QStringLiteral(":/icon/res/UserCmt_Pin.png")
                                           : QStringLiteral(":/icon/res/UserCmt_UnPin.png")));
}

// Copies the widget's place into the record. The anchor is the time under the note's left edge,
// and it is left alone when the position was itself computed from the anchor: at 10 time units per
// pixel, rounding to pixels and back could shift it a little on each view change.
void LaUserComment::storeGeometry(bool fWithAnchor) {
    m_pInfo->iX = x();
    m_pInfo->iY = y();
    m_pInfo->iWidth = width();
    m_pInfo->iHeight = height();
    if (fWithAnchor && m_pView) {
        const QPoint p = m_pView->mapFrom(parentWidget(), pos());
        m_pInfo->i64AnchorTS = m_pView->xToTime(p.x());
    }
}

// A pinned note moves sideways with its anchor time and keeps its height on screen. An unpinned
// note stays put and takes the time now beneath it as its anchor, ready for being pinned later.
void LaUserComment::onWfmAreaTSChanged() {
    if (!m_pView)
        return;
    if (m_pInfo->fPinned) {
        const int vx = m_pView->timeToX(m_pInfo->i64AnchorTS);
        const QPoint p = m_pView->mapTo(parentWidget(), QPoint(vx, 0));
        move(p.x(), y());
        storeGeometry(false);
    } else {
        storeGeometry(true);
    }
}

void LaUserComment::on_edTitle_editingFinished() {
    commit();
}
// Return also makes QLineEdit emit editingFinished, so commit() can run twice; the second run
// stores the same text again.
void LaUserComment::on_edTitle_returnPressed() {
    commit();
}
// Each keystroke restarts the wait: keys at 0, 300 and 600 ms give one commit at about 1100 ms.
void LaUserComment::on_edTitle_textChanged(QString) {
    m_textTimer.start(500);
}
void LaUserComment::on_TextCheckTimer() {
    commit();
}

// Stopping the timer first drops a pending timeout that would commit again. The signal comes last,
// so receivers see the title and the subclass's fields already stored.
void LaUserComment::commit() {
    m_textTimer.stop();
    m_pInfo->setTitle(edTitle->text());
    commitExtra();
    emit sig_DataChanged();
}

void LaUserComment::on_bnDock_clicked() {
    m_pInfo->fPinned = m_pInfo->fPinned ? 0 : 1;
    setPinIcon();
}

// The record survives with iShow cleared, which also makes drawMark() leave out the leader line
// but still draw the frame.
void LaUserComment::on_bnMinimize_clicked() {
    m_pInfo->iShow = 0;
    hide();
    if (m_pView)
        m_pView->update();
    emit sig_DataChanged();
}

// Only asks for removal. The button's click is still being handled, so a receiver should destroy
// the note with deleteLater().
void LaUserComment::on_bnDelete_clicked() {
    emit sig_CommentDelete(this);
}

void LaUserComment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 179));
    p.setPen(QColor(86, 86, 86));
    // A one-pixel outline extends one past the rectangle's size: for a width of 100 the rectangle
    // is 99 wide and its sides land on columns 0 and 99.
    p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)).adjusted(0, 0, -1, -1));
}

void LaUserComment::enterEvent(QEvent*) {
    setCursor(Qt::OpenHandCursor);
}
void LaUserComment::leaveEvent(QEvent*) {
    unsetCursor();
}

void LaUserComment::mousePressEvent(QMouseEvent* e) {
    setCursor(Qt::ClosedHandCursor);
    m_ptGrab = e->localPos().toPoint();
    m_fDragging = true;
}

void LaUserComment::mouseMoveEvent(QMouseEvent* e) {
    if (!m_fDragging)
        return;
    // Keeps the grabbed point under the cursor: a note at x 100, grabbed at 10 with the pointer
    // now at local 25, moves to 115.
    move(mapToParent(e->pos() - m_ptGrab));
    if (m_pView)
        m_pView->update();
    // Takes a new anchor even when pinned; otherwise the next view change would pull the note
    // back.
    storeGeometry(true);
}

void LaUserComment::mouseReleaseEvent(QMouseEvent*) {
    setCursor(Qt::OpenHandCursor);
    m_fDragging = false;
}

void LaUserComment::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // An early resize would overwrite the stored size before it has been applied.
    if (!m_fConstructed)
        return;
    m_pInfo->iWidth = width();
    m_pInfo->iHeight = height();
    if (m_pView)
        m_pView->update();
}

void LaUserComment::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_pGrip && !m_pGrip->isVisible())
        m_pGrip->show();
}

void LaUserComment::keyPressEvent(QKeyEvent* e) {
    // Accepting the key stops it from travelling on to the parent widget.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Mixes pInfo with this widget's own geometry, so the caller must pass this note's record.
void LaUserComment::drawMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 i64ViewStart,
                             quint64 i64ViewEnd, int iYOffset, QRect rcArea, WaveformArea* pView) {
    const int L = rcArea.left(), R = rcArea.right();
    const int W = R - L + 1;
    // An empty span or area places nothing.
    if (W <= 0 || i64ViewEnd <= i64ViewStart || !pView)
        return;
    const double S = double(i64ViewEnd - i64ViewStart);
    // Limits far-off marks to a fifth of the width beyond either side, which also keeps the
    // conversion to int in range.
    auto clampX = [&](double x) { return int(qBound(L - 0.2 * W, x, R + 0.2 * W)); };
    // Converts before subtracting, because an unsigned difference would wrap for times ahead of
    // the view start. With L 0, W 1000 and a view of 5000 to 15000, time 7000 lands at x 200.
    auto xOf = [&](quint64 t) { return L + (double(t) - double(i64ViewStart)) / (S / W); };
    const int xs = clampX(xOf(pInfo->i64StartTS));
    const int xe = clampX(xOf(pInfo->i64EndTS));
    const double mid = (double(pInfo->i64StartTS) + double(pInfo->i64EndTS)) / 2;
    const int xm = clampX(L + W * ((mid - double(i64ViewStart)) / S));
    const int top = pInfo->iAreaTop + iYOffset;
    const int ym = (2 * top + pInfo->iAreaHeight) / 2;
    const quint32 c = noteColor(pInfo->iColorIdx);
    painter->save();
    painter->setPen(QPen(QColor(QRgb(c)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    if (pInfo->iShow) {
        const QPoint centre = pView->mapFrom(parentWidget(), geometry().center());
        painter->drawLine(xm, ym, centre.x(), centre.y());
        const double dx = centre.x() - xm, dy = centre.y() - ym;
        // The barbs are 15 pixels long, so a shorter leader gets no arrowhead. They start at the
        // mark and open towards the note, making the arrow point at the mark.
        if (std::hypot(dx, dy) > 15) {
            const double a = std::atan2(dy, dx);
            for (double turn : {15.0, -15.0}) {
                const double b = a + qDegreesToRadians(turn);
                painter->drawLine(QPointF(xm, ym), QPointF(xm + 15 * std::cos(b), ym + 15 * std::sin(b)));
            }
        }
    }
    // The frame needs overlap in time and at least one pixel of width: at 10 units per pixel, a
    // span of 7000 to 7005 gives xs equal to xe and draws nothing.
    if (i64ViewEnd >= pInfo->i64StartTS && pInfo->i64EndTS >= i64ViewStart && xe > xs &&
        top <= rcArea.height() && top + pInfo->iAreaHeight >= 0 && pInfo->iAreaHeight > 0)
        painter->drawRect(
            QRect(QPoint(xs, top), QPoint(xe - 1, top + pInfo->iAreaHeight - 1)).adjusted(0, 0, -1, -1));
    painter->restore();
}

// ---- text note ----

LaUserComment_Text::LaUserComment_Text(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent)
    : LaUserComment(pInfo, rect, pView, parent) {
    setObjectName(QStringLiteral("LaUserComment_Text"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* outer = newNamed<QVBoxLayout>("verticalLayout", this);
    outer->setSpacing(2);
    outer->setContentsMargins(7, 5, 7, 0);
    buildHeader(outer, ":/icon/res/UserCmt_Pin.png", true);
    edTitle = newNamed<QLineEdit>("edTitle", this);
    edTitle->setFont(QFont(QStringLiteral("Arial"), 10));
    edTitle->setStyleSheet(QStringLiteral("min-height: 20px;"));
    edTitle->setMaxLength(32);
    outer->addWidget(edTitle);
    edDescription = newNamed<QPlainTextEdit>("edDescription", this);
    // Filled before finishConstruction() connects the slots, so loading the text does not count as
    // an edit.
    edDescription->setPlainText(pInfo->description());
    outer->addWidget(edDescription);
    finishConstruction();
    applyFont();
}

void LaUserComment_Text::applyFont() {
    edTitle->setFont(getFontSetting(FONT_USER_NOTE));
    edDescription->setFont(getFontSetting(FONT_USER_NOTE));
}

// Shares the title's timer, so edits to both fields are stored by one commit.
void LaUserComment_Text::on_edDescription_textChanged() {
    if (m_fConstructed)
        m_textTimer.start(500);
}

void LaUserComment_Text::commitExtra() {
    m_pInfo->setDescription(edDescription->toPlainText());
}

// ---- picture note ----

LaUserComment_Pic::LaUserComment_Pic(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent)
    : LaUserComment(pInfo, rect, pView, parent) {
    setObjectName(QStringLiteral("LaUserComment_Pic"));
    setWindowTitle(QStringLiteral("Form"));
    auto* outer = newNamed<QVBoxLayout>("verticalLayout", this);
    outer->setSpacing(5);
    outer->setContentsMargins(7, 5, 7, 0);
    buildHeader(outer, ":/icon/res/UserCmt_UnPin.png", false);
    auto* row = newNamed<QHBoxLayout>("horizontalLayout_3");
    edTitle = newNamed<QLineEdit>("edTitle", this);
    edTitle->setFont(QFont(QStringLiteral("Arial")));
    edTitle->setStyleSheet(QStringLiteral("min-height: 20px;"));
    edTitle->setMaxLength(32);
    bnOpenFile = toolButton(this, "bnOpenFile", ":/icon/res/VAV_Open.png");
    row->addWidget(edTitle);
    row->addWidget(bnOpenFile);
    outer->addLayout(row);
    wdDraw = newNamed<QWidget>("wdDraw", this);
    wdDraw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(wdDraw);
    m_picture = QPixmap(QStringLiteral(":/icon/res/UserPic_None.png"));
    fNoPicture = true;
    if (pInfo->iDataSize != 0 && !pInfo->data.isEmpty())
        loadPictureFromRecord();
    finishConstruction();
    applyFont();
}

void LaUserComment_Pic::applyFont() {
    edTitle->setFont(getFontSetting(FONT_USER_NOTE));
}

// fNoPicture now means only that the record held data. If decoding fails, the pixmap is null and
// paintEvent() draws just the border, without the placeholder.
void LaUserComment_Pic::loadPictureFromRecord() {
    m_picture = decodeNotePicture(m_pInfo->data);
    fNoPicture = false;
    update();
}

// Converts the file to PNG, the format decodeNotePicture() reads. Failures return before the
// record is touched, so the old picture stays; on success the display is reloaded from the stored
// bytes.
bool LaUserComment_Pic::loadPictureFile(const QString& path) {
    QImage img;
    if (path.isEmpty() || !img.load(path))
        return false;
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        return false;
    m_pInfo->setData(png);
    loadPictureFromRecord();
    emit sig_DataChanged();
    return true;
}

void LaUserComment_Pic::on_bnOpenFile_clicked() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Select a Picture File"), QString(),
                                                      tr("Images (*.png *.xpm *.jpg)"));
    // Cancelling the dialog gives an empty path, which is rejected there without any change.
    loadPictureFile(path);
}

void LaUserComment_Pic::paintEvent(QPaintEvent* e) {
    // The base's painter is destroyed on return, which matters because a widget takes only one
    // active painter at a time.
    LaUserComment::paintEvent(e);
    QPainter p(this);
    const QRect R = wdDraw->geometry();
    p.setPen(QColor(128, 128, 128));
    p.drawRect(R.adjusted(0, 0, -1, -1));
    const QRect I = R.adjusted(1, 1, -1, -1);
    if (fNoPicture) {
        p.fillRect(I, Qt::white);
        // The placeholder is centred at its own size: with an inner area from 10 to 109 and a
        // 21-pixel picture, it starts at 49.
        p.drawPixmap((I.left() + I.right()) / 2 - (m_picture.width() - 1) / 2,
                     (I.top() + I.bottom()) / 2 - (m_picture.height() - 1) / 2, m_picture);
    } else if (!m_picture.isNull()) {
        // Stretches the picture to fill the area, without keeping its proportions.
        p.drawPixmap(I, m_picture);
    }
}
