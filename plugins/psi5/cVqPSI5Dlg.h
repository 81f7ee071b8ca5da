#pragma once
// "PSI5 Settings" (English only): the dialog of psi5::kSettings on the shared
// frame. Beyond its controls: the data-bit list follows the version, the
// custom bit time is for "Custom" only, and region A shows what the payload
// regions leave of the data bits.
#include "widgets/plugins/DeclaredGen2Dlg.h"

class cVqPSI5Dlg : public DeclaredGen2Dlg {
public:
    explicit cVqPSI5Dlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    // The data-bit list of a version: V1.3 (0) 8, 10, 16, 20, 24; others 10 .. 28.
    static QStringList dataBitList(int version);

    QComboBox* bitRate() const;
    QComboBox* dataBits() const;
    QComboBox* errorCheck() const;
    QLineEdit* customTime() const;
    QComboBox* tolerance() const;
    QComboBox* polarity() const;
    QComboBox* manchester() const;
    QComboBox* version() const;
    QCheckBox* split() const;
    QComboBox* regionList(int i) const; // messaging, frame ctrl, status, region B
    QLabel* regionA() const { return m_regionA; }

    void updateRegions();

protected:
    void ownControlsShown() override;

private:
    void fillDataBits(int version, int count);
    int shownDataBits() const;

    QLabel* m_regionA = nullptr;
};
