/*
 * Holds the state shared by the basic trigger dialogs and maps the editor interface onto their own
 * virtual methods, such as setParameterArea onto setDialogState. Both settings start out empty,
 * before a derived dialog or a caller fills them.
 */
#include "widgets/la/capture/VirtualMultiTrig_UI.h"

#include "widgets/waveform/WaveformArea.h"

VirtualMultiTrig_UI::VirtualMultiTrig_UI(TRIG* block, QWidget* parent) : QDialog(parent), m_trig(block) {
    initEmptyTriggerSetting(&m_setting);
    initEmptyTriggerSetting(&m_result);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void VirtualMultiTrig_UI::setWaveformArea(WaveformArea* view) {
    m_waveformArea = view;
}

void VirtualMultiTrig_UI::setDialogState(quint8* area) {
    m_dialogState = area;
}

void VirtualMultiTrig_UI::setChannelShift(bool shift) {
    m_channelShift = shift;
}

void VirtualMultiTrig_UI::rebuildSetting() {}

bool VirtualMultiTrig_UI::runEditor() {
    return exec() == QDialog::Accepted;
}

void VirtualMultiTrig_UI::setEditorTitle(const QString& title) {
    setWindowTitle(title);
}

void VirtualMultiTrig_UI::setPreviousSetting(const LA_TRIG_SETTING* setting) {
    // A null setting leaves the dialog's program as it is.
    if (setting)
        setTriggerSetting(setting);
}

const LA_TRIG_SETTING* VirtualMultiTrig_UI::setting() {
    // The result points into this dialog: the next call writes it again, and it ends with the
    // dialog.
    return triggerSetting(&m_result);
}

void VirtualMultiTrig_UI::setWaveformView(QWidget* view) {
    setWaveformArea(qobject_cast<WaveformArea*>(view));
}

void VirtualMultiTrig_UI::setParameterArea(quint8* area) {
    setDialogState(area);
}

void VirtualMultiTrig_UI::setSampleRate(qint64 rate) {
    // A negative rate becomes 0, since the unsigned conversion would turn it into a huge one.
    m_sampleRate = quint64(qMax<qint64>(0, rate));
}

void VirtualMultiTrig_UI::collect() {
    rebuildSetting();
}
