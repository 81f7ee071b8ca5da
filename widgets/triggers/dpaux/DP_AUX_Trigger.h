#pragma once
// The DisplayPort AUX trigger dialog: the AUX line on the dedicated DP AUX
// port or an LA channel, the data rate in kbit/s, the five simple triggers
// and the state-machine trigger over eight AUX conditions; it builds the
// 456-byte trigger command.
#include "engine/triggers/dpaux/DP_AUX_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/dpaux/DP_AUX_TrigObjWidget.h"

class DP_AUX_Trigger : public ProtocolClauseTrig<DP_AUX_ClauseStruct, DP_AUX_TrigObjWidget> {
    Q_OBJECT
public:
    DP_AUX_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Registers the dialog as the editor of the DisplayPort AUX trigger type (34).
    static void install();

    // The half-bit rate of a data-rate text in kbit/s read in the C locale;
    // 0 for a text that is no positive number or gives no 32-bit rate.
    static quint32 halfBitRateOf(const QString& text);
    static QString rateText(quint32 halfBitRate);

    QGroupBox* groupBox_3;
    QRadioButton* raAuxPort;
    QRadioButton* raLaPort;
    QLabel* lbCH;
    QSpinBox* spAuxCh;
    QGroupBox* groupBox;
    QLineEdit* leDatRate;
    QLabel* label;
    QGroupBox* gbSimpleTrig;
    QCheckBox* cbTrigMaStart;
    QCheckBox* cbTrigMaEnd;
    QCheckBox* cbTrigSlStart;
    QCheckBox* cbTrigSlEnd;
    QCheckBox* cbChkTimeout;

public slots:
    void on_bnDefault_clicked() override;
    void on_raAuxPort_clicked() { followPort(); }
    void on_raLaPort_clicked() { followPort(); }

protected:
    void syncControls(bool toModel, DP_AUX_ClauseStruct& m) override;

private:
    void buildForm();
    void followPort();
    void checkRate();
};
