#pragma once
// "SDQ Settings": the SDQ channel, the device model, the bit or byte display,
// six item colours and the decode range. The colour rows follow the chosen
// model: BQ2025 has two command colours, the others six. Only OK, Cancel and
// closing write the record (opening sets its role count).
#include "widgets/plugins/PluginRecordDlg.h"

class SDQDlg : public PluginRecordDlg {
public:
    explicit SDQDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices; labels and rows stay.
    void onDefault();
    // A model chosen in the list: the stored colours for the stored model,
    // else the defaults, and the colour rows of the model.
    void onModelChange();
    // The default settings into the record, without the dialog's controls.
    void loadDefaults();
    void accept() override;

    QComboBox* channel() const { return m_channel; }
    QComboBox* model() const { return m_model; }
    QComboBox* display() const { return m_display; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QLabel* colourLabel(int i) const { return m_colourLabels[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_channel;
    QComboBox* m_model;
    QComboBox* m_display;
    CColorPicker* m_colours[6];
    QLabel* m_colourLabels[6];
    QComboBox* m_start;
    QComboBox* m_end;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
