#pragma once
// The settings dialog of the line-code decoder: the line code with a picture
// of its waveform, Show Unknown, Show Bus, the data rate or its automatic
// detection, the data channel and the decode range. OK writes the record;
// Cancel and closing leave it as it was, with the result word set.
#include "plugins/linecode/LineCodeDlgBase.h"

class DecodeDlg : public LineCodeDlgBase {
public:
    explicit DecodeDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The waveform picture of a line-code list entry (NRZ-Space shows the
    // IEEE 802.3 Manchester picture).
    static QPixmap picture(int lineCode);

protected:
    QPixmap codePicture(int code) const override;
    // Show Bus decides the display flags.
    void storeHook(const std::vector<int32_t>& values) override;
    void paintEvent(QPaintEvent* event) override;
};
