#pragma once
// "AccMeter Settings": the four SPI role channels, the CS level and sampling
// edges, the chip model and its initial full scale, the curve and report
// options, the four item colours and the decode range. Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/PluginRecordDlg.h"

class CGsensorDlg : public PluginRecordDlg {
public:
    explicit CGsensorDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The ConfigDialog export: the dialog, then the curve collected again at
    // the next draw whatever the answer.
    static void configDialog(DecodeDataSetting* context);

    // The "Default" button: the dialog's own defaults in the controls.
    void onDefault();
    void accept() override;

    // The label text of channel n: "CH 0", "DSO 1" or "A0" by the display flags.
    static QString channelName(uint32_t displayFlags, int channel);

    QSpinBox* spin(int role) const { return m_spins[role]; }
    QLabel* channelLabel(int role) const { return m_names[role]; }
    QComboBox* csLevel() const { return m_csLevel; }
    QComboBox* sdiEdge() const { return m_sdiEdge; }
    QComboBox* sdoEdge() const { return m_sdoEdge; }
    QComboBox* model() const { return m_model; }
    QComboBox* fullScale() const { return m_fullScale; }
    QCheckBox* plot() const { return m_plot; }
    QCheckBox* axis(int i) const { return m_axes[i]; }
    QCheckBox* advanced() const { return m_advanced; }
    QCheckBox* average() const { return m_average; }
    QLineEdit* nMinus() const { return m_nMinus; }
    QLineEdit* nPlus() const { return m_nPlus; }
    // R/W, M/S, Address, Data.
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void load();
    void fillRangeList();
    void selectRangeIndex(int rangeIndex);
    int selectedRangeIndex() const;
    void updateChannelNames();
    void updateEnabled();
    void updateOk();

    QSpinBox* m_spins[4];
    QLabel* m_names[4];
    QComboBox* m_csLevel;
    QComboBox* m_sdiEdge;
    QComboBox* m_sdoEdge;
    QComboBox* m_model;
    QComboBox* m_fullScale;
    QCheckBox* m_plot;
    QCheckBox* m_axes[3];
    QCheckBox* m_advanced;
    QCheckBox* m_average;
    QLineEdit* m_nMinus;
    QLineEdit* m_nPlus;
    QWidget* m_averageParts[5]; // the captions and edits after "Calculate Average:"
    CColorPicker* m_colours[4];
    QComboBox* m_from;
    QComboBox* m_to;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
