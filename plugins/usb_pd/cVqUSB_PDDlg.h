#pragma once
// "USB PD  Ver. 1.0, Rev. 3.2 Settings": the dialog of usb_pd::kSettings,
// with the VDM definitions file as its own. OK and "Default" write the
// record; "Default" also marks it valid, as opening a block never written does.
#include "plugins/usb_pd/UsbPdSettings.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

class QPlainTextEdit;

class cVqUSB_PDDlg : public DeclaredSettingsDlg {
public:
    explicit cVqUSB_PDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings routine: defaults, flags 1, dialog result 1.
    static void setDefaults(DecodeDataSetting* context);

    void onDefault() override;
    void reject() override;

    const QString& definitionFilePath() const { return m_path; }

private:
    static QTranslator* translator();
    void onInitDialog();
    // Shows the file's whole content; the box is emptied when it cannot be read.
    void showDefinitionFile();
    void enableDefinitionControls();
    void editDefinitionFile();

    QString m_path;
    QCheckBox* m_vdm;
    QGroupBox* m_vdmFrame;
    QPushButton* m_refresh;
    QPushButton* m_edit;
    QPlainTextEdit* m_definitions;
};
