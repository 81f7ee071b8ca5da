#pragma once
// "QSPI Settings": the channels, decoding options, colours, range and the
// format choice (General Settings, Image Restoration, User Define Analysis)
// of one DecodeDataSetting. The format block is edited on the dialog's own
// copy; only OK stores it. Opening writes the role count (and pulls stored
// channels down to the device's last one) at once, as the host expects.
// The plain settings load and store through qspi::kSettings.
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiSettings.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

class CQSPIStructuredCfgDlg;

class QSPIDlg : public PluginSettingsDlg {
public:
    explicit QSPIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override; // resetToDefaults
    void accept() override;
    bool filesLoaded() const { return m_filesLoaded; }
    // The configuration editor of a Settings button (mode 0 image
    // restoration, 1 user-defined format) on the dialog's copy of the words.
    void openEditor(int mode);
    // The editor's data file in the host's working folder.
    static QString editorFile(int mode);
    // Runs an opened editor instead of its modal loop (tests drive it).
    static void (*s_editorHook)(CQSPIStructuredCfgDlg* editor);

private:
    void showStored();
    void updateDataLineLists();
    void applyCsRule();
    void onImageRestorationChoice();
    void applyFormatChoice();
    void onGeneralSettingsChoice();
    void ensureBlock();
    int busWidth() const;
    QComboBox* list(const char* name);

    DeclaredControls m_values;

    uint32_t m_words[qspi::kWordCount];
    uint32_t m_loaded[qspi::kWordCount];
    char m_path[qspi::kProfilePathSize];
    bool m_filesLoaded = false;

    QCheckBox* m_cs;
    QCheckBox* m_commandMode;
    QComboBox* m_channels[10]; // CS, CLK, D0..D7
    QComboBox* m_csPolarity;
    QComboBox* m_mode;
    QComboBox* m_commandOrder;
    QComboBox* m_dataOrder;
    QComboBox* m_latch;
    QComboBox* m_busWidth;
    QComboBox* m_reportColumn;
    QComboBox* m_profile;
    CColorPicker* m_colours[3];
    QRadioButton* m_general;
    QRadioButton* m_image;
    QRadioButton* m_userDefine;
    QPushButton* m_imageSettings;
    QPushButton* m_userSettings;
};
