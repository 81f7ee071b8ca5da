#pragma once
// "CXPI Settings": the dialog of cxpi::kSettings on the shared frame, the
// custom-rate entry enabled only while "Custom" is the bit rate.
#include "widgets/plugins/DeclaredGen2Dlg.h"

#include <QTranslator>

class cVqCXPIDlg : public DeclaredGen2Dlg {
public:
    // `parent` null: the dialog of DefaultSettings, never shown.
    explicit cVqCXPIDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    QComboBox* bitRate() const;
    QLineEdit* customRate() const;
    QComboBox* encoding() const;
    QComboBox* polarity() const;
    QComboBox* samplePoint() const;
    QComboBox* tolerance() const;
    QComboBox* crc8() const;
    QComboBox* crc16() const;
    QCheckBox* detectPtype() const;
    QCheckBox* checkCounter() const;
    QComboBox* dataColumns() const;

protected:
    void ownControlsShown() override;

private:
    static QTranslator* translator();
};
