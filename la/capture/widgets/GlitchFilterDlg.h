#pragma once
// The hardware glitch filter dialog: channels to filter and the width in
// filter clock periods (1-7), on a working copy of the 24-byte setting.
#include <QDialog>
#include <QList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QSlider;

class GlitchFilterDlg : public QDialog {
    Q_OBJECT
public:
    GlitchFilterDlg(const quint8 setting[24], quint64 filterClock, int channelCount,
                    QWidget* parent = nullptr);

    // The working copy; the accepted dialog's result.
    const quint8* setting() const { return m_setting; }
    QList<QCheckBox*> channelBoxes() const { return m_boxes; }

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

// Width not 0 and at least one channel byte not 0.
bool isGlitchFilterEnabled(const quint8* setting);
// "<width> ns" of the filter clock, or "Disabled".
QString glitchFilterText(qint64 clock, const quint8* setting);
