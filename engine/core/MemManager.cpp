#include "engine/core/MemManager.h"

#include "platform/sys/SysMemory.h"

#include <limits>

namespace {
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
    m_freeKiB = m_source.queryStatus && m_source.queryStatus(status) ? toKiB(status.availPhys) : 0;
    if (m_source.trimWorkingSet)
        m_source.trimWorkingSet();
    m_workingSetKiB = m_source.workingSet ? toKiB(m_source.workingSet()) : 0;
    m_budgetKiB = static_cast<qint32>(m_freeKiB * 0.8);
    return m_budgetKiB;
}

double cMemManager::usagePercent() const {
    const double ws = m_source.workingSet ? static_cast<double>(m_source.workingSet() >> 10) : 0.0;
    // No budget (a failed query) counts as everything used.
    if (m_budgetKiB <= 0)
        return std::numeric_limits<double>::infinity();
    return ws * 100.0 / m_budgetKiB;
}
