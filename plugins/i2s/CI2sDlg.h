#pragma once
// "I2S Settings": the dialog of i2s::kSettings. A group of TDM frame
// settings is kept in the record but never offered (its offset computed from
// the lengths), and a host that saves no audio shows no waveform or WAV
// choice. Only OK, Cancel and closing write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CI2sDlg : public DeclaredSettingsDlg {
public:
    explicit CI2sDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    void accept() override;
    // The hidden group takes input only for a framing the list does not offer.
    void onMode();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateOffset();
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QGroupBox* m_tdm = nullptr;
    QSpinBox* m_offset = nullptr;
};
