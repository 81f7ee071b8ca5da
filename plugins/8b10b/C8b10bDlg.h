#pragma once
// "8b10b Decode Settings", the dialog of enc8b10b::kSettings: the Data channel, inversion and bit order, the
// data rate (measured or given in Kbps or Mbps), the sync symbols, the two
// colours and the decode range of one DecodeDataSetting. Only OK, Cancel
// and closing write the record.
#include "widgets/plugins/DeclaredFrameDlg.h"

#include <cstdint>

class C8b10bDlg : public DeclaredFrameDlg {
public:
    explicit C8b10bDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    // Refused while the rate is no number (OK is disabled then).
    void accept() override;

    // The rate the edit's text gives in bit/s with the unit (0 kbit/s, 1
    // Mbit/s): the whole part of its absolute value, kept in the decoder's
    // limits; -1 where the text is no number (OK stays disabled then).
    static int64_t rateOfText(const QString& text, int unit);

    QSpinBox* channel() const { return m_channel; }
    QLabel* channelText() const { return m_channelText; }
    QCheckBox* invert() const { return m_invert; }
    QCheckBox* lsb() const { return m_lsb; }
    QRadioButton* autoRate() const { return m_auto; }
    QRadioButton* manualRate() const { return m_manual; }
    QLineEdit* rate() const { return m_rate; }
    QPushButton* unitButton() const { return m_unitButton; }
    int unit() const { return m_unit; }
    QCheckBox* sync(int i) const { return m_sync[i]; }
    CColorPicker* kColour() const { return m_kColour; }
    CColorPicker* dColour() const { return m_dColour; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }

protected:
    void shown(const std::vector<int32_t>& values, bool record) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void showRate(uint32_t rate);
    void setUnit(int unit);
    void applyRateMode();
    void updateChannelText();
    void updateOk();

    QSpinBox* m_channel;
    QLabel* m_channelText;
    QCheckBox* m_invert;
    QCheckBox* m_lsb;
    QRadioButton* m_auto;
    QRadioButton* m_manual;
    QLineEdit* m_rate;
    QPushButton* m_unitButton;
    int m_unit = 1;
    QCheckBox* m_sync[12];
    CColorPicker* m_kColour;
    CColorPicker* m_dColour;
    QComboBox* m_start;
    QComboBox* m_end;
};
