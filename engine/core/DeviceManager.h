#pragma once
// The instruments found at the last scan, and how many of them the next
// sub-window uses. The records are the runtime's own DEVICE_INFO.
#include "platform/devrt/VqLARun.h"

#include <QObject>
#include <QStringList>
#include <functional>

class cDeviceManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 32;
    static constexpr int kMaxSelected = 8;

    // Where the instruments come from: the runtime binding by default; tests
    // give their own.
    struct Source {
        std::function<int()> realDeviceCount;
        std::function<bool(int index, DEVICE_INFO* out)> deviceInfo;
    };
    static Source runtimeSource();

    explicit cDeviceManager(QObject* parent = nullptr);
    cDeviceManager(Source source, QObject* parent);

    // Fills the list; the result is the number of devices the new window uses.
    // With messages, "no instrument" is told and several found give 1 (the
    // first is used).
    int scanDevices(bool showMessages, bool stackAllowed);
    // The same scan without messages: every answering device is used.
    int quietScan();

    // Runtime index of entry i; 0 when i is not in 0..31 or i > count.
    int deviceIndexAt(int i) const;
    // Serial text of entry i; false (out unchanged) when i is not in 0..31 or
    // i > count.
    bool serialAt(int i, QString* out) const;
    // First entry among 0..count-1 with that serial; -1 when none.
    int indexOfSerial(const QString& serial) const;
    void clearSerials() { serials.clear(); }
    // The answering instrument with that serial, asked of the runtime now
    // rather than read from the last scan (whose list a scan with messages
    // cuts to one entry); false when none has it.
    bool lookUpSerial(const QString& serial, DEVICE_INFO* out) const;
    // Serials of the devices a remote command prepares for the next window.
    bool selectSerials(QStringList wanted);

    // The start-up worker writes count, firstSelected and demo once, while the
    // GUI thread waits in the start-up dialog.
    int count = 0;
    int firstSelected = 0;
    int foundCount = 0;
    bool demo = true;
    DEVICE_INFO entries[kMaxEntries] = {};
    int selected[kMaxSelected] = {};
    QStringList serials;

private:
    // Steps shared by both scans; answers how many devices answered.
    int enumerate(int n);

    Source m_source;
};
