#pragma once
// "UFCS Settings": the dialog of ufcs::kSettings. Slot 0 of the record holds
// the direction the waveform row shows, so OK puts Tx and Rx by that choice.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CUFCSDlg : public DeclaredSettingsDlg {
public:
    explicit CUFCSDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Default button also writes the channels at once.
    void onDefault() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;
};
