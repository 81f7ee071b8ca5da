#pragma once
// "1-Wire Settings": the channel, the bit order, the bytes per report row,
// the item colours, the decode range, the chip set and the time windows in
// microseconds. Only OK, Cancel and closing write the record; OK stays
// disabled while a time box holds something other than a number from 0 up
// to what the nanosecond word holds (an empty or zero box takes its default).
#include "widgets/plugins/PluginSettingsDlg.h"

class QLineEdit;

class OneWireDlg : public PluginSettingsDlg {
public:
    explicit OneWireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // Whether a time box's text can be stored: empty, a number of 0 (both
    // take the default) or a number of microseconds that fits the word.
    static bool timeTextValid(const QString& text);

private:
    void load();
    // The chip set's bit-order rule on the radios; `keepFreeChoice` leaves a
    // free choice as loaded.
    void applyChipSetRule(bool keepFreeChoice = false);
    void updateOk();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QRadioButton* m_lsb;
    QRadioButton* m_msb;
    QComboBox* m_bytesPerRow;
    QComboBox* m_chipSet;
    CColorPicker* m_reset;
    CColorPicker* m_presence;
    CColorPicker* m_data;
    // In the order of the Default list: Slot min, max, Slot Interval min,
    // max, Reset, Presence, Write One, Write Zero.
    QLineEdit* m_times[12];
};
