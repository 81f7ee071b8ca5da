// The filter dock of the PA window: the protocol's filter editors in the
// dock, Apply and Clear, and one stored filter per report list.
#include "windows/pa/PAFilterPanel.h"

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

void PASubWindow::dropFilterEditors() {
    // Every receiver goes, also when there are no editors: a rebuild after a
    // protocol without a filter panel must not connect the window twice.
    disconnect(this, &PASubWindow::sig_FilterApplyClick, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterClearClick, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterApplyOnly, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterUpdate2UI, nullptr, nullptr);
    // Deleted where they are: the scroll area lets go of a deleted widget,
    // and a window being destroyed must not take children back.
    for (QWidget*& w : m_filterWidgets) {
        delete w;
        w = nullptr;
    }
    m_fFilterEditorsCurrent = false;
}

void PASubWindow::onProtocolPartsFreeing() {
    // The editors and the hide workers reach into the filters about to go.
    for (PAFilterModel* f : m_pFilterModel)
        if (f)
            f->stopHideWorker();
    dropFilterEditors();
}

void PASubWindow::ResetFilterSettings() {
    // 1. The old editors and every receiver of the filter signals go.
    dropFilterEditors();
    if (!m_session->instance())
        return;
    // 2. One editor per report list.
    m_filterWidgets[0] = m_session->instance()->createFilterWidget(0, 0);
    if (m_iTableCount == 2)
        m_filterWidgets[1] = m_session->instance()->createFilterWidget(0, 1);
    // 3. The dock shows the editor of the filter index.
    m_ui->saFilterWidget->setWidgetResizable(m_session->instance()->isFilterResizable(0));
    showFilterEditor(m_filterWidgets[filterIndex()] ? m_filterWidgets[filterIndex()] : m_filterWidgets[0]);
    // 4. Editor 0 writes its fields before the window applies; editor 1 after.
    auto* e0 = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[0]);
    auto* e1 = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[1]);
    if (e0)
        connect(this, &PASubWindow::sig_FilterApplyClick, e0, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
    connect(this, &PASubWindow::sig_FilterApplyClick, this, &PASubWindow::OnFilterApply,
            Qt::DirectConnection);
    if (e0)
        connect(this, &PASubWindow::sig_FilterClearClick, e0, &cCommonFilterDlg::FilterClear,
                Qt::DirectConnection);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnFilterClear,
            Qt::DirectConnection);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnNeedRepiant,
            Qt::QueuedConnection);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &VirtualSubWindow::On_DataChange);
    if (e0) {
        connect(this, &PASubWindow::sig_FilterApplyOnly, e0, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindow::sig_FilterUpdate2UI, e0, &cCommonFilterDlg::FilterUpdate2UI,
                Qt::DirectConnection);
    }
    if (e1) {
        connect(this, &PASubWindow::sig_FilterApplyClick, e1, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindow::sig_FilterClearClick, e1, &cCommonFilterDlg::FilterClear,
                Qt::DirectConnection);
        connect(this, &PASubWindow::sig_FilterApplyOnly, e1, &cCommonFilterDlg::FilterApply,
                Qt::DirectConnection);
        connect(this, &PASubWindow::sig_FilterUpdate2UI, e1, &cCommonFilterDlg::FilterUpdate2UI,
                Qt::DirectConnection);
    }
    // 5. No protocol offers a runtime widget; there is nothing to rebuild.
    m_fFilterEditorsCurrent = true;
    updateFilterApplyButton();
}

void PASubWindow::showFilterEditor(QWidget* editor) {
    QScrollArea* area = m_ui->saFilterWidget;
    if (area->widget() == editor)
        return;
    if (QWidget* old = area->takeWidget()) {
        old->setParent(this); // deleted with the window if not before
        old->hide();
    }
    if (editor) {
        area->setWidget(editor);
        editor->show();
    }
}

void PASubWindow::on_m_FilterApply_clicked() {
    // Text an editor refuses stays marked there and nothing is applied.
    for (QWidget* w : m_filterWidgets)
        if (auto* e = qobject_cast<cCommonFilterDlg*>(w))
            if (!e->inputValid())
                return;
    m_ui->m_FilterApply->setEnabled(false);
    QCoreApplication::processEvents();
    // The editors write the filters in place, editor 1 after the window has
    // applied: the hiding starts once all of them are written.
    PAHideHold hold(this);
    emit sig_FilterApplyClick();
}

void PASubWindow::on_m_FilterClear_clicked() {
    PAHideHold hold(this);
    emit sig_FilterClearClick();
}

void PASubWindow::OnNeedRepiant() {
    repaintNeeded = true;
}

void PASubWindow::OnFilterApply() {
    m_resultsPart->results()->statCacheLength = -1;
    storeFilterBlob();
    useFilteredBookmarks(0);
    m_resultsPart->resetResultLists(-2);
    if (m_session->instance())
        m_session->instance()->prepareFilter(m_iCurrTable);
    for (int i = 0; i < m_iTableCount && i < 2; ++i)
        if (m_pModel[i])
            pafilter::startHiding(this, i);
    refreshPcapExportState();
    updateFilterApplyButton();
}

