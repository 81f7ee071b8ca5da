#pragma once
// "SWD Parameter Settings": the SWCLK and SWDIO channels, the glitch filter,
// the SELECT value assumed at the start, the bit order, the item colours,
// the decode range and, on two tab pages, the AP type with its MEM-AP
// options and the report's register filter. Only OK, Cancel and closing
// write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QWidget>

class QListWidget;
class QTabWidget;

// The "AP Setting" page: the AP type and the MEM-AP report options.
class CSWDAPSetting : public QWidget {
public:
    explicit CSWDAPSetting(QWidget* parent);
    int apType() const;
    void setApType(int type);
    void applyRules();

    QRadioButton* m_memAp;
    QRadioButton* m_jtagAp;
    QRadioButton* m_other;
    QCheckBox* m_apBits;
    QCheckBox* m_lanes;
    QComboBox* m_endian;
    QComboBox* m_tar;
    QComboBox* m_size;
    QLabel* m_tarLabel;
    QLabel* m_sizeLabel;
};

// The "Filter Setting" page: one checked item per register of the AP type.
class CSWDFilter : public QWidget {
public:
    explicit CSWDFilter(QWidget* parent);
    // The working mask (AP type in bits 0-1, the checks above) and the AP type to show.
    void setMask(uint32_t mask, int apType);
    // Builds the list for the page's AP type; new checks when the stored ones belong to another.
    void rebuild();
    // Takes the list's checks back.
    void readBack();
    // False until the list was first built.
    bool mask(uint32_t* out) const;
    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
    int m_apType = 2;
    int m_checksType = 2;
    uint32_t m_checks = 0;
    int m_itemCount = 0;
};

class cVqDlgSWD : public PluginSettingsDlg {
public:
    explicit cVqDlgSWD(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    CSWDAPSetting* apPage() const { return m_apPage; }
    CSWDFilter* filterPage() const { return m_filterPage; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    void load(const DecodeDataSetting* c);
    void onTab(int index);
    void refreshTexts();

    QSpinBox* m_clock;
    QLabel* m_clockLabel;
    QSpinBox* m_data;
    QLabel* m_dataLabel;
    QCheckBox* m_glitchBox;
    QCheckBox* m_bankKnown;
    QSpinBox* m_bank;
    QLabel* m_bankLabel;
    QSpinBox* m_ctrlSel;
    QLabel* m_ctrlSelLabel;
    QRadioButton* m_lsb;
    QRadioButton* m_msb;
    QCheckBox* m_dpBits;
    QTabWidget* m_tabs;
    CSWDAPSetting* m_apPage;
    CSWDFilter* m_filterPage;
    CColorPicker* m_colours[10]; // kinds 0-9
    uint32_t m_mask = 0x1FFFFF;
    int m_seenApType = 2;
    DeclaredControls m_values;
};
