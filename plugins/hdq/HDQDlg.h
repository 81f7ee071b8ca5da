#pragma once
// The HDQ settings dialog of hdq::kSettings: the HDQ channel (an up-down
// beside its label), the battery information with its fuel-gauge model, the
// inverse waveform, six item colours and the decode range. Only OK, Cancel
// and closing write the record.
#include "widgets/plugins/DeclaredFrameDlg.h"

class QListWidget;

class HDQDlg : public DeclaredFrameDlg {
public:
    explicit HDQDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The model list again: enabled on the stored model (the first past 4)
    // while battery information is checked, else disabled without selection.
    void onBatteryInfo();

    QSpinBox* channel() const { return m_channel; }
    QLabel* channelText() const { return m_channelText; }
    QCheckBox* battery() const { return m_battery; }
    QListWidget* models() const { return m_models; }
    QCheckBox* inverse() const { return m_inverse; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    // Break, Break Recovery, Address, Read, Write, Data.
    CColorPicker* colour(int i) const { return m_colours[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void shown(const std::vector<int32_t>&, bool) override { onBatteryInfo(); }
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QSpinBox* m_channel;
    QLabel* m_channelText;
    QCheckBox* m_battery;
    QListWidget* m_models;
    QCheckBox* m_inverse;
    CColorPicker* m_colours[6];
    QComboBox* m_from;
    QComboBox* m_to;
};
