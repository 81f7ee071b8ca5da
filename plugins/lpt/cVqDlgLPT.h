#pragma once
// "LPT(EPP) Setting": the dialog of lpt::kSettings in its boxes. "Default"
// writes the defaults at once (also on opening a record that holds no
// settings yet), OK writes the rest. Beyond the controls: Data1 to Data7
// follow Data0, the text of the data lines, and the optional roles packed
// behind the fixed ones.
#include "widgets/plugins/DeclaredBoxesDlg.h"

class QCheckBox;

class cVqDlgLPT : public DeclaredBoxesDlg {
public:
    explicit cVqDlgLPT(DecodeDataSetting* context, QWidget* parent = nullptr);

    // 0 Data0, 1 to 4 /nWrite, /nWait, /nDStrb, /nAStrb, 5 /nInit, 6 /nIntr.
    QSpinBox* spin(int row) const;
    QLabel* channelText(int row) const;
    // "Data[7:0] => [%s:%s]".
    QLabel* dataLines() const { return m_dataLines; }
    // 0 /nInit, 1 /nIntr.
    QCheckBox* optionalRole(int i) const;
    QCheckBox* addressTable() const;
    // Read Address, Write Address, Read Data, Write Data.
    CColorPicker* colour(int kind) const;
    QComboBox* from() const;
    QComboBox* to() const;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;
    void storeHook(const std::vector<int32_t>& values) override;
    void controlsChanged() override;

private:
    QLabel* m_dataLines = nullptr;
};
