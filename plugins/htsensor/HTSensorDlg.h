#pragma once
// "HTSensor Settings": the data channel, the six item colours, the decode
// range, the sensor model with its eight phase windows, the tolerance, the
// temperature unit and the calculation type. Only OK, Cancel and closing
// write the record (and the colours of a record without valid settings).
#include "widgets/plugins/PluginRecordDlg.h"

class HTSensorDlg : public PluginRecordDlg {
public:
    explicit HTSensorDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the defaults in the controls; the tolerance
    // keeps its choice.
    void onDefault();
    void accept() override;

    // Window rows in the order of the settings words: Start Low, Start
    // High, Echo Low, Echo High, Logic 0&1 Low, Logic 0 High, Logic 1 High,
    // End Low; `max` false for the minimum.
    QLineEdit* edit(int row, bool max) const { return m_edits[row][max]; }
    QSpinBox* upDown(int row, bool max) const { return m_spins[row][max]; }
    QComboBox* channel() const { return m_channel; }
    // Humidity, Temperature, Check Digits, Start, Echo, End.
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* model() const { return m_model; }
    QComboBox* tolerance() const { return m_tolerance; }
    QComboBox* unit() const { return m_unit; }
    QComboBox* calculation() const { return m_calculation; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }
    bool locked() const { return m_locked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void load();
    void onModelChanged();
    void fillWindows(int model);
    void setLocked(bool locked);
    void updateOk();

    QLineEdit* m_edits[8][2];
    QSpinBox* m_spins[8][2];
    QComboBox* m_channel;
    CColorPicker* m_colours[6];
    QComboBox* m_model;
    QComboBox* m_tolerance;
    QComboBox* m_unit;
    QComboBox* m_calculation;
    QComboBox* m_from;
    QComboBox* m_to;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_locked = false;
};
