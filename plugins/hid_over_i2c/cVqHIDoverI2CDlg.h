#pragma once
// The HID over I2C settings dialog over the adapter's copy of the settings:
// the three channels, "Custom Format" and its "Settings" button (the format
// file in the desktop's editor), the address mode, the glitch filter, six
// colour pickers and the decode range, in English or the host's Chinese,
// loaded and stored through hidi2c::kSettings. Only OK stores; Cancel leaves
// the copy as it came.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>

#include <functional>

class QUrl;

class cVqHIDoverI2CDlg : public QDialog {
public:
    explicit cVqHIDoverI2CDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    void onDefault();
    // "Settings": creates the default format file when there is none and opens it.
    void onSettings();
    void accept() override;
    void reject() override;

    // Opens a file URL with the desktop; QDesktopServices unless a test answers.
    std::function<bool(const QUrl&)> openUrl;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadControls();
    void showChannel(int input);
    void showFilter();

    vqplugin::DecodeParams* m_params;
    vqplugin::DecodeParams m_opened; // the copy as it came: Cancel puts it back
    const QTranslator* m_translator = nullptr;
    QSpinBox* m_channels[3];
    QLabel* m_channelLabels[3];
    QCheckBox* m_custom;
    QRadioButton* m_modes[3]; // 7-, 8-, 10-bit
    QCheckBox* m_glitch;
    QSpinBox* m_filter;
    QLabel* m_filterValue;
    QLabel* m_filterTime;
    CColorPicker* m_colours[6];
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QWidget* m_icons[3];
    QPushButton* m_cancel;
    // The block as a record, for the declared controls.
    DecodeDataSetting m_shown;
    DeclaredControls m_values;
};
