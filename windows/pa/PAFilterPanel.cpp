// The filter dock of the PA window: the protocol's filter editors in the
// dock, Apply and Clear, and one stored filter per report list.
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PASubWindowFilter.h"

#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/reports/PAResultList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowSearch.h"
#include "ui_PA_Report.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <cstring>

namespace {
const char kApplyHighlight[] = "background:rgb(204, 255, 204)";

bool blobEnabled(const char* blob, int size) {
    return blob && size >= int(sizeof(PAFilterHeader)) && blob[4] != 0;
}
} // namespace

PAHideHold::PAHideHold(PASubWindow* w) {
    for (int t = 0; t < 2; ++t) {
        m_models[t] = w->filterModel(t);
        if (m_models[t])
            m_models[t]->holdHiding();
    }
}

PAHideHold::~PAHideHold() {
    for (const QPointer<PAFilterModel>& f : m_models)
        if (f)
            f->releaseHiding();
}

namespace pafilter {

void startHiding(PASubWindow* w, int list) {
    if (PAFilterModel* f = w->filterModel(list))
        f->applyFilter();
}

void stopHiding(PASubWindow* w, int list) {
    if (PAFilterModel* f = w->filterModel(list))
        f->clearFilter();
}

void pauseHiding(PASubWindow* w, int list) {
    if (PAFilterModel* f = w->filterModel(list))
        f->pauseHideWorker();
}

bool recordSizeUpToDate(PASubWindow* w, int list) {
    PAFilterModel* f = w->filterModel(list);
    return f && f->UpdateRecordSize();
}

qint64 viewRowToRecord(const PASubWindow* w, int list, int row) {
    const PADataModel* model = w->reportModel(list);
    if (!model || row < 0)
        return -1;
    const PAFilterModel* f = w->filterModel(list);
    const int record = f ? f->proxyRowToSource(row) : row;
    return record >= 0 && record < model->rowCount() ? record : -1;
}

int recordToViewRow(const PASubWindow* w, int list, qint64 record) {
    const PADataModel* model = w->reportModel(list);
    if (!model || record < 0 || record >= model->rowCount())
        return -1;
    const PAFilterModel* f = w->filterModel(list);
    return f ? f->sourceRowToProxy(int(record)) : int(record);
}

} // namespace pafilter

PASubWindowFilter::PASubWindowFilter(PASubWindow* window) : QObject(window), w(window) {
    connect(w->m_ui->m_FilterApply, &QPushButton::clicked, this,
            &PASubWindowFilter::on_m_FilterApply_clicked);
    connect(w->m_ui->m_FilterClear, &QPushButton::clicked, this,
            &PASubWindowFilter::on_m_FilterClear_clicked);
}

int PASubWindowFilter::filterIndex() const {
    return w->m_fSingleList ? 0 : w->m_iCurrTable;
}

void PASubWindowFilter::dropFilterEditors() {
    // Every receiver goes, also when there are no editors: a rebuild after a
    // protocol without a filter panel must not connect the window twice.
    disconnect(this, &PASubWindowFilter::sig_FilterApplyClick, nullptr, nullptr);
    disconnect(this, &PASubWindowFilter::sig_FilterClearClick, nullptr, nullptr);
    disconnect(this, &PASubWindowFilter::sig_FilterApplyOnly, nullptr, nullptr);
    disconnect(this, &PASubWindowFilter::sig_FilterUpdate2UI, nullptr, nullptr);
    // Deleted where they are: the scroll area lets go of a deleted widget,
    // and a window being destroyed must not take children back.
    for (QWidget*& w : m_filterWidgets) {
        delete w;
        w = nullptr;
    }
    m_fFilterEditorsCurrent = false;
}

void PASubWindowFilter::onProtocolPartsFreeing() {
    // The editors and the hide workers reach into the filters about to go.
    for (PAFilterModel* f : w->m_pFilterModel)
        if (f)
            f->stopHideWorker();
    dropFilterEditors();
}

