#pragma once
// The MIPI DSI settings dialog: the LP and HS channels (with the HS channel
// group and its lane count), the decode options, the eight item colours and
// the decode range. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class cMipiDSIDlg : public PluginSettingsDlg {
public:
    explicit cMipiDSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // Roles 0 to 6: Dp, Dn, Clock +, D0+ to D3+.
    QSpinBox* channel(int role) const { return m_spin[role]; }

protected:
    // The dialog under another title (the CSI plug-in's).
    cMipiDSIDlg(DecodeDataSetting* context, const QString& title, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QCheckBox* dcsBox() const { return m_dcs; }

private:
    void load();
    void addRow(QGridLayout* grid, int row, int role, const char* caption, const char* name);
    void refreshLabels();
    void updateHsGroup();
    void updateDcs();

    QSpinBox* m_spin[7];
    QLabel* m_caption[7];
    QLabel* m_value[7];
    QCheckBox* m_hsGroup;
    QLabel* m_laneLabel;
    QComboBox* m_lanes;
    QLabel* m_hint;
    QCheckBox* m_packets;
    QCheckBox* m_dcs;
    QCheckBox* m_alwaysHs;
    QCheckBox* m_invert;
    QComboBox* m_direction;
    CColorPicker* m_colour[8]; // by colour-word nibble
    QLabel* m_dcsLabel = nullptr;
    int m_laneCount = 1; // the lane count last applied with the group checked
};
