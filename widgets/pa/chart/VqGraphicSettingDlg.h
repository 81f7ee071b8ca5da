#pragma once
// "Graphic Settings": the colour of each series' line, how the time axis
// follows the data, and the value range. Works on copies; the view takes the
// results over only when the dialog is accepted.
#include "GraphicStyle.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QMenu;

struct GraphicRangeSetting {
    int xMode = 0;
    quint64 period = 1;     // ps
    quint64 lastPoints = 1; // points
    int yMode = 0;          // 0 automatic, 1 user-defined
    double yMax = 0;
    double yMin = 0;
};

class VqGraphicSettingDlg : public QDialog {
    Q_OBJECT
public:
    VqGraphicSettingDlg(const QList<GraphicLineSetting>& lines, const QStringList& names,
                        const QString& yUnit, const GraphicRangeSetting& range, QWidget* parent = nullptr);
    ~VqGraphicSettingDlg() override;

    // Line i as edited; line 0 for an index out of range (a default line
    // when there is none).
    GraphicLineSetting lineSetting(int i) const;
    GraphicRangeSetting rangeSetting() const { return m_range; }
    int unit() const { return m_unit; } // 1 ns, 2 us, 3 ms, 4 s
    static QString unitName(int unit);

    // The form's widgets, by their object names.
    QGroupBox* groupBox = nullptr;
    QComboBox* cbModelSel = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* bnColorSel = nullptr;
    QLabel* label = nullptr;
    QSpinBox* spLineWidth = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QComboBox* cbViewRange = nullptr;
    QLineEdit* edXRange = nullptr;
    QLabel* lbXRangeUnit = nullptr;
    QPushButton* bnXRangeUnit = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QComboBox* cbYRange = nullptr;
    QLabel* lbYMax = nullptr;
    QDoubleSpinBox* spYMax = nullptr;
    QLabel* lbYMax_Unit = nullptr;
    QLabel* lbYMin = nullptr;
    QDoubleSpinBox* spYMin = nullptr;
    QLabel* lbYMin_Unit = nullptr;
    QPushButton* pbOK = nullptr;
    QPushButton* pbCancel = nullptr;
    QMenu* colourMenu = nullptr;

public slots:
    void on_cbModelChanged(int index);
    void onbnColorMenu_clicked(QAction* action);
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_XAxisRangeSelChanged(int index);
    void on_YAxisRangeSelChanged(int index);
    void on_bnXRangeUnit_clicked();

private:
    void buildForm(const QString& yUnit);
    void showLine(int index);

    QList<GraphicLineSetting> m_lines;
    QStringList m_names;
    int m_currentLine = -1;
    GraphicRangeSetting m_range;
    int m_unit = 1;
};
