#pragma once
// The settings dialog of the PROFIBUS plug-in: the dialog of
// profibus::kSettings. An opening gives a block never stored the defaults,
// "Default" writes them at once; Auto Detect disables the bit rate.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class cVqProfiBusDlg : public DeclaredSettingsDlg {
public:
    explicit cVqProfiBusDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;

    // The bit rate a text gives: its decimal value, false when it is none.
    static bool parseBitRate(const QString& text, uint32_t* rate);

    QComboBox* bitRate() const { return m_rate; }
    QCheckBox* autoDetect() const { return m_auto; }

private:
    void updateRate();

    QCheckBox* m_auto;
    QComboBox* m_rate;
};
