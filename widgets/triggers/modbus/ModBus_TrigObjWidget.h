#pragma once
// The editor of one Modbus trigger condition: the UART condition editor
// without a Hex/ASCII choice of its own. The dialog's frame mode decides:
// ASCII frames show the text, RTU frames the data items, of which only the
// rows in use are shown.
#include "widgets/triggers/uart/UART_TrigObjWidget.h"

class ModBus_TrigObj;

class ModBus_TrigObjWidget : public UART_TrigObjWidget {
    Q_OBJECT
public:
    explicit ModBus_TrigObjWidget(ModBus_TrigObj* owner, QWidget* parent = nullptr);

    void setRtuMode(bool rtu);
    bool rtuMode() const { return m_fRtuMode; }

    void updateEnabled() override;
    // As the UART editor's, keeping the display mode.
    void clearFields() override;
    void loadFromCondition() override;

    QFrame* frData0;
    QFrame* frData4;
    QFrame* frData8;
    QFrame* frData12;

    // Every Modbus condition built from now on gets this editor.
    static void install();

private:
    void showMode();

    bool m_fRtuMode = false;
};
