#pragma once
// The progress of a long cursor search or pulse count on the GUI thread: a
// dialog with Cancel once the scan runs longer than a moment. The scan also
// stops when a capture starts or the samples change under it.
#include "engine/waveform/CursorSearch.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class WaveformArea;

class SearchProgressGui final : public cScanProgress {
public:
    explicit SearchProgressGui(WaveformArea* view);
    ~SearchProgressGui() override;
    bool keepGoing(double fraction) override;

private:
    bool alive() const;

    QPointer<WaveformArea> m_view;
    qint64 m_count;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
};
