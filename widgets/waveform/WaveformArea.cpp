/*
 * Holds the waveform view together: it creates the helper parts, lays out the regions and corner
 * buttons, and hands input events to m_pInput. The parts share the geometry in m_map, the buttons
 * in m_state and the capture session, which belongs to the caller. A size change leads through
 * relayout to layoutRegions, placeCornerButtons and then sig_DisplayRangeChange. Painting draws a
 * background and an overlay image, or the stored snapshot while the map is frozen. Construction
 * order matters, because some parts look up others and the layout needs the form and the buttons
 * to exist.
 */
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformReadout.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "widgets/waveform/WaveformRuler.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "widgets/waveform/WaveformLabelSets.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformMenus.h"
#include "widgets/waveform/WaveformScrollBars.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformNotes.h"
#include "widgets/waveform/LaUserComment.h"

#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/HintMsgWidget.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/MySeparateAction.h"
#include "widgets/waveform/VqGReplay.h"
#include "engine/waveform/TimeBase.h"
#include "ui_WaveformArea.h"

#include <QEvent>
#include <QGestureEvent>
#include <QThread>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cstring>

namespace {

// Makes a 26 x 26 button at the origin; layoutRegions or placeCornerButtons moves it to its real
// place.
QToolButton* cornerButton(QWidget* parent, const QString& icon, const QString& tip, const QString& style) {
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon(icon)); // a missing picture leaves the button plain
    b->setToolTip(tip);
    b->setStyleSheet(style);
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(0, 0, 26, 26);
    return b;
}

} // namespace

