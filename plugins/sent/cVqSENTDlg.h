#pragma once
// "SENT Ver. 2010/2016 Settings": the dialog of sent::kSettings on the shared
// frame (channel "SENT Channel", the range "Buffer Head" .. "Buffer Tail").
// "Pause" and "CRC" are for version 2010/2016 only.
#include "widgets/plugins/DeclaredGen2Dlg.h"

#include <QTranslator>

class cVqSENTDlg : public DeclaredGen2Dlg {
public:
    explicit cVqSENTDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    QComboBox* clockTick() const;
    QComboBox* tolerance() const;
    QComboBox* nibbles() const;
    QComboBox* polarity() const;
    QComboBox* version() const;
    QComboBox* pause() const;
    QComboBox* message() const;
    QComboBox* crc() const;

protected:
    void ownControlsShown() override;

private:
    static QTranslator* translator();
};
