#pragma once
// "1-Wire Settings": the dialog of onewire::kSettings, with the time windows
// in a table of their own and the chip set's rule on the bit order. Only OK,
// Cancel and closing write the record; OK stays disabled while a time box
// holds something other than a number from 0 up to what the nanosecond word
// holds (an empty or zero box takes its default).
#include "widgets/plugins/DeclaredSettingsDlg.h"

class OneWireDlg : public DeclaredSettingsDlg {
public:
    explicit OneWireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;

private:
    // The chip set's bit-order rule on the radios; `keepFreeChoice` leaves a
    // free choice as loaded.
    void applyChipSetRule(bool keepFreeChoice = false);
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }
};
