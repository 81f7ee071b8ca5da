#pragma once
// The serial-line trigger dialogs (UART and Modbus): the Channel group (the
// dedicated UART port or Tx and Rx on LA channels, with the idle level), the
// Baud Rate group, an Option group of the line's settings, the simple frame
// triggers and the state-machine trigger over four data conditions; both
// build the UART trigger's 388-byte command.
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/ProtocolClauseTrig.h"

#include <initializer_list>

class UART_ClauseStruct;

class UARTFamilyTrig_UI : public ProtocolClauseTrig_UI {
    Q_OBJECT
public:
    QGroupBox* groupBox_3;
    QRadioButton* raUART_Port;
    QComboBox* cbChInput;
    QLabel* lbTx;
    QSpinBox* spTx;
    QLabel* lbRx;
    QSpinBox* spRx;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QGroupBox* groupBox_2;
    QComboBox* cbParity;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckParityError;
    QCheckBox* ckBreakFrame;

signals:
    // Bits per data item of the condition patterns.
    void setDataWidth(int iDataWidth);

public slots:
    void on_raUART_Port_clicked() { updateControls(); }

protected:
    UARTFamilyTrig_UI(TRIG* block, int channelCount, bool hasDedicatedPort, QWidget* parent);

    // The form up to the Option group, whose grid is returned; laPortName
    // names the LA port choice.
    QGridLayout* beginSerialForm(const char* objectName, int width, QVBoxLayout** left,
                                 const char* laPortName);
    struct OptionRow {
        const char* labelName;
        const char* text;
        QComboBox* list;
    };
    void addOptionRows(QGridLayout* grid, std::initializer_list<OptionRow> rows);
    // The Simple Trigger group's checks, in the protocol's order.
    Check startFrame() { return {&ckStartFrame, "ckStartFrame", "Start of frame"}; }
    Check endFrame() { return {&ckEndFrame, "ckEndFrame", "End of frame"}; }
    Check breakFrame() { return {&ckBreakFrame, "ckBreakFrame", "Break/Idle frame"}; }
    Check parityError() { return {&ckParityError, "ckParityError", "Parity Error"}; }
    // After the clause view: channel ranges, and conditions 4..7 (which
    // never reach the instrument) kept from holding OK back.
    void openSerialView();
    // After the block is shown: the port choice without a dedicated port,
    // then the baud-rate check.
    void finishSerialOpen();
    void storeLine(UART_ClauseStruct& m) const;
    void loadLine(const UART_ClauseStruct& m);
    void defaultLine();
    void updateControls();

    QRadioButton* m_pLaPort = nullptr;
    bool m_fHasDedicatedPort;
};

// A serial-line dialog over its clause model and condition editor.
template <class Model, class Editor>
class UARTFamilyTrigOf : public ProtocolClauseTrig<Model, Editor, UARTFamilyTrig_UI> {
    using Base = ProtocolClauseTrig<Model, Editor, UARTFamilyTrig_UI>;

public:
    // channelWord is the baud rate; a channel list that ends (-1) before
    // both lines keeps the default channel of the missing line.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override {
        quint16 channels[2] = {0, 1};
        Base::takeChannels(channelList, channels);
        Model::writeProtocolDefaults(block, channels, int(channelWord), portFlag ? 1 : 0, paSettings,
                                     paSettingsLength);
    }

protected:
    using Base::Base;

    // The model and the clause view, whose condition editors follow every
    // data width the dialog sets.
    void openSerialModel() {
        this->createModel();
        this->openSerialView();
        this->eachCondition([this](auto*, Editor* e) {
            if (e)
                QObject::connect(this, &UARTFamilyTrig_UI::setDataWidth, e, &Editor::setDataWidth);
        });
    }
    // The patterns shown again at width bits per data item.
    void showAtDataWidth(int width) {
        emit this->setDataWidth(width);
        this->eachCondition([](auto* o, Editor*) { o->refreshEditor(); });
    }
};
