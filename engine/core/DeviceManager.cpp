/*
 * Finds the attached instruments through two replaceable callbacks, a count and a query by index,
 * and keeps the answers in a table. scanDevices fills that table, and deviceIndexAt, serialAt and
 * indexOfSerial answer from it, so they need a scan first. lookUpSerial and selectSerials ask the
 * source anew and leave the table as it is.
 */
#include "engine/core/DeviceManager.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/UserNotice.h"

#include <QCoreApplication>

#include <cstring>

namespace {
QString notFoundText() {
    return QCoreApplication::translate("cDeviceManager",
                                       "Instrument not found, this program will continue in DEMO mode!");
}

// The runtime's texts are fixed fields; never read past them.
QString fieldText(const char* field, size_t size) {
    return QString::fromUtf8(field, int(strnlen(field, size)));
}
} // namespace

cDeviceManager::Source cDeviceManager::runtimeSource() {
    Source s;
    s.realDeviceCount = [] { return queryRealDeviceCount(); };
    s.deviceInfo = [](int index, DEVICE_INFO* out) { return queryDeviceInfo(index, out, 0); };
    return s;
}

cDeviceManager::cDeviceManager(QObject* parent) : cDeviceManager(runtimeSource(), parent) {}

cDeviceManager::cDeviceManager(Source source, QObject* parent)
    : QObject(parent), m_source(std::move(source)) {}

// Packs the answers: an index whose query fails leaves no gap. If index 1 of three fails, entries
// holds devices 0 and 2, and selected gets 1 and 3 as far as it reaches. The numbers there are the
// index plus one, so 0 marks an unused place.
int cDeviceManager::enumerate(int n) {
    int j = 0;
    for (int i = 0; i < n && j < kMaxEntries; ++i) {
        DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (!m_source.deviceInfo(i, &info))
            continue;
        entries[j] = info;
        if (j < kMaxSelected)
            selected[j] = i + 1;
        ++j;
    }
    return j;
}

int cDeviceManager::scanDevices(bool showMessages, bool stackAllowed) {
    const int n = m_source.realDeviceCount();
    // The result and count are 1 even when nothing is found, as demo mode goes on with one device;
    // foundCount tells the real number.
    count = 1;
    std::memset(selected, 0, sizeof selected);
    if (n <= 0) {
        demo = true;
        foundCount = 0;
        if (showMessages)
            userNotice(NoticeLevel::Warning, QCoreApplication::translate("cDeviceManager", "Warning"),
                       notFoundText());
        return 1;
    }
    demo = false;
    const int j = enumerate(n);
    foundCount = j;
    if (j == 0) {
        if (showMessages)
            userNotice(NoticeLevel::Warning, QCoreApplication::translate("cDeviceManager", "Warning"),
                       notFoundText());
        return 1;
    }
    // Several instruments: the first one is used. A selection dialog would go
    // here; it has nothing to offer while the choice cannot take effect.
    if (j >= 2 && showMessages)
        return 1;
    // Reached with one instrument, or with several in a scan without messages. For three,
    // quietScan returns 3, while a scan with messages returns 1 and still leaves foundCount at 3.
    count = j;
    return j;
}

int cDeviceManager::quietScan() {
    return scanDevices(false, false);
}

int cDeviceManager::deviceIndexAt(int i) const {
    if (i < 0 || i >= kMaxEntries || i > count)
        return 0;
    return entries[i].runtimeIndex;
}

bool cDeviceManager::serialAt(int i, QString* out) const {
    if (i < 0 || i >= kMaxEntries || i > count || !out)
        return false;
    *out = fieldText(entries[i].serialText, sizeof entries[i].serialText);
    return true;
}

int cDeviceManager::indexOfSerial(const QString& serial) const {
    for (int i = 0; i < count && i < kMaxEntries; ++i) {
        if (fieldText(entries[i].serialText, sizeof entries[i].serialText) == serial)
            return i;
    }
    return -1;
}

// The first match wins, and out is written only on success.
bool cDeviceManager::lookUpSerial(const QString& serial, DEVICE_INFO* out) const {
    if (serial.isEmpty() || !out)
        return false;
    const int n = m_source.realDeviceCount();
    for (int i = 0; i < n; ++i) {
        DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (!m_source.deviceInfo(i, &info))
            continue;
        if (fieldText(info.serialText, sizeof info.serialText) == serial) {
            *out = info;
            return true;
        }
    }
    return false;
}

bool cDeviceManager::selectSerials(QStringList wanted) {
    const int n = m_source.realDeviceCount();
    if (n < 1)
        return false;
    demo = false;
    const bool stackOnly = wanted.size() >= 2;
    QStringList collected;
    for (int i = 0; i < n; ++i) {
        DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (!m_source.deviceInfo(i, &info))
            continue;
        // Two or more wanted serials ask for a stack, so an instrument that cannot be stacked is
        // left out and a request naming it fails below.
        if (stackOnly && info.stackable == 0)
            continue;
        collected << fieldText(info.serialText, sizeof info.serialText);
    }
    // With no wish the first instrument that answered is taken. The result is true even if none
    // did, and serials is then empty.
    if (wanted.isEmpty()) {
        serials.clear();
        if (!collected.isEmpty())
            serials << collected.first();
        return true;
    }
    // All wanted serials have to be present before serials is replaced, so a refused request keeps
    // the earlier choice.
    for (const QString& s : wanted) {
        if (!collected.contains(s))
            return false;
    }
    serials = wanted;
    return true;
}
