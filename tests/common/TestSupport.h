#pragma once
// Small aids shared by the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QObject;
class QTimer;

namespace sxatest {

// Absolute path of a file under tests/fixtures.
QString fixturePath(const QString& name);

// Whole contents of a fixture file; empty when it cannot be read.
QByteArray readFixture(const QString& name);
// Whole contents of any file; "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);

// A fixture's lines, blank ones and "#" comments left out.
std::vector<std::string> fixtureRows(const QString& name);

// Folder of the test programs: the device runtime beside them, the product's
// and the tests' plug-ins in plugin/x64 below it.
QString binDir();

// Folder of the program as users start it: the program, its runtime, its
// translations and the product's plug-ins only.
QString programDir();

// Bytes from a hex text such as "01 a0 ff"; white space is ignored.
QByteArray hexBytes(const char* text);

// A time limit stretched for slow runs: the sanitizer runs set SXA_TEST_SLOW
// to the factor their checks slow the program by.
int slow(int ms);

// Runs the event loop until done() holds or slow(ms) have passed; done() at the end.
bool waitFor(const std::function<bool()>& done, int ms = 30000);

// Cuts a window's own periodic timer off from the window: the timer runs on
// (its state stays what the window makes it) but its timeouts reach the window
// no more, so that a test stepping the window by hand is the only source of
// the ticks it counts, however late the event loop runs.
void detachTimer(QTimer* timer, QObject* receiver);

// The checkers' report files that a program the test started wrote (the
// sanitizer runs name them after the program and its process); none outside
// those runs. A test that kills the program sees its reports only here.
QStringList sanitizerReportsOf(const QString& program, qint64 pid);

} // namespace sxatest
