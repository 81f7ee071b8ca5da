#pragma once
// What the waveform view's parts ask of the view itself: a repaint and the
// placing of the corner buttons after the rows move. The view implements it
// and hands it to the parts, so that a part's contact with the view goes
// through this one interface. GUI thread.

class WaveformViewPort {
public:
    virtual ~WaveformViewPort() = default;
    // Schedules a repaint of the whole view.
    virtual void requestRepaint() = 0;
    virtual void placeCornerButtons() = 0;
};
