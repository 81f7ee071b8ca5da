// Captures: start and stop of the LA and PA pages, the LA progress queries and
// the hidden LA capture settings (*LA:I_CAPTURE).
#include "app/remote/RemoteCommands.h"
#include "app/remote/RemoteWindowAccess.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
#include "subwindow/MainWindowServices.h"
#include "engine/core/ShellHelpers.h"

#include <functional>
#include <limits>

using namespace remotecmd;

namespace {

const char* const kStatusTexts[] = {
    "Capturing",
    "Data Transferring",
    "Data Processing",
    "Wait For DSO Capture",
    "Capture Finished",
    "Analyzing",
    "Analysis Finished",
    "Pre-Trigger",
    "Wait For Trigger",
    "Post-Trigger",
    "Wait For DSO Initial",
    "Saving Report",
    "Report Save Finished",
    "File Load Finish",
    "Decode Processing",
    "Searching Report",
    "Search Finished",
    "SWFilter Processing",
    "SWFilter Processing",
    "SWFilter Processing",
    "SWFilter Processing",
    "SWFilter Finished",
    "SWFilter Finished",
    "File Saving",
    "File Save Finished",
};

// The trigger types the command takes by their own names, and the words it
// has for the MCTP types.
constexpr int kTypesByName[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 50, 52};
const char* const kMctpWords[] = {"MCTP", "MCTP over I2C"};
const int kMctpWordTypes[] = {49, 50};

int triggerTypeOfWord(const QString& word) {
    for (int type : kTypesByName)
        if (word.compare(QLatin1String(triggerTypeName(type)), Qt::CaseInsensitive) == 0)
            return type;
    return lookupKeyword(word, kMctpWordTypes, kMctpWords, 2);
}

int phaseOf(LaSubWindow* w) {
    return w->lastPhase() & 0xFFFF;
}

int startLa(LaSubWindow* w, const QStringList&, RemoteReply&) {
    if (remotewin::captureRunning(w))
        return 1011;
    w->toolBar->on_bnLaStart_clicked();
    return 0;
}

int stopLa(LaSubWindow* w, const QStringList&, RemoteReply&) {
    if (!remotewin::captureRunning(w))
        return 1012;
    w->toolBar->on_bnLaStop_clicked();
    return 0;
}

int triggered(LaSubWindow* w, const QStringList&, RemoteReply& reply) {
    bool yes;
    if (remotewin::captureRunning(w)) {
        const int s = phaseOf(w);
        yes = s == 1 || s == 2 || s == 4 || s == 5 || s == 6 || s == 9;
    } else {
        yes = w->session->fTrigValid;
    }
    reply.text = yes ? QStringLiteral("1") : QStringLiteral("0");
    return 1;
}

int progress(LaSubWindow* w, const QStringList&, RemoteReply& reply) {
    const int s = phaseOf(w);
    if (s == 0)
        reply.text = QStringLiteral("0");
    else if ((s == 7 || s == 8 || s == 9) && remotewin::captureRunning(w))
        reply.text = formatPercent(w->lastProgress());
    else
        reply.text = formatPercent(0);
    return 1;
}

// The codes that tell a polling client it may stop.
bool isFinishedPhase(int s) {
    return s == 4 || s == 6 || s == 12 || s == 13 || s == 16 || s == 21 || s == 22 || s == 24;
}

int status(LaSubWindow* w, const QStringList&, RemoteReply& reply) {
    int s = phaseOf(w);
    // Each decode row reports its own end; the page is done only when *STB?
    // says so, so a client polling this alone does not stop between rows.
    if (isFinishedPhase(s) && (remotewin::captureRunning(w) || w->isBusy()))
        s = 5;
    const int n = int(sizeof kStatusTexts / sizeof kStatusTexts[0]);
    if (s < n && kStatusTexts[s])
        reply.text = QString::fromLatin1(kStatusTexts[s]);
    else
        reply.text = QStringLiteral("Unknown Status (%1)").arg(s);
    return 1;
}

int sampleRateList(LaSubWindow* w, const QStringList&, RemoteReply& reply) {
    QStringList rates;
    for (qint64 r : remotewin::laSampleRates(w))
        rates << QString::number(r);
    reply.text = rates.join(QLatin1Char(','));
    return 1;
}

int sampleRate(LaSubWindow* w, const QStringList&, RemoteReply& reply) {
    reply.text = formatFrequency(double(w->capture()->sampleRate(false)), 1);
    return 1;
}

int setSampleRate(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    // From the lowest rate the program knows to the highest the window's
    // device allows: a rate of 0 or a fraction of a hertz would end the next
    // capture at once, empty.
    const QList<qint64> known = LaToolBar::sampleRateTable();
    const qint64 lowest = known.isEmpty() ? 1 : known.last();
    const qint64 highest = w->toolBar ? w->toolBar->highestSampleRate() : w->getDeviceMaxSampleRate(0);
    const RemoteNumber rate = frequencyParameter(para, 0, lowest, highest);
    if (rate.state == RemoteNumber::TooSmall && (rate.value < 0 || parseValueWithSuffix(para.at(0)) < 0))
        return 1028;
    if (!rate.ok())
        return 13;
    w->capture()->setSampleRate(rate.value);
    w->capture()->onMemoryChanged(nullptr);
    // The tool bar shows the rate the next capture uses.
    if (w->toolBar)
        w->toolBar->showSampleRate(rate.value);
    return 0;
}

// The commands that take one whole number and then act on the capture.
int withNumber(LaSubWindow* w, const QStringList& para, const std::function<void(LaSubWindow*, int)>& act) {
    const RemoteNumber n =
        wholeParameter(para, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n.ok())
        return 13;
    act(w, int(n.value));
    return 0;
}

int triggerType(LaSubWindow* w, const QStringList& para, RemoteReply&) {
    if (para.isEmpty())
        return 13;
    const int code = triggerTypeOfWord(para.at(0));
    if (code < 0)
        return 13;
    // Called directly rather than from the trigger menu, the controller takes
    // the type with its kept settings and opens no settings dialog, which no
    // one at the instrument might be there to close.
    w->capture()->on_TriggerSetting(code);
    return 0;
}

int startPa(PASubWindow* w, const QStringList&, RemoteReply&) {
    if (remotewin::captureRunning(w))
        return 1011;
    return remotewin::paStartCapture(w) ? 0 : 9998;
}

int stopPa(PASubWindow* w, const QStringList&, RemoteReply&) {
    if (!remotewin::captureRunning(w))
        return 1012;
    return remotewin::paStopCapture(w) ? 0 : 9998;
}

} // namespace

void installCaptureCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    MainWindowServices* m = &main;
    addLaHandlers(in, m,
                  {{8193, startLa},
                   {8194, stopLa},
                   {8195, triggered},
                   {8196, progress},
                   {8197, status},
                   {8198, sampleRateList},
                   {8199, sampleRate},
                   {8200, setSampleRate},
                   {8206, triggerType}});
    addHandler(in, 8201, [](const QStringList&, RemoteReply& r) {
        r.text = QStringLiteral("16");
        return 1;
    });
    addLaHandler(in, m, 8203, [](LaSubWindow* w, const QStringList& p, RemoteReply&) {
        return withNumber(w, p, [](LaSubWindow* la, int n) { la->capture()->setChannelMode(n); });
    });
    // The capture controller's slot-B selection does nothing.
    addLaHandler(in, m, 8204, [](LaSubWindow* w, const QStringList& p, RemoteReply&) {
        return withNumber(w, p, [](LaSubWindow*, int) {});
    });
    addLaHandler(in, m, 8205, [](LaSubWindow* w, const QStringList& p, RemoteReply&) {
        return withNumber(w, p,
                          [](LaSubWindow* la, int n) { la->capture()->setTransitionalStorage(n != 0); });
    });
    addPaHandler(in, m, 12289, startPa);
    addPaHandler(in, m, 12290, stopPa);
}
