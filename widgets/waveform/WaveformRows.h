#pragma once
// The row widgets of the waveform view (one ChannelLabel per label row, in
// the form's label area), the rows waiting for a widget until the rebuild and
// the widgets parked until then; with the form's scroll bars and the row
// drag's scroll timer. The view owns it and hands it to its parts by
// reference. GUI thread.
#include "engine/waveform/LaLabelTable.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class ChannelLabel;
class LaCaptureSession;
class QScrollBar;
class QTimer;
class QWidget;
class WaveformViewPort;
struct WaveformMapping;

class WaveformRows {
public:
    WaveformRows(LaCaptureSession& session, WaveformMapping& map, WaveformViewPort& port, bool fEmbedded);
    WaveformRows(const WaveformRows&) = delete;
    WaveformRows& operator=(const WaveformRows&) = delete;
    // The form's widgets, once the view has built its form.
    void attach(QWidget* pLabelArea, QScrollBar* pHScroll, QScrollBar* pVScroll, QTimer* pVScrollTimer);
    // Deletes every row widget, the parked ones too.
    void deleteWidgets();

    ChannelLabel* rowWidget(int i) const;
    // The row under a point of the view, -1 for none; a row's channels as a
    // byte mask of the record width (decode rows: their role channels).
    int rowAt(const QPoint& point) const;
    QByteArray rowMask(int iRow, bool fRoleChannels) const;
    // Row widgets placed one under the other from the vertical scroll offset,
    // then the view repainted.
    void layoutRows();
    // Each row's glitch mark from the session's glitch filter.
    void updateGlitchMarks();
    // Row widgets as the label operations place them: the top of a new row i
    // under row i - 1 (its widget or pending rectangle), row i's widget made
    // anew at rect or left for the rebuild, and row i's widget taken away
    // (with fPark hidden until the rebuild, else deleted).
    int newRowTop(int i) const;
    void makeRowWidget(int i, const QRect& rect);
    void deferRowWidget(int i, const QRect& rect);
    void dropRowWidget(int i, bool fPark);
    // The file loader's row: appended to the table, its widget left for the
    // rebuild.
    bool addPendingRow(const CHINFO& record, const QRect& rect);
    // The rebuild: the parked widgets go and every pending row gets its widget;
    // clearPending then forgets the pending rows.
    void buildPendingWidgets();
    void clearPending() { m_pending.clear(); }
    // The label column's width set on every row widget and on the label area.
    void setLabelWidth(int iWidth, const QRect& labelRect);

    bool isRowSelected(int i) const;
    void setRowSelected(int i, bool f);
    QVector<int> selectedRows() const;

    QScrollBar* hScrollBar() const { return m_pHScroll; }
    QScrollBar* vScrollBar() const { return m_pVScroll; }
    QWidget* labelArea() const { return m_pLabelArea; }
    QTimer* vScrollTimer() const { return m_pVScrollTimer; }

private:
    LaCaptureSession& m_session; // the window's, which outlives the view
    WaveformMapping& m_map;      // the view's
    WaveformViewPort& m_port;    // the view
    const bool m_fEmbedded;
    QWidget* m_pLabelArea = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    QScrollBar* m_pVScroll = nullptr;
    QTimer* m_pVScrollTimer = nullptr;
    ChannelLabel* m_rows[LaLabelTable::kMaxLabels] = {};
    struct PendingRow {
        int iRow;
        QString strName, strDecoderName;
        QRect rect;
    };
    QVector<PendingRow> m_pending;
    QVector<ChannelLabel*> m_parked;
};
