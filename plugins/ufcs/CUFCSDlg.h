#pragma once
// "UFCS Settings": the Tx and Rx channels, which direction the waveform row
// shows, the row colours of both directions and the decode range of one
// DecodeDataSetting.
#include "widgets/plugins/PluginSettingsDlg.h"

class CUFCSDlg : public PluginSettingsDlg {
public:
    explicit CUFCSDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_tx = nullptr;
    QLabel* m_txLabel = nullptr;
    QSpinBox* m_rx = nullptr;
    QLabel* m_rxLabel = nullptr;
    QComboBox* m_decode = nullptr;
    CColorPicker* m_txColour = nullptr;
    CColorPicker* m_rxColour = nullptr;
    bool m_loading = false;
};
