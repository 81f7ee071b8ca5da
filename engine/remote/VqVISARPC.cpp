#include "engine/remote/VqVISARPC.h"

#include "engine/remote/VqVISAPrivate.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Raised while the library closes: a handler call still waiting for the GUI
// thread gives up, so the library's shutdown, which waits for running calls,
// cannot wait on a GUI thread that waits on it.
std::atomic<bool> g_closing{false};

struct Call {
    QSemaphore done;
    int code = 1000;
    quint32 jobId = 0;
    QByteArray bytes;
    qint64 length = 0;
};

// Runs the work on the server's thread. The work writes only into the shared
// call, never into the library's buffers, so a call abandoned at close is
// harmless when it runs later.
int onServerThread(const std::shared_ptr<Call>& call, const std::function<void(Call&)>& work) {
    VqVISAPrivate* server = VqVISAPrivate::instance();
    if (!server)
        return 1000;
    if (QThread::currentThread() == server->thread()) {
        work(*call);
        return call->code;
    }
    QMetaObject::invokeMethod(
        server,
        [call, work] {
            work(*call);
            call->done.release();
        },
        Qt::QueuedConnection);
    while (!call->done.tryAcquire(1, 20)) {
        if (g_closing.load())
            return 1000;
    }
    return call->code;
}

// Copies a buffer answer back into the library's buffer.
int copyBack(const Call& c, int code, char* buffer, qint64 capacity, qint64* length) {
    if (code == 0 && buffer && length && capacity > 0) {
        const qint64 n = qMin<qint64>(capacity, c.bytes.size());
        std::memcpy(buffer, c.bytes.constData(), size_t(n));
        if (n < capacity)
            buffer[n] = '\0';
        *length = c.length;
    }
    return code;
}

int rpcWrite(quint32* jobId, const char* command) {
    auto call = std::make_shared<Call>();
    const QByteArray text(command ? command : "");
    const int code = onServerThread(
        call, [text](Call& c) { c.code = VqVISAPrivate::handleWrite(&c.jobId, text.constData()); });
    if (jobId)
        *jobId = call->jobId;
    return code;
}

int rpcRead(const quint32* jobId, char* buffer, qint64 capacity, qint64* length) {
    auto call = std::make_shared<Call>();
    const quint32 id = jobId ? *jobId : 0;
    const int code = onServerThread(call, [id, capacity](Call& c) {
        c.bytes = QByteArray(int(qBound<qint64>(1, capacity, 1 << 30)), '\0');
        c.code = VqVISAPrivate::handleRead(&id, c.bytes.data(), capacity, &c.length);
        c.bytes.truncate(int(qBound<qint64>(0, c.length, c.bytes.size())));
    });
    return copyBack(*call, code, buffer, capacity, length);
}

int rpcStatus() {
    auto call = std::make_shared<Call>();
    return onServerThread(call, [](Call& c) { c.code = VqVISAPrivate::handleStatus(); });
}

int rpcJsonPush(const quint32* jobId, const char* json) {
    auto call = std::make_shared<Call>();
    const quint32 id = jobId ? *jobId : 0;
    const QByteArray text(json ? json : "");
    return onServerThread(
        call, [id, text](Call& c) { c.code = VqVISAPrivate::handleJsonPush(&id, text.constData()); });
}

int rpcJsonRequest(const quint32* jobId, qint32 configType, char* buffer, qint64 capacity, qint64* length) {
    auto call = std::make_shared<Call>();
    const quint32 id = jobId ? *jobId : 0;
    const int code = onServerThread(call, [id, configType, capacity](Call& c) {
        c.bytes = QByteArray(int(qBound<qint64>(1, capacity, 1 << 30)), '\0');
        c.code = VqVISAPrivate::handleJsonRequest(&id, configType, c.bytes.data(), capacity, &c.length);
        c.bytes.truncate(int(qBound<qint64>(0, c.length, c.bytes.size())));
    });
    return copyBack(*call, code, buffer, capacity, length);
}

} // namespace

VqVISARPC::VqVISARPC(QObject* parent) : QObject(parent) {
    // Linux does not search the program's folder as Windows does: look there.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    m_library.setFileName(dir.isEmpty() ? QStringLiteral("VqRPC64")
                                        : QDir(dir).filePath(QStringLiteral("VqRPC64")));
}

VqVISARPC::~VqVISARPC() {
    if (m_close)
        stop();
}

