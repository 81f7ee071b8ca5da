#pragma once
// The DALI settings dialog: the Data channel, the seven item colours and the
// decode range (Start, End). Only OK, Cancel and closing write the record;
// a colour word without its valid bit opens on the defaults.
#include "widgets/plugins/PluginRecordDlg.h"

class DALIDlg : public PluginRecordDlg {
public:
    explicit DALIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault();
    // The default settings into the record, without the dialog's controls.
    void loadDefaults();
    void accept() override;

    QComboBox* data() const { return m_data; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }
    CColorPicker* colour(int i) const { return m_colours[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_data;
    CColorPicker* m_colours[7];
    QComboBox* m_start;
    QComboBox* m_end;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
