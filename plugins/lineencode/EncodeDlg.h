#pragma once
// The settings dialog of the line-code encoder: the output code with a
// picture of its waveform, the data rate or its automatic detection, the data
// channel and the decode range. OK writes the record; Cancel and closing
// leave it as it was, with the result word set.
#include "plugins/linecode/LineCodeDlgBase.h"

#include <vector>

class EncodeDlg : public LineCodeDlgBase {
public:
    explicit EncodeDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The levels of the picture's bits 0 1 1 0 1 0 0 1 in an output code,
    // four a bit: 0 and 1 for the two-level codes, 0 zero, 1 positive and 2
    // negative for the three-level ones.
    static std::vector<int> pictureLevels(int outputCode);
    static QPixmap picture(int outputCode);
    // The number a channel label's text gives the mode word (bits 16-23).
    static uint32_t labelNumber(const QString& label);

protected:
    QPixmap codePicture(int code) const override;
    // The display flags and the channel label's number in the mode word.
    void storeHook(const std::vector<int32_t>& values) override;

private:
    static QTranslator* translator();
};
