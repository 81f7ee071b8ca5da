#pragma once
// One plot of the PA value chart: up to eight series over time, a value range
// that follows the data or the user, four ways of following new points, and
// drag, flick and wheel navigation over the time axis.
#include "GraphicStyle.h"
#include "widgets/foundation/FormControls.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class GraphicTrace;
class QTimer;

// The window and value range one paint uses.
struct GraphicWindow {
    quint64 start = 0;
    quint64 end = 0;
    double min = 0;
    double max = 0;
};

class VqGraphicView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kViewRecordBytes = 128;
    static constexpr int kLineRecordBytes = 28;
    enum Mode { ViewAll = 0, ViewLastPoints = 1, ViewLastPeriod = 2, ViewSelectedRange = 3 };

    explicit VqGraphicView(QWidget* parent = nullptr);
    ~VqGraphicView() override;

    bool addTrace(GraphicTrace* trace);
    void setUnits(const QString& yUnit, const QString& xUnit);
    void startRefresh(int ms);
    void setUserYRange(double min, double max);
    void showLastPoints(quint64 n);
    bool setLineSetting(int index, const QColor& colour, int width, int attribute);
    void followLatest();

    // The 128-byte view record and the 28-byte line record j of the chart block.
    QByteArray record() const;
    QByteArray lineRecord(int j) const;
    // Takes the view record and, for line j, line record j of lineRecords
    // (records that are too short leave their fields as they are).
    void restore(const QByteArray& viewRecord, const QList<QByteArray>& lineRecords);

    // The window and value range a paint would use now (mode steps and the
    // value range's widening); null when the view has no series.
    bool currentWindow(GraphicWindow* out) const;
    // The automatic value range's widening and rounding for a mode.
    static void widenValueRange(int mode, double* min, double* max);

    int mode() const { return m_mode; }
    quint64 lastPoints() const { return m_lastPoints; }
    quint64 period() const { return m_period; }
    quint64 windowStart() const { return m_windowStart; }
    quint64 windowEnd() const { return m_windowEnd; }
    void setWindow(quint64 start, quint64 end); // mode 3 over that window
    bool userRange() const { return m_userRange; }
    double userMin() const { return m_userMin; }
    double userMax() const { return m_userMax; }
    QString xUnit() const { return m_xUnit; }
    QString yUnit() const { return m_yUnit; }
    const QList<GraphicTrace*>& traces() const { return m_traces; }
    const QList<GraphicLineSetting>& lines() const { return m_lines; }
    bool isTraceVisible(int i) const;
    QTimer* refreshTimer() const { return m_refreshTimer; }
    QTimer* inertiaTimer() const { return m_inertiaTimer; }
    // The plot rectangle, in the view's coordinates.
    QRect plotRect() const;

    // Glide state as the last release set it (pixels per millisecond).
    double glideSpeed() const { return m_speed; }
    double glideAcceleration() const { return m_acceleration; }
    int glideDirection() const { return m_direction; }
    // The milliseconds-since-press clock of drags; replaceable to replay input.
    void setElapsedClock(std::function<qint64()> clock);

    // The form's widgets, by their object names.
    QFrame* frame = nullptr;
    QHBoxLayout* hboxCheckBox = nullptr;
    QToolButton* pbSetting = nullptr;
    QLabel* lbYAxisUnit_Max = nullptr;
    QLabel* lbYAxisUnit_Min = nullptr;
    QWidget* wdGraphic = nullptr;
    QLabel* lbXAxisUnit_Min = nullptr;
    QLabel* lbXAxisUnit_Max = nullptr;
    QWidget* wdZoomWindow = nullptr;
    QList<QPushButton*> buttons;

public slots:
    void on_bnSettingClicked();
    void onNewtonTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Over all series: the earliest first and the latest last time, both
    // starting from series 0's first time (the wheel starts the latest at 0).
    void timeBounds(bool forWheel, qint64* earliest, qint64* latest) const;
    void setWindowFromCentre(qint64 centre, qint64 half);
    qint64 elapsed() const;

    int m_mode = ViewAll;
    quint64 m_lastPoints = 1;
    quint64 m_period = 1;
    quint64 m_windowStart = 0;
    quint64 m_windowEnd = 0;
    bool m_userRange = false;
    double m_userMin = 0;
    double m_userMax = 0;
    QList<GraphicTrace*> m_traces;
    QList<GraphicLineSetting> m_lines;
    QString m_xUnit;
    QString m_yUnit;
    QTimer* m_refreshTimer = nullptr;
    QTimer* m_inertiaTimer = nullptr;

    bool m_dragging = false;
    QPoint m_pressPos, m_releasePos, m_currentPos, m_lastPos;
    QElapsedTimer m_clock;
    std::function<qint64()> m_clockOverride;
    qint64 m_releaseMs = 0;
    qint64 m_lastMoveMs = 0;

    double m_speed = 0;
    int m_direction = 0;
    double m_acceleration = 0;
    double m_decrement = 0.0005;
};