void PASubWindow::OnFilterClear() {
    // Editor 0 has already cleared its filter when this runs (its Clear is
    // connected first), so the filter stored at Apply counts as well:
    // otherwise clearing the first list's filter would leave its rows hidden.
    bool applied = anyFilterEnabled();
    for (int i = 0; i < m_iTableCount && i < 2; ++i)
        applied = applied || isFilterOn(i);
    if (applied) {
        m_resultsPart->resetResultLists(-2);
        storeFilterBlob();
        storeDisabledFilter();
        for (int i = 0; i < 2; ++i)
            if (m_pModel[i])
                pafilter::stopHiding(this, i);
        m_searchPart->reset();
        emit sig_DataChange();
    }
    refreshPcapExportState();
    updateFilterApplyButton();
}

void PASubWindow::restoreProtocolFilter() {
    PAProtocolSettings* store = m_session->settings();
    {
        // Hiding that runs starts again with the filter written here.
        PAHideHold hold(this);
        if (m_pModel[0] && m_session->instance())
            m_session->instance()->attachOutputs(m_session->recordList(0),
                                                 m_pWaveform ? m_pWaveform->sampleStore() : nullptr, nullptr,
                                                 m_pModel[1] ? m_session->recordList(1) : nullptr);
        if (store && m_session->instance()) {
            if (void* blob = store->filterBlob(protocolCode, m_iCurrTable))
                m_session->instance()->setFilterBlob(blob, m_iCurrTable);
        }
    }
    emit sig_FilterUpdate2UI();
    if (!store)
        return;
    const int fi = filterIndex();
    const char* blob = static_cast<const char*>(store->filterBlob(protocolCode, fi));
    if (blobEnabled(blob, store->filterSize(protocolCode, fi)) && !pafilter::recordSizeUpToDate(this, 0))
        OnFilterApply();
}

void PASubWindow::storeFilterBlob() {
    if (!m_session->settings() || !m_session->instance())
        return;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    const int fi = filterIndex();
    const int n = m_session->instance()->getFilterBlob(buf.data(), buf.size(), fi);
    if (n > 0)
        m_session->settings()->setFilterBlob(protocolCode, buf.constData(), n, fi);
}

void PASubWindow::storeDisabledFilter() {
    if (!m_session->settings() || !m_session->instance())
        return;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    const int fi = filterIndex();
    const int n = m_session->instance()->getFilterBlob(buf.data(), buf.size(), fi);
    if (n < int(sizeof(PAFilterHeader)))
        return;
    const qint32 off = 0;
    std::memcpy(buf.data() + 4, &off, sizeof off);
    m_session->settings()->setFilterBlob(protocolCode, buf.constData(), n, fi);
    m_session->instance()->setFilterBlob(buf.constData(), fi);
}

void PASubWindow::loadFilterBlob() {
    if (!m_session->settings() || !m_session->instance())
        return;
    const int fi = filterIndex();
    if (void* blob = m_session->settings()->filterBlob(protocolCode, fi))
        m_session->instance()->setFilterBlob(blob, fi);
}

bool PASubWindow::anyFilterEnabled() {
    if (!m_session->instance())
        return false;
    QByteArray buf(kPAMaxFilterBlobSize, '\0');
    for (int i = 0; i < m_iTableCount && i < 2; ++i) {
        const int n = m_session->instance()->getFilterBlob(buf.data(), buf.size(), i);
        if (blobEnabled(buf.constData(), n))
            return true;
    }
    return false;
}

void PASubWindow::bindBookmarkLists(bool clearFiltered) {
    PAResultState* r = m_resultsPart->results();
    const bool filtered = isFilterOn();
    for (int t = 0; t < 2; ++t) {
        if (filtered && clearFiltered)
            r->filtered[t].clear();
        r->useFiltered[t] = filtered;
    }
    // updateBookmarkMarks gives model 1 list 0 while the layout is single.
    m_resultsPart->updateBookmarkMarks(0);
    m_resultsPart->updateBookmarkMarks(1);
}

void PASubWindow::useFilteredBookmarks(int table) {
    if (table < 0 || table > 1)
        return;
    PAResultState* r = m_resultsPart->results();
    r->filtered[table].clear();
    r->useFiltered[table] = true;
    m_resultsPart->updateBookmarkMarks(table);
}

void PASubWindow::setGraphMode(bool graph) {
    m_iDisplayMode = graph ? 1 : 0;
}

void PASubWindow::updateFilterApplyButton() {
    if (!m_ui)
        return;
    auto* e = qobject_cast<cCommonFilterDlg*>(m_filterWidgets[filterIndex()]);
    const bool pending = e && e->m_changed && e->inputValid();
    m_ui->m_FilterApply->setEnabled(pending);
    m_ui->m_FilterApply->setStyleSheet(pending ? QLatin1String(kApplyHighlight) : QString());
}
