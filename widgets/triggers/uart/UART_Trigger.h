#pragma once
// The UART trigger dialog: Tx and Rx on two LA channels or the dedicated
// UART port, the line settings (idle level, baud rate, data bits, stop bits,
// parity), the simple frame triggers and the state-machine trigger over four
// data conditions; it builds the 388-byte trigger command.
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "widgets/triggers/uart/UARTFamilyTrig_UI.h"
#include "widgets/triggers/uart/UART_TrigObjWidget.h"

class UART_Trigger : public UARTFamilyTrigOf<UART_ClauseStruct, UART_TrigObjWidget> {
    Q_OBJECT
public:
    UART_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);

    // Whether the baud-rate text is a baud rate the instrument can take.
    bool baudRateValid() const;
    // Registers the dialog as the editor of the UART trigger type (15).
    static void install();

    QRadioButton* raLaPort_3;
    QComboBox* cbDataBit;
    QComboBox* cbStopBit;
    QCheckBox* ckStopBitError;

public slots:
    void on_bnDefault_clicked() override;
    void on_cbDataBit_currentIndexChanged(int index);
    void on_raLaPort_3_clicked() { updateControls(); }
    void on_cbParity_currentIndexChanged(int index);

protected:
    void syncControls(bool toModel, UART_ClauseStruct& m) override;
    void prepareConditions(UART_ClauseStruct& m) override;

private:
    void buildForm();
};
