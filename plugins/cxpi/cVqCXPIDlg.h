#pragma once
// The CXPI settings dialog: the shared frame plus the "Startup" group (bit
// rate, custom rate, coding, polarity, sample point, tolerance, CRC choices,
// PTYPE and counter checks) and the "Report" group (data columns).
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QTranslator>

class cVqCXPIDlg : public Gen2SettingsDlg {
public:
    // `parent` null: the dialog of DefaultSettings, never shown.
    explicit cVqCXPIDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    QComboBox* bitRate() const { return m_bitRate; }
    QLineEdit* customRate() const { return m_custom; }
    QComboBox* encoding() const { return m_encoding; }
    QComboBox* polarity() const { return m_polarity; }
    QComboBox* samplePoint() const { return m_samplePoint; }
    QComboBox* tolerance() const { return m_tolerance; }
    QComboBox* crc8() const { return m_crc8; }
    QComboBox* crc16() const { return m_crc16; }
    QCheckBox* detectPtype() const { return m_ptype; }
    QCheckBox* checkCounter() const { return m_counter; }
    QComboBox* dataColumns() const { return m_columns; }

protected:
    SXA_GEN2_DIALOG_HOOKS;

private:
    static QTranslator* translator();
    void updateCustom();

    QComboBox* m_bitRate;
    QLineEdit* m_custom;
    QComboBox* m_encoding;
    QComboBox* m_polarity;
    QComboBox* m_samplePoint;
    QComboBox* m_tolerance;
    QComboBox* m_crc8;
    QComboBox* m_crc16;
    QCheckBox* m_ptype;
    QCheckBox* m_counter;
    QComboBox* m_columns;
};
