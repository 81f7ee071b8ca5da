/*
 * Takes the smallest of the thread count Qt reports, the affinity mask and the control group
 * quota, and never answers less than 1.
 */
#include "engine/foundation/CpuCount.h"

#include <QFile>
#include <QThread>

#include <cmath>

#ifdef __linux__
#include <sched.h>
#endif

namespace {
// The cgroup v2 quota ("max 100000" or "200000 100000"), rounded up; 0 when
// there is none.
int quotaCpus() {
    QFile f(QStringLiteral("/sys/fs/cgroup/cpu.max"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
    // "max" means no quota; a line without exactly two parts is treated the same way.
    if (parts.size() != 2 || parts[0] == "max")
        return 0;
    bool okQuota = false, okPeriod = false;
    const double quota = parts[0].toDouble(&okQuota);
    const double period = parts[1].toDouble(&okPeriod);
    if (!okQuota || !okPeriod || quota <= 0 || period <= 0)
        return 0;
    // Rounded up so that a part of a processor counts: 150000 over 100000 gives 2.
    return int(std::ceil(quota / period));
}
} // namespace

int usableCpuCount() {
    int n = QThread::idealThreadCount();
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed call leaves Qt's figure in place.
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        n = qMin(n, CPU_COUNT(&set));
#endif
    const int quota = quotaCpus();
    if (quota > 0)
        n = qMin(n, quota);
    return qMax(1, n);
}
