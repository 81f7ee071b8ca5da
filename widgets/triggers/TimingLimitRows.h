#pragma once
// The eight bus-timing rows that the I2C-family timing-violation dialogs
// share: tSU;STA, tHD;STA, tSU;DAT, tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH, each
// a check box and a nanosecond field, kept in the clause model as limits in
// units of 5 ns (0 = off) and in its block copy as bit 5 of byte 345 and the
// 16-bit fields 347 to 361.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QValidator;
class QObject;

namespace TimingLimitRows {

constexpr int kCount = 8;
constexpr int kMinNs = 5;
constexpr int kMaxNs = 286700;

struct Row {
    const char* check;
    const char* edit;
    int defaultNs; // what Default writes
    int reopenNs;  // what an off row shows when stored settings are opened
};
extern const Row kRows[kCount];

// Digits only, at most kMaxNs; an empty field or one under kMinNs can stand.
QValidator* makeValidator(QObject* parent);

// Stored limits into the rows; an off row shows its reopen value.
void show(QCheckBox* const* checks, QLineEdit* const* edits, const quint16* limits);
// Every row off with its default text, and the timing-violation bit and
// fields of the block copy cleared.
void applyDefaults(QCheckBox* const* checks, QLineEdit* const* edits, quint8* blockBytes);
// The rows into the limits (a checked field without a number, or under 5 ns,
// gives 0); true when any row is checked.
bool store(QCheckBox* const* checks, QLineEdit* const* edits, quint16* limits);

} // namespace TimingLimitRows

// A timing-violation dialog over a clause model that keeps the limits
// (fTimingViolation, i16Timing and their block copy) and must outlive it.
template <class Model> class TimingLimitDialog : public QDialog {
public:
    QCheckBox* check(int k) const { return m_checks[k]; }
    QLineEdit* edit(int k) const { return m_edits[k]; }

protected:
    TimingLimitDialog(Model* model, QWidget* parent) : QDialog(parent), m_pModel(model) {}

    // The stored limits into the rows; false, and nothing shown, while the
    // model holds none.
    bool showStored() {
        if (!m_pModel || !m_pModel->fTimingViolation)
            return false;
        TimingLimitRows::show(m_checks, m_edits, m_pModel->i16Timing);
        return true;
    }
    void applyDefaultRows() {
        TimingLimitRows::applyDefaults(m_checks, m_edits, m_pModel ? m_pModel->block().bytes() : nullptr);
    }
    void storeRows() {
        if (m_pModel)
            m_pModel->fTimingViolation = TimingLimitRows::store(m_checks, m_edits, m_pModel->i16Timing);
    }

    Model* m_pModel;
    QCheckBox* m_checks[TimingLimitRows::kCount] = {};
    QLineEdit* m_edits[TimingLimitRows::kCount] = {};
};
