#pragma once
// "SDQ Settings": the dialog of sdq::kSettings, the SDQ channel, the device
// model, the bit or byte display, six item colours and the decode range in
// three sections. The colour rows follow the chosen model: BQ2025 has two
// command colours, the others six. Only OK, Cancel and closing write the
// record (opening sets its role count).
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SDQDlg : public DeclaredSectionDlg {
public:
    explicit SDQDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A model chosen in the list: the stored colours for the stored model,
    // else the defaults, and the colour rows of the model.
    void onModelChange();

    QComboBox* channel() const;
    QComboBox* model() const;
    QComboBox* display() const;
    QComboBox* start() const;
    QComboBox* end() const;
    CColorPicker* colour(int i) const;
    QLabel* colourLabel(int i) const;

private:
    static QTranslator* translator();
};
