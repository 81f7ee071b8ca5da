#pragma once
// The condition editor of the I3C filter panel: one frame kind and one
// command code, each "---" for any.
#include <QDialog>
#include <QStringList>

namespace Ui {
class I3CFilterSettingDlg;
}

struct I3CFilterCondition {
    qint32 frame = 0; // index into i3cFilterFrameNames()
    qint32 ccc = 0;   // index into i3cFilterCccNames(): 0 any, else code + 1
};

// "---" and the five frame kinds, by frame-kind index.
const QStringList& i3cFilterFrameNames();
// "---", then "00h ENEC" .. "FFh MIPI Sensor WG Reserved" by code + 1.
const QStringList& i3cFilterCccNames();
// The text of an index, "---" for one outside its list (a blob from a file).
QString i3cFilterFrameText(int index);
QString i3cFilterCccText(int index);

class I3CFilterSettingDlg : public QDialog {
    Q_OBJECT
public:
    I3CFilterSettingDlg(const I3CFilterCondition* initial, QWidget* parent = nullptr);
    ~I3CFilterSettingDlg() override;

    I3CFilterCondition condition() const { return m_result; }
    Ui::I3CFilterSettingDlg* form() const { return m_ui; }

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbFrameFilter_currentIndexChanged(int index);
    void on_cbCmdFilter_currentIndexChanged(int index);

private:
    Ui::I3CFilterSettingDlg* m_ui;
    I3CFilterCondition m_result;
};
