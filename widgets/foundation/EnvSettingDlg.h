#pragma once
// The "Options" dialog: the environment settings, one editor per row. OK
// stores them all, Default shows the built-in values, Cancel stores nothing.
#include <QDialog>
#include <QList>

namespace Ui {
class EnvSettingDlg;
}

class QTableView;
class QWheelEvent;
class sxaEnvSettingModel;

class EnvSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit EnvSettingDlg(QWidget* parent = nullptr);
    ~EnvSettingDlg() override;

    // The settings whose editors differ from what the dialog opened with,
    // ascending; read after the dialog was accepted.
    QList<int> changedSettingIndexes() const;

    sxaEnvSettingModel* model() const { return m_model; }
    QTableView* table() const;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

public:
    // A wheel turn over an editor that does not take it scrolls the table,
    // one row per notch. (Not a slot: its name would be taken for one of a
    // form object's signals.)
    void on_WheelEvent(QWheelEvent* pEvent);

private:
    Ui::EnvSettingDlg* ui;
    sxaEnvSettingModel* m_model = nullptr;
    QString m_workDirAtOpen;
};
