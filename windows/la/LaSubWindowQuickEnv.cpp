// The LA window's quick environment selection and the wiring of the tool
// bar's capture-setting controls to the capture controller.
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/la/capture/QuickSetConfirmDialog.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "subwindow/LaQuickSetTable.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "engine/plugins/PluginInterface.h"

namespace {

// Turns a quick environment picked on the tool bar into capture settings and labels.
// on_QuickEnvSel looks up the row, builds a proposal and passes it to confirmQuickSet, which shows
// it beside the current settings and writes the agreed values back into the same record. Only a
// non-zero result goes on to the capture controller and then to applyQuickSetLabels, and one bit
// of it decides whether the old label rows are cleared. The rate limit below applies when more
// than one device is present.
constexpr qint64 kStackedRateLimit = 200000000;

// The labels of a quick set, as far as the view's public operations reach:
// the default protocol label and one channel label per decoder role on the
// role's default channel; four channel labels for the default row.
bool applyQuickSetLabels(WaveformArea* view, const QString& name, bool fClear) {
    // Without the protocol's decoder nothing would replace the rows.
    if (!name.isEmpty() && !decoderPluginLists().displayNames.contains(name))
        return false;
    // Clearing comes before adding, so that the new rows are the ones left.
    if (fClear)
        view->labelOperations().onDelLabelOptionClicked(2); // every row
    if (name.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            view->labelOperations().onAddDefaultLabel(false);
        return true;
    }
    LaCaptureSession& session = view->session();
    // Decoding is held while rows are added; the former state is put back on both ways out, so a
    // hold set by the caller stays in force.
    const bool held = session.holdDecode();
    session.setHoldDecode(true);
    if (!view->labelOperations().onAddDefaultProtocol(name)) {
        session.setHoldDecode(held);
        return false;
    }
    // The protocol label just added is taken to be the last row.
    const int row = session.labels().count() - 1;
    int n = 0;
    const int* channels = session.decoderChannels(row, &n);
    const QStringList roles = session.decoderRoleNames(row);
    QVector<int> roleChannels;
    for (int i = 0; channels && i < n; ++i)
        roleChannels << channels[i];
    // A role without a name gets an empty one: value(i) does not fail past the end of the list.
    for (int i = 0; i < roleChannels.size(); ++i)
        view->labelOperations().onAddSpecifiedLabel(roleChannels[i], roles.value(i));
    session.setHoldDecode(held);
    // One decode after all rows are in, instead of one per added row.
    session.runDecode(-1);
    return true;
}

} // namespace

// Call once, after the tool bar, waveform and controller exist: a repeated connect would run each
// slot twice for one signal.
void LaSubWindow::connectToolBarSettings() {
    connect(toolBar, &LaToolBar::sig_QuickEnvSelect, this, &LaSubWindow::on_QuickEnvSel);
    connect(toolBar, &LaToolBar::sig_ShowMsgHintOnWfmArea, waveform, &WaveformArea::showHintMessage);
    connect(m_pCapture, &LaCapture::sig_UpdateCaptureInfo, toolBar, &LaToolBar::on_LaCaptureInfoUpdate);
    connect(m_pCapture, &LaCapture::sig_UpdateMemory, toolBar, &LaToolBar::on_LaRecLengthUpdate);
    connect(m_pCapture, &LaCapture::sig_UpdateGlitchFilter, toolBar, &LaToolBar::on_UpdateGlitchFilter);
    connect(m_pCapture, &LaCapture::sig_SWFilterDisplayUpdate, toolBar, &LaToolBar::onSWFilterDisplayUpdate);
    connect(m_pCapture, &LaCapture::sig_UpdateDsoInfo, toolBar, &LaToolBar::on_DsoDataUpdate);
    connect(this, &LaSubWindow::sig_SWFilterDisplayUpdate, toolBar, &LaToolBar::onSWFilterDisplayUpdate);
    connect(waveform, &WaveformArea::sig_UpdateDsoStackInfo, toolBar, &LaToolBar::on_DsoStackInfoUpdate);
}