void* VqVISARPC::serialisedHandler(int slot) {
    switch (slot) {
    case 0:
        return reinterpret_cast<void*>(&rpcWrite);
    case 1:
        return reinterpret_cast<void*>(&rpcRead);
    case 2:
        return reinterpret_cast<void*>(&rpcStatus);
    case 3:
        return reinterpret_cast<void*>(&rpcJsonPush);
    case 4:
        return reinterpret_cast<void*>(&rpcJsonRequest);
    default:
        return nullptr;
    }
}

void VqVISARPC::setHandler(int slot, void* handler) {
    if (slot >= 0 && slot < 5)
        m_handlers[slot] = handler;
}

bool VqVISARPC::loadLibrary() {
    if (!m_library.load()) {
        m_loaderError = m_library.errorString();
        m_error = kLoadError;
        return false;
    }
    m_start = reinterpret_cast<bool (*)(quint16)>(m_library.resolve("Start"));
    m_close = reinterpret_cast<void (*)()>(m_library.resolve("Close"));
    m_isListening = reinterpret_cast<bool (*)()>(m_library.resolve("IsListening"));
    m_getPort = reinterpret_cast<void*>(m_library.resolve("GetPort"));
    m_getError = reinterpret_cast<void*>(m_library.resolve("GetError"));
    m_versionString = reinterpret_cast<void*>(m_library.resolve("get_version_string"));
    if (!m_versionString) {
        m_error = kVersionError;
        unloadLibrary();
        return false;
    }
    m_setHandler = reinterpret_cast<void (*)(qint32, void*)>(m_library.resolve("SetHandler"));
    // Without SetHandler the server would answer nothing: refuse it.
    if (!m_setHandler) {
        m_error = kHandlerMissing;
        unloadLibrary();
        return false;
    }
    for (int slot = 0; slot < 5; ++slot) {
        if (m_handlers[slot])
            m_setHandler(slot, m_handlers[slot]);
    }
    m_setAddress = reinterpret_cast<void (*)(const char*)>(m_library.resolve("SetAddress"));
    m_error = kNoError;
    return true;
}

void VqVISARPC::unloadLibrary() {
    if (!m_library.isLoaded())
        return;
    m_library.unload();
    // Another holder of the same library keeps it loaded for good: wait a
    // second at most rather than block the GUI thread for ever.
    for (int tries = 0; m_library.isLoaded() && tries < 100; ++tries) {
        QThread::msleep(10);
        m_library.unload();
    }
    m_start = nullptr;
    m_close = nullptr;
    m_isListening = nullptr;
    m_getPort = nullptr;
    m_getError = nullptr;
    m_setHandler = nullptr;
    m_versionString = nullptr;
    m_setAddress = nullptr;
}

bool VqVISARPC::start(quint16 port) {
    if (!loadLibrary())
        return false;
    if (!m_start) {
        m_error = kStartMissing;
        return false;
    }
    // Only an address of this machine's form goes to the library; anything
    // else listens on loopback.
    QString address = QStringLiteral("127.0.0.1");
    QHostAddress parsed;
    if (!m_address.isEmpty() && parsed.setAddress(m_address))
        address = parsed.toString();
    if (m_setAddress)
        m_setAddress(address.toLatin1().constData());
    g_closing.store(false);
    m_error = m_start(port) ? kNoError : kStartFailed;
    return m_error == kNoError;
}

void VqVISARPC::stop() {
    if (!m_close) {
        m_error = kCloseMissing;
        return;
    }
    g_closing.store(true);
    m_close();
    unloadLibrary();
    m_error = kNoError;
}

bool VqVISARPC::isListening() const {
    return m_isListening ? m_isListening() : false;
}

QString VqVISARPC::errorString() const {
    const QString head = tr("Error") + QStringLiteral(": ");
    switch (m_error) {
    case kVersionError:
        return head + tr("Library Version Error") + QStringLiteral(" (%1)").arg(m_error);
    case kLoadError:
        return head + tr("Load Library Error") + QStringLiteral(" (%1)").arg(m_error) + QStringLiteral(", ") +
               m_loaderError;
    case kCloseMissing:
    case kHandlerMissing:
    case 5:
    case kStartMissing:
        return head + tr("Load Library Error") + QStringLiteral(" (%1)").arg(m_error);
    case kStartFailed:
        return head + tr("Internal Server Error") + QStringLiteral(" (%1)").arg(m_error);
    default:
        return tr("No Error");
    }
}
