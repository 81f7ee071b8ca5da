#pragma once
// The view's controls of decoding: the decode and label buttons, the
// protocol setting dialog of the current row and the decoders' exceptions.
// Owned by the view; GUI thread.
#include <QObject>
#include <QString>

class LaCaptureSession;
class WaveformArea;
class WaveformLabelOperations;
class WaveformViewPort;
struct WaveformViewState;
struct WaveformMapping;

class WaveformDecodeControls : public QObject {
    Q_OBJECT
public:
    explicit WaveformDecodeControls(WaveformArea* pView);

    // The add and delete label buttons, off while a decode runs.
    void setEditButtonsEnabled(bool f);

public slots:
    void onRefreshDecode();
    void onbnProtocolSettingClicked();
    void onDecodeException(QString strException);

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformViewState& m_state;  // the view state the parts share
    WaveformMapping& m_map;      // the view's time mapping and layout
    WaveformLabelOperations& m_labelOps;
};
