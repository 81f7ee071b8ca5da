#pragma once
// The memory set-up of an LA capture as its dialog edits it.
#include <QList>
#include <QtGlobal>

class QWidget;

struct LaMemorySetting {
    qint32 storageMode = 0;     // 0 stream to PC RAM, the only one offered
    qint64 memory = 0;          // MiB
    quint32 flags = 0;          // bit 1 transitional storage (channels from list B)
    qint32 triggerPosition = 0; // percent: 1, 10, 20, ..., 90, 99
    quint32 channelCount = 0;
    quint32 stopTime = 0; // ms after the trigger, 0..100000
    qint32 mapping = 0;   // -1 none, 0 I2C, 1 CAN, 2 RS485/422, 3 DP Aux, 4 10BASE-T1S
    bool stopWithTime = false;
    qint64 memoryBudget = 0;    // MiB of PC memory a capture may take
    quint32 deviceFeatures = 0; // bit 0 RS485/422, bit 1 CAN, bit 6 DP Aux and 10BASE-T1S
    bool mappingOffered = false;
    QList<qint32> channelsA; // channel counts offered
    qint32 indexA = -1;
    QList<qint32> channelsB; // channel counts with transitional storage
    qint32 indexB = -1;
};

// Runs the memory dialog on *setting and returns true when accepted, the
// result then in *setting. The dialogs' layer installs it; without one the
// controller asks nothing and keeps its setting.
using LaMemoryDialogRunner = bool (*)(LaMemorySetting* setting, QWidget* parent);
void setLaMemoryDialogRunner(LaMemoryDialogRunner runner);
