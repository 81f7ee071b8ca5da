#pragma once
// The settings dialog of the line-code decoder: the line code with a picture
// of its waveform, Show Unknown, Show Bus, the data rate or its automatic
// detection, the data channel and the decode range. OK writes the record;
// Cancel and closing leave it as it was, with the result word set.
#include "widgets/plugins/PluginRecordDlg.h"

class DecodeDlg : public PluginRecordDlg {
public:
    explicit DecodeDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void accept() override;

    // The waveform picture of a line-code list entry (NRZ-Space shows the
    // IEEE 802.3 Manchester picture).
    static QPixmap picture(int lineCode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void showPicture();
    void showChannel();
    void refreshOk();

    QComboBox* m_lineCode;
    QLabel* m_picture;
    QCheckBox* m_showUnknown;
    QCheckBox* m_showBus;
    QCheckBox* m_autoDetect;
    QLineEdit* m_rate;
    QLabel* m_channelLabel;
    QSpinBox* m_channel;
    QComboBox* m_from;
    QComboBox* m_to;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
