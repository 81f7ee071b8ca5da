#pragma once
// The MIPI DSI settings dialog: the dialog of dsi::kSettings, with the HS
// group's enabling and its lane growth, "Show DCS Command" and its colour
// following "Advanced Decode", the wheel over a channel row, and OK's role
// count from the HS group. Only OK, Cancel and closing write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

namespace vqplugin {
struct SettingsDeclaration;
}

class cMipiDSIDlg : public DeclaredSettingsDlg {
public:
    explicit cMipiDSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // Roles 0 to 6: Dp, Dn, Clock +, D0+ to D3+.
    QSpinBox* channel(int role) const { return m_spin[role]; }

protected:
    // The dialog of another declaration (the CSI plug-in's title).
    cMipiDSIDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QCheckBox* dcsBox() const { return m_dcs; }

private:
    void refreshLabels();
    void updateHsGroup();
    void updateDcs();
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QSpinBox* m_spin[7];
    QLabel* m_caption[7];
    QLabel* m_value[7];
    QCheckBox* m_hsGroup;
    QComboBox* m_lanes;
    QLabel* m_hint;
    QCheckBox* m_packets;
    QCheckBox* m_dcs;
    int m_laneCount = 1; // the lane count last applied with the group checked
};
