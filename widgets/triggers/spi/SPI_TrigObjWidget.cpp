/*
 * Edits one SPI trigger condition: a data direction, an optional fixed word offset and eight words
 * as bit patterns. loadFrom fills the controls from a condition record and saveTo writes them
 * back, and both read the patterns at m_iWordSize bits. That width comes from onSetDataWidth or,
 * failing that, from the first record loaded. Changes to the mode, the width or the contents end
 * in updateEnabled, which enables the words that fit and then checks the offset. Typing in a word
 * or in the offset box runs only the offset check.
 */
#include "widgets/triggers/spi/SPI_TrigObjWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/spi/SPI_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
// The record keeps the last bit of a fixed-offset sequence in 12 bits.
constexpr int kLastBitLimit = 0x0FFF;
// Stands in for the word size while m_iWordSize is still -1.
constexpr int kFreshWidth = 8;
} // namespace

SPI_TrigObjWidget::SPI_TrigObjWidget(SPI_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "SPI_TrigObjWidget", 248, 248, parent) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    cbDataDir = new QComboBox(this);
    cbDataDir->setMaxCount(5);
    cbDataDir->addItems({tr("Data In - MOSI"), tr("Data Out - MISO (Ref. Output Delay)"), tr("Dual Data"),
                         tr("Dual Data (Ref. Output Delay)")});
    top->addWidget(cbDataDir);

    gbData = new QGroupBox(tr("Data"), this);
    auto* data = new QVBoxLayout(gbData);
    addOffsetRows(data, gbData, kSPIMaxOffset, {&raAnyOfs, &raFixOfs, &spOffset, &lbOffset});
    // Words 1-4 down the left column, 5-8 down the right.
    auto* words = new QGridLayout;
    for (int i = 0; i < kWords; ++i) {
        label[i] = new QLabel(tr("Data %1").arg(i + 1), gbData);
        label[i]->setAlignment(Qt::AlignCenter);
        label[i]->setObjectName(QStringLiteral("label%1").arg(i + 1));
        edData_Value[i] = new QLineEdit(gbData);
        edData_Value[i]->setAlignment(Qt::AlignCenter);
        edData_Value[i]->setObjectName(QStringLiteral("edData_Value%1").arg(i + 1));
        // Label and edit take two columns, so i = 5 (Data 6) goes to row 1, with its label in
        // column 2 and its edit in column 3.
        const int row = i % 4, col = (i / 4) * 2;
        words->addWidget(label[i], row, col);
        words->addWidget(edData_Value[i], row, col + 1);
    }
    data->addLayout(words);
    top->addWidget(gbData);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {cbDataDir, "cbDataDir"}, {gbData, "gbData"},     {raAnyOfs, "raAnyOfs"},
        {raFixOfs, "raFixOfs"},   {spOffset, "spOffset"}, {lbOffset, "lbOffset"},
    };
    setObjectNames(names);

    reportTo(m_pOwner);
    // Slots are matched by object name, so this has to follow setObjectNames. The radio button
    // slots react to clicks only, which is why code that sets the buttons calls updateEnabled
    // itself.
    QMetaObject::connectSlotsByName(this);
    for (QLineEdit* e : edData_Value)
        connect(e, &QLineEdit::textChanged, this, [this] { checkOffset(); });
    connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { checkOffset(); });
    watchWordEdits(kFreshWidth);
    clearFields();
}

// Replaces the watched set rather than adding to it, so each word is checked at one width, the
// current one.
void SPI_TrigObjWidget::watchWordEdits(int bitWidth) {
    m_checker.removeAll();
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, bitWidth);
}

void SPI_TrigObjWidget::onSetDataWidth(int i32DataWidth) {
    // The texts were written at the previous width and must be read at it, so it is taken before
    // m_iWordSize changes.
    const int old = m_iWordSize > 0 ? m_iWordSize : kFreshWidth;
    m_iWordSize = qBound(1, i32DataWidth, kSPIMaxWordSize);
    // A hex text names the low bits and zeros above them: a word that
    // compared nothing ("XXh") would compare its new high bits with 0.
    for (QLineEdit* e : edData_Value) {
        quint32 v = 0, m = 0;
        readPattern(e->text(), old, &v, &m);
        // Only a valid word that compares nothing is rewritten. Empty and invalid texts stay as
        // typed, and a word with compared bits keeps its text.
        if (m == 0 && !e->text().isEmpty() && patternTextValid(e->text(), old))
            e->setText(patternText(0, 0, m_iWordSize));
    }
    watchWordEdits(m_iWordSize);
    updateEnabled();
}

