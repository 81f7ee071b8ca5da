#pragma once
// The settings dialog of the PMBus plug-in: the dialog of pmbus::kSettings.
// Its hooks: the timeout edit beside "Timeout Check", which exists only
// under "Clock Stretching" and holds OK back while its text is no number,
// and the timeout and filter as their words keep them.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class PMDlg : public DeclaredSettingsDlg {
public:
    explicit PMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault() override;
    void accept() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void onStretchingClicked();
    void onTimeoutClicked();
    void updateOk();

    QCheckBox* m_stretching;
    QCheckBox* m_timeoutCheck;
};
