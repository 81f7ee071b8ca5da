#pragma once
// "SWIM Settings": the SWIM and reset channels, "Detail Report", the eight
// item colours and the decode range of one DecodeDataSetting. Only OK writes
// the record; a record the dialog never stored opens on the defaults.
#include "widgets/plugins/PluginRecordDlg.h"

class VqSWIMDlg : public PluginRecordDlg {
public:
    explicit VqSWIMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void loadDefaults();
    void accept() override;

    QComboBox* swimChannel() const { return m_swim; }
    QComboBox* resetChannel() const { return m_reset; }
    QCheckBox* detailReport() const { return m_detail; }
    QComboBox* displayFormat() const { return m_format; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_swim;
    QComboBox* m_reset;
    QCheckBox* m_detail;
    QLabel* m_formatLabel;
    QComboBox* m_format;
    CColorPicker* m_colours[8];
    QComboBox* m_from;
    QComboBox* m_to;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
