#pragma once
// The LTPI page of the protocol settings dialog: sampling and phase
// control, vendor-field parsing with its file, the trigger conditions, the
// tunnel report's presentation and UART decoding, and the (hidden) probe
// connection whose lane assignment and polarity still pass through OK.
#include "widgets/pa/framework/PAFormPage.h"

#include <functional>

class QUrl;
class cLTPIParam;
namespace Ui {
class LTPISetDlg;
}

class LTPISetDlg : public cPASetPage<Ui::LTPISetDlg, cLTPIParam> {
    Q_OBJECT
public:
    // vendorFile: the vendor field definitions (the program folder's when empty).
    explicit LTPISetDlg(cLTPIParam* settings, QWidget* parent = nullptr,
                        const QString& vendorFile = QString());

    void doSettingOK() override;
    void doSettingDefault() override;

    // A size in pixels at the page's screen resolution.
    int scaled(int pixels) const;
    QString vendorFile() const { return m_vendorFile; }
    // Opens a file URL with the desktop; QDesktopServices unless a test answers.
    std::function<bool(const QUrl&)> openUrl;

public slots:
    void OnVendorOpen();
    void OnVendorReload();
    void OnChannelSwap();
    void OnPolarityToggle();
    void OnLatchModeChanged(int index);

private:
    void loadControls();
    void showRowSignals(const int rowSignal[4], int invert);

    QString m_vendorFile;
    bool m_loading = false;
};
