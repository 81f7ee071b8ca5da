#pragma once
// What the SMBus and PMBus settings pages add to the I2C family's page: the
// PEC check and the bus mode, a fixed sample rate, and channels 14 and 15
// stored for the dedicated port, over the family's one blob.
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "widgets/pa/framework/PAFormPage.h"
#include "widgets/pa/protocols/i2c/cI2CFamilySetDlg.h"

// The page's blob fields behind the common header.
struct SMBusFamilyPageFields {
    I2CFamilyPageFields family;
    qint32* busMode; // always 5 from the page
    qint32* pec;
};

// The fields of the family's blob.
inline SMBusFamilyPageFields smbusFamilyPageFields(SMBusFamilyBlob& s) {
    return {{&s.sckChannel, &s.sdaChannel, &s.addressMode, &s.clockStretching, &s.stretchCheck,
             &s.timeoutCheck, &s.timeoutNs, &s.violationCheck, &s.samplePeriodNs},
            &s.busMode,
            &s.pecCheck};
}

// The controls both designer forms name alike.
struct SMBusFamilyPageControls {
    I2CFamilyPageControls family;
    QCheckBox* pec;
};

template <class Form> SMBusFamilyPageControls smbusFamilyPageControls(Form* ui) {
    return {i2cFamilyPageControls(ui), ui->m_CK_PEC};
}

class cSMBusFamilySetDlg : public cI2CFamilySetDlg {
    Q_OBJECT
public:
    void doSettingOK() override;
    void doSettingDefault() override;

protected:
    // clkDialogMode is the clock-stretching dialog's mode (1 SMBus, 2 PMBus).
    cSMBusFamilySetDlg(cProtocolParam* param, QWidget* parent, int clkDialogMode);
    // After the subclass set its form up: the form shows the blob.
    void setUpPage(const SMBusFamilyPageControls& controls, const SMBusFamilyPageFields& fields,
                   const QString& versionText);

private:
    cProtocolParam* m_pParam;
    int m_iClkDialogMode;
    QCheckBox* m_pPec = nullptr;
    SMBusFamilyPageFields m_fields{};
};

// A page of the family on its own designer form: the form set up, then shown
// from the blob's fields; the subclass names its fields and version text.
template <class Form> class cSMBusFamilyPageOn : public cPAFormOn<Form, cSMBusFamilySetDlg> {
protected:
    cSMBusFamilyPageOn(cProtocolParam* param, QWidget* parent, int clkDialogMode,
                       const SMBusFamilyPageFields& fields, const QString& versionText)
        : cPAFormOn<Form, cSMBusFamilySetDlg>(param, parent, clkDialogMode) {
        this->m_ui->setupUi(this);
        this->setUpPage(smbusFamilyPageControls(this->m_ui.get()), fields, versionText);
    }
};