void LaSubWindow::on_QuickEnvSel(int iQuickEnvIndex, bool fExtPort) {
    const LaQuickSetRow* row = findLaQuickSetRow(iQuickEnvIndex);
    if (!row)
        return;
    const QString name = QString::fromUtf8(row->name);
    QuickSetParam proposed;
    QuickSetInfo info{};
    // The plug-in's own rate comes first, 50 MHz when it gives none; a reported 0 is replaced in
    // confirmQuickSet.
    proposed.i64SampleRate = getPluginQuickSetInfo(name, &info) ? qint64(info.sampleRate) : 50000000;
    proposed.iTrigType =
        isTriggerTypeSupported(getDeviceProtocolList(this, true, 0), row->triggerType) ? row->triggerType : 2;
    proposed.fExtPort = fExtPort ? 1 : 0;
    for (qint64& t : proposed.i64Threshold)
        t = row->threshold_mV;

    const int result = confirmQuickSet(name, &proposed);
    if (result == 0)
        return;
    // The trigger of the protocol itself; the controller falls back where
    // the device cannot trigger on it.
    proposed.iTrigType = row->triggerType;
    m_pCapture->setSampleRate(proposed.i64SampleRate);
    m_pCapture->applyQuickSetTrigger(proposed.iTrigType, proposed.fExtPort != 0,
                                     int(proposed.i64Threshold[0]));
    // Bit 1 marks overwriting: it is set in 3 and 131 and clear in 5 and 133; the added 0x100 does
    // not touch it.
    applyQuickSetLabels(waveform, name, (result & 0x2) != 0);
}

int LaSubWindow::confirmQuickSet(const QString& strName, QuickSetParam* pRecommended) {
    // 0 is the answer for a cancelled dialog too, so the caller applies nothing.
    if (!pRecommended)
        return 0;
    queryModelCode(0);
    QuickSetParam current;
    current.i64SampleRate = m_pCapture->sampleRate(false);
    current.i64Threshold[0] = m_pCapture->threshold(0);
    current.i64Threshold[1] = m_pCapture->threshold(1);
    current.iTrigType = m_pCapture->triggerBlock().triggerType;
    current.fExtPort = m_pCapture->portMappingOn() ? 1 : 0;

    QuickSetParam& rec = *pRecommended;
    if (rec.i64SampleRate == 0)
        rec.i64SampleRate = (usbConnection == 1 || usbConnection == 2) ? 50000000 : 200000000;
    const bool stacked = deviceCount > 1;
    // Limited before the dialog so that it shows a rate the stack is allowed: 800 MHz becomes 200
    // MHz.
    if (stacked)
        rec.i64SampleRate = qMin(rec.i64SampleRate, kStackedRateLimit);

    quint32 flags = 0;
    {
        QuickSetConfirmDialog dlg(strName, rec, current, getDevicePortCount(0), this);
        if (dlg.exec() != QDialog::Accepted)
            return 0;
        flags = dlg.resultFlags();
    }
    // From here each item the user did not choose goes back to its current value, so the record is
    // complete for the caller.
    if (!(flags & QuickSetConfirmDialog::kRate))
        rec.i64SampleRate = current.i64SampleRate;
    if (!(flags & QuickSetConfirmDialog::kThreshold))
        std::copy(std::begin(current.i64Threshold), std::end(current.i64Threshold),
                  std::begin(rec.i64Threshold));
    if (!(flags & QuickSetConfirmDialog::kPort))
        rec.fExtPort = current.fExtPort;
    if (!(flags & QuickSetConfirmDialog::kTrigger))
        rec.iTrigType = current.iTrigType;

    const bool overwrite = flags & QuickSetConfirmDialog::kOverwrite;
    int result =
        (flags & QuickSetConfirmDialog::kTransitional) ? (overwrite ? 131 : 133) : (overwrite ? 3 : 5);
    if (flags & QuickSetConfirmDialog::kAnalog) {
        result += 0x100;
        // No limit given leaves the rate as it is.
        if (rec.i64MaxAnalogRate > 0)
            rec.i64SampleRate = qMin(rec.i64SampleRate, rec.i64MaxAnalogRate);
    }
    // Limited again, since the rate may have gone back to the current one above.
    if (stacked)
        rec.i64SampleRate = qMin(rec.i64SampleRate, kStackedRateLimit);
    return result;
}
