#pragma once
// "PS/2 Settings": the Clock and Data channels, the device (Keyboard, Mouse
// or raw Other mode) with its start-up scan code set or mouse type, "Export
// Matlab File", the Host and Device colours and the decode range of one
// DecodeDataSetting. Only OK writes the record; a record the dialog never
// stored opens on the dialog's defaults.
#include "widgets/plugins/DeclaredFrameDlg.h"

class QRadioButton;

class PS2Dlg : public DeclaredFrameDlg {
public:
    explicit PS2Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void loadDefaults() { onDefault(); }

    QSpinBox* clockChannel() const { return m_clock; }
    QSpinBox* dataChannel() const { return m_data; }
    QLabel* clockLabel() const { return m_clockLabel; }
    QCheckBox* exportMatlab() const { return m_matlab; }
    QRadioButton* keyboard() const { return m_keyboard; }
    QRadioButton* mouse() const { return m_mouse; }
    QRadioButton* other() const { return m_other; }
    QComboBox* scanCodeSet() const { return m_scanSet; }
    QComboBox* mouseType() const { return m_mouseType; }
    CColorPicker* hostColour() const { return m_host; }
    CColorPicker* deviceColour() const { return m_device; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A record with its valid bit in one of the three layouts.
    bool showsRecord() const override;
    void shown(const std::vector<int32_t>& values, bool record) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    // What each device's radio button enables.
    void keyboardChosen();
    void mouseChosen();
    void otherChosen();

    QSpinBox* m_clock;
    QSpinBox* m_data;
    QLabel* m_clockLabel;
    QLabel* m_dataLabel;
    QCheckBox* m_matlab;
    QRadioButton* m_keyboard;
    QRadioButton* m_mouse;
    QRadioButton* m_other;
    QLabel* m_scanSetLabel;
    QComboBox* m_scanSet;
    QLabel* m_mouseTypeLabel;
    QComboBox* m_mouseType;
    CColorPicker* m_host;
    CColorPicker* m_device;
    QComboBox* m_from;
    QComboBox* m_to;
};
