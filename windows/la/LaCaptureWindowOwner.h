#pragma once
// The LA window as its capture controller asks it: device position 0, the
// memory budget of the moment, and its stop path.
#include "engine/la/capture/LaCapture.h"

#include <QPointer>

class LaSubWindow;

class LaCaptureWindowOwner : public LaCaptureOwner {
public:
    explicit LaCaptureWindowOwner(LaSubWindow* window);
    void sampleRateLimits(int mode, qint64 rateHz, int* value, int* width) override;
    int deviceOptionFlags() override;
    int devicePortCount() override;
    int channelsPerPort() override;
    qint64 memoryBudgetKiB() override;
    void breakCapture() override;
    int deviceModelCode() override;
    QList<int> deviceProtocolCodes() override;
    QWidget* dialogParent() override;

private:
    QPointer<LaSubWindow> m_window;
};
