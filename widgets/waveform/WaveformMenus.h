#pragma once
// The menus of the waveform view: the right-button menus of the label column,
// a measured range and the information columns with their commands, the
// time-per-division menu, and the zoom to a range. Owned by the view; GUI
// thread.
#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class LaCaptureSession;
class WaveformArea;
class WaveformInput;
class WaveformViewPort;
class WaveformRows;
struct WaveformMapping;
class WaveformReadout;
class WaveformLabelOperations;
class WaveformLabelSets;

class WaveformMenus : public QObject {
    Q_OBJECT
public:
    explicit WaveformMenus(WaveformArea* pView);
    // The parts the view builds after this one, bound once they exist.
    void bindLaterParts(WaveformInput& input);
    // The time-per-division menu; its entries are filled when it opens.
    QMenu* timeDivMenu() const { return m_pTimeDivMenu; }

    // Right-button menus: 0 label column, 1 measured range, 2 columns.
    void showContextMenu(const QPoint& point, int iMenu);
    QMenu* contextMenu() const { return m_pRBtnMenu; }
    void fillTimeDivMenu();
    void zoomToRange(quint64 t1, quint64 t2);

public slots:
    void onRBtnMenuClicked(QAction* pAction);
    void onTimeDivMenuClicked(QAction* pAction);

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformInput* m_pInput = nullptr;
    WaveformReadout& m_readout;  // the range box the zoom item reads
    WaveformLabelOperations& m_labelOps;
    WaveformLabelSets& m_labelSets;
    QMenu* m_pTimeDivMenu; // a child of the view
    QMenu* m_pRBtnMenu = nullptr;
};
