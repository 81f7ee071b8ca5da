#pragma once
// The editor of one SPI trigger condition: the data direction, any or a
// fixed word offset within the chip-select frame, and up to eight words as
// bit patterns of the dialog's word size.
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QWidget>

class SPI_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class SPI_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    static constexpr int kWords = 8;

    explicit SPI_TrigObjWidget(SPI_TrigObj* owner, QWidget* parent = nullptr);
    ~SPI_TrigObjWidget() override;

    void clearFields();
    void updateEnabled();
    // The entries into the owning condition (marked set), and back.
    void saveToCondition();
    void loadFromCondition();
    // Bits per word; -1 until the dialog or the condition gives it.
    int wordSize() const { return m_iWordSize; }
    // Whether the fixed offset, with the words entered, still fits the
    // record's 12-bit last-bit position (always true for any offset).
    bool offsetFits() const;

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every SPI condition built from now on gets this editor.
    static void install();

    QComboBox* cbDataDir;
    QGroupBox* gbData;
    QRadioButton* raAnyOfs;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QLineEdit* edData_Value[kWords]; // edData_Value1 .. edData_Value8
    QLabel* label[kWords];           // label1 .. label8

public slots:
    void onSetDataWidth(int i32DataWidth);
    void on_raFixOfs_clicked();
    void on_raAnyOfs_clicked();

private:
    void watchWordEdits(int bitWidth);
    void checkOffset();
    // The number (1..8) of the last entered word that compares a bit.
    int usedWords() const;

    SPI_TrigObj* m_pOwner;
    int m_iWordSize = -1;
    cEditValueChecker m_checker;
};
