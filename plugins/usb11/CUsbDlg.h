#pragma once
// "USB1.1 Settings": the dialog of usb11::kSettings. An opening repairs a
// record without settings (the defaults of the roles and the colour and
// option words, auto speed) and corrects an older colour word; Default writes
// the roles and the colour and option words at once (the scale keeps its
// state); OK switches the PID filter on with any PID chosen.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CUsbDlg : public DeclaredSettingsDlg {
public:
    explicit CUsbDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // nothing of it read or written.
    int exec() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    bool m_recordOk;
};
