// The customized report set up by a client: prepare the list of columns the
// report can show, read it, select entries in order and apply the selection.
#include "app/remote/RemoteCommands.h"
#include "app/remote/RemoteReportSetup.h"

#include "engine/la/decode/CustRptColumn.h"
#include "engine/la/decode/CustRptView.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/MainWindowServices.h"

#include <QObject>

#include <functional>

using namespace remotecmd;

namespace {

// The prepared list lives with its LA window, as a child object, so that it
// goes when the window closes.
class FetchHolder : public QObject {
public:
    static constexpr const char* kName = "remoteCustomReportFetch";
    explicit FetchHolder(QObject* window) : QObject(window) { setObjectName(QLatin1String(kName)); }
    CustomReportFetch list;
};

FetchHolder* holderOf(LaSubWindow* w) {
    // Only this file makes children of that name.
    return static_cast<FetchHolder*>(
        w->findChild<QObject*>(QLatin1String(FetchHolder::kName), Qt::FindDirectChildrenOnly));
}

using FetchCommand = std::function<int(LaSubWindow*, CustomReportFetch&, const QStringList&, RemoteReply&)>;

void addFetch(SXACommandInterpreter& in, MainWindowServices* m, uint index, FetchCommand command) {
    addLaHandler(in, m, index, [command](LaSubWindow* w, const QStringList& p, RemoteReply& r) {
        FetchHolder* h = holderOf(w);
        return h ? command(w, h->list, p, r) : 1029;
    });
}

int prepare(LaSubWindow* w) {
    FetchHolder* h = holderOf(w);
    if (!h)
        h = new FetchHolder(w);
    h->list.entries.clear();
    h->list.counter = 0;
    if (CustRptView* view = w->customReportView())
        h->list.entries = listCustomReportColumns(*view);
    return 0;
}

} // namespace

void installCustomReportCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    MainWindowServices* m = &main;
    addLaHandler(in, m, 8545, [](LaSubWindow* w, const QStringList&, RemoteReply&) { return prepare(w); });
    addFetch(in, m, 8546, [](LaSubWindow*, CustomReportFetch& l, const QStringList&, RemoteReply& r) {
        r.text = fetchLabelList(l);
        return 1;
    });
    addFetch(in, m, 8547, [](LaSubWindow*, CustomReportFetch& l, const QStringList& p, RemoteReply& r) {
        return fetchColumnList(l, p, &r.text);
    });
    addFetch(in, m, 8548, [](LaSubWindow*, CustomReportFetch& l, const QStringList&, RemoteReply&) {
        fetchClearSelection(l);
        return 0;
    });
    addFetch(in, m, 8549, [](LaSubWindow*, CustomReportFetch& l, const QStringList& p, RemoteReply&) {
        return fetchSelect(l, p);
    });
    addFetch(in, m, 8550, [](LaSubWindow* w, CustomReportFetch& l, const QStringList&, RemoteReply&) {
        LaCustomizeRptHandler* handler = w->customReport();
        if (!handler)
            return 9998;
        handler->applyColumns(l.entries);
        // Builds in its worker; nothing starts without columns or data.
        handler->startReport(w->customReportView());
        return 0;
    });
}