void PASubWindowFilter::ResetFilterSettings() {
    // 1. The old editors and every receiver of the filter signals go.
    dropFilterEditors();
    if (!w->m_session->instance())
        return;
    // 2. One editor per report list.
    m_filterWidgets[0] = w->m_session->instance()->createFilterWidget(0, 0);
    if (w->m_iTableCount == 2)
        m_filterWidgets[1] = w->m_session->instance()->createFilterWidget(0, 1);
    // 3. The dock shows the editor of the filter index.
    w->m_ui->saFilterWidget->setWidgetResizable(w->m_session->instance()->isFilterResizable(0));
    showFilterEditor(m_filterWidgets[filterIndex()] ? m_filterWidgets[filterIndex()] : m_filterWidgets[0]);
    // 4. Editor 0 writes its fields before the window applies; editor 1 after.
    auto* e0 = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[0]);
    auto* e1 = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[1]);
    if (e0)
        connect(this, &PASubWindowFilter::sig_FilterApplyClick, e0, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
    connect(this, &PASubWindowFilter::sig_FilterApplyClick, this, &PASubWindowFilter::OnFilterApply,
            Qt::DirectConnection);
    if (e0)
        connect(this, &PASubWindowFilter::sig_FilterClearClick, e0, &cCommonFilterDlg::FilterClear,
                Qt::DirectConnection);
    connect(this, &PASubWindowFilter::sig_FilterClearClick, this, &PASubWindowFilter::OnFilterClear,
            Qt::DirectConnection);
    connect(this, &PASubWindowFilter::sig_FilterClearClick, this, &PASubWindowFilter::OnNeedRepiant,
            Qt::QueuedConnection);
    connect(this, &PASubWindowFilter::sig_FilterClearClick, w, &VirtualSubWindow::On_DataChange);
    if (e0) {
        connect(this, &PASubWindowFilter::sig_FilterApplyOnly, e0, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindowFilter::sig_FilterUpdate2UI, e0, &cCommonFilterDlg::FilterUpdate2UI,
                Qt::DirectConnection);
    }
    if (e1) {
        connect(this, &PASubWindowFilter::sig_FilterApplyClick, e1, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindowFilter::sig_FilterClearClick, e1, &cCommonFilterDlg::FilterClear,
                Qt::DirectConnection);
        connect(this, &PASubWindowFilter::sig_FilterApplyOnly, e1, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindowFilter::sig_FilterUpdate2UI, e1, &cCommonFilterDlg::FilterUpdate2UI,
                Qt::DirectConnection);
    }
    // 5. No protocol offers a runtime widget; there is nothing to rebuild.
    m_fFilterEditorsCurrent = true;
    updateFilterApplyButton();
}

void PASubWindowFilter::showFilterEditor(QWidget* editor) {
    QScrollArea* area = w->m_ui->saFilterWidget;
    if (area->widget() == editor)
        return;
    if (QWidget* old = area->takeWidget()) {
        old->setParent(w); // deleted with the window if not before
        old->hide();
    }
    if (editor) {
        area->setWidget(editor);
        editor->show();
    }
}

void PASubWindowFilter::on_m_FilterApply_clicked() {
    // Text an editor refuses stays marked there and nothing is applied.
    for (QWidget* w : m_filterWidgets)
        if (auto* e = qobject_cast<cCommonFilterDlg*>(w))
            if (!e->inputValid())
                return;
    w->m_ui->m_FilterApply->setEnabled(false);
    QCoreApplication::processEvents();
    // The editors write the filters in place, editor 1 after the window has
    // applied: the hiding starts once all of them are written.
    PAHideHold hold(w);
    emit sig_FilterApplyClick();
}

void PASubWindowFilter::on_m_FilterClear_clicked() {
    PAHideHold hold(w);
    emit sig_FilterClearClick();
}

void PASubWindowFilter::OnNeedRepiant() {
    repaintNeeded = true;
}

void PASubWindowFilter::OnFilterApply() {
    w->m_resultsPart->results()->statCacheLength = -1;
    storeFilterBlob();
    useFilteredBookmarks(0);
    w->m_resultsPart->resetResultLists(-2);
    if (w->m_session->instance())
        w->m_session->instance()->prepareFilter(w->m_iCurrTable);
    for (int i = 0; i < w->m_iTableCount && i < 2; ++i)
        if (w->m_pModel[i])
            pafilter::startHiding(w, i);
    w->modelsPart()->refreshPcapExportState();
    updateFilterApplyButton();
}

void PASubWindowFilter::OnFilterClear() {
    // Editor 0 has already cleared its filter when this runs (its Clear is
    // connected first), so the filter stored at Apply counts as well:
    // otherwise clearing the first list's filter would leave its rows hidden.
    bool applied = anyFilterEnabled();
    for (int i = 0; i < w->m_iTableCount && i < 2; ++i)
        applied = applied || isFilterOn(i);
    if (applied) {
        w->m_resultsPart->resetResultLists(-2);
        storeFilterBlob();
        storeDisabledFilter();
        for (int i = 0; i < 2; ++i)
            if (w->m_pModel[i])
                pafilter::stopHiding(w, i);
        w->m_searchPart->reset();
        emit w->sig_DataChange();
    }
    w->modelsPart()->refreshPcapExportState();
    updateFilterApplyButton();
}

