#pragma once
// The DP/eDP version chooser of the DisplayPort AUX settings page: the
// version and the link coding that select which DPCD field descriptions
// apply.
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DpVerDlg;
}

// The DP version index that goes with each eDP version index.
extern const int eDpToDpVersion[kEdpVersionCount];

class DpVerDlg : public QWidget {
    Q_OBJECT
public:
    // block: the stored choice (null: the defaults); hideCoding hides the
    // coding box, left at "8b/10b".
    DpVerDlg(const DpVersionBlock* block, bool hideCoding, QWidget* parent = nullptr);
    ~DpVerDlg() override;

    // A block that is not valid, or whose indexes lie outside the lists (a
    // blob from a capture file), shows the defaults.
    void loadBlock(const DpVersionBlock& block);
    void applyDefaults();
    void updateControls();
    // The choice into block's fields; its other bytes are left as they are.
    void storeBlock(DpVersionBlock* block) const;

signals:
    void sig_SelectDpEdp(bool dp);

public slots:
    void on_rbDpVer_toggled(bool checked);
    void on_rbEdpVer_toggled(bool checked);
    void on_cbDpVer_currentIndexChanged(int index);
    void on_cbEdpVer_currentIndexChanged(int index);

private:
    std::unique_ptr<Ui::DpVerDlg> m_ui;
    DpVersionBlock m_block;
};
