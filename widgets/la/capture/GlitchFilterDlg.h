#pragma once
// The hardware glitch filter dialog: channels to filter and the width in
// filter clock periods (1-7), on a working copy of the 24-byte setting.
#include "engine/la/capture/GlitchFilterSetting.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <QList>

class GlitchFilterDlg : public QDialog {
    Q_OBJECT
public:
    GlitchFilterDlg(const quint8 setting[24], quint64 filterClock, int channelCount,
                    QWidget* parent = nullptr);

    // The working copy; the accepted dialog's result.
    const quint8* setting() const { return m_setting; }
    QList<QCheckBox*> channelBoxes() const { return m_boxes; }
    // Runs the dialog modally; accepted, its setting is copied to `setting`.
    // The capture controller's glitch filter dialog.
    static bool runFor(quint8* setting, quint64 filterClock, int channelCount, QWidget* parent);

public slots:
    void on_hlFilterValue_valueChanged(int value);
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnClear_clicked();
    void on_bnSetAll_clicked();

private:
    quint8 m_setting[24];
    quint64 m_clock;
    QList<QCheckBox*> m_boxes;
    QSlider* m_slider;
    QLabel* m_value;
    QLabel* m_disabled;
};
