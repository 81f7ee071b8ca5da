#include "engine/foundation/TempFileRemover.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace tempfileremover {

namespace {

// The worker needs nothing of Qt: it may still run while the program's
// statics go at exit.
class Remover {
public:
    ~Remover() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_quit = true;
            m_holds = 0; // nothing is left behind at exit
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(std::string path) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.push_back(std::move(path));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    void drain() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    void hold(int delta) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_holds += delta;
        }
        m_wake.notify_all();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || (!m_queue.empty() && m_holds == 0); });
            if (m_queue.empty() || m_holds > 0) {
                if (m_quit)
                    break;
                continue;
            }
            const std::string path = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            ::unlink(path.c_str());
            lock.lock();
            m_busy = false;
            if (m_queue.empty())
                m_done.notify_all();
        }
        m_done.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::string> m_queue;
    std::thread m_thread;
    int m_holds = 0;
    bool m_busy = false;
    bool m_quit = false;
};

Remover& remover() {
    static Remover r;
    return r;
}

} // namespace

void removeLater(const QString& path) {
    if (!path.isEmpty())
        remover().add(QFile::encodeName(path).toStdString());
}

void drain() {
    remover().drain();
}

Hold::Hold() {
    remover().hold(1);
}

Hold::~Hold() {
    remover().hold(-1);
}

} // namespace tempfileremover
