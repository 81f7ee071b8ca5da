#pragma once
// The MIPI CSI settings dialog: the DSI plug-in's, under its own title and in
// its own translations, with "Show DCS Command" hidden (its mode bit still
// loaded and stored: no CSI-2 type carries a DCS command).
#include "plugins/dsi_lp/cMipiDSIDlg.h"

class cMipiCSIDlg : public cMipiDSIDlg {
public:
    explicit cMipiCSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

private:
    static QTranslator* translator();
};
