#pragma once
// The M-PESTI settings dialog of mpesti::kSettings: the channel, the six item colours with
// "Detail Report", the decode range and the virtual-wire start-up byte
// counts. Only OK writes the record; a record without its valid bit opens on
// the defaults.
#include "widgets/plugins/DeclaredFrameDlg.h"

class MPESTIDlg : public DeclaredFrameDlg {
public:
    explicit MPESTIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    QSpinBox* channel() const { return m_channel; }
    QLineEdit* channelText() const { return m_channelText; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QCheckBox* detail() const { return m_detail; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QComboBox* toTarget() const { return m_toTarget; }
    QComboBox* toInitiator() const { return m_toInitiator; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void shown(const std::vector<int32_t>& values, bool record) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    // The channel text: with its leading blank when loaded, without it once the spin moved.
    void showChannel(int channel, bool leadingBlank);

    QSpinBox* m_channel;
    QLineEdit* m_channelText;
    CColorPicker* m_colours[6];
    QCheckBox* m_detail;
    QComboBox* m_from;
    QComboBox* m_to;
    QComboBox* m_toTarget;
    QComboBox* m_toInitiator;
};
