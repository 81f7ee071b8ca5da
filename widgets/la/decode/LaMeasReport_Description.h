#pragma once
// The one-line description ("User Info") of a measurement report row.
#include <QDialog>

class LaMeasReport;
class QDialogButtonBox;
class QLineEdit;

class LaMeasReport_Description : public QDialog {
    Q_OBJECT
public:
    explicit LaMeasReport_Description(const QString& text, QWidget* parent = nullptr);
    QString resultText() const { return m_result; }
    QLineEdit* lineEdit() const { return m_edit; }

    // Tests answer the dialog here instead of running it: true for OK.
    static bool (*s_execHook)(LaMeasReport_Description* dialog);

public slots:
    void on_bnOKCancel_accepted();

private:
    QLineEdit* m_edit = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QString m_result;
};

// Runs the dialog over a row's description (the stored one when text is
// empty) and gives the report the text on OK.
void editMeasDescription(LaMeasReport* report, int row, const QString& text, QWidget* parent);
