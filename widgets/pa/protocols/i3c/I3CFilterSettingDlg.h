#pragma once
// The condition editor of the I3C filter panel: one frame kind and one
// command code, each "---" for any.
#include "widgets/pa/framework/PAConditionDlg.h"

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

class I3CFilterSettingDlg : public cPAConditionDlg {
    Q_OBJECT
public:
    I3CFilterSettingDlg(const I3CFilterCondition* initial, QWidget* parent = nullptr);
    ~I3CFilterSettingDlg() override;

    I3CFilterCondition condition() const { return {m_list, m_command}; }
    Ui::I3CFilterSettingDlg* form() const { return m_ui; }

private:
    Ui::I3CFilterSettingDlg* m_ui;
};
