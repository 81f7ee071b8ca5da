#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace sxatest {

QString fixturePath(const QString& name) {
#ifdef SXA_FIXTURES_DIR
    return QStringLiteral(SXA_FIXTURES_DIR "/") + name;
#else
    return QStringLiteral("tests/fixtures/") + name;
#endif
}

QByteArray readFixture(const QString& name) {
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString binDir() {
#ifdef SXA_TEST_BIN_DIR
    return QStringLiteral(SXA_TEST_BIN_DIR);
#else
    return QCoreApplication::applicationDirPath();
#endif
}

QString programDir() {
#ifdef SXA_BIN_DIR
    return QStringLiteral(SXA_BIN_DIR);
#else
    return QStringLiteral(".");
#endif
}

QByteArray hexBytes(const char* text) {
    QByteArray compact;
    for (const char* p = text; *p; ++p)
        if (!QChar(QLatin1Char(*p)).isSpace())
            compact.append(*p);
    return QByteArray::fromHex(compact);
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void detachTimer(QTimer* timer, QObject* receiver) {
    QObject::disconnect(timer, &QTimer::timeout, receiver, nullptr);
}

} // namespace sxatest