WaveformArea::WaveformArea(bool fEmbedded, int iChCount_, int iPodCount_, QWidget* parent,
                           LaCaptureSession& session)
    : QWidget(parent), m_pSession(&session), m_rows(session, m_map, *this, fEmbedded), ui(new Ui::WaveformArea),
      m_fEmbedded(fEmbedded) {
    // The readout first: the menus and the input ask it for the range box.
    m_pReadout = std::make_unique<WaveformReadout>(this);
    m_pNotes = new WaveformNotes(this);
    // The label operations before the label sets and the menus, which hold
    // the label signals through them.
    m_pLabelOps = new WaveformLabelOperations(this);
    m_pLabelSets = new WaveformLabelSets(this);
    m_pCursorSearch = new WaveformCursorSearch(this);
    m_pMenus = new WaveformMenus(this);
    m_pScrollBars = new WaveformScrollBars(this);
    m_pDecodeControls = new WaveformDecodeControls(this);
    m_pZoomWindow = std::make_unique<WaveformZoomWindow>(this);
    m_pInfoColumns = std::make_unique<WaveformInfoColumns>(this);
    m_pScopeRows = std::make_unique<WaveformScopeRows>(this);
    m_pRowPainter = std::make_unique<WaveformRowPainter>(this);
    m_pRuler = std::make_unique<WaveformRuler>(this);
    m_pInput = std::make_unique<WaveformInput>(this);
    // These parts need others that are constructed after them, so the links are made in a second
    // step once the whole set exists. A new part that needs a later one belongs here, too.
    m_pLabelOps->bindLaterParts(*m_pScrollBars, *m_pLabelSets, *m_pDecodeControls);
    m_pMenus->bindLaterParts(*m_pInput);
    m_pReadout->bindLaterParts(*m_pScopeRows);
    m_pInfoColumns->bindLaterParts(*m_pScopeRows);
    m_pScopeRows->bindLaterParts(*m_pRowPainter, *m_pInput);
    m_pZoomWindow->bindLaterParts(*m_pRowPainter);
    buildCatalogue();
    i64PrevTrigCursor = m_pSession->cursorInfo.i64Pos[kTriggerCursor];
    m_pSession->setEmbedded(fEmbedded);
    connect(m_pSession, &LaCaptureSession::sig_LabelUpdate, this, &WaveformArea::sig_LabelUpdate);
    connect(m_pSession, &LaCaptureSession::sig_UpdateDecodeReport, this,
            &WaveformArea::sig_UpdateDecodeReport);
    connect(m_pSession, &LaCaptureSession::sig_UpdateDecodeProgress, this,
            &WaveformArea::sig_UpdateDecodeProgress);
    connect(m_pSession, &LaCaptureSession::sig_SetToolbarDisable, this, &WaveformArea::sig_SetToolbarDisable);
    connect(m_pSession, &LaCaptureSession::sig_ShowLastSelectedReport, this,
            &WaveformArea::sig_ShowLastSelectedReport);
    connect(m_pSession, &LaCaptureSession::sig_Exception, m_pDecodeControls,
            &WaveformDecodeControls::onDecodeException);
    // When decoding ends, the view repaints to show the results. The edit buttons are enabled only
    // while the session is not busy.
    connect(m_pSession, &LaCaptureSession::sig_DecodeBusy, this, [this](bool fBusy) {
        if (!fBusy)
            update();
        m_pDecodeControls->setEditButtonsEnabled(!fBusy);
    });

    // The form's widgets exist from here on. The parts above are constructed earlier, so their
    // constructors cannot use them.
    ui->setupUi(this);
    m_rows.attach(ui->wdLabelArea, ui->wdHScrollBar, ui->wdVScrollBar, new QTimer(this));
    // Mouse events over the label area and the horizontal scroll bar go to the view itself, where
    // m_pInput handles them. The vertical scroll bar keeps its own mouse handling.
    ui->wdLabelArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->wdHScrollBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    iChCount = iChCount_;
    iPodCount = iPodCount_;
    m_pSession->setChannelCount(iChCount);
    m_state.fStackedScopeNumbering = false;

    // Has to come after iChCount is set, which sizes the add menu, and before the first relayout,
    // which moves the comment button without a null test.
    buildCornerButtons();

    // An embedded view shows just the first info column. Otherwise settings 11 to 14 decide on
    // columns 0 to 3. This is settled before the relayout below, which gives hidden columns empty
    // rectangles.
    if (m_fEmbedded) {
        m_map.fInfoShown[0] = true;
        m_map.fInfoShown[1] = m_map.fInfoShown[2] = m_map.fInfoShown[3] = false;
    } else {
        for (int k = 0; k < 4; ++k)
            m_map.fInfoShown[k] = getEnvSetting(11 + k).toInt() != 0;
    }

    if (parentWidget() && parentWidget()->size() != szLastLayout)
        relayout(false);

    // sliderMoved and actionTriggered report user actions and stay silent when code calls
    // setValue. The vertical bar's valueChanged also fires when code changes the value, so
    // onVScroll has to expect both.
    connect(ui->wdHScrollBar, &QScrollBar::sliderMoved, m_pScrollBars, &WaveformScrollBars::onHScrollBarDragged);
    connect(ui->wdHScrollBar, &QScrollBar::actionTriggered, m_pScrollBars,
            &WaveformScrollBars::onHScrollBarAction);
    connect(ui->wdVScrollBar, &QScrollBar::valueChanged, m_pScrollBars, &WaveformScrollBars::onVScroll);
    ui->wdVScrollBar->setSingleStep(50);
    ui->wdVScrollBar->setPageStep(250);
    connect(m_rows.vScrollTimer(), &QTimer::timeout, m_pScrollBars, &WaveformScrollBars::onVScrollTimer);
    ui->wdHScrollBar->setEnabled(false);
    ui->wdVScrollBar->setEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    m_state.pCommentBtn->setMenu(m_pNotes->noteMenu());
    m_pNotes->onReloadUserCommentMenu();
    grabGesture(Qt::PinchGesture);
    // The view sizes itself from its parent, so it watches the parent's resize events in
    // eventFilter.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

// Follows the parent's size without consuming the event: the result is that of the base class, so
// the parent still handles its own resize.
bool WaveformArea::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize)
        relayout(false);
    return QWidget::eventFilter(watched, e);
}

WaveformArea::~WaveformArea() {
    // The windows are the sub-window's children but read our records.
    m_pNotes->deleteNoteWidgets();
    m_rows.deleteWidgets();
    // A host made the view's child goes now, not again with the session.
    for (int i = 0; i < m_pSession->labels().count(); ++i)
        if (LaDecodeHandler* h = m_pSession->labels().decoder(i); h && h->parent() == this)
            m_pSession->deleteDecodeHandler(i);
    delete ui;
}

