/*
 * Turns a caller's pointer and flags into a SoundRequest, then sends it to exactly one place: the
 * hook if one is set, else the recorded list under VQ_AUDIO=off, else an aplay process. The hook
 * and the list are shared between threads under g_soundLock, which is released before the hook or
 * the player runs. Playback blocks the calling thread until aplay ends or its time limit passes.
 */
#include "platform/sys/SysSound.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

namespace vqsys {

namespace {

QMutex g_soundLock;
std::function<void(const SoundRequest&)> g_soundHook;
QList<SoundRequest> g_recordedSounds;
constexpr int kRecordedMax = 32;

uint32_t readLe32(const char* p) {
    // Copying the bytes avoids an unaligned read; the result is right only on a little-endian
    // machine.
    uint32_t v = 0;
    memcpy(&v, p, 4);
    return v;
}

// How long the sound lasts by its header, with a margin for the player to
// start and drain; a header that does not say gets half a minute.
int playTimeoutMs(const QByteArray& head) {
    constexpr int kMarginMs = 10000;
    if (head.size() < 68 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 30000;
    const uint32_t byteRate = readLe32(head.constData() + 28);
    const uint32_t data = readLe32(head.constData() + 64);
    if (byteRate == 0)
        return 30000;
    // The product needs 64 bits, as a 32-bit one would overflow for data above about 4 MB. With
    // data 176400 and byteRate 88200 the result is 2000 + 10000 = 12000 ms.
    const int64_t ms = int64_t(data) * 1000 / byteRate + kMarginMs;
    return ms > INT32_MAX ? INT32_MAX : int(ms);
}

bool runPlayer(const QString& path, const QByteArray& image) {
    const QString aplay = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (aplay.isEmpty())
        return false;
    QByteArray head = image.left(68);
    if (!path.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        head = f.read(68);
    }
    QProcess p;
    p.setProgram(aplay);
    // "--" ends the options: a name that starts with "-" stays a name.
    p.setArguments(path.isEmpty() ? QStringList{QStringLiteral("-q"), QStringLiteral("-")}
                                  : QStringList{QStringLiteral("-q"), QStringLiteral("--"), path});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // For an image, standard input stays a pipe, because the bytes are written to it below.
    if (!path.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(5000))
        return false;
    if (path.isEmpty()) {
        p.write(image);
        // The end of input tells aplay that no more samples follow; without it aplay would keep
        // waiting until the timeout.
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(playTimeoutMs(head))) {
        p.kill();
        // Gives the killed child time to end and be reaped before p is destroyed.
        p.waitForFinished(2000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool playSound(const void* sound, uint32_t flags, int64_t imageBytes) {
    if (!sound)
        return false;
    SoundRequest request;
    request.flags = flags;
    // kSndMemory wins when both source flags are set.
    if (flags & kSndMemory) {
        const char* p = static_cast<const char*>(sound);
        if (imageBytes < 0) {
            if (memcmp(p, "RIFF", 4) != 0)
                return false;
            // The RIFF size leaves out the 4-byte tag and the size field itself: a stored 36044
            // means an image of 36052 bytes.
            imageBytes = int64_t(readLe32(p + 4)) + 8;
        }
        if (imageBytes > INT32_MAX)
            return false;
        // The constructor copies the bytes, so the request does not depend on the caller's buffer.
        request.image = QByteArray(p, int(imageBytes));
    } else if (flags & kSndFilename) {
        request.path = QString::fromUtf8(static_cast<const char*>(sound));
    } else {
        return false; // a system sound by alias: there are none here
    }
    {
        QMutexLocker lock(&g_soundLock);
        if (g_soundHook) {
            // The hook runs from a copy with the lock released, so it may itself call setSoundHook
            // or recordedSounds; the mutex is not recursive.
            const auto hook = g_soundHook;
            lock.unlock();
            hook(request);
            return true;
        }
        if (qgetenv("VQ_AUDIO") == "off") {
            if (g_recordedSounds.size() >= kRecordedMax)
                g_recordedSounds.removeFirst();
            g_recordedSounds.append(request);
            return true;
        }
    }
    return runPlayer(request.path, request.image);
}

void setSoundHook(std::function<void(const SoundRequest&)> hook) {
    QMutexLocker lock(&g_soundLock);
    g_soundHook = std::move(hook);
}

QList<SoundRequest> recordedSounds() {
    QMutexLocker lock(&g_soundLock);
    return g_recordedSounds;
}

void clearRecordedSounds() {
    QMutexLocker lock(&g_soundLock);
    g_recordedSounds.clear();
}

} // namespace vqsys
