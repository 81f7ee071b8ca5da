#pragma once
// "CODEC_SSI Settings": the clock and data channels typed or stepped, the six
// item colours and the decode range. Only OK, Cancel and closing write the
// record.
#include "widgets/plugins/ChannelEntry.h"
#include "widgets/plugins/PluginSettingsDlg.h"

class CODEC_SSIDlg : public PluginSettingsDlg {
public:
    explicit CODEC_SSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    void onDefault() override;
    void accept() override;

    // The channel an edit's text names, as OK stores it.
    int channelOf(int role) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const DecodeDataSetting* c);

    ChannelEntry m_roles[2];
    QLineEdit* m_roleEdit[2] = {};
    QSpinBox* m_roleSpin[2] = {};
    // SYNC, RD, WR, ADDR, Z, DATA: the colour word's nibbles from the top.
    CColorPicker* m_colour[6] = {};
};
