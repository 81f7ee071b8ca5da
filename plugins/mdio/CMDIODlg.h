#pragma once
// "MDIO Settings": the dialog of mdio::kSettings. An opening repairs what the
// record lacks (the MDIO channel, the colour and mode words) and clears the
// plug-in's drawing flag; Default writes its values into the record at once
// ("Enable Bit Count" keeps its state); the length, its caption and its text
// are enabled only with "Enable Bit Count".
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CMDIODlg : public DeclaredSettingsDlg {
public:
    explicit CMDIODlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // the record left alone.
    int exec() override;
    void onDefault() override;

private:
    static QTranslator* translator();
    void updateLength();

    bool m_recordOk;
    QCheckBox* m_bitCount;
    QSpinBox* m_length;
    QLabel* m_lengthCaption = nullptr;
    QLabel* m_lengthText;
};
