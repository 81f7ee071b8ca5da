#pragma once
// "SWP Settings": the S1 and S2 channels, the data link layer (MAC or LLC),
// the three item colours and the decode range of one DecodeDataSetting. Only
// OK writes the record; a record never stored opens on the defaults.
#include "widgets/plugins/PluginRecordDlg.h"

class QRadioButton;

class SwpDlg : public PluginRecordDlg {
public:
    explicit SwpDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: S1 and S2 on channel 0, S2 off, MAC, the whole buffer.
    void onDefault();
    // The "S2" box: its channel list follows it.
    void onS2();
    void accept() override;

    QComboBox* s1Channel() const { return m_s1; }
    QComboBox* s2Channel() const { return m_s2; }
    QCheckBox* s2Used() const { return m_s2Used; }
    QRadioButton* mac() const { return m_mac; }
    QRadioButton* llc() const { return m_llc; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_s1;
    QComboBox* m_s2;
    QCheckBox* m_s2Used;
    QRadioButton* m_mac;
    QRadioButton* m_llc;
    CColorPicker* m_colours[3];
    QComboBox* m_from;
    QComboBox* m_to;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
