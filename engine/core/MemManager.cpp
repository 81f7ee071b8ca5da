/*
 * Turns the free physical memory into a KiB budget at each refresh and measures the process's
 * current working set against it. Each stored figure is a separate relaxed atomic, so a reader on
 * another thread may see a new free figure beside an old budget.
 */
#include "engine/core/MemManager.h"

#include "platform/sys/SysMemory.h"

#include <limits>

namespace {
// Saturates instead of wrapping: 3 TiB is 3221225472 KiB, above the qint32 maximum of 2147483647,
// and gives that maximum.
qint32 toKiB(uint64_t bytes) {
    const uint64_t kib = bytes >> 10;
    return kib > static_cast<uint64_t>(std::numeric_limits<qint32>::max())
               ? std::numeric_limits<qint32>::max()
               : static_cast<qint32>(kib);
}
} // namespace

cMemManager::Source cMemManager::systemSource() {
    return {[](vqsys::MemoryStatus& s) { return vqsys::queryMemoryStatus(s); }, &vqsys::processWorkingSet,
            &vqsys::trimWorkingSet};
}

cMemManager::cMemManager(QObject* parent) : cMemManager(systemSource(), parent) {}

cMemManager::cMemManager(Source source, QObject* parent) : QObject(parent), m_source(std::move(source)) {
    refresh();
    m_memoryPercent = 50;
}

qint32 cMemManager::refresh() {
    vqsys::MemoryStatus status;
    const qint32 free = m_source.queryStatus && m_source.queryStatus(status) ? toKiB(status.availPhys) : 0;
    m_freeKiB.store(free, std::memory_order_relaxed);
    // Trimming comes before the working set is read, so the stored figure is the one after the
    // trim.
    if (m_source.trimWorkingSet)
        m_source.trimWorkingSet();
    m_workingSetKiB.store(m_source.workingSet ? toKiB(m_source.workingSet()) : 0, std::memory_order_relaxed);
    const qint32 budget = static_cast<qint32>(free * 0.8);
    m_budgetKiB.store(budget, std::memory_order_relaxed);
    return budget;
}

double cMemManager::usagePercent() const {
    const double ws = m_source.workingSet ? static_cast<double>(m_source.workingSet() >> 10) : 0.0;
    const qint32 budget = budgetKiB();
    // No budget (a failed query) counts as everything used.
    if (budget <= 0)
        return std::numeric_limits<double>::infinity();
    // With a budget of 800000 KiB, a working set of 200000 KiB gives 25.
    return ws * 100.0 / budget;
}