// Creates the buttons for the view's kind: an embedded view gets stop and decode, the other kind
// gets add and delete label. The pair that does not apply is not created, so code that uses these
// buttons tests m_fEmbedded first.
void WaveformArea::buildCornerButtons() {
    const QString style = m_fEmbedded
                              ? QStringLiteral("QWidget:!hover{background-color:rgba(203, 230, 230, 100);}")
                              : QStringLiteral("QWidget:!hover{background-color:rgba(200, 229, 255, 100);}");
    m_state.pZoomInBtn = cornerButton(this, QStringLiteral(":/icon/res/ZoomIn.png"), tr("Zoom In"), style);
    m_state.pZoomOutBtn = cornerButton(this, QStringLiteral(":/icon/res/ZoomOut.png"), tr("Zoom Out"), style);
    connect(m_state.pZoomInBtn, &QToolButton::clicked, this, &WaveformArea::onZoomBtnClicked);
    connect(m_state.pZoomOutBtn, &QToolButton::clicked, this, &WaveformArea::onZoomBtnClicked);
    if (m_fEmbedded) {
        // Their slots come with decoding.
        m_state.pStopDecodeBtn =
            cornerButton(this, QStringLiteral(":/icon/res/BusStop.png"), tr("Stop Decoding"), style);
        m_state.pDecodeBtn = cornerButton(this, QStringLiteral(":/icon/res/BusRefresh.png"), tr("Decode"), style);
        connect(m_state.pDecodeBtn, &QToolButton::clicked, m_pDecodeControls, &WaveformDecodeControls::onRefreshDecode);
        connect(m_state.pStopDecodeBtn, &QToolButton::clicked, this, &WaveformArea::onForceStopDecode);
    } else {
        m_state.pAddLabelBtn =
            cornerButton(this, QStringLiteral(":/icon/res/VAV_AddLabel.png"), tr("Add Label"), style);
        m_state.pDelLabelBtn =
            cornerButton(this, QStringLiteral(":/icon/res/VAV_DelLabel.png"), tr("Delete Label"), style);
        buildAddMenu();
        m_state.pAddLabelBtn->setMenu(pAddMenu);
        m_state.pAddLabelBtn->setPopupMode(QToolButton::InstantPopup);
        // Sub-menu actions reach the add menu's triggered as well.
        connect(pAddMenu, &QMenu::triggered, m_pLabelOps, &WaveformLabelOperations::onAddMenuSelected);
        connect(m_state.pDelLabelBtn, &QToolButton::clicked, m_pLabelOps, &WaveformLabelOperations::onDeleteBnClicked);
    }
    m_state.pCommentBtn = cornerButton(this, QStringLiteral(":/icon/res/AddCmt_Text.png"), tr("Comment"), style);
    m_state.pCommentBtn->setIconSize(QSize(24, 24));
    // Clicks on this button reach the view instead, so the button does not open its menu by
    // itself.
    m_state.pCommentBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Fills the add menu. An action's data tells the common triggered slot what was chosen: an int up
// to 64 is a number of labels, 20480 the parallel bus, 1280 the CSV import, and a string the
// display name of a decoder.
void WaveformArea::buildAddMenu() {
    pAddMenu = new QMenu(this);
    // Offers powers of two up to the channel count, at most 64: with 34 channels the entries are
    // 1, 2, 4, 8, 16 and 32.
    for (int n = 1; n <= iChCount && n <= 64; n *= 2) {
        QAction* a = pAddMenu->addAction(tr("Add Label") + tr(" x %1").arg(n));
        a->setData(n);
        addLabelActions << a;
    }
    pAddParallelBusAction = pAddMenu->addAction(tr("Add Parallel Bus"));
    pAddParallelBusAction->setData(20480);
    const DecoderPluginLists& plugins = decoderPluginLists();
    if (!plugins.isEmpty()) {
        pProtocolMenu = pAddMenu->addMenu(tr("Add Protocol Decode"));
        // 64 is the code just before 'A'. A caption is added when a name's first letter is beyond
        // the last caption, so the names need to come in alphabetical order: CAN, I2C, I2S gives
        // the captions C and I. A letter lower than the last caption gets none, nor does an empty
        // name, which counts as 0.
        int caption = 64; // entries starting with a digit get no caption
        for (const QString& name : plugins.displayNames) {
            const int c = name.isEmpty() ? 0 : name.at(0).toUpper().unicode();
            if (c > caption) {
                caption = c;
                pProtocolMenu->addAction(new MySeparateAction(QString(QChar(c)), pProtocolMenu));
            }
            pProtocolMenu->addAction(name)->setData(name);
        }
    }
    m_pLabelSets->setSaveRecallMenu(pAddMenu->addMenu(tr("Label Save/Recall")));
    pImportCsvAction = pAddMenu->addAction(tr("Import from CSV"));
    pImportCsvAction->setData(1280);
    m_pLabelSets->buildNameEdit();
    m_pLabelSets->onUpdateLabelSaveRecallList();
}

// Sets the texts again that were made in code, which retranslateUi does not know. The branches
// follow buildCornerButtons, as the buttons and menu of the other kind of view do not exist.
void WaveformArea::retranslateTexts() {
    ui->retranslateUi(this);
    if (m_fEmbedded) {
        m_state.pStopDecodeBtn->setToolTip(tr("Stop Decoding"));
        m_state.pDecodeBtn->setToolTip(tr("Decode"));
    } else {
        // The label count is read back from the action's data, so it need not be parsed out of the
        // old text.
        for (QAction* a : addLabelActions)
            a->setText(tr("Add Label") + tr(" x %1").arg(a->data().toInt()));
        pAddParallelBusAction->setText(tr("Add Parallel Bus"));
        pImportCsvAction->setText(tr("Import from CSV"));
        // The protocol menu exists only if decoder plug-ins were found when the add menu was
        // built.
        if (pProtocolMenu)
            pProtocolMenu->setTitle(tr("Add Protocol Decode"));
        m_pLabelSets->saveRecallMenu()->setTitle(tr("Label Save/Recall"));
        m_pLabelSets->onUpdateLabelSaveRecallList();
    }
    m_state.pCommentBtn->setToolTip(tr("Comment"));
    m_state.pZoomInBtn->setToolTip(tr("Zoom In"));
    m_state.pZoomOutBtn->setToolTip(tr("Zoom Out"));
}

void WaveformArea::setDeviceInfo(int iChCount_, int iPodCount_, bool fNumbering) {
    iChCount = iChCount_;
    m_pSession->setChannelCount(iChCount);
    iPodCount = iPodCount_;
    m_state.fStackedScopeNumbering = fNumbering;
    // The menu actions belong to the GUI thread. A call from another thread updates the counts and
    // the session but leaves the texts as they are.
    if (!m_fEmbedded && thread() == QThread::currentThread()) {
        for (QAction* a : addLabelActions)
            a->setText(tr("Add Label") + tr(" x %1").arg(a->data().toInt()));
        pAddParallelBusAction->setText(tr("Add Parallel Bus"));
    }
}

QSize WaveformArea::layoutSize() const {
    // A top-level view lays itself out as if its parent were one pixel larger.
    return parentWidget() ? parentWidget()->size() : size() + QSize(1, 1);
}

// Lays the view out for the current parent size. Without fForce an unchanged size returns at once
// and sends no signal, so a change of column settings has to force it.
void WaveformArea::relayout(bool fForce) {
    const QSize ps = layoutSize();
    if (!fForce && ps == szLastLayout)
        return;
    // Stored before anything moves, so an unforced call arriving during the layout with the same
    // size does nothing.
    szLastLayout = ps;
    const int pw = ps.width() - 1, ph = ps.height() - 1;
    if (parentWidget())
        setGeometry(QRect(QPoint(1, 1), QPoint(pw - 1, ph - 1)));
    layoutRegions(ps);
    placeCornerButtons();
    // Sent last, so receivers find the new regions and span in place.
    emit sig_DisplayRangeChange();
}

// Computes the regions from left to right: label area, its strip, the shown info columns with
// their strips, then the waveform. With a label width of 100 the label covers 2 to 101 and its
// strip 102 to 109. An info column 60 wide then covers 109 to 168 and its strip 168 to 175, so the
// waveform starts at 175. Neighbours from the first info column on share one pixel column.
void WaveformArea::layoutRegions(const QSize& ps) {
    const int pw = ps.width() - 1, ph = ps.height() - 1;
    const int hb = ui->wdHScrollBar->sizeHint().height();
    const int vw = ui->wdVScrollBar->sizeHint().width();
    m_map.rcHeader = QRect(QPoint(1, 1), QPoint(pw - 2, hb - 1));
    m_map.rcRuler = QRect(QPoint(1, hb), QPoint(pw - 2, 2 * hb + 1));
    const int y0 = 2 * hb + 1, y1 = ph - hb - 2;
    m_map.rcRowBand = QRect(QPoint(2, y0), QPoint(pw - 2, y1));
    m_map.rcLabel = QRect(QPoint(2, y0), QPoint(2 + m_map.iLabelWidth - 1, y1));
    ui->wdLabelArea->setGeometry(m_map.rcLabel);
    m_map.rcLabelStrip = QRect(QPoint(m_map.rcLabel.right() + 1, y0), QPoint(m_map.rcLabel.right() + 8, y1));
    int x = m_map.rcLabelStrip.right(); // each region begins on the last pixel of the one before
    for (int k = 0; k < 4; ++k) {
        // A hidden column gets null rectangles and leaves x unchanged, so the next region closes
        // the gap.
        if (!m_map.fInfoShown[k]) {
            m_map.rcInfo[k] = m_map.rcInfoStrip[k] = QRect();
            continue;
        }
        m_map.rcInfo[k] = QRect(QPoint(x, y0), QPoint(x + m_map.iInfoWidth[k] - 1, y1));
        m_map.rcInfoStrip[k] =
            QRect(QPoint(m_map.rcInfo[k].right(), y0), QPoint(m_map.rcInfo[k].right() + 7, y1));
        x = m_map.rcInfoStrip[k].right();
    }
    // In a window too narrow for the columns, the waveform keeps a width of one pixel instead of a
    // negative one.
    const int right = qMax(x, pw - vw - 3);
    m_map.rcWave = QRect(QPoint(x, y0), QPoint(right, y1));
    m_map.rcHScroll = QRect(QPoint(m_map.rcWave.left(), y1), QPoint(m_map.rcWave.right(), ph - 3));
    m_map.rcVScroll = QRect(QPoint(m_map.rcWave.right(), y0), QPoint(m_map.rcWave.right() + vw - 1, y1));
    ui->wdHScrollBar->setGeometry(m_map.rcHScroll);
    ui->wdVScrollBar->setGeometry(m_map.rcVScroll);
    const int vx = m_map.rcVScroll.left(), hy = m_map.rcHScroll.top();
    // The comment button is 26 pixels square and sits one step above the zoom-in button. A step is
    // 34 pixels, the button plus a gap of 8; an embedded view stacks stop and decode one and two
    // steps further up.
    m_map.rcComment = QRect(QPoint(vx - 34, hy - 68), QPoint(vx - 9, hy - 43));
    m_state.pCommentBtn->setGeometry(m_map.rcComment);
    if (m_fEmbedded) {
        m_state.pStopDecodeBtn->setGeometry(m_map.rcComment.translated(0, -34));
        m_state.pDecodeBtn->setGeometry(m_map.rcComment.translated(0, -68));
    }
    // The visible span depends on the waveform's rectangle, so it is worked out after rcWave is
    // final.
    recomputeSpan();
}

void WaveformArea::placeCornerButtons() {
    const int rb = m_map.rcRowBand.bottom();
    const int ax = m_map.rcWave.right(), lx = m_map.rcLabel.right();
    // Places two buttons as a pair. It does nothing if one of them is missing or if both already
    // sit where they belong, which spares needless moves and show calls.
    auto place = [](QToolButton* a, const QRect& ra, QToolButton* b, const QRect& rb_) {
        if (!a || !b || (a->geometry() == ra && b->geometry() == rb_))
            return;
        a->setGeometry(ra);
        b->setGeometry(rb_);
        a->show();
        b->show();
    };
    place(m_state.pZoomInBtn, QRect(QPoint(ax - 34, rb - 34), QPoint(ax - 9, rb - 9)), m_state.pZoomOutBtn,
          QRect(QPoint(ax - 68, rb - 34), QPoint(ax - 43, rb - 9)));
    // Delete sits in the lower right corner of the label area with add to its left, so both follow
    // a change of the label width.
    if (!m_fEmbedded)
        place(m_state.pDelLabelBtn, QRect(QPoint(lx - 34, rb - 34), QPoint(lx - 9, rb - 9)), m_state.pAddLabelBtn,
              QRect(QPoint(lx - 68, rb - 34), QPoint(lx - 43, rb - 9)));
}

void WaveformArea::applyInfoColumnSettings() {
    for (int k = 0; k < 4; ++k)
        m_map.fInfoShown[k] = m_fEmbedded ? k == 0 : getEnvSetting(11 + k).toInt() != 0;
    // The parent's size has not changed here, so an unforced relayout would return without using
    // the new columns.
    relayout(true);
    update();
}

// Searches the ancestors, not the widget itself, for the accessible name that marks a sub-window.
// Without a match it returns the widget it was given, so the result is null only for a null
// argument.
QWidget* WaveformArea::findParentSubWindow(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->accessibleName() == QLatin1String("VirtualSubWindow"))
            return w;
    return widget;
}

