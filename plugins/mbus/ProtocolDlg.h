#pragma once
// The settings dialog of the M-Bus plug-in: one line or a master and a slave
// line with their polarity, the bit rate or its automatic detection, parity,
// bit order, the advanced report, the seven item colours and the decode
// range. Only OK stores the settings block; Cancel and closing set the
// result to 2.
#include "widgets/plugins/PluginRecordDlg.h"

class ProtocolDlg : public PluginRecordDlg {
public:
    explicit ProtocolDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
    // The "Default" button: the default choices in the controls (and one line).
    void onDefault();
    void accept() override;
    // The typed or chosen bit rate; 0 when the text is not a rate.
    int typedRate() const;
    static QTranslator* translator();

protected:
    // Engraved separator lines and the section pictures at their anchors.
    void paintEvent(QPaintEvent* event) override;

private:
    QString text(const char* english) const;
    void load();
    void updateEnabled();

    QComboBox* m_master;
    QComboBox* m_masterPolarity;
    QCheckBox* m_slave;
    QComboBox* m_slaveChannel;
    QComboBox* m_slavePolarity;
    QCheckBox* m_auto;
    QComboBox* m_rate;
    QComboBox* m_parity;
    QCheckBox* m_msbFirst;
    QCheckBox* m_advanced;
    CColorPicker* m_colours[7];
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_default;
    QWidget* m_anchors[3]; // channel, colour and range sections
};
