#pragma once
// The editor of one DisplayPort AUX condition: a request (command, DPCD
// address from the register description or typed, length) or a reply code,
// and up to 16 data bytes of two hex digits where an X leaves its nibble
// don't care. The flag word of the condition tells a restore what the form
// showed.
#include "widgets/triggers/TrigObjEditorWidget.h"

#include <QStringList>
#include <QVector>

class DP_AUX_TrigObj;
class QFrame;
struct DpcdRegisterEntry;

class DP_AUX_TrigObjWidget : public TrigObjEditorOf<DP_AUX_TrigObj, DP_AUX_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kFields = 20;
    static constexpr int kShownFields = 16;
    static constexpr int kGridRows = 5;
    enum CommandItem { AnyCmd = 0, LastI2C = 6, NativeWrite = 7, NativeRead = 8 };

    SXA_TRIG_EDITOR_OPERATIONS(DP_AUX_TrigObjWidget, DP_AUX_TrigObj);

    // The register items of the address list, from rows in table order, and
    // the address each stands for.
    static QStringList addressItems(const DpcdRegisterEntry* rows, int count, QVector<quint32>* addresses);
    // Editors built from now on list these rows; null: the program's table.
    static void useRegisterRows(const DpcdRegisterEntry* rows, int count);

    int customizeItem() const { return m_iCustomize; }
    bool requestMode() const;
    // A field's text as value and care bits, and a byte with its mask as
    // the field shows it.
    static void readField(const QString& text, quint8* value, quint8* mask);
    static QString fieldText(quint8 value, quint8 mask);

    QComboBox* cbTxRx;
    QComboBox* cbCmd;
    QLabel* lbAddrB;
    QComboBox* cbAddr;
    QLineEdit* editAddr;
    QLabel* lbLenB;
    QComboBox* cbLen;
    QLabel* lbDataB;
    QComboBox* cbDataSize;
    QLabel* lbDSize;
    QFrame* line;
    QGridLayout* gridLayout_3;
    QCheckBox* cbCustome;
    QLabel* lbCmd;
    QLineEdit* editCmd;
    QLabel* lbAddr;
    QLabel* lbLen;
    QLineEdit* editLen;
    QLabel* lbByte;
    QLabel* lbRow[kGridRows];
    QLineEdit* edit[kFields];

public slots:
    void on_cbCustome_clicked(bool checked);
    void on_edit_textChanged(const QString& qsTmp);
    void on_cbDataSize_currentIndexChanged(int index);
    void on_cbCmd_currentIndexChanged(int index);
    void on_cbLen_currentIndexChanged(int index);
    void on_cbAddr_currentIndexChanged(int index);
    void on_cbTxRx_currentIndexChanged(int index);
    void on_editAddr_textEdited(const QString& arg1);

private:
    void buildForm();
    void fillRequestCommands();
    void fillDataSizes(int last, int selected);
    void setDataArea(bool enabled);
    // Fields 0..count-1 of the first limit enabled, the rest disabled.
    void enableFields(int count, int limit = kShownFields);
    void showField(int k, quint8 value, quint8 mask);
    void hideHelpers();
    void selectClamped(QComboBox* box, int item);

    QVector<quint32> m_addresses; // the address of register item k + 1
    int m_iCustomize = 0;
};
