#pragma once
// How much physical memory captured data may still fill (80 % of what is free
// at the last refresh) and how much of it this process already uses.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>

namespace vqsys {
struct MemoryStatus;
}

class cMemManager : public QObject {
    Q_OBJECT
public:
    // Where the figures come from; the system by default, tests give their own.
    struct Source {
        std::function<bool(vqsys::MemoryStatus&)> queryStatus;
        std::function<uint64_t()> workingSet; // bytes
        std::function<void()> trimWorkingSet;
    };
    static Source systemSource();

    explicit cMemManager(QObject* parent = nullptr);
    cMemManager(Source source, QObject* parent);

    // Reads the free memory and the working set again; returns the budget in KiB.
    qint32 refresh();
    // The working set now, in percent of the budget (infinite with no budget).
    double usagePercent() const;
    bool isOverLimit() const { return usagePercent() > m_memoryPercent.load(std::memory_order_relaxed); }
    bool isExhausted() const { return usagePercent() >= 100; }
    // 0..100; anything else sets 50.
    void setMemoryPercent(unsigned p) { m_memoryPercent = p <= 100 ? static_cast<qint32>(p) : 50; }
    qint32 memoryPercent() const { return m_memoryPercent.load(std::memory_order_relaxed); }

    qint32 freeKiB() const { return m_freeKiB.load(std::memory_order_relaxed); }
    qint32 workingSetKiB() const { return m_workingSetKiB.load(std::memory_order_relaxed); }
    qint32 budgetKiB() const { return m_budgetKiB.load(std::memory_order_relaxed); }

private:
    Source m_source;
    // A file loaded on a worker thread refreshes the figures while the
    // windows read and refresh them: each is a figure of its own.
    std::atomic<qint32> m_freeKiB{0};
    std::atomic<qint32> m_workingSetKiB{0};
    std::atomic<qint32> m_budgetKiB{0};
    std::atomic<qint32> m_memoryPercent{50};
};
