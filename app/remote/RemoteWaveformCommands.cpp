// The waveform view of the active LA page (*LA:WAVEFORM), its cursors
// (*LA:CURSOR:DELETE) and the cursor search tool of its tool bar
// (*LA:CURSOR:SEARCH), set up and run as the user would in the tool.
#include "app/remote/RemoteCommands.h"

#include "widgets/la/decode/LaCursorMove.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "engine/core/ShellHelpers.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/MainWindowServices.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace remotecmd;

namespace {

constexpr int kBadParameter = 1015;

LaCursorMove* searchTool(LaSubWindow* w) {
    return w->toolBar ? w->toolBar->cursorMove() : nullptr;
}

// A time parameter as whole picoseconds, through the one time parser. A
// negative time or one beyond 64-bit picoseconds would wrap in the view and
// the tool, so it is refused like an unreadable one.
bool timeParameter(const QString& text, qint64* ps) {
    double v = 0;
    if (!parseTimeWithUnit(text, &v) || !std::isfinite(v) || v < 0 || !(v < 0x1p63))
        return false;
    *ps = qint64(std::llround(v));
    return true;
}

// ---- waveform view ----

int setScale(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    qint64 ps = 0;
    if (para.isEmpty() || !timeParameter(para.at(0), &ps))
        return kBadParameter;
    // The view keeps its step when it cannot show the one asked for.
    w->waveform->setTimePerDivision(quint64(ps));
    return 0;
}

int moveTo(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    const int cursor = para.isEmpty() ? -1 : parseCursorName(para.at(0));
    if (cursor < 0)
        return kBadParameter;
    w->waveform->centerOnCursor(cursor);
    return 0;
}

// Bit 1 for each "-SCALE", bit 2 for each "-POS"; other words are not used.
int viewParts(const QStringList& para) {
    int bits = 0;
    for (const QString& p : para) {
        if (p.compare(QLatin1String("-SCALE"), Qt::CaseInsensitive) == 0)
            bits |= 1;
        else if (p.compare(QLatin1String("-POS"), Qt::CaseInsensitive) == 0)
            bits |= 2;
    }
    return bits;
}

int storeView(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    const int bits = viewParts(para);
    if (!bits)
        return kBadParameter;
    w->waveform->storeView(bits);
    return 0;
}

int restoreView(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    const int bits = viewParts(para);
    if (!bits)
        return kBadParameter;
    // One part at a time: the view gives up on both when the first was never
    // remembered, and a remembered position must come back all the same.
    if (bits & 1)
        w->waveform->restoreView(1);
    if (bits & 2)
        w->waveform->restoreView(2);
    return 0;
}

// ---- cursors ----

int deleteCursor(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.isEmpty())
        return kBadParameter;
    int cursor = -1;
    if (para.at(0) != QLatin1String("-ALL")) {
        cursor = parseCursorName(para.at(0));
        if (cursor < 0)
            return kBadParameter;
    }
    w->waveform->onDelCursor(cursor);
    return 0;
}

// ---- search settings ----

int searchByEdge(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.size() < 3)
        return kBadParameter;
    static const char* const kEdges[] = {"RISE", "FALL", "EITHER", "ALL"};
    static const int kEdgeCodes[] = {0, 1, 2, 2};
    const int edge = lookupKeyword(para.at(2), kEdgeCodes, kEdges, 4);
    if (edge < 0)
        return kBadParameter;
    QString count = para.at(1);
    if (count.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        count.remove(0, 1);
    // A power of two from 1 to 4096; a text that is no number counts as 0.
    const RemoteNumber n = wholeParameter(QStringList{count}, 0, 1, 4096);
    if (!n.ok() || (n.value & (n.value - 1)) != 0)
        return kBadParameter;
    LaCursorMove* tool = searchTool(w);
    if (!tool || !tool->setSearchByEdge(para.at(0), int(n.value), edge))
        return 1022;
    return 0;
}

int searchByTime(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    qint64 ps = 0;
    if (para.isEmpty() || !timeParameter(para.at(0), &ps))
        return kBadParameter;
    LaCursorMove* tool = searchTool(w);
    if (!tool)
        return 9998;
    tool->setSearchByTime(ps);
    return 0;
}

