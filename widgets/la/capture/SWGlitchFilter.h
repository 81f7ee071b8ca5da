#pragma once
// The software glitch filter dialog: the channels to filter and the width
// with its unit.
#include "engine/la/capture/SWFilterSetting.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>

class QTabWidget;

class SWGlitchFilter : public QDialog {
    Q_OBJECT
public:
    explicit SWGlitchFilter(QWidget* parent = nullptr);
    void setup(int channelCount);
    // Runs the dialog modally on the setting's channels, unit and width,
    // which change only when it is accepted. The capture controller's
    // software filter dialog.
    static bool runFor(SWFilterSetting* setting, int channelCount, QWidget* parent);

    int iChCount = 0;
    quint8 fChEnable[256];
    QCheckBox* chBox[256];
    qint32 iType = 0;
    double dValue = 0.0;
    QTabWidget* tabDevices = nullptr;

public slots:
    void on_pbOk_clicked();
    void on_pbCancel_clicked();
    void on_pbClaer_clicked();
    void on_pbSetAll_clicked();
    void on_cbType_currentIndexChanged(int index);

private:
    void applyUnit();
    void layoutChannels();
    void layoutDeviceTabs();

    QVBoxLayout* m_layout;
    QGridLayout* m_grid;
    QDoubleSpinBox* m_value;
    QComboBox* m_type;
    QLabel* m_limit;
};
