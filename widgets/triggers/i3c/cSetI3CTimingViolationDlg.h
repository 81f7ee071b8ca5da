#pragma once
// The timing-violation part of the I3C trigger: eight bus-timing limits in
// nanoseconds, each switched on by its own check box, written into the I3C
// clause model on OK, with a timing diagram that frames every parameter
// switched on.
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/TimingLimitRows.h"
#include "widgets/triggers/TriggerButtonRow.h"

#include <QPen>
#include <QRect>
#include <QVector>

class I3C_ClauseStruct;
class QWidget;

class cSetI3CTimingViolationDlg : public TimingLimitDialog<I3C_ClauseStruct>, public TriggerButtons {
    Q_OBJECT
public:
    // Rows in the model's order of limits: tSU;STA, tHD;STA, tSU;DAT,
    // tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH.
    static constexpr int kRows = TimingLimitRows::kCount;

    // The model must outlive the dialog.
    cSetI3CTimingViolationDlg(I3C_ClauseStruct* model, QWidget* parent = nullptr);
    ~cSetI3CTimingViolationDlg() override;

    // A checked row whose field holds no number: shown red, OK disabled.
    bool rowInvalid(int k) const;
    // The place of the picture and the frames the paint routine draws on it
    // now, in the order it draws them.
    QRect pictureRect() const;
    QVector<QRect> frameRects() const;

    void applyDefaults();

    QGroupBox* groupBox;
    QLabel* label;
    QFrame* line;
    QWidget* layoutWidget;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_bnDefault_clicked() { applyDefaults(); }
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }
    void on_ckSTAtSU_clicked(bool checked) { rowClicked(0, checked); }
    void on_ckSTAtHD_clicked(bool checked) { rowClicked(1, checked); }
    void on_ckDATtSU_clicked(bool checked) { rowClicked(2, checked); }
    void on_ckDATtHD_clicked(bool checked) { rowClicked(3, checked); }
    void on_ckSTOtSU_clicked(bool checked) { rowClicked(4, checked); }
    void on_cktBuf_clicked(bool checked) { rowClicked(5, checked); }
    void on_cktLow_clicked(bool checked) { rowClicked(6, checked); }
    void on_cktHigh_clicked(bool checked) { rowClicked(7, checked); }

private:
    void rowClicked(int k, bool checked);
    void checkEntries();

    QPen m_pen;
};
