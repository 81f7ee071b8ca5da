#pragma once
// The RT_SWI settings dialog: the Data channel, the four item colours and
// the decode range (Start, End). Only Confirm, Cancel and closing write the
// record; a range word not yet written by the dialog or the defaults opens
// on the defaults.
#include "widgets/plugins/PluginRecordDlg.h"

class RT_SWIDlg : public PluginRecordDlg {
public:
    explicit RT_SWIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault();
    // The default settings into the record, without the dialog's controls.
    virtual void loadDefaults();
    void accept() override;

    QComboBox* data() const { return m_data; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }
    // 0 break, 1 break recovery, 2 command, 3 data.
    CColorPicker* colour(int i) const { return m_colours[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_data;
    CColorPicker* m_colours[4];
    QComboBox* m_start;
    QComboBox* m_end;
    QLabel* m_captions[3];
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
