#pragma once
// The I2S trigger-settings dialog of the LA window: edits the I2S trigger of
// the window's trigger block and gives the capture controller the 50-byte
// command (the rules are I2S_TrigBlock's).
#include "engine/triggerblock/TriggerBlock.h"
#include "widgets/triggers/TriggerEditors.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct I2SFormValues;

class I2S_Trigger : public VirtualSimpleTrig_UI {
    Q_OBJECT
public:
    // The second argument is not used.
    I2S_Trigger(TRIG* block, int, int channelCount, QWidget* parent = nullptr);
    ~I2S_Trigger() override;

    // Registers the dialog as the editor of trigger type 10.
    static void install();

    int commandSize() override;
    quint8* buildCommand() override;
    // Writes the dialog block from +112 on into block.
    bool writeTrig(TRIG* block);
    // The dialog reads its block when it is made; nothing more to load.
    void loadTrig(TRIG*) {}
    void writeDefaultsFor(TRIG* block, const qint16* channels);

    // The controller's side of the three above, on the caller's block.
    void writeBlockBack() override;
    void transferBlock(bool toBlock) override;
    void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                     bool portFlag, const quint8* paSettings, int paSettingsLength) override;

private slots:
    void on_cbMethod_currentIndexChanged(int index);
    void on_raPUValue_clicked();
    void on_raPUVoltage_clicked();
    void on_raPUdB_clicked();
    void on_cbCompare_currentIndexChanged(int index);
    void onResizeTimer();
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_pbDefault_clicked();
    void on_raMaster_clicked();
    void on_raSlave_clicked();
    void on_raCustom_clicked();

private:
    void buildForm(int channelCount);
    void updateControls();
    void loadFromBlock();
    void storeToBlock();
    void setDefaults();
    void setTimingTexts(const char* const (&ns)[6]);
    // Marks invalid Custom timing entries red and keeps OK disabled while
    // there is one.
    void checkEntries();
    I2SFormValues formValues() const;

    struct Form;
    Form* m_ui;
    TRIG m_block;
    LPTRIG m_caller;
};
