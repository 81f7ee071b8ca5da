#pragma once
// The PSI5 settings dialog (English only): the shared frame plus the
// "Startup" group (bit rate, data bits by version, error check, custom bit
// time, tolerance, polarity, Manchester) and the "Payload Regions" group.
#include "widgets/plugins/Gen2SettingsDlg.h"

class cVqPSI5Dlg : public Gen2SettingsDlg {
public:
    explicit cVqPSI5Dlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    // The data-bit list of a version: V1.3 (0) 8, 10, 16, 20, 24; others 10 .. 28.
    static QStringList dataBitList(int version);

    QComboBox* bitRate() const { return m_bitRate; }
    QComboBox* dataBits() const { return m_dataBits; }
    QComboBox* errorCheck() const { return m_check; }
    QLineEdit* customTime() const { return m_custom; }
    QComboBox* tolerance() const { return m_tolerance; }
    QComboBox* polarity() const { return m_polarity; }
    QComboBox* manchester() const { return m_manchester; }
    QComboBox* version() const { return m_version; }
    QCheckBox* split() const { return m_split; }
    QComboBox* regionList(int i) const { return m_regions[i]; } // messaging, frame ctrl, status, region B
    QLabel* regionA() const { return m_regionA; }

    void updateRegions();

protected:
    SXA_GEN2_DIALOG_HOOKS;

private:
    void fillDataBits(int version, int count);
    int shownDataBits() const;

    QComboBox* m_bitRate;
    QComboBox* m_dataBits;
    QComboBox* m_check;
    QLineEdit* m_custom;
    QComboBox* m_tolerance;
    QComboBox* m_polarity;
    QComboBox* m_manchester;
    QComboBox* m_version;
    QCheckBox* m_split;
    QComboBox* m_regions[4];
    QLabel* m_regionA;
    bool m_loading = false;
};
