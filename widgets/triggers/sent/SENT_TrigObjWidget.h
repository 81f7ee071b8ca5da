#pragma once
// The editor of one SENT trigger condition: in the fast-channel format the
// status and communication nibble, how many data nibbles to compare, the
// nibbles and whether they must equal or differ from the pattern; in the
// short and enhanced serial formats the message identifier and data. Every
// field is a bit pattern with don't-care bits.
#include "widgets/triggers/TrigObjEditorWidget.h"

class SENT_TrigObj;
class QColor;

class SENT_TrigObjWidget : public TrigObjEditorOf<SENT_TrigObj, SENT_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kNibbleEdits = 8;

    // clearFields gives the blank condition, laid out for the owner's message
    // format.
    SXA_TRIG_EDITOR_OPERATIONS(SENT_TrigObjWidget, SENT_TrigObj);

    // Lays the editor out for the owner's message format; the serial fields
    // are reset when it is a serial format.
    void applyMessageFormat();
    void updateAuxGroup();
    void updateOperatorIcon();
    static void setTextColor(QWidget* widget, const QColor& color);

    bool notEqual() const { return m_fNotEqual; }
    // The resource the operator button shows.
    QString operatorIcon() const { return m_strIcon; }

    QGroupBox* gbSlowCh;
    QLineEdit* edMsgID;
    QLineEdit* edDat;
    QGroupBox* gbAUX;
    QComboBox* cbAUX;
    QGroupBox* gbFastCh;
    QLineEdit* edSC;
    QSpinBox* spNumOfNibbles;
    QLabel* lbNumOfNibbles;
    QPushButton* bnFastDatOper;
    QLineEdit* edNumDat[kNibbleEdits];

public slots:
    void on_spNumOfNibbles_valueChanged(int arg1);
    void on_bnFastDatOper_clicked();

private:
    void buildForm();
    // An edit the checker does not watch: disabled, grey, and reported valid
    // so that an error it showed before no longer holds OK back.
    void park(QLineEdit* edit, const QString& text);

    bool m_fNotEqual = false;
    QString m_strIcon;
};