void SPI_TrigObjWidget::updateEnabled() {
    const bool fixed = raFixOfs->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
    // With no width known, nothing fits and all eight words are disabled; the test also keeps -1
    // out of the division.
    const int fit = m_iWordSize > 0 ? qMin(kWords, kSPIFieldBits / m_iWordSize) : 0;
    for (int i = 0; i < kWords; ++i) {
        label[i]->setEnabled(i < fit);
        edData_Value[i]->setEnabled(i < fit);
    }
    // The checks come after the enabling because checkOffset picks the colour of the offset box
    // from its enabled state.
    m_checker.checkAll();
    checkOffset();
}

void SPI_TrigObjWidget::clearFields() {
    cbDataDir->setCurrentIndex(0);
    raAnyOfs->setChecked(true);
    spOffset->setValue(0);
    const QString fresh = patternText(0, 0, m_iWordSize > 0 ? m_iWordSize : kFreshWidth);
    for (QLineEdit* e : edData_Value)
        e->setText(fresh);
    updateEnabled();
}

// Searches from the last word down, so gaps count: if only Data 3 compares a bit, the result is 3.
// Returns 0 when no word compares anything.
int SPI_TrigObjWidget::usedWords() const {
    const int width = m_iWordSize > 0 ? m_iWordSize : kFreshWidth;
    for (int k = kWords; k > 0; --k) {
        quint32 v = 0, m = 0;
        readPattern(edData_Value[k - 1]->text(), width, &v, &m);
        if (m != 0)
            return k;
    }
    return 0;
}

// Works out the position of the last compared bit. At 8 bits with two words used, offset 510 gives
// (510 + 2) * 8 - 1 = 4095 and fits, while 511 gives 4103 and does not. With no word compared or
// no width known, any offset passes.
bool SPI_TrigObjWidget::offsetFits() const {
    if (!raFixOfs->isChecked() || m_iWordSize <= 0)
        return true;
    const int n = usedWords();
    return n == 0 || (spOffset->value() + n) * m_iWordSize - 1 <= kLastBitLimit;
}

void SPI_TrigObjWidget::checkOffset() {
    // An offset past the record's last-bit field would reach the instrument
    // as another offset: it is refused like an invalid word.
    const bool err = !offsetFits();
    cEditValueChecker::setTextColour(spOffset, !spOffset->isEnabled() ? cEditValueChecker::disabledColour()
                                               : err                  ? cEditValueChecker::errorColour()
                                                                      : cEditValueChecker::normalColour());
    // Reported on success too, so an error raised earlier is withdrawn once the offset fits or the
    // any-offset mode is chosen.
    if (m_pOwner)
        m_pOwner->on_EditValueErr(spOffset, err);
}

void SPI_TrigObjWidget::saveTo(SPI_TrigObj& o) {
    const int d = qBound(0, cbDataDir->currentIndex(), 3);
    const bool fixed = !raAnyOfs->isChecked();
    // The list index is stored as the direction and also spelled out in flags: index 1 adds
    // ReferredToDelay, index 2 adds DualData, and index 3 adds both.
    o.flags = quint8(d | ((d == 1 || d == 3) ? SPI_TrigObj::ReferredToDelay : 0) |
                     (d >= 2 ? SPI_TrigObj::DualData : 0) | (fixed ? SPI_TrigObj::FixedOffset : 0));
    o.offset = fixed ? quint16(spOffset->value()) : 0;
    // Until a width has been set, the record's own word size is used, held within 1 to
    // kSPIMaxWordSize.
    const int width = m_iWordSize > 0 ? m_iWordSize : int(qBound<quint32>(1, o.wordSize, kSPIMaxWordSize));
    // Every word is read, also one past what fits: the condition keeps it.
    for (int k = 0; k < kWords; ++k)
        readPattern(edData_Value[k]->text(), width, &o.values[k], &o.masks[k]);
    o.wordSize = quint32(width);
}

void SPI_TrigObjWidget::loadFrom(const SPI_TrigObj& o) {
    cbDataDir->setCurrentIndex(qMin(o.flags & SPI_TrigObj::DirectionMask, 3));
    const bool fixed = o.flags & SPI_TrigObj::FixedOffset;
    raFixOfs->setChecked(fixed);
    raAnyOfs->setChecked(!fixed);
    spOffset->setValue(o.offset);
    // The record's word size is adopted only if no width was set before; otherwise the editor's
    // width wins and the patterns are cut to it below. A stored 0 becomes 8.
    if (m_iWordSize <= 0) {
        const int ws = int(qMin<quint32>(o.wordSize, kSPIMaxWordSize));
        m_iWordSize = ws != 0 ? ws : kFreshWidth;
        watchWordEdits(m_iWordSize);
    }
    // Shifting a 32-bit value by 32 is undefined, so the full width has its own case. A width of
    // 12 gives 0xFFF.
    const quint32 keep = m_iWordSize >= 32 ? 0xFFFFFFFFu : (1u << m_iWordSize) - 1;
    for (int k = 0; k < kWords; ++k)
        edData_Value[k]->setText(patternText(o.values[k] & keep, o.masks[k] & keep, m_iWordSize));
    updateEnabled();
}
