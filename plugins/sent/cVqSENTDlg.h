#pragma once
// The SENT settings dialog: the shared frame (channel "SENT Channel", the six
// colour pickers, the range "Buffer Head" .. "Buffer Tail") plus the
// "Startup" group: clock tick, tolerance, nibble count, polarity, version,
// pause, message kind and CRC variant. "Pause" and "CRC" are for version
// 2010/2016 only.
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QTranslator>

class cVqSENTDlg : public Gen2SettingsDlg {
public:
    explicit cVqSENTDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    QComboBox* clockTick() const { return m_tick; }
    QComboBox* tolerance() const { return m_tolerance; }
    QComboBox* nibbles() const { return m_nibbles; }
    QComboBox* polarity() const { return m_polarity; }
    QComboBox* version() const { return m_version; }
    QComboBox* pause() const { return m_pause; }
    QComboBox* message() const { return m_message; }
    QComboBox* crc() const { return m_crc; }

protected:
    SXA_GEN2_DIALOG_HOOKS;

private:
    static QTranslator* translator();
    void versionChanged();

    QComboBox* m_tick;
    QComboBox* m_tolerance;
    QComboBox* m_nibbles;
    QComboBox* m_polarity;
    QComboBox* m_version;
    QComboBox* m_pause;
    QComboBox* m_message;
    QComboBox* m_crc;
};
