#pragma once
// A waveform view with a capture session of its own, for tests and
// benchmarks that build a view without a window: the session is made
// before the view and goes after it, as a window's does.
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"

#include <memory>

namespace sxatest {

struct ViewSessionHolder {
    std::unique_ptr<LaCaptureSession> ownSession = std::make_unique<LaCaptureSession>();
};

// The holder is the first base so the session outlives the view.
class SessionView : private ViewSessionHolder, public WaveformArea {
public:
    SessionView(bool fEmbedded, int iChCount, int iPodCount, QWidget* parent)
        : WaveformArea(fEmbedded, iChCount, iPodCount, parent, *ownSession) {}
};

} // namespace sxatest
