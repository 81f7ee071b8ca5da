#include "VqGraphicContainer.h"

#include "VqGraphicView.h"
#include "engine/pa/chart/GraphicChartBlock.h"
#include "engine/pa/chart/GraphicTrace.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

VqGraphicContainer::VqGraphicContainer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VqGraphicContainer"));
    setWindowTitle(QStringLiteral("Form"));
    resize(578, 413);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    hboxMainDisplay = new QHBoxLayout();
    hboxMainDisplay->setObjectName(QStringLiteral("hboxMainDisplay"));
    hboxSubDisplay = new QHBoxLayout();
    hboxSubDisplay->setObjectName(QStringLiteral("hboxSubDisplay"));
    verticalLayout_2->addLayout(hboxMainDisplay);
    verticalLayout_2->addLayout(hboxSubDisplay);
}

VqGraphicContainer::~VqGraphicContainer() {
    clearAll();
}

VqGraphicView* VqGraphicContainer::view(int index) const {
    return index >= 0 && index < m_views.size() ? m_views[index] : nullptr;
}

QList<GraphicTrace*> VqGraphicContainer::traceList(int index) const {
    return index >= 0 && index < m_views.size() ? m_traces[index] : QList<GraphicTrace*>();
}

VqGraphicView* VqGraphicContainer::addView(const QString& yUnit, const QString& xUnit) {
    if (m_views.size() >= kMaxViews)
        return nullptr;
    auto* v = new VqGraphicView(this);
    v->setUnits(yUnit, xUnit);
    v->startRefresh(500);
    if (m_mainMode == 1 && m_views.size() == m_mainIndex)
        hboxMainDisplay->addWidget(v);
    else
        hboxSubDisplay->addWidget(v);
    m_views.append(v);
    return v;
}

GraphicTrace* VqGraphicContainer::addTrace(int viewIndex, const QString& name) {
    if (viewIndex < 0 || viewIndex >= m_views.size() || m_traces[viewIndex].size() >= kMaxSeries)
        return nullptr;
    auto* t = new GraphicTrace(name);
    m_views[viewIndex]->addTrace(t);
    m_traces[viewIndex].append(t);
    return t;
}

bool VqGraphicContainer::detachFeeder() {
    return !m_detachFeeder || m_detachFeeder();
}

void VqGraphicContainer::dropSeries(bool free) {
    for (QList<GraphicTrace*>& list : m_traces) {
        if (free)
            qDeleteAll(list);
        list.clear();
    }
}

void VqGraphicContainer::clearAll() {
    // The views only point at the series: they go first.
    qDeleteAll(m_views);
    m_views.clear();
    bool any = false;
    for (const QList<GraphicTrace*>& list : m_traces)
        any = any || !list.isEmpty();
    if (!any)
        return;
    const bool detached = detachFeeder();
    if (!detached)
        qWarning("Chart cleared while its feeder still runs; its series are left to it");
    dropSeries(detached);
}

bool VqGraphicContainer::serialize(vQDataStream& stream, bool save) {
    if (save) {
        QVector<QByteArray> records;
        QVector<QVector<GraphicChartBlock::Line>> lines;
        for (int i = 0; i < m_views.size(); ++i) {
            records.append(m_views[i]->record());
            QVector<GraphicChartBlock::Line> l;
            for (int j = 0; j < m_traces[i].size(); ++j)
                l.append({m_views[i]->lineRecord(j), m_traces[i][j]});
            lines.append(l);
        }
        return GraphicChartBlock::write(stream, m_mainMode, m_mainIndex, records, lines);
    }
    std::unique_ptr<GraphicChartBlock> block(new GraphicChartBlock);
    if (!block->read(stream)) {
        m_error = block->errorString();
        m_pending.reset();
        return false;
    }
    m_error.clear();
    m_pending = std::move(block);
    return true;
}

bool VqGraphicContainer::applyLoaded() {
    // 1.
    if (!m_pending)
        return false;
    bool any = false;
    for (const QList<GraphicTrace*>& list : m_traces)
        any = any || !list.isEmpty();
    if (any && !detachFeeder()) {
        m_error = QCoreApplication::translate(
            "VqGraphicContainer", "The chart cannot be replaced while the capture still feeds it.");
        return false;
    }
    std::unique_ptr<GraphicChartBlock> p = std::move(m_pending);
    // 2.
    qDeleteAll(m_views);
    m_views.clear();
    dropSeries(true);
    // 3.
    m_mainMode = p->mainMode();
    m_mainIndex = p->mainIndex();
    // 4.
    const QVector<QByteArray>& records = p->viewRecords();
    auto unitText = [](const QByteArray& r, int at) {
        return QString::fromLatin1(r.constData() + at, int(qstrnlen(r.constData() + at, 32)));
    };
    for (const QByteArray& r : records)
        addView(unitText(r, 96), unitText(r, 64));
    // 5.
    for (int i = 0; i < m_views.size(); ++i) {
        for (auto& t : p->takeSeries(i)) {
            GraphicTrace* raw = t.release();
            m_traces[i].append(raw);
            m_views[i]->addTrace(raw);
        }
    }
    // 6.
    const QVector<QByteArray>& lineRecords = p->lineRecords();
    int s = 0;
    for (int i = 0; i < m_views.size(); ++i) {
        QList<QByteArray> own;
        for (int j = 0; j < m_traces[i].size() && s + j < lineRecords.size(); ++j)
            own.append(lineRecords[s + j]);
        m_views[i]->restore(records[i], own);
        s += m_traces[i].size();
    }
    // 7.
    return true;
}
