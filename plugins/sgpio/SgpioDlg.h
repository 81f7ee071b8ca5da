#pragma once
// "SGPIO Settings": the four channels with the two data-line boxes, the item
// colours, the start-up settings of both decoding modes and the decode range
// of one DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class SgpioDlg : public PluginSettingsDlg {
public:
    explicit SgpioDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();
    // The controls the two data-line boxes enable, and the Display they fix.
    void applyLineSelection();
    // The controls the decoding mode enables, and the colour labels.
    void applyMode();
    bool userMode() const;

    QComboBox* m_clock;
    QComboBox* m_load;
    QCheckBox* m_doCheck;
    QComboBox* m_doList;
    QCheckBox* m_diCheck;
    QComboBox* m_diList;
    CColorPicker* m_colourStart;
    CColorPicker* m_colourOut;
    CColorPicker* m_colourIn;
    QLabel* m_outColourLabel;
    QLabel* m_inColourLabel;
    QComboBox* m_mode;
    QComboBox* m_bytes;
    QComboBox* m_packetStart;
    QComboBox* m_loadLatch;
    QComboBox* m_outLatch;
    QComboBox* m_inLatch;
    QComboBox* m_display;
    QComboBox* m_significant;
    bool m_built = false;
};
