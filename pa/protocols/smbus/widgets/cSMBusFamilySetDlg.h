#pragma once
// What the SMBus and PMBus settings pages share: the SCK and SDA channels or
// the dedicated I2C port, address mode, PEC, threshold and clock stretching
// with its settings dialog, over the blob fields both protocols keep at the
// same offsets under their own names.
#include "pa/framework/widgets/cCommonWidgetChange.h"

#include <QString>
#include <functional>

class cProtocolParam;
class cSetClkStretchingDlg;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QToolButton;

// The page's blob fields behind the common header.
struct SMBusFamilyPageFields {
    qint32* busMode; // always 5 from the page
    qint32* sckChannel;
    qint32* sdaChannel;
    qint32* addressMode;
    qint32* pec;
    quint8* clockStretching;
    quint8* stretchCheck;
    quint8* timeoutCheck;
    qint32* timeoutNs;
    quint8* violationCheck;
    qint32* samplePeriodNs;
};

// The fields of a blob of the family; the three whose names differ are named.
template <class Blob>
SMBusFamilyPageFields smbusFamilyPageFields(Blob& s, qint32 Blob::*busMode, qint32 Blob::*pec,
                                            quint8 Blob::*stretchCheck) {
    return {&(s.*busMode), &s.sckChannel,      &s.sdaChannel,      &s.addressMode,
            &(s.*pec),     &s.clockStretching, &(s.*stretchCheck), &s.timeoutCheck,
            &s.timeoutNs,  &s.violationCheck,  &s.samplePeriodNs};
}

// The controls both designer forms name alike.
struct SMBusFamilyPageControls {
    QGridLayout* channelGrid;
    QComboBox* addressMode;
    QCheckBox* pec;
    QGridLayout* thresholdGrid;
    QCheckBox* clkStretching;
    QToolButton* clkStretchingMore;
};

template <class Form> SMBusFamilyPageControls smbusFamilyPageControls(Form* ui) {
    return {ui->m_ChannelGridLayout, ui->m_CB_AddrMode,   ui->m_CK_PEC,
            ui->m_ThresGridLayout,   ui->ckClkStretching, ui->bnClkStretching};
}

class cSMBusFamilySetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    void doSettingOK() override;
    void doSettingDefault() override;

    // Runs the clock-stretching dialog; exec() unless a test answers it.
    std::function<int(cSetClkStretchingDlg*)> runClkDialog;

public slots:
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

protected:
    // clkDialogMode is the clock-stretching dialog's mode (1 SMBus, 2 PMBus).
    cSMBusFamilySetDlg(cProtocolParam* param, QWidget* parent, int clkDialogMode);
    // After the subclass set its form up: the form shows the blob.
    void setUpPage(const SMBusFamilyPageControls& controls, const SMBusFamilyPageFields& fields,
                   const QString& versionText);

private:
    void clearStretchOptions();

    cProtocolParam* m_pParam;
    int m_iClkDialogMode;
    SMBusFamilyPageControls m_controls{};
    SMBusFamilyPageFields m_fields{};
};
