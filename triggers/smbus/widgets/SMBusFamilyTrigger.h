#pragma once
// What the SMBus, PMBus and HID over I2C trigger dialogs share: the clock
// and data lines on two LA channels or the dedicated I2C port, clock
// stretching with its settings dialog (not in the HID over I2C form), the
// simple trigger events, the state-machine trigger over eight conditions and
// the Default / OK / Cancel row; all build the I2C family's 279-byte trigger
// command. Each dialog adds its own controls to the left column and moves its
// own settings through the hooks.
#include "triggers/widgets/VirtualClauseTrig_UI.h"

#include <functional>

class SMBusFamilyClause;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

class SMBusFamilyTrigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    ~SMBusFamilyTrigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override;
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    // Runs the clock-stretching dialog (exec when unset).
    static std::function<int(QDialog*)> runSubDialog;
    // The clock-stretching mode of a form without the clock-stretching row.
    static constexpr int kNoClkStretching = -1;

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
    QCheckBox* ckClkStretching = nullptr; // null without the clock-stretching row
    QToolButton* bnClkStretching = nullptr;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckRStart;
    QCheckBox* ckStop;
    QCheckBox* ckACK;
    QCheckBox* ckNACK;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_raI2CPort_clicked();
    void on_raLaPort_clicked();
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

protected:
    // Builds the shared form and connects its controls; the left column holds
    // the channel group, the clock-stretching row (clkStretchMode is the
    // settings dialog's mode, kNoClkStretching leaves the row out) and the
    // simple-trigger group, then a stretch. The subclass adds, names and
    // connects its own controls, creates its model and calls
    // finishConstruction.
    SMBusFamilyTrigger(TRIG* block, int channelCount, QWidget* parent, const QString& clockName,
                       const QString& dataName, int clkStretchMode);
    // Owns model (freed with the dialog) and makes it the clause model.
    void setFamilyModel(SMBusFamilyClause* model);
    // The clause view, the channel ranges, the block into the controls and,
    // for a block without an encoded clause, the defaults.
    void finishConstruction();
    QVBoxLayout* leftColumn() const { return m_pLeft; }
    SMBusFamilyClause* familyModel() const { return m_pFamily; }

    // The dialog's own settings: into the model before it encodes, out of
    // the model after it decoded, and to their defaults.
    virtual void protocolToModel() = 0;
    virtual void protocolFromModel() = 0;
    virtual void protocolDefaults() = 0;
    // The channel controls enabled exactly while "LA Port" is checked.
    virtual void updatePortControls();

private:
    bool hasClkStretching() const { return m_iClkStretchMode != kNoClkStretching; }
    void clearStretchOptions();

    SMBusFamilyClause* m_pFamily = nullptr;
    QVBoxLayout* m_pLeft = nullptr;
    int m_iChannelCount;
    int m_iClkStretchMode;
};
