#pragma once
// The common base of the basic LA trigger dialogs (single level, timeout,
// width). The capture controller drives it through the basic editor
// interface: waveform view, sample rate, pass count, the last program, the
// dialog-state area, then the modal run (or none) and the result.
#include "engine/triggers/LaTrigSetting.h"
#include "engine/triggers/TriggerEditor.h"

#include <QDialog>

class WaveformArea;

class VirtualMultiTrig_UI : public QDialog, public BasicTriggerEditor {
    Q_OBJECT
public:
    VirtualMultiTrig_UI(TRIG* block, QWidget* parent);

    virtual void setTriggerSetting(const LA_TRIG_SETTING* setting) = 0;
    // Copies the dialog's program into out and returns out.
    virtual LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) = 0;
    virtual void setWaveformArea(WaveformArea* view);
    // The trigger block's area from byte 112 on; not owned.
    virtual void setDialogState(quint8* area);
    virtual void setChannelShift(bool shift);
    // Builds the program again from the saved state, for a dialog that is
    // not shown; the base keeps the program it was given.
    virtual void rebuildSetting();

    quint64 sampleRate() const { return m_sampleRate; }
    WaveformArea* waveformArea() const { return m_waveformArea; }

    // The editor interface the capture controller calls.
    bool runEditor() override;
    void setEditorTitle(const QString& title) override;
    void setPreviousSetting(const LA_TRIG_SETTING* setting) override;
    const LA_TRIG_SETTING* setting() override;
    void setWaveformView(QWidget* view) override;
    void setParameterArea(quint8* area) override;
    void setSampleRate(qint64 rate) override;
    void collect() override;

protected:
    LA_TRIG_SETTING m_setting;
    quint8* m_dialogState = nullptr;
    WaveformArea* m_waveformArea = nullptr;
    TRIG* m_trig = nullptr;
    quint64 m_sampleRate = 200000000;
    bool m_channelShift = false;

private:
    LA_TRIG_SETTING m_result;
};
