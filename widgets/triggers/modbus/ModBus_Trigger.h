#pragma once
// The Modbus trigger dialog: the UART trigger's channel, baud-rate and
// clause groups over a Modbus serial line (7 to 9 data bits, no, odd or even
// parity, ASCII or RTU frames); it builds the UART trigger's 388-byte command.
#include "engine/triggers/modbus/ModBus_ClauseStruct.h"
#include "widgets/triggers/modbus/ModBus_TrigObjWidget.h"
#include "widgets/triggers/uart/UARTFamilyTrig_UI.h"

class ModBus_Trigger : public UARTFamilyTrigOf<ModBus_ClauseStruct, ModBus_TrigObjWidget> {
    Q_OBJECT
public:
    ModBus_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);

    void recomputeTiming() override {}

    // Registers the dialog as the editor of the Modbus trigger type (33).
    static void install();

    QRadioButton* raLaPort;
    QComboBox* cbDataBits;
    QComboBox* cbMode;

public slots:
    void on_bnDefault_clicked() override;
    void on_raLaPort_clicked() { updateControls(); }
    void on_cbMode_currentIndexChanged(int index);

protected:
    void syncControls(bool toModel, ModBus_ClauseStruct& m) override;
    void prepareConditions(ModBus_ClauseStruct& m) override;

private:
    void buildForm();
};
