/*
 * Helpers the tests share: locating and reading fixtures, turning hex text into bytes, and waiting
 * on the event loop. The fixture readers build on one another: fixtureRows and sparseFixtureBytes
 * parse what readFixture returns, which opens the path fixturePath gives. Folders come from macros
 * set at build time, with a fallback where a macro is absent. Time limits in waitFor pass through
 * slow, so one environment variable stretches them.
 */
#include <limits>
#include "TestSupport.h"
#include "SparseFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace sxatest {

QString fixturePath(const QString& name) {
#ifdef SXA_FIXTURES_DIR
    return QStringLiteral(SXA_FIXTURES_DIR "/") + name;
#else
    return QStringLiteral("tests/fixtures/") + name;
#endif
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A missing fixture and an empty one both come back empty, which is why sparseFixtureBytes counts
// empty text as a failure.
QByteArray readFixture(const QString& name) {
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::vector<std::string> fixtureRows(const QString& name) {
    std::vector<std::string> rows;
    // Lines are not trimmed, so an indented "#" line stays in as a row.
    for (const QByteArray& l : readFixture(name).split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            rows.push_back(l.toStdString());
    return rows;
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

// White space does not separate bytes: "1 2" is joined to "12" and gives the single byte 0x12, so
// write both digits of each byte.
QByteArray hexBytes(const char* text) {
    QByteArray compact;
    for (const char* p = text; *p; ++p)
        if (!QChar(QLatin1Char(*p)).isSpace())
            compact.append(*p);
    return QByteArray::fromHex(compact);
}

QByteArray sparseFixtureBytes(const QString& name, int size, bool* ok) {
    QByteArray out(size, '\0');
    bool good = true;
    const QByteArray text = readFixture(name);
    if (text.isEmpty())
        good = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int colon = line.indexOf(':');
        bool number = false;
        // Offsets are decimal and bytes hex: "4: 01 ff" with size 8 sets out[4] to 0x01 and out[5]
        // to 0xff. Without a colon, left(-1) yields the whole line, so a bare number parses and
        // only the colon test below rejects it.
        int at = line.left(colon).trimmed().toInt(&number);
        if (!number || colon <= 0) {
            good = false;
            continue;
        }
        for (const QByteArray& b : line.mid(colon + 1).simplified().split(' ')) {
            if (b.isEmpty())
                continue;
            if (at < 0 || at >= size) {
                good = false;
                break;
            }
            out[at++] = char(b.toUInt(nullptr, 16));
        }
    }
    if (ok)
        *ok = good;
    return out;
}

int slow(int ms) {
    // Read once per process; unset or not a number gives 0, which the bound raises to 1.
    static const int factor = qBound(1, qEnvironmentVariableIntValue("SXA_TEST_SLOW"), 100);
    return ms > std::numeric_limits<int>::max() / factor ? std::numeric_limits<int>::max() : ms * factor;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    ms = slow(ms);
    QElapsedTimer t;
    t.start();
    // Sleeps in the event loop between looks instead of spinning: a spinning
    // wait takes a core from the worker threads it waits for. The tick bounds
    // the delay when done() turns true without an event (a worker's flag).
    QTimer tick;
    tick.start(5);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Asked afresh, so a condition met during the last pass still counts; done() must therefore
    // bear repeated calls.
    return done();
}

void detachTimer(QTimer* timer, QObject* receiver) {
    // The null slot matches every connection from this timeout to the receiver, including lambdas
    // that use it as context.
    QObject::disconnect(timer, &QTimer::timeout, receiver, nullptr);
}

QStringList sanitizerReportsOf(const QString& program, qint64 pid) {
    QStringList found;
    for (const char* var : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString options = QString::fromLocal8Bit(qgetenv(var));
        for (const QString& o :
             options.split(QRegularExpression(QStringLiteral("[\\s:]+")), Qt::SkipEmptyParts)) {
            if (!o.startsWith(QLatin1String("log_path=")))
                continue;
            // 9 is the length of "log_path=": "log_path=/tmp/r" with program "app" and pid 42
            // gives "/tmp/r.app.42".
            const QString file = o.mid(9) + '.' + program + '.' + QString::number(pid);
            // A missing file has size 0 too; several variables may name the same path, so
            // duplicates are dropped.
            if (QFileInfo(file).size() > 0 && !found.contains(file))
                found << file;
        }
    }
    return found;
}

} // namespace sxatest
