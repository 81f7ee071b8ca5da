#pragma once
// The filter dock of the PA window: the protocol's filter editors, Apply and
// Clear. Apply and Clear drive the tables' filter models through the few
// functions below.
#include <QPointer>
#include <QtGlobal>

class PAFilterModel;
class PASubWindow;

// While the protocol's filters are rewritten or rebuilt on the GUI thread,
// the hide workers of both tables, which read them, are held; hiding that is
// still on starts again afterwards (PAFilterModel::holdHiding).
class PAHideHold {
public:
    explicit PAHideHold(PASubWindow* w);
    ~PAHideHold();
    PAHideHold(const PAHideHold&) = delete;
    PAHideHold& operator=(const PAHideHold&) = delete;

private:
    QPointer<PAFilterModel> m_models[2];
};

namespace pafilter {
// The list's filter model starts hiding (a cHideItems worker).
void startHiding(PASubWindow* w, int list);
// The list's filter model stops hiding and accepts every row again.
void stopHiding(PASubWindow* w, int list);
// The list's hide worker pauses until new rows wake it.
void pauseHiding(PASubWindow* w, int list);
// The filter model's UpdateRecordSize: true when a hide worker runs and has
// been told of new rows; false means the hiding is to be applied again.
bool recordSizeUpToDate(PASubWindow* w, int list);
// Table rows to records and back through the list's filter model; -1 when
// the row or record is not shown.
qint64 viewRowToRecord(const PASubWindow* w, int list, int row);
int recordToViewRow(const PASubWindow* w, int list, qint64 record);
} // namespace pafilter
