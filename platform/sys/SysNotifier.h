#pragma once
// System notices the program reacts to: device arrival and removal, and power
// (sleep and resume) events. The device runtime raises device changes; tests
// raise both. Raising is allowed from any thread; the signals are delivered on
// the notifier's thread.
#include <QObject>

namespace vqsys {

// Device-change events and the device type of their header.
enum : quint32 {
    DBT_DEVNODES_CHANGED = 0x0007,
    DBT_DEVICEARRIVAL = 0x8000,
    DBT_DEVICEREMOVECOMPLETE = 0x8004,
    DBT_DEVTYP_DEVICEINTERFACE = 5,
    DBT_DEVTYP_HANDLE = 6,
};

// Power events.
enum : quint32 {
    PBT_APMQUERYSUSPEND = 0x0000,
    PBT_APMSUSPEND = 0x0004,
    PBT_APMRESUMESUSPEND = 0x0007,
    PBT_APMRESUMEAUTOMATIC = 0x0012,
};

class SysNotifier : public QObject {
    Q_OBJECT
public:
    // The process-wide notifier, living on the thread that first asked for it
    // (the GUI thread in the program).
    static SysNotifier* instance();

    void raiseDeviceChange(quint32 event, quint32 deviceType = DBT_DEVTYP_DEVICEINTERFACE);
    void raisePowerEvent(quint32 event);

    // Answer of the last suspend query: true unless a receiver denied it.
    // Receivers of a PBT_APMQUERYSUSPEND call denySuspend() to keep the system up.
    void denySuspend() { m_suspendDenied = true; }
    bool lastSuspendDenied() const { return m_suspendDenied; }

signals:
    void sig_DeviceChange(quint32 event, quint32 deviceType);
    void sig_PowerBroadcast(quint32 event);

private:
    explicit SysNotifier(QObject* parent = nullptr);
    void deliverPower(quint32 event);
    bool m_suspendDenied = false;
};

} // namespace vqsys