void PASubWindowFilter::restoreProtocolFilter() {
    PAProtocolSettings* store = w->m_session->settings();
    {
        // Hiding that runs starts again with the filter written here.
        PAHideHold hold(w);
        if (w->m_pModel[0] && w->m_session->instance())
            w->m_session->instance()->attachOutputs(
                w->m_session->recordList(0), w->m_pWaveform ? w->m_pWaveform->sampleStore() : nullptr,
                nullptr, w->m_pModel[1] ? w->m_session->recordList(1) : nullptr);
        if (store && w->m_session->instance()) {
            if (void* blob = store->filterBlob(w->protocolCode, w->m_iCurrTable))
                w->m_session->instance()->setFilterBlob(blob, w->m_iCurrTable);
        }
    }
    emit sig_FilterUpdate2UI();
    if (!store)
        return;
    const int fi = filterIndex();
    const char* blob = static_cast<const char*>(store->filterBlob(w->protocolCode, fi));
    if (blobEnabled(blob, store->filterSize(w->protocolCode, fi)) && !pafilter::recordSizeUpToDate(w, 0))
        OnFilterApply();
}

void PASubWindowFilter::storeFilterBlob() {
    if (!w->m_session->settings() || !w->m_session->instance())
        return;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    const int fi = filterIndex();
    const int n = w->m_session->instance()->getFilterBlob(buf.data(), buf.size(), fi);
    if (n > 0)
        w->m_session->settings()->setFilterBlob(w->protocolCode, buf.constData(), n, fi);
}

void PASubWindowFilter::storeDisabledFilter() {
    if (!w->m_session->settings() || !w->m_session->instance())
        return;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    const int fi = filterIndex();
    const int n = w->m_session->instance()->getFilterBlob(buf.data(), buf.size(), fi);
    if (n < int(sizeof(PAFilterHeader)))
        return;
    const qint32 off = 0;
    std::memcpy(buf.data() + 4, &off, sizeof off);
    w->m_session->settings()->setFilterBlob(w->protocolCode, buf.constData(), n, fi);
    w->m_session->instance()->setFilterBlob(buf.constData(), fi);
}

void PASubWindowFilter::loadFilterBlob() {
    if (!w->m_session->settings() || !w->m_session->instance())
        return;
    const int fi = filterIndex();
    if (void* blob = w->m_session->settings()->filterBlob(w->protocolCode, fi))
        w->m_session->instance()->setFilterBlob(blob, fi);
}

bool PASubWindowFilter::anyFilterEnabled() {
    if (!w->m_session->instance())
        return false;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    for (int i = 0; i < w->m_iTableCount && i < 2; ++i) {
        const int n = w->m_session->instance()->getFilterBlob(buf.data(), buf.size(), i);
        if (blobEnabled(buf.constData(), n))
            return true;
    }
    return false;
}

void PASubWindowFilter::bindBookmarkLists(bool clearFiltered) {
    PAResultState* r = w->m_resultsPart->results();
    const bool filtered = isFilterOn();
    for (int t = 0; t < 2; ++t) {
        if (filtered && clearFiltered)
            r->filtered[t].clear();
        r->useFiltered[t] = filtered;
    }
    // updateBookmarkMarks gives model 1 list 0 while the layout is single.
    w->m_resultsPart->updateBookmarkMarks(0);
    w->m_resultsPart->updateBookmarkMarks(1);
}

void PASubWindowFilter::useFilteredBookmarks(int table) {
    if (table < 0 || table > 1)
        return;
    PAResultState* r = w->m_resultsPart->results();
    r->filtered[table].clear();
    r->useFiltered[table] = true;
    w->m_resultsPart->updateBookmarkMarks(table);
}

void PASubWindow::setGraphMode(bool graph) {
    m_iDisplayMode = graph ? 1 : 0;
}

void PASubWindowFilter::updateFilterApplyButton() {
    if (!w->m_ui)
        return;
    auto* e = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[filterIndex()]);
    const bool pending = e && e->m_changed && e->inputValid();
    w->m_ui->m_FilterApply->setEnabled(pending);
    w->m_ui->m_FilterApply->setStyleSheet(pending ? QLatin1String(kApplyHighlight) : QString());
}

// The stored filter of a table (the current one by default) is enabled. Its
// filter model hides rows exactly while it is: Apply stores it enabled and
// starts the hiding, Clear stores it disabled and stops the hiding.
bool PASubWindowFilter::isFilterOn(int table) const {
    if (!w->m_session->settings())
        return false;
    const int which = w->m_fSingleList ? 0 : (table < 0 ? w->m_iCurrTable : table) & 1;
    const char* blob = static_cast<const char*>(w->m_session->settings()->filterBlob(w->protocolCode, which));
    if (!blob || w->m_session->settings()->filterSize(w->protocolCode, which) < 8)
        return false;
    qint32 enable = 0;
    std::memcpy(&enable, blob + 4, 4);
    return enable != 0;
}
