#include "app/SingleApplication.h"

#include "widgets/foundation/vQMessageBox.h"

#include <QSharedMemory>

namespace {
bool g_demoMode = false;
} // namespace

bool isDemoMode() {
    return g_demoMode;
}

QString SingleApplication::instanceKey() {
    const QString over = qEnvironmentVariable("VQ_SIM_INSTANCE_KEY");
    return over.isEmpty() ? QStringLiteral("OstnhtOKJFB_RLTU_MBF") : over;
}

namespace {
// On Linux the segment outlives a process that crashed while holding it.
// Attaching and detaching removes it when nobody else is attached, and leaves
// it alone while a live instance holds it.
void removeStaleSegment(const QString& key) {
    QSharedMemory stale(key);
    if (stale.attach(QSharedMemory::ReadOnly))
        stale.detach();
}
} // namespace

QSharedMemory* SingleApplication::claimSegment(const QString& key) {
    // Twice: a dead segment can only be attached through its key file, which
    // a failed create leaves in place when the first look found none.
    for (int attempt = 0; attempt < 2; ++attempt) {
        removeStaleSegment(key);
        auto* memory = new QSharedMemory(key);
        if (memory->create(1, QSharedMemory::ReadOnly))
            return memory;
        const bool exists = memory->error() == QSharedMemory::AlreadyExists;
        delete memory;
        if (!exists)
            break;
    }
    return nullptr;
}

QString SingleApplication::secondInstanceText() {
    return tr("Another") + QLatin1Char(' ') + QStringLiteral("Strandix") + QLatin1Char(' ') +
           tr("process detected, this program will continue in DEMO mode to avoid device ownership "
              "conflict!");
}

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv) {
    singleInstanceMemory = claimSegment(instanceKey());
    if (!singleInstanceMemory) {
        vQMessageBox::warning(nullptr, tr("Warning"), secondInstanceText());
        g_demoMode = true;
    }
}

SingleApplication::~SingleApplication() {
    delete singleInstanceMemory;
}
