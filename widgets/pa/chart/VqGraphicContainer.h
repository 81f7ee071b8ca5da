#pragma once
// The value chart of a PA window: up to eight views side by side and the
// series they draw (up to eight per view), which it owns. The protocol module
// builds views and series through it and feeds the series from the capture
// worker; the capture file keeps the whole chart in its chart block.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class GraphicChartBlock;
class GraphicTrace;
class QHBoxLayout;
class VqGraphicView;
class vQDataStream;

class VqGraphicContainer : public QWidget {
public:
    static constexpr int kMaxViews = 8;
    static constexpr int kMaxSeries = 8;

    explicit VqGraphicContainer(QWidget* parent = nullptr);
    ~VqGraphicContainer() override;

    VqGraphicView* view(int index) const;
    int viewCount() const { return m_views.size(); }
    QList<GraphicTrace*> traceList(int index) const;
    VqGraphicView* addView(const QString& yUnit, const QString& xUnit);
    GraphicTrace* addTrace(int viewIndex, const QString& name);
    // Deletes every view, then every series (after detaching the feeder).
    void clearAll();

    // save: writes the chart block (false when a series could not be read
    // back from its store or the stream failed). !save: reads a block into
    // the pending state; false on a block that is not sound (errorString()),
    // and the chart as it is stays.
    bool serialize(vQDataStream& stream, bool save);
    QString errorString() const { return m_error; }
    bool hasPending() const { return m_pending != nullptr; }
    // Replaces the chart by the pending state; false, changing nothing, without
    // one or while the feeder cannot be detached.
    bool applyLoaded();

    // Called before series are deleted; returns once nothing appends to them
    // any more, or false when the feeder could not be stopped. Series that
    // cannot be freed then are left to the feeder rather than freed under it.
    void setFeederDetach(std::function<bool()> detach) { m_detachFeeder = std::move(detach); }

    int mainMode() const { return m_mainMode; }
    int mainIndex() const { return m_mainIndex; }
    QHBoxLayout* hboxMainDisplay = nullptr;
    QHBoxLayout* hboxSubDisplay = nullptr;

private:
    bool detachFeeder();
    void dropSeries(bool free);

    int m_mainMode = 0;
    int m_mainIndex = 0;
    QList<VqGraphicView*> m_views;
    QList<GraphicTrace*> m_traces[kMaxViews];
    std::unique_ptr<GraphicChartBlock> m_pending;
    std::function<bool()> m_detachFeeder;
    QString m_error;
};
