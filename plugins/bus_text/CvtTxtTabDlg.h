#pragma once
// "CvtTxtTab Settings", the dialog of bustext::kSettings: the table group, the palette colour of each of the
// 16 colour slots and the decode range, with the status of the group's
// sections in "CvtBusTab.txt" and a Load that copies a chosen file over it.
// Only OK, Cancel and closing write the record; Load replaces the file at
// once, whatever follows.
#include "widgets/plugins/DeclaredFrameDlg.h"

class CvtTxtTabDlg : public DeclaredFrameDlg {
public:
    explicit CvtTxtTabDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    // Copies a file the user picks over the table file, then shows its status.
    void onLoad();
    // The status texts of the selected group from a fresh load of the table.
    void showTableStatus();

    // The group list's index, -1 where a text was typed instead of chosen.
    int groupSelection() const;
    QComboBox* group() const { return m_group; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }
    CColorPicker* colour(int slot) const { return m_colours[slot]; }
    // 0 channel, 1 gap time, 2 value section, 3 the last Load's result.
    QLabel* status(int i) const { return m_status[i]; }

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void setStatusNone();

    QComboBox* m_group;
    CColorPicker* m_colours[16];
    QComboBox* m_start;
    QComboBox* m_end;
    QLabel* m_status[4];
};
