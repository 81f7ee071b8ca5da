/*
 * Draws several time series in one plot and lets the mouse pan and zoom it. Each paint asks
 * currentWindow() for the time and value range of the current mode, hands it to every visible
 * trace and strokes the result. In the following modes a timer triggers the repaints, and the
 * painted window is stored in m_windowStart and m_windowEnd, from which the mouse handlers start.
 * A drag, its inertia or the wheel moves that window and fixes the mode to ViewSelectedRange.
 * m_traces, m_lines and buttons are parallel lists, sharing one index per series. record(),
 * lineRecord() and restore() carry the settings through byte records of fixed layout.
 */
#include "VqGraphicView.h"

#include "VqGraphicSettingDlg.h"
#include "engine/foundation/Formatting.h"
#include "engine/pa/chart/GraphicTrace.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

// Outside any namespace, as Qt requires.
static void initChartIcons() {
    // A local static is initialised once, so later views do not register the resource again.
    static const bool once = [] {
        Q_INIT_RESOURCE(waveform);
        return true;
    }();
    (void)once;
}

namespace {

// Collects a trace's path and strokes it in one go with the current pen.
class PolylinePainter : public GraphicPainter {
public:
    void moveTo(int x, int y) override {
        // While the trace is still drawing there is no painter yet, so this neither draws nor
        // clears.
        flush();
        m_points.append(QPoint(x, y));
    }
    void lineTo(int x, int y) override { m_points.append(QPoint(x, y)); }
    // Call after the trace's draw(): only now is the painter known and the collected points go out
    // as one polyline.
    void strokeWith(QPainter& p) {
        m_painter = &p;
        flush();
    }
    void flush() {
        // A single point gives no line, so it is dropped without drawing.
        if (m_painter && m_points.size() > 1)
            m_painter->drawPolyline(m_points);
        if (m_painter)
            m_points.clear();
    }

private:
    QPolygon m_points;
    // Null until strokeWith(); the null is what makes flush() keep collecting.
    QPainter* m_painter = nullptr;
};

constexpr qint64 kMinHalfSpan = 10; // ps: the wheel zooms in no further

// Writes no terminator itself: the caller must have zeroed the field. Cutting to size - 1 keeps
// the last byte zero, so a 32-byte field holds up to 31 characters. Characters outside Latin-1 do
// not survive.
void fieldLatin1(char* out, int size, const QString& text) {
    const QByteArray b = text.toLatin1().left(size - 1);
    std::memcpy(out, b.constData(), size_t(b.size()));
}

} // namespace