void WaveformArea::showHintMessage(const QString& text) {
    QWidget* main = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->accessibleName() == QLatin1String("SXAMainWindow")) {
            main = w;
            break;
        }
    // Without a main window among the ancestors the message is dropped silently.
    if (!main)
        return;
    auto* hint = new HintMsgWidget(main);
    hint->setMessage(text, QString(), QString(), QString());
    setWidgetColors(hint, Qt::black, Qt::lightGray);
    moveWidgetCenterTo(hint, main->mapToGlobal(main->rect().center()));
    hint->show();
}

bool WaveformArea::event(QEvent* e) {
    if (e->type() == QEvent::Gesture)
        return m_pInput->gestureEvent(static_cast<QGestureEvent*>(e));
    if (e->type() == QEvent::Type(QEvent::User + 3)) { // 1003: decode all rows
        // While the map is frozen the request is accepted but no decode runs, and it is not
        // repeated later from here.
        if (!m_map.fFrozen) {
            m_pSession->runDecode(-1);
            update();
        }
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void WaveformArea::paintEvent(QPaintEvent*) {
    // Catches a size change that has not been laid out yet, so that the layers below are drawn
    // with matching regions.
    if (layoutSize() != szLastLayout)
        relayout(true); // tells sig_DisplayRangeChange
    QPainter painter(this);
    // While frozen, the view shows the stored picture as long as it fits the present size exactly;
    // the rows are not drawn.
    if (m_map.fFrozen && !pmSnapshot.isNull() && pmSnapshot.size() == size()) {
        painter.drawPixmap(0, 0, pmSnapshot);
        return;
    }
    // The image starts with undefined pixels, so drawLayers has to cover the whole background. The
    // overlay is cleared to transparent and painted on top.
    QImage background(size(), QImage::Format_RGB32); // opaque: the highlight XORs it
    QImage overlay(size(), QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    drawLayers(background, overlay);
    painter.drawImage(0, 0, background);
    painter.drawImage(0, 0, overlay);
    // Reached while frozen only if the snapshot is missing or has another size. The message is for
    // the second case.
    if (m_map.fFrozen && !pmSnapshot.isNull())
        drawSizeMessage(painter);
}

void WaveformArea::drawSizeMessage(QPainter& painter) {
    const QString text = tr("Previous captured waveform display disabled due to windows size changed") + "!";
    QFont font(QStringLiteral("Arial"), 12);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text) + 20, h = fm.height();
    const int hb = m_map.rcHScroll.height();
    // Centres the box on the waveform but never lets it start left of it. For a waveform from 200
    // to 399 and a box 500 wide, the centred start would be 299 - 250 = 49, so 200 is used and the
    // text runs out to the right.
    const int x = qMax(m_map.rcWave.left(), m_map.rcWave.center().x() - w / 2);
    const int bottom = m_map.rcWave.bottom() - hb - 11;
    const QRect box(x, bottom - h + 1, w, h);
    painter.fillRect(box, Qt::lightGray);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

void WaveformArea::onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                                    const char** pszDecodeName, const char** pszDisplayName,
                                    bool fDoAnalysis) {
    m_pLabelOps->onLabelChangedEx(bLabelData, iDecodeCount, pSetting, pszDecodeName, pszDisplayName,
                                  fDoAnalysis);
}

// Presses over the label area, the horizontal scroll bar and the comment button also arrive here,
// since those widgets let mouse events through.
void WaveformArea::mousePressEvent(QMouseEvent* e) {
    m_pInput->mousePressEvent(e);
}

void WaveformArea::mouseMoveEvent(QMouseEvent* e) {
    m_pInput->mouseMoveEvent(e);
}

void WaveformArea::mouseReleaseEvent(QMouseEvent* e) {
    m_pInput->mouseReleaseEvent(e);
}

void WaveformArea::wheelEvent(QWheelEvent* e) {
    m_pInput->wheelEvent(e);
}

// Keys that the input part does not use go to the base class, which ignores them so that they can
// reach the parent widget.
void WaveformArea::keyPressEvent(QKeyEvent* e) {
    if (!m_pInput->keyPressEvent(e))
        QWidget::keyPressEvent(e);
}
