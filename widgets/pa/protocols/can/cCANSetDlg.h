#pragma once
// The CAN / CAN FD settings page of the protocol dialog: input (CAN port or
// an LA channel with its threshold), bit rate, CAN FD with its CRC form,
// data-phase rate and sample point.
#include "widgets/pa/framework/PAFormPage.h"

class cCANParam;
namespace Ui {
class cCANSetDlg;
}

class cCANSetDlg : public cPASetPage<Ui::cCANSetDlg, cCANParam> {
    Q_OBJECT
public:
    static constexpr int kMinBitRate = 1000;
    static constexpr int kMaxBitRate = 10000000;
    // The data-phase rate in kbit/s, the same bounds.
    static constexpr int kMinDataPhaseKbps = 1;
    static constexpr int kMaxDataPhaseKbps = 10000;

    cCANSetDlg(cCANParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    // The form has no such slider; kept empty, and no slot, so that no
    // connection by name is looked for.
    void on_horizontalSlider_sliderMoved(int position);

public slots:
    // The page's state into the settings blob.
    void Update(cCANParam* param);
    void on_m_cbCANFD_clicked(bool checked);
    void on_m_sdSamplePoint_sliderMoved(int position);
};
