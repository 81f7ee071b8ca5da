#pragma once
// The IO-Link settings dialog: the C/Q channel, the two timing limits that
// separate master messages from device responses (in bit times), the report
// mode, the decode range and the five report colours, of iolink::kSettings.
// OK writes the whole settings block; Cancel and closing leave the cancelled
// result.
#include "widgets/plugins/DeclaredFrameDlg.h"

#include <QTranslator>

class CIOLinkDlg : public DeclaredFrameDlg {
public:
    explicit CIOLinkDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    QSpinBox* channelSpin() const { return m_channel; }
    QLabel* channelText() const { return m_channelText; }
    QSpinBox* timeoutSpin() const { return m_timeout; }
    QSpinBox* responseSpin() const { return m_response; }
    QRadioButton* modeButton(int i) const { return m_modes[i]; } // Overview, Frame, ISDU, Event
    QComboBox* rangeFrom() const { return m_from; }
    QComboBox* rangeTo() const { return m_to; }
    CColorPicker* colourPicker(int i) const { return m_colours[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QSpinBox* m_channel;
    QLabel* m_channelText;
    QSpinBox* m_timeout;
    QSpinBox* m_response;
    QRadioButton* m_modes[4];
    QComboBox* m_from;
    QComboBox* m_to;
    CColorPicker* m_colours[5];
};
