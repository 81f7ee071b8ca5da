#pragma once
// The settings dialog of the UART plug-in: the dialog of uart::kSettings in
// its sections. Beyond the controls: the record's size check, the Tx and Rx
// channels swapped in the roles when Rx is the decoded direction, the data
// bits' numbers, the second pattern that Line Wrap clears, and the picture
// of a frame. Only OK, Cancel and closing write the record ("Default" sets
// its result word).
#include "widgets/plugins/DeclaredBoxesDlg.h"

class CUartDlg : public DeclaredBoxesDlg {
public:
    explicit CUartDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
    // Fills the controls from the record; false (after the message box) when
    // the record is not of this interface's size.
    bool onInitDialog();
    // Runs onInitDialog, then the dialog modally; a record of another size
    // cancels at once and is left as it was.
    int exec() override;
    void onDefault() override;
    void accept() override;
    void reject() override;
    // The number at the start of a baud text; 0 when it has no digits there.
    static uint32_t baudFromText(const QString& text);

protected:
    void storeHook(const std::vector<int32_t>& values) override;
    void controlsChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* list(int index) const;
    QCheckBox* check(int index) const;

    bool m_recordOk = false;
    QLabel* m_bitNumbers = nullptr;
    QWidget* m_picture = nullptr;
};
