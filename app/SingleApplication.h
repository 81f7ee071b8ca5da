#pragma once
// The application object that owns the instrument for one process at a time: a
// second running instance switches its whole process to demo mode.
#include <QApplication>

class QSharedMemory;

// The process-wide demo flag: set once by the application constructor when
// another instance holds the instrument, never cleared.
bool isDemoMode();

class SingleApplication : public QApplication {
    Q_OBJECT
public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    // The key of the instance segment; VQ_SIM_INSTANCE_KEY replaces it so that
    // tests running side by side do not meet (a test aid).
    static QString instanceKey();

    // Takes the one-byte segment of `key` after removing one that a dead
    // process left behind. Null when a live process holds it.
    static QSharedMemory* claimSegment(const QString& key);
    // The text of the warning a second instance shows.
    static QString secondInstanceText();

private:
    QSharedMemory* singleInstanceMemory = nullptr;
};
