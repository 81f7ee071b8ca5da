#pragma once
// "AccMeter Settings": the dialog of accmeter::kSettings in its sections.
// Beyond the controls: the model's full-scale list and the range index it
// stores, the averaging window enabled with Advanced Decode, and the curve's
// display flag. Only OK, Cancel and closing write the record.
#include "widgets/plugins/DeclaredBoxesDlg.h"

class QLineEdit;

class CGsensorDlg : public DeclaredBoxesDlg {
public:
    explicit CGsensorDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
    // The ConfigDialog export: the dialog, then the curve collected again at
    // the next draw whatever the answer.
    static void configDialog(DecodeDataSetting* context);
    // The label text of channel n: "CH 0", "DSO 1" or "A0" by the display flags.
    static QString channelName(uint32_t displayFlags, int channel);

    QSpinBox* spin(int role) const;
    QLabel* channelLabel(int role) const;
    QComboBox* csLevel() const { return list(4); }
    QComboBox* sdiEdge() const { return list(5); }
    QComboBox* sdoEdge() const { return list(6); }
    QComboBox* model() const { return list(7); }
    QComboBox* fullScale() const { return list(8); }
    QCheckBox* plot() const;
    QCheckBox* axis(int i) const;
    QCheckBox* advanced() const;
    QCheckBox* average() const;
    QLineEdit* nMinus() const;
    QLineEdit* nPlus() const;
    // R/W, M/S, Address, Data.
    CColorPicker* colour(int i) const;
    QComboBox* from() const { return list(21); }
    QComboBox* to() const { return list(22); }
    static QTranslator* translator();

protected:
    void adjustStored(std::vector<int32_t>& values) const override;
    void storeHook(const std::vector<int32_t>& values) override;
    void controlsChanged() override;

private:
    QComboBox* list(int index) const;
    void fillRangeList();
    int selectedRangeIndex() const;

    QWidget* m_windowEnd = nullptr;
};
