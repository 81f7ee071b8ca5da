#pragma once
// The SPI trigger dialog: the clock, chip-select, MOSI and MISO channels,
// chip-select or frame-guard-time framing, the clock edge, the chip-select
// polarity, the data output delay, the word size and the state-machine
// trigger over eight SPI conditions; it builds the 396-byte trigger command.
#include "engine/triggers/spi/SPI_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/spi/SPI_TrigObjWidget.h"

class QDoubleSpinBox;
class QSlider;

class SPI_Trigger : public ProtocolClauseTrig<SPI_ClauseStruct, SPI_TrigObjWidget> {
    Q_OBJECT
public:
    enum GuardUnit { UnitNs, UnitUs, UnitMs, UnitS };

    SPI_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    quint8* buildCommand() override;
    // channelList: chip select, MOSI, MISO and clock, as the protocol
    // analyzer lists them; a list that ends (-1) early keeps the defaults of
    // the missing signals.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    int guardUnit() const { return m_iGuardUnit; }
    // Registers the dialog as the editor of the SPI trigger type (14).
    static void install();

    QGroupBox* groupBox_3;
    QCheckBox* ckUseCS;
    QSpinBox* spCS;
    QLabel* lbCH_2;
    QSpinBox* spClock;
    QLabel* lbCH_3;
    QSpinBox* spData0;
    QLabel* lbCH_4;
    QSpinBox* spData1;
    QGroupBox* gbFrameTime;
    QLabel* label_6;
    QDoubleSpinBox* spFrameTime;
    QPushButton* bnFrameTime;
    QGroupBox* groupBox;
    QComboBox* cbClockMode;
    QComboBox* cbCSMode;
    QSlider* slODLY;
    QLabel* lbODLY;
    QComboBox* cbWordSize;

signals:
    // Bits per word of the condition patterns.
    void setWordSize(int iWordSize);

public slots:
    void on_bnDefault_clicked() override;
    void on_ckUseCS_clicked() { updateControls(); }
    void on_slODLY_valueChanged(int) { updateControls(); }
    void on_cbWordSize_currentIndexChanged(int index) { emit setWordSize(index + 1); }

protected:
    void syncControls(bool toModel, SPI_ClauseStruct& m) override;
    void prepareConditions(SPI_ClauseStruct& m) override;

private:
    void buildForm();
    void updateControls();

    int m_iGuardUnit = UnitNs;
};
