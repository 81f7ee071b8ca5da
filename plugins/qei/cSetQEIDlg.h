#pragma once
// The settings dialog of the quadrature-encoder decoder: the dialog of
// qei::kSettings. The index switch enables the INDX channel and the rising
// start (cleared without it) and sets the role count.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class cSetQEIDlg : public DeclaredSettingsDlg {
public:
    explicit cSetQEIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void updateIndexControls();

    QCheckBox* m_useIndex;
};
