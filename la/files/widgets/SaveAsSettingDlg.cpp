/*
 * Builds the save-as form once for both variants, then each constructor fills in its own file
 * types and range limits. The caller may preset the fields through the setters and reads the
 * result through the getters after the dialog is accepted. The file type travels as a list index
 * and the options as a bit mask, so the order of the types and of the check boxes is part of the
 * interface.
 */
#include "la/files/widgets/SaveAsSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// fileType() returns a position in this list, so moving an entry changes what callers receive. The
// capture file has to stay first, as the PA variant offers just the first entry.
QStringList SaveAsSettingDlg::laFileTypes() {
    return {QStringLiteral("Strandix files (*.SXW)"),
            QStringLiteral("Transitional Text File (*.txt)"),
            QStringLiteral("Text File (*.txt)"),
            QStringLiteral("Matlab Array File (*.m)"),
            QStringLiteral("Binary Data File (*.bin)"),
            QStringLiteral("Strandix files + Report file (*.SXW + *.TXT)"),
            QStringLiteral("Value Change Dump (*.vcd)"),
            QStringLiteral("Timestamp Binary File (.bin [64b time + 16b data])"),
            QStringLiteral("Timestamp Binary File (.bin [64b time + 32b data])"),
            QStringLiteral("Timestamp Binary File (.bin [64b time + 64b data])"),
            QStringLiteral("Timestamp Binary File (.bin [64b time + 128b data])")};
}

SaveAsSettingDlg::SaveAsSettingDlg(const LaCursors& cursors, const QString& fileName, QWidget* mainWindow)
    : QDialog(mainWindow), m_pa(false) {
    build(fileName);
    m_type->addItems(laFileTypes());
    // With 3 cursors the choices run from 0 to 4, and the default range covers the whole buffer.
    const int last = qMax(1, cursors.cursorCount + 1);
    // Limits go in before the values: a spin box clamps a value to its current range, which ends
    // at 99 by default.
    m_start->setRange(0, last);
    m_end->setRange(0, last);
    m_start->setValue(0);
    m_end->setValue(last);
}

SaveAsSettingDlg::SaveAsSettingDlg(int recordCount, const QString& fileName, QWidget* mainWindow)
    : QDialog(mainWindow), m_pa(true) {
    build(fileName);
    m_type->addItem(laFileTypes().first());
    // An empty recording still gives the valid range 1 to 1.
    const int last = qMax(1, recordCount);
    m_start->setRange(1, last);
    m_end->setRange(1, last);
    m_start->setValue(1);
    m_end->setValue(last);
    // Leaves the settings-only box as the one visible option. Hiding does not uncheck a box, so
    // bits given to setOptionBits() still come back from optionBits().
    for (int i = 0; i < 4; ++i)
        m_checks[i]->hide();
}

void SaveAsSettingDlg::build(const QString& fileName) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Save As"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    m_name = new QLineEdit(fileName, this);
    m_type = new QComboBox(this);
    m_start = new QSpinBox(this);
    m_end = new QSpinBox(this);
    // The position of a text is the bit number of its option. The macro only marks the text for
    // translation; tr() looks it up when the box is made.
    static const char* const texts[] = {
        QT_TR_NOOP("Include information header"), QT_TR_NOOP("Include timestamp column"),
        QT_TR_NOOP("Use S as time unit"), QT_TR_NOOP("Include time unit text"),
        QT_TR_NOOP("Save settings only (without waveform data)")};
    auto* form = new QFormLayout(this);
    form->addRow(tr("File name"), m_name);
    form->addRow(tr("File type"), m_type);
    form->addRow(tr("Start"), m_start);
    form->addRow(tr("End"), m_end);
    for (int i = 0; i < 5; ++i) {
        m_checks[i] = new QCheckBox(tr(texts[i]), this);
        form->addRow(m_checks[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
    buttons->button(QDialogButtonBox::Cancel)
        ->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // OK only with a name to save under.
    auto update = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_name->text().trimmed().isEmpty());
    };
    connect(m_name, &QLineEdit::textChanged, this, update);
    // Run once by hand, since the name was put in before the connection existed and has sent no
    // signal to it.
    update();
}

QString SaveAsSettingDlg::fileName() const {
    return m_name->text().trimmed();
}

int SaveAsSettingDlg::fileType() const {
    return m_type->currentIndex();
}

int SaveAsSettingDlg::rangeStart() const {
    return qMin(m_start->value(), m_end->value());
}

int SaveAsSettingDlg::rangeEnd() const {
    return qMax(m_start->value(), m_end->value());
}

// Box i gives bit i: the first and third box checked return 1 + 4 = 5.
int SaveAsSettingDlg::optionBits() const {
    int bits = 0;
    for (int i = 0; i < 5; ++i)
        if (m_checks[i]->isChecked())
            bits |= 1 << i;
    return bits;
}

void SaveAsSettingDlg::setFileName(const QString& name) {
    m_name->setText(name);
}

// An index the combo box does not hold is ignored, so the PA variant accepts 0 alone.
void SaveAsSettingDlg::setFileType(int type) {
    if (type >= 0 && type < m_type->count())
        m_type->setCurrentIndex(type);
}

// Values outside the variant's limits are clamped by the spin boxes.
void SaveAsSettingDlg::setRange(int start, int end) {
    m_start->setValue(start);
    m_end->setValue(end);
}

void SaveAsSettingDlg::setOptionBits(int bits) {
    for (int i = 0; i < 5; ++i)
        m_checks[i]->setChecked(bits & (1 << i));
}
