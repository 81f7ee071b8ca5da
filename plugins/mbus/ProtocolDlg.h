#pragma once
// The settings dialog of the M-Bus plug-in: the dialog of mbus::kSettings in
// its boxes one under another, its texts through the plug-in's translator.
// Beyond the controls: "Slave" sets the role count.
#include "widgets/plugins/DeclaredBoxesDlg.h"

class ProtocolDlg : public DeclaredBoxesDlg {
public:
    explicit ProtocolDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
    static QTranslator* translator();

protected:
    void storeHook(const std::vector<int32_t>& values) override;
};
