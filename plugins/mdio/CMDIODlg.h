#pragma once
// "MDIO Settings": the MDC and MDIO channels, the required preamble length,
// the sampling edge, the decode range and the field colours of one
// DecodeDataSetting. Default writes its values into the record at once; OK
// writes the controls; Cancel and closing write the cancelled result.
#include "widgets/plugins/PluginSettingsDlg.h"

class CMDIODlg : public PluginSettingsDlg {
public:
    explicit CMDIODlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // the record left alone.
    int exec() override;
    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();
    void updateLength();

    bool m_recordOk = false;
    QSpinBox* m_mdc;
    QLabel* m_mdcLabel;
    QSpinBox* m_mdio;
    QLabel* m_mdioLabel;
    QCheckBox* m_bitCount;
    QLabel* m_lengthCaption;
    QLabel* m_lengthText;
    QSpinBox* m_length;
    QRadioButton* m_rising;
    QRadioButton* m_falling;
    CColorPicker* m_preamble;
    CColorPicker* m_fields[8];
};
