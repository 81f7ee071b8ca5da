#pragma once
// "HTSensor Settings": the dialog of htsensor::kSettings in its sections.
// Beyond the controls: the chip's eight phase windows, filled and locked by
// the chosen model and free for "Custom", stored in settings words 2 to 9.
// Only OK writes the record (and the colours of a record without valid
// settings, at once).
#include "widgets/plugins/DeclaredBoxesDlg.h"

class QLineEdit;

class HTSensorDlg : public DeclaredBoxesDlg {
public:
    explicit HTSensorDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the defaults in the controls; the tolerance
    // keeps its choice.
    void onDefault() override;

    // Window rows in the order of the settings words: Start Low, Start
    // High, Echo Low, Echo High, Logic 0&1 Low, Logic 0 High, Logic 1 High,
    // End Low; `max` false for the minimum.
    QLineEdit* edit(int row, bool max) const { return m_edits[row][max]; }
    QSpinBox* upDown(int row, bool max) const { return m_spins[row][max]; }
    QComboBox* channel() const { return list(0); }
    // Humidity, Temperature, Check Digits, Start, Echo, End.
    CColorPicker* colour(int i) const;
    QComboBox* model() const;
    QComboBox* tolerance() const;
    QComboBox* unit() const;
    QComboBox* calculation() const;
    QComboBox* from() const;
    QComboBox* to() const;
    bool locked() const { return m_locked; }
    static QTranslator* translator();

protected:
    void storeHook(const std::vector<int32_t>& values) override;
    void controlsChanged() override;

private:
    QComboBox* list(int index) const;
    void loadWindows();
    void onModelChanged();
    void fillWindows(int model);
    void setLocked(bool locked);

    QLineEdit* m_edits[8][2] = {};
    QSpinBox* m_spins[8][2] = {};
    bool m_locked = false;
    bool m_loading = true;
};
