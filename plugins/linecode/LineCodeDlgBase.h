#pragma once
// What the line-code decoder's and encoder's settings dialogs share: the
// dialog of the plug-in's declaration (the code list, Auto-Detect with the
// data rate, the data channel, the decode range, OK and Cancel; see
// LineCodeSettings.h) with a picture of the chosen code's waveform right of
// the list. Each dialog adds what its OK writes beyond the declaration.
#include "widgets/plugins/DeclaredBoxesDlg.h"

#include <functional>
#include <vector>

class LineCodeDlgBase : public DeclaredBoxesDlg {
protected:
    // `codeSetting`: the index of the code list in the declaration.
    LineCodeDlgBase(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                    const vqplugin::SettingBoxLayout& layout, int codeSetting, QWidget* parent,
                    const QTranslator* translator = nullptr, const char* textContext = nullptr);

    virtual QPixmap codePicture(int code) const = 0;
    // The record shown, with the picture of its code.
    void load();

    // The levels drawn `step` pixels apart, a dotted line every `perBit`
    // levels, each at the height `yOf` gives.
    static QPixmap levelPicture(const std::vector<int>& levels, int step, int perBit,
                                const std::function<int(int)>& yOf);

private:
    void showPicture();

    QComboBox* m_code = nullptr;
    QLabel* m_picture = nullptr;
};
