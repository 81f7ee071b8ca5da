#pragma once
// The RPC transport: binds the outside library VqRPC64, hands it the five
// handlers of the server and starts and stops it. Used from the GUI thread
// only.
#include <QLibrary>
#include <QObject>
#include <QString>

class VqVISARPC : public QObject {
    Q_OBJECT
public:
    // Error codes.
    static constexpr int kNoError = 0;
    static constexpr int kVersionError = 1;
    static constexpr int kLoadError = 2;
    static constexpr int kCloseMissing = 3;
    static constexpr int kHandlerMissing = 4; // the library has no SetHandler
    static constexpr int kStartMissing = 6;
    static constexpr int kStartFailed = 10;

    explicit VqVISARPC(QObject* parent = nullptr);
    ~VqVISARPC() override;

    // Slots 0 to 4; others are ignored.
    void setHandler(int slot, void* handler);
    // The address the library listens on; empty gives 127.0.0.1. Set before
    // start.
    void setAddress(const QString& address) { m_address = address; }
    // The library file, for a different one than the program's own.
    void setLibraryFileName(const QString& fileName) { m_library.setFileName(fileName); }

    bool start(quint16 port);
    void stop();
    bool isListening() const;
    int error() const { return m_error; }
    QString errorString() const;

    // Handlers that run the given ones on the thread of the server object,
    // waiting for them; installed in the library in place of the raw ones.
    static void* serialisedHandler(int slot);

private:
    bool loadLibrary();
    void unloadLibrary();

    QLibrary m_library;
    bool (*m_start)(quint16) = nullptr;
    void (*m_close)() = nullptr;
    bool (*m_isListening)() = nullptr;
    void* m_getPort = nullptr;
    void* m_getError = nullptr;
    void (*m_setHandler)(qint32, void*) = nullptr;
    void* m_versionString = nullptr;
    void (*m_setAddress)(const char*) = nullptr;
    void* m_handlers[5] = {};
    int m_error = kNoError;
    QString m_loaderError;
    QString m_address;
};
