#pragma once
// The USB PD trigger dialog: the LA channel of the CC line, the data rate in
// kbit/s, the start and end of frame events, the error events and the
// state-machine trigger over eight message conditions; it builds the
// 292-byte trigger command.
#include "engine/triggers/usb_pd/USBPD_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/usb_pd/USBPD_TrigObjWidget.h"

class VqSpinBox;

class USBPD_Trigger : public ProtocolClauseTrig<USBPD_ClauseStruct, USBPD_TrigObjWidget> {
    Q_OBJECT
public:
    USBPD_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the USB PD trigger type (25).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* lbCC;
    QSpinBox* spCCCH; // the form's own, closed: spChannel takes its place
    VqSpinBox* spChannel;
    QGroupBox* groupBox;
    QLineEdit* leDatRate;
    QLabel* label;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckSOP;
    QCheckBox* ckEOP;
    QGroupBox* groupBox_4;
    QCheckBox* ckSOPError;
    QCheckBox* ckEOPError;
    QCheckBox* ckChunkError;
    QCheckBox* ckCRC32Error;

public slots:
    void on_bnDefault_clicked() override;

protected:
    void syncControls(bool toModel, USBPD_ClauseStruct& m) override;

private:
    void buildForm();
};