int searchByValue(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.size() < 2)
        return kBadParameter;
    LaCursorMove* tool = searchTool(w);
    if (!tool || !tool->setSearchByValueMatch(para.at(0), para.at(1)))
        return kBadParameter;
    return 0;
}

int searchByPulseWidth(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.size() < 4)
        return kBadParameter;
    static const char* const kPolarities[] = {"HIGH", "LOW", "ALL", "EITHER"};
    static const int kPolarityCodes[] = {0, 1, 2, 2};
    // Positions in the tool's condition list: "Time >", "Time <", "Time >=",
    // "Time <=", "Time =", "Time !=", "T1 < Time < T2", "Time < T1 or Time > T2".
    static const char* const kComparisons[] = {"G", "L", "GE", "LE", "E", "NEINRANGE", "OUTRANGE"};
    static const int kComparisonCodes[] = {0, 1, 2, 3, 4, 6, 7};
    const int polarity = lookupKeyword(para.at(1), kPolarityCodes, kPolarities, 4);
    const int comparison = lookupKeyword(para.at(2), kComparisonCodes, kComparisons, 7);
    if (polarity < 0 || comparison < 0)
        return kBadParameter;
    qint64 t1 = 0, t2 = 0;
    if (!timeParameter(para.at(3), &t1))
        return kBadParameter;
    if (comparison == 6 || comparison == 7) {
        if (para.size() < 5 || !timeParameter(para.at(4), &t2))
            return kBadParameter;
    }
    LaCursorMove* tool = searchTool(w);
    if (!tool || !tool->setSearchPulseWidth(para.at(0), polarity, comparison, t1, t2))
        return 9998;
    return 0;
}

// ---- search ----

int startSearch(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.size() < 2)
        return kBadParameter;
    static const char* const kDirections[] = {"LEFT", "RIGHT"};
    static const int kDirectionCodes[] = {1, 0};
    const int direction = lookupKeyword(para.at(0), kDirectionCodes, kDirections, 2);
    const int cursor = parseCursorName(para.at(1));
    if (direction < 0 || cursor < 0)
        return kBadParameter;
    int count = 1;
    bool highlight = true;
    if (para.size() >= 4) {
        for (int i = 2; i < para.size(); ++i) {
            if (para.at(i).compare(QLatin1String("MULTIPLE"), Qt::CaseInsensitive) == 0) {
                if (i + 1 >= para.size())
                    continue;
                // No number counts as 0 and a count of 0 or less as 1; a
                // count beyond 32 bits stays too large, for the tool to refuse.
                const RemoteNumber n = wholeParameter(para, ++i, 1, std::numeric_limits<int>::max());
                count = n.ok() || n.state == RemoteNumber::TooLarge
                            ? int(qMin<qint64>(n.value, std::numeric_limits<int>::max()))
                            : 1;
            } else if (para.at(i).compare(QLatin1String("NOHIGHLIGHT"), Qt::CaseInsensitive) == 0) {
                highlight = false;
            }
        }
    }
    LaCursorMove* tool = searchTool(w);
    if (!tool)
        return 9998;
    WaveformArea* view = w->waveform;
    const bool savedHighlight = view->highlightMode();
    view->setHighlightMode(highlight);
    // A search the tool sets up but cannot send (a field it cannot read) must
    // not answer with the result of an earlier one.
    view->viewState().fCursorMoveResult = false;
    const bool ran = tool->startSearch(direction, cursor, count);
    view->setHighlightMode(savedHighlight);
    if (!ran)
        return 9998;
    return view->GetCursorMoveResult() ? 0 : 1023;
}

} // namespace

void installWaveformCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    addLaHandlers(in, &main,
                  {{9473, setScale},
                   {9474, moveTo},
                   {9475, storeView},
                   {9476, restoreView},
                   {9729, deleteCursor},
                   {9730, startSearch},
                   {9808, searchByEdge},
                   {9809, searchByTime},
                   {9810, searchByValue},
                   {9811, searchByPulseWidth}});
}