VqGraphicView::VqGraphicView(QWidget* parent) : QWidget(parent) {
    // Must run before the settings icon is loaded from its resource path below.
    initChartIcons();
    setObjectName(QStringLiteral("VqGraphicView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(495, 461);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(5, 5, 5, 5);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    verticalLayout->addWidget(frame);

    auto* verticalLayout_3 = new QVBoxLayout(frame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* hboxHeader = new QHBoxLayout();
    hboxHeader->setObjectName(QStringLiteral("hboxHeader"));
    hboxCheckBox = new QHBoxLayout();
    hboxCheckBox->setObjectName(QStringLiteral("hboxCheckBox"));
    hboxHeader->addLayout(hboxCheckBox);
    pbSetting = new QToolButton(frame);
    pbSetting->setObjectName(QStringLiteral("pbSetting"));
    pbSetting->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BN_ADV.png")));
    pbSetting->setIconSize(QSize(15, 15));
    pbSetting->setPopupMode(QToolButton::InstantPopup);
    hboxHeader->addWidget(pbSetting);
    verticalLayout_3->addLayout(hboxHeader);

    auto* gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    auto* verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    lbYAxisUnit_Max = new QLabel(frame);
    lbYAxisUnit_Max->setObjectName(QStringLiteral("lbYAxisUnit_Max"));
    lbYAxisUnit_Max->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lbYAxisUnit_Min = new QLabel(frame);
    lbYAxisUnit_Min->setObjectName(QStringLiteral("lbYAxisUnit_Min"));
    lbYAxisUnit_Min->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    verticalLayout_2->addWidget(lbYAxisUnit_Max);
    verticalLayout_2->addWidget(lbYAxisUnit_Min);
    gridLayout->addLayout(verticalLayout_2, 0, 0);
    // Only reserves the place of the plot in the layout; plotRect() reads its geometry, and
    // paintEvent draws there.
    wdGraphic = new QWidget(frame);
    wdGraphic->setObjectName(QStringLiteral("wdGraphic"));
    wdGraphic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    wdGraphic->setMinimumSize(0, 0);
    // The view paints the plot under it and takes its mouse input.
    wdGraphic->setAttribute(Qt::WA_TransparentForMouseEvents);
    gridLayout->addWidget(wdGraphic, 0, 1);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    lbXAxisUnit_Min = new QLabel(frame);
    lbXAxisUnit_Min->setObjectName(QStringLiteral("lbXAxisUnit_Min"));
    lbXAxisUnit_Min->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbXAxisUnit_Max = new QLabel(frame);
    lbXAxisUnit_Max->setObjectName(QStringLiteral("lbXAxisUnit_Max"));
    lbXAxisUnit_Max->setAlignment(Qt::AlignRight | Qt::AlignTop);
    horizontalLayout->addWidget(lbXAxisUnit_Min);
    horizontalLayout->addWidget(lbXAxisUnit_Max);
    gridLayout->addLayout(horizontalLayout, 1, 1);
    verticalLayout_3->addLayout(gridLayout);
    wdZoomWindow = new QWidget(frame);
    wdZoomWindow->setObjectName(QStringLiteral("wdZoomWindow"));
    verticalLayout_3->addWidget(wdZoomWindow);
    // The frame and the labels pass the mouse on to the view.
    for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(lbYAxisUnit_Max),
                       static_cast<QWidget*>(lbYAxisUnit_Min), static_cast<QWidget*>(lbXAxisUnit_Min),
                       static_cast<QWidget*>(lbXAxisUnit_Max), wdZoomWindow})
        w->setMouseTracking(true);
    // Without tracking, move events would arrive only with a button held, and the open hand over
    // the plot would not appear.
    setMouseTracking(true);

    m_refreshTimer = new QTimer(this);
    m_inertiaTimer = new QTimer(this);
    // Restarts before startRefresh has set an interval must not spin.
    m_refreshTimer->setInterval(500);
    // Refreshing is just repainting: paintEvent works out the window anew each time, so new data
    // shows up without further calls.
    connect(m_refreshTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    connect(pbSetting, &QToolButton::clicked, this, &VqGraphicView::on_bnSettingClicked);
    connect(m_inertiaTimer, &QTimer::timeout, this, &VqGraphicView::onNewtonTimer);
}

VqGraphicView::~VqGraphicView() = default;

// Refuses null and a trace already present. The view keeps the pointer but does not delete the
// trace, which must therefore outlive its use here.
bool VqGraphicView::addTrace(GraphicTrace* trace) {
    if (!trace || m_traces.contains(trace))
        return false;
    GraphicLineSetting line;
    // Taken before the append, so the first trace gets palette entry 0, the second entry 1.
    line.colour = graphicPalette(m_traces.size());
    line.attribute = 0;
    line.width = 1;
    m_traces.append(trace);
    m_lines.append(line);
    auto* b = new QPushButton(trace->name(), this);
    b->setCheckable(true);
    // Checked means hidden, so a new trace starts visible.
    b->setChecked(false);
    b->setIcon(graphicSwatchIcon(line.colour));
    hboxCheckBox->addWidget(b);
    buttons.append(b);
    connect(b, &QPushButton::clicked, this, QOverload<>::of(&QWidget::update));
    return true;
}

// Only the value unit appears in the axis labels; times get their unit from formatTime. Both units
// go into the view record.
void VqGraphicView::setUnits(const QString& yUnit, const QString& xUnit) {
    m_yUnit = yUnit;
    m_xUnit = xUnit;
    update();
}

// The interval given here stays with the timer, and every later restart in this class reuses it.
void VqGraphicView::startRefresh(int ms) {
    m_refreshTimer->stop();
    m_refreshTimer->start(ms);
}

void VqGraphicView::setUserYRange(double min, double max) {
    m_userMin = min;
    m_userMax = max;
    // Equal limits turn the user range off and bring back automatic scaling; they would leave a
    // range of zero height.
    m_userRange = min != max;
}

void VqGraphicView::showLastPoints(quint64 n) {
    m_mode = ViewLastPoints;
    m_lastPoints = n;
    update();
}

bool VqGraphicView::setLineSetting(int index, const QColor& colour, int width, int attribute) {
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines[index].colour = colour;
    m_lines[index].width = width;
    m_lines[index].attribute = attribute;
    return true;
}

// Keeps the width on screen and lets it follow the newest data: a window from 2000 to 5000 ps
// becomes a period of 3000 ps. The timer is restarted because a press or the wheel may have
// stopped it.
void VqGraphicView::followLatest() {
    m_mode = ViewLastPeriod;
    m_period = m_windowEnd - m_windowStart;
    m_refreshTimer->start(m_refreshTimer->interval());
}

// start must not exceed end: the width is taken elsewhere as the unsigned difference end - start,
// which would wrap.
void VqGraphicView::setWindow(quint64 start, quint64 end) {
    m_mode = ViewSelectedRange;
    m_windowStart = start;
    m_windowEnd = end;
    update();
}

bool VqGraphicView::isTraceVisible(int i) const {
    // The button is inverted, checked meaning hidden. An index without a button counts as hidden.
    return i >= 0 && i < buttons.size() && !buttons[i]->isChecked();
}

QRect VqGraphicView::plotRect() const {
    // The plot area's place in its frame, taken as it is in the view.
    return wdGraphic->geometry();
}

void VqGraphicView::setElapsedClock(std::function<qint64()> clock) {
    m_clockOverride = std::move(clock);
}

qint64 VqGraphicView::elapsed() const {
    // An override must count milliseconds from the press, as the built-in clock does, because the
    // release handler compares its values with fixed durations.
    if (m_clockOverride)
        return m_clockOverride();
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

// ---- chart block records ----

QByteArray VqGraphicView::record() const {
    char r[kViewRecordBytes];
    // Zeroing first gives the gaps between fields a fixed content and terminates the two unit
    // strings. The offsets below must stay in step with restore().
    std::memset(r, 0, sizeof r);
    qToLittleEndian<qint32>(m_mode, r);
    qToLittleEndian<quint64>(m_lastPoints, r + 8);
    qToLittleEndian<quint64>(m_period, r + 16);
    qToLittleEndian<quint64>(m_windowStart, r + 24);
    qToLittleEndian<quint64>(m_windowEnd, r + 32);
    // Doubles are copied in the machine's own byte order, unlike the integers around them;
    // restore() copies them back the same way.
    std::memcpy(r + 40, &m_userMin, 8);
    std::memcpy(r + 48, &m_userMax, 8);
    r[56] = m_userRange ? 1 : 0;
    // The trace count and the units after it are not read by restore().
    qToLittleEndian<qint32>(m_traces.size(), r + 60);
    fieldLatin1(r + 64, 32, m_xUnit);
    fieldLatin1(r + 96, 32, m_yUnit);
    return QByteArray(r, kViewRecordBytes);
}

QByteArray VqGraphicView::lineRecord(int j) const {
    char r[kLineRecordBytes];
    std::memset(r, 0, sizeof r);
    // An index without a line gives a record of zeros, whose colour model 0 makes restore() keep
    // the existing colour.
    if (j < 0 || j >= m_lines.size())
        return QByteArray(r, kLineRecordBytes);
    const QColor& c = m_lines[j].colour;
    qToLittleEndian<qint32>(1, r); // RGB
    // Multiplying by 257 spreads 8 bits evenly over 16: 255 becomes 65535 and 128 becomes 32896.
    // Dividing by 257 in restore() gives the exact value back.
    qToLittleEndian<quint16>(quint16(c.alpha() * 257), r + 4);
    qToLittleEndian<quint16>(quint16(c.red() * 257), r + 6);
    qToLittleEndian<quint16>(quint16(c.green() * 257), r + 8);
    qToLittleEndian<quint16>(quint16(c.blue() * 257), r + 10);
    qToLittleEndian<qint32>(m_lines[j].attribute, r + 16);
    qToLittleEndian<qint32>(m_lines[j].width, r + 20);
    // 1 marks a hidden trace, matching the checked state that restore() sets on the button.
    r[24] = isTraceVisible(j) ? 0 : 1;
    return QByteArray(r, kLineRecordBytes);
}

void VqGraphicView::restore(const QByteArray& viewRecord, const QList<QByteArray>& lineRecords) {
    // A record that is too short is skipped as a whole, leaving the view's settings unchanged.
    if (viewRecord.size() >= kViewRecordBytes) {
        const char* r = viewRecord.constData();
        // Limited to the four modes, so a stored 7 becomes 3.
        m_mode = qBound(0, qFromLittleEndian<qint32>(r), 3);
        m_lastPoints = qFromLittleEndian<quint64>(r + 8);
        m_period = qFromLittleEndian<quint64>(r + 16);
        m_windowStart = qFromLittleEndian<quint64>(r + 24);
        m_windowEnd = qFromLittleEndian<quint64>(r + 32);
        std::memcpy(&m_userMin, r + 40, 8);
        std::memcpy(&m_userMax, r + 48, 8);
        m_userRange = r[56] != 0;
    }
    // Only lines that already exist are filled, so the traces must be added before the call;
    // surplus records are ignored.
    for (int j = 0; j < m_lines.size() && j < lineRecords.size(); ++j) {
        const QByteArray& l = lineRecords[j];
        if (l.size() < kLineRecordBytes)
            continue;
        const char* r = l.constData();
        // 16-bit channels of an RGB colour; a record of another colour model keeps the colour.
        if (qFromLittleEndian<qint32>(r) == 1)
            m_lines[j].colour =
                QColor(qFromLittleEndian<quint16>(r + 6) / 257, qFromLittleEndian<quint16>(r + 8) / 257,
                       qFromLittleEndian<quint16>(r + 10) / 257, qFromLittleEndian<quint16>(r + 4) / 257);
        m_lines[j].attribute = qFromLittleEndian<qint32>(r + 16);
        m_lines[j].width = qFromLittleEndian<qint32>(r + 20);
        if (j < buttons.size())
            buttons[j]->setChecked(r[24] != 0);
    }
    // Needed because setChecked() does not emit clicked, the signal that otherwise repaints after
    // a change of visibility.
    update();
}

// ---- ranges ----

void VqGraphicView::widenValueRange(int mode, double* min, double* max) {
    // A flat curve would give a range of height 0, by which paintEvent and the traces could not
    // scale. A constant 5 becomes 4 to 6 here.
    if (*min == *max) {
        *min -= 1;
        *max += 1;
    }
    // Taken once before either limit moves, so both sides get the same tenth: 4 to 6 becomes 3.8
    // to 6.2.
    const double m = (*max - *min) * 0.1;
    *max += m;
    *min -= m;
    // Rounds either limit to a whole number once its magnitude exceeds 1, so 3.8 to 6.2 becomes 3
    // to 7. Smaller limits keep their fraction.
    if (mode == ViewAll) {
        if (std::fabs(*max) > 1)
            *max = std::ceil(*max);
        if (std::fabs(*min) > 1)
            *min = std::floor(*min);
    } else {
        // Here only a maximum above 1 and a minimum below -1 are rounded, so 3.8 to 6.2 becomes
        // 3.8 to 7.
        if (*max > 1)
            *max = std::ceil(*max);
        if (*min < -1)
            *min = std::floor(*min);
    }
}

bool VqGraphicView::currentWindow(GraphicWindow* out) const {
    // Without traces there is no window, and *out is left untouched.
    if (m_traces.isEmpty())
        return false;
    GraphicWindow w;
    QList<GraphicTrace*> visible;
    for (int i = 0; i < m_traces.size(); ++i)
        if (isTraceVisible(i))
            visible.append(m_traces[i]);
    // A series without points has no extremes to offer (its inverted
    // starting values would turn the range inside out).
    auto wholeRange = [](const QList<GraphicTrace*>& list, double* min, double* max) {
        // The first trace with data sets both limits and later ones widen them. A false result
        // means neither was written, and the caller must supply its own.
        bool any = false;
        for (GraphicTrace* t : list) {
            if (!t->hasData())
                continue;
            const double lo = t->minimum(), hi = t->maximum();
            *min = any ? std::min(*min, lo) : lo;
            *max = any ? std::max(*max, hi) : hi;
            any = true;
        }
        return any;
    };
    switch (m_mode) {
    case ViewAll: {
        bool any = false;
        // The time span covers hidden traces too, while the values below come from visible ones:
        // hiding a trace may rescale the value axis but not the time axis.
        for (GraphicTrace* t : m_traces) {
            if (!t->hasData())
                continue;
            const quint64 f = t->firstTime(), l = t->lastTime();
            w.start = any ? std::min(w.start, f) : f;
            w.end = any ? std::max(w.end, l) : l;
            any = true;
        }
        if (!wholeRange(visible, &w.min, &w.max)) {
            // With automatic scaling, widenValueRange then turns this into -2 to 2.
            w.min = -1;
            w.max = 1;
        }
        break;
    }
    case ViewLastPoints: {
        bool any = false;
        for (GraphicTrace* t : visible) {
            if (t->total() == 0)
                continue;
            // Each trace finds its own last points, and the window is the union of these ranges,
            // so a slowly sampled trace can stretch it over more points of a fast one.
            const GraphicPointsRange r = t->lastPointsRange(m_lastPoints);
            w.start = any ? std::min(w.start, r.firstTime) : r.firstTime;
            w.end = any ? std::max(w.end, r.lastTime) : r.lastTime;
            w.min = any ? std::min(w.min, r.minimum) : r.minimum;
            w.max = any ? std::max(w.max, r.maximum) : r.maximum;
            any = true;
        }
        // With nothing visible to go by, the first trace supplies the time axis even if it is
        // hidden.
        if (!any) {
            GraphicTrace* t0 = m_traces[0];
            w.start = t0->firstTime();
            w.end = t0->lastTime();
            if (!wholeRange({t0}, &w.min, &w.max))
                w.min = w.max = 0;
        }
        break;
    }
    case ViewLastPeriod: {
        bool anyTime = false;
        for (GraphicTrace* t : visible) {
            const quint64 l = t->lastTime();
            w.end = anyTime ? std::max(w.end, l) : l;
            anyTime = true;
        }
        if (!anyTime)
            w.end = m_traces[0]->lastTime();
        // Stops at time 0 instead of wrapping the unsigned difference: an end of 300 with a period
        // of 500 starts at 0, an end of 2000 at 1500.
        w.start = w.end <= m_period ? 0 : w.end - m_period;
        bool any = false;
        for (GraphicTrace* t : visible) {
            if (!t->hasData())
                continue;
            const GraphicValueRange r = t->lastPeriodRange(m_period);
            w.min = any ? std::min(w.min, r.minimum) : r.minimum;
            w.max = any ? std::max(w.max, r.maximum) : r.maximum;
            any = true;
        }
        if (!any)
            w.min = w.max = 0;
        break;
    }
    default: {
        w.start = m_windowStart;
        w.end = m_windowEnd;
        // Uses the extremes of the whole series, not of the selected window, so panning and
        // zooming do not change the value scale.
        if (!wholeRange(visible.isEmpty() ? QList<GraphicTrace*>{m_traces[0]} : visible, &w.min, &w.max))
            w.min = w.max = 0;
        break;
    }
    }
    // User limits are taken exactly as given, without margin or rounding.
    if (m_userRange) {
        w.min = m_userMin;
        w.max = m_userMax;
    } else {
        widenValueRange(m_mode, &w.min, &w.max);
    }
    *out = w;
    return true;
}

// ---- painting ----

void VqGraphicView::paintEvent(QPaintEvent*) {
    GraphicWindow w;
    if (!currentWindow(&w))
        return;
    const QRect R = plotRect();
    QPainter p(this);
    p.fillRect(R, Qt::black);
    // Keeps wide pens and their square caps from spilling over the axis labels.
    p.setClipRect(R);
    for (int i = 0; i < m_traces.size(); ++i) {
        if (!isTraceVisible(i))
            continue;
        const GraphicLineSetting& line = m_lines[i];
        p.setPen(QPen(QBrush(line.colour), line.width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The range has to be set before draw(); a trace that returns false is left out of this
        // paint.
        if (m_traces[i]->setViewRange(w.start, w.end, w.min, w.max)) {
            PolylinePainter path;
            m_traces[i]->draw(path, R.left(), R.top(), R.width(), R.height());
            path.strokeWith(p);
        }
    }
    p.setClipping(false);

    const QString yTail = QLatin1Char(' ') + m_yUnit;
    lbYAxisUnit_Max->setText(QString::number(w.max, 'g', 6) + yTail);
    lbYAxisUnit_Min->setText(QString::number(w.min, 'g', 6) + yTail);
    lbXAxisUnit_Max->setText(formatTime(double(w.end), 3, false));
    lbXAxisUnit_Min->setText(formatTime(double(w.start), 3, false));
    // Remembers what is on screen, so that a drag, the wheel or followLatest() carries on from the
    // visible window. In ViewSelectedRange these fields are the input and must not be overwritten.
    if (m_mode != ViewSelectedRange) {
        m_windowStart = w.start;
        m_windowEnd = w.end;
    }

    int y;
    // If the range crosses zero, the dashed line marks zero. With 200 rows, bottom at 199 and
    // values from -1 to 3, it lies at 199 - 0.25 * 200 = 149. Otherwise, also when a limit is
    // exactly 0, it marks the middle.
    if (w.max * w.min < 0)
        y = int(R.bottom() - (0 - w.min) / (w.max - w.min) * (R.bottom() - R.top() + 1));
    else
        y = (R.bottom() + R.top()) / 2;
    p.setPen(QPen(QBrush(QColor(0, 128, 128)), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(R.left(), y, R.right(), y);
}

// ---- mouse ----

void VqGraphicView::timeBounds(bool forWheel, qint64* earliest, qint64* latest) const {
    *earliest = *latest = 0;
    if (m_traces.isEmpty())
        return;
    const qint64 first0 = qint64(m_traces[0]->firstTime());
    *earliest = first0;
    *latest = forWheel ? 0 : first0;
    // Hidden traces count too. For the wheel, latest was seeded with 0 rather than with the first
    // trace's start, so it reflects the traces' end times alone.
    for (GraphicTrace* t : m_traces) {
        *earliest = std::min(*earliest, qint64(t->firstTime()));
        *latest = std::max(*latest, qint64(t->lastTime()));
    }
}

// Callers pass half the old span, rounded down, so an odd width loses 1 ps: 10 to 15 comes back as
// 10 to 14. Where time 0 cuts in, the window gets narrower: centre 300 with half 500 gives 0 to
// 800.
void VqGraphicView::setWindowFromCentre(qint64 centre, qint64 half) {
    // Never before time 0, where a window wider than the data would start.
    m_windowStart = quint64(std::max<qint64>(0, centre - half));
    m_windowEnd = quint64(std::max<qint64>(0, centre + half));
}

void VqGraphicView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !plotRect().contains(event->pos()))
        return;
    // A repaint in a following mode would replace the window being dragged, so refreshing stops at
    // the press.
    m_refreshTimer->stop();
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    m_inertiaTimer->stop();
    m_pressPos = m_currentPos = event->pos();
    m_lastPos = m_currentPos;
    // Starts the time base for the drag; m_lastMoveMs and m_releaseMs are both measured from here.
    m_clock.start();
    m_lastMoveMs = 0;
}

void VqGraphicView::mouseMoveEvent(QMouseEvent* event) {
    m_currentPos = event->pos();
    const QRect R = plotRect();
    if (m_dragging && R.width() > 0) {
        const qint64 span = qint64(m_windowEnd - m_windowStart);
        // Converts the pixels since the last event to time; dragging left gives a positive shift,
        // towards later data. With a span of 1,000,000 ps over 500 pixels, 5 pixels to the left
        // move the window by 10,000 ps.
        const qint64 shift = span * qint64(m_lastPos.x() - m_currentPos.x()) / R.width();
        // A step worth less than 1 ps changes nothing and leaves the mode alone, as does a plain
        // click.
        if (shift != 0) {
            qint64 earliest, latest;
            timeBounds(false, &earliest, &latest);
            qint64 centre = qint64(m_windowStart + m_windowEnd) >> 1;
            const qint64 half = span >> 1;
            if (shift > 0) {
                // The window stops at the data's end and keeps its width: with latest 10,000, half
                // 1000 and centre 8500, a shift of 800 would end at 10,300, so the centre becomes
                // 9000.
                if (centre + half + shift > latest)
                    centre = latest - half;
                else
                    centre += shift;
            } else {
                if (centre + shift < earliest + half)
                    centre = earliest + half;
                else
                    centre += shift;
            }
            setWindowFromCentre(centre, half);
            m_lastMoveMs = elapsed();
            setCursor(Qt::ClosedHandCursor);
            m_mode = ViewSelectedRange;
            update();
        }
    } else if (!m_dragging && R.contains(m_currentPos)) {
        setCursor(Qt::OpenHandCursor);
    }
    m_lastPos = m_currentPos;
}

void VqGraphicView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The press was not on the plot. Such a click resumes refreshing, unless a fixed range is
    // selected.
    if (!m_dragging) {
        if (m_mode != ViewSelectedRange)
            m_refreshTimer->start(m_refreshTimer->interval());
        return;
    }
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    m_releasePos = m_currentPos = event->pos();
    m_releaseMs = elapsed();
    const int dx = m_releasePos.x() - m_pressPos.x();
    // Inertia needs a press of at least 100 ms, at least 100 pixels of net travel and a window
    // that moved within the last 200 ms, so holding still before letting go ends the motion. It
    // also keeps the divisions by m_releaseMs away from zero.
    if (m_releaseMs < 100 || std::abs(dx) < 100 || m_releaseMs - m_lastMoveMs > 200)
        return;
    // Pixels per ms. 300 pixels in 400 ms give 0.75, hence a speed of 0.375 and an acceleration of
    // 0.375 * 5 / 400 = 0.0046875.
    const double v = double(dx) / double(m_releaseMs);
    // 1 moves towards later times, matching a drag to the left.
    m_direction = v < 0 ? 1 : 0;
    m_speed = std::fabs(v) * 0.5;
    m_acceleration = m_speed * 5 / double(m_releaseMs);
    m_decrement = 0.0005;
    m_inertiaTimer->start(50);
}

void VqGraphicView::onNewtonTimer() {
    // Pixels for this 50 ms step. Each step is 0.0005 * 5000 = 2.5 pixels shorter than the one
    // before: the 300-pixel example starts with 23.8, makes ten steps and stops when the eleventh
    // would be negative.
    const double shiftPixels = m_acceleration * 5000 + m_speed;
    m_acceleration -= m_decrement;
    if (shiftPixels < 0) {
        m_inertiaTimer->stop();
        return;
    }
    const QRect R = plotRect();
    if (R.width() <= 0) {
        m_inertiaTimer->stop();
        return;
    }
    const qint64 span = qint64(m_windowEnd - m_windowStart);
    qint64 shift = qint64(shiftPixels * double(span) / R.width());
    if (m_direction == 0)
        shift = -shift;
    qint64 earliest, latest;
    timeBounds(false, &earliest, &latest);
    qint64 centre = qint64(m_windowStart + m_windowEnd) >> 1;
    const qint64 half = span >> 1;
    // Same limits as in a drag, but reaching either end of the data also stops the timer, since
    // further steps could not move the window.
    if (shift > 0) {
        if (centre + shift + half > latest) {
            m_inertiaTimer->stop();
            centre = latest - half;
        } else {
            centre += shift;
        }
    } else {
        if (centre + shift < earliest + half) {
            m_inertiaTimer->stop();
            centre = earliest + half;
        } else {
            centre += shift;
        }
    }
    setWindowFromCentre(centre, half);
    update();
}

void VqGraphicView::wheelEvent(QWheelEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QRect R = plotRect();
    if (!R.contains(pos) || R.width() <= 0)
        return;
    // Both timers would otherwise move the window on after the zoom.
    m_refreshTimer->stop();
    m_inertiaTimer->stop();
    const int delta = event->angleDelta().y();
    // Qt reports 120 per notch of a common wheel; smaller steps give 0 notches and do not double
    // or halve the span.
    const int notches = delta / 120;
    const qint64 offset = pos.x() - R.width() / 2 - R.left();
    const qint64 span = qint64(m_windowEnd - m_windowStart);
    qint64 half = span >> 1;
    qint64 centre = qint64(m_windowStart + m_windowEnd) >> 1;
    // Time from the window's centre to the cursor before zooming; together with the same distance
    // afterwards it keeps the cursor's time in place.
    const qint64 a = span * offset / R.width();
    qint64 earliest, latest;
    timeBounds(true, &earliest, &latest);
    if (delta < 0) {
        // Zooming out stops at a window far beyond any capture (2^60 ps).
        for (int i = 0; i < -notches && half < (qint64(1) << 60); ++i)
            half <<= 1;
    } else {
        // The cap keeps the shift count below the 64 bits of the type. The half span then stays at
        // 10 ps or more: one notch turns 15 into 7, which is raised to 10, a window of 20 ps.
        half >>= std::min(notches, 62);
        half = std::max(half, kMinHalfSpan);
    }
    // Example: window 0 to 1000 over 500 pixels, cursor 100 pixels right of the middle, one notch
    // in. a is 200 and half becomes 250, so the centre is 500 + 200 - 100 = 600. The cursor stays
    // at 700, the window is 350 to 850.
    centre += a - offset * half * 2 / R.width();
    // Each end is limited on its own, so zooming out near an edge narrows the window instead of
    // shifting it, and ends with the full extent of the data.
    m_windowStart = quint64(centre < earliest + half ? earliest : centre - half);
    m_windowEnd = quint64(std::max<qint64>(0, std::min(centre + half, latest)));
    // Series without points end at 0: an empty window, never an inverted one.
    m_windowEnd = std::max(m_windowEnd, m_windowStart);
    m_mode = ViewSelectedRange;
    update();
}

// ---- settings ----

void VqGraphicView::on_bnSettingClicked() {
    QStringList names;
    for (GraphicTrace* t : m_traces)
        names << t->name();
    // The dialog gets copies of the current state; nothing in the view changes until it is
    // accepted.
    GraphicRangeSetting range;
    range.xMode = m_mode;
    range.period = m_period;
    range.lastPoints = m_lastPoints;
    range.yMode = m_userRange ? 1 : 0;
    range.yMax = m_userMax;
    range.yMin = m_userMin;
    auto* dlg = new VqGraphicSettingDlg(m_lines, names, m_yUnit, range, this);
    if (dlg->exec() == QDialog::Accepted) {
        for (int i = 0; i < m_lines.size(); ++i)
            m_lines[i] = dlg->lineSetting(i);
        const GraphicRangeSetting r = dlg->rangeSetting();
        m_mode = r.xMode;
        m_period = r.period;
        m_lastPoints = r.lastPoints;
        m_userRange = r.yMode != 0;
        // Choosing automatic scaling keeps the old user limits in the view, where they still go
        // into the record.
        if (m_userRange) {
            m_userMax = r.yMax;
            m_userMin = r.yMin;
        }
        for (int i = 0; i < buttons.size() && i < m_lines.size(); ++i)
            buttons[i]->setIcon(graphicSwatchIcon(m_lines[i].colour));
        // The mouse may have stopped the timer, and a following mode needs it. A running timer is
        // left alone so that its cycle is not restarted.
        if (m_mode != ViewSelectedRange && !m_refreshTimer->isActive())
            m_refreshTimer->start(m_refreshTimer->interval());
        update();
    }
    // As a child of the view the dialog would otherwise live on, hidden, until the view is
    // destroyed.
    delete dlg;
}
