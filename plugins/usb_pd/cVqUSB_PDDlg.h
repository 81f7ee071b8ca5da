#pragma once
// "USB PD  Ver. 1.0, Rev. 3.2 Settings": the CC1 and CC2 channels, the VDM
// definitions file with its options, the report and waveform options, the
// six item colours and the decode range of one DecodeDataSetting. OK and
// "Default" write the record; "Default" also marks it valid.
#include "plugins/usb_pd/UsbPdSettings.h"
#include "widgets/plugins/PluginSettingsDlg.h"

class QPlainTextEdit;

class cVqUSB_PDDlg : public PluginSettingsDlg {
public:
    explicit cVqUSB_PDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings routine: defaults, flags 1, dialog result 1.
    static void setDefaults(DecodeDataSetting* context);

    void onDefault() override;
    void accept() override;
    void reject() override;

    const QString& definitionFilePath() const { return m_path; }

private:
    static QTranslator* translator();
    void onInitDialog();
    // Shows the file's whole content; the box is emptied when it cannot be read.
    void showDefinitionFile();
    void enableDefinitionControls();
    void editDefinitionFile();
    void refreshChannelLabels();

    usb_pd::UsbPdSettings m_settings;
    QSpinBox* m_cc1;
    QSpinBox* m_cc2;
    QLabel* m_cc1Label;
    QLabel* m_cc2Label;
    // In colour-role order.
    CColorPicker* m_colours[usb_pd::kDialogColourRoles];
    QString m_path;
    QCheckBox* m_show5b;
    QCheckBox* m_detailReport;
    QCheckBox* m_vdm;
    QGroupBox* m_vdmFrame;
    QPushButton* m_refresh;
    QPushButton* m_edit;
    QPlainTextEdit* m_definitions;
    QCheckBox* m_strict;
};
