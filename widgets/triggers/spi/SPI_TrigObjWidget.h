#pragma once
// The editor of one SPI trigger condition: the data direction, any or a
// fixed word offset within the chip-select frame, and up to eight words as
// bit patterns of the dialog's word size.
#include "widgets/triggers/TrigObjEditorWidget.h"

class SPI_TrigObj;

class SPI_TrigObjWidget : public TrigObjEditorOf<SPI_TrigObj, SPI_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kWords = 8;

    SXA_TRIG_EDITOR_OPERATIONS(SPI_TrigObjWidget, SPI_TrigObj);

    void updateEnabled();
    // Bits per word; -1 until the dialog or the condition gives it.
    int wordSize() const { return m_iWordSize; }
    // Whether the fixed offset, with the words entered, still fits the
    // record's 12-bit last-bit position (always true for any offset).
    bool offsetFits() const;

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
    void on_raFixOfs_clicked() { updateEnabled(); }
    void on_raAnyOfs_clicked() { updateEnabled(); }

private:
    void watchWordEdits(int bitWidth);
    void checkOffset();
    // The number (1..8) of the last entered word that compares a bit.
    int usedWords() const;

    int m_iWordSize = -1;
};
