#pragma once
// The DALI filter panel of the PA window's filter dock: address/data byte
// ranges, the commands to hide (the 256 commands and the 32 special ones)
// and the frame types to hide, written into the DALI filter blob by Apply.
#include "widgets/pa/framework/PAFormPage.h"

#include <QVector>

class cDALIFilter;
class QLineEdit;
class QListWidgetItem;
namespace Ui {
class DALIFilterWidget;
}

class DALIFilterWidget : public cPAFilterPanel<Ui::DALIFilterWidget, cDALIFilter> {
    Q_OBJECT
public:
    static constexpr int kCommandItems = 288;

    struct Range {
        quint8 mode = 0; // DALIRangeMode bits: bounds left out
        quint16 addressMin = 0, addressMax = 0, dataMin = 0, dataMax = 0;
    };

    DALIFilterWidget(cDALIFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;
    // Shows the filter blob as the constructor does.
    void doFilterUpdate2UI() override;

    int rangeCount() const { return m_rangeCount; }
    const Range& range(int i) const { return m_ranges[i]; }

public slots:
    void on_pbSelAll_clicked();
    void on_pbClrAll_clicked();
    void on_lineEdit_textChanged(const QString& text);
    void on_lineEdit_2_textChanged(const QString& text);
    void on_lineEdit_3_textChanged(const QString& text);
    void on_lineEdit_4_textChanged(const QString& text);
    void on_pbAdd_clicked();
    void on_pbDelete_clicked();
    void on_listWidget_2_itemPressed(QListWidgetItem* item);

protected:
    bool applyFilter() override;

private:
    // Ranges, listed commands and type boxes from the blob, bounded by its arrays.
    void loadFromBlob();
    // Hexadecimal digits only, at most two, upper case.
    static void filterHexEdit(QLineEdit* edit, const QString& text);
    void setEnableByte(quint8 v);

    int m_rangeCount = 0;
    Range m_ranges[20];
    QVector<int> m_savedCommands;
};
