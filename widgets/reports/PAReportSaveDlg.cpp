/*
 * Lets the user choose how a report goes to a text or CSV file: whole, split into files of so many
 * lines, or as a range, with column options, a byte limit and a file name. The constructor builds
 * the form, copies the record and fills the widgets through updateData(true); the slots then call
 * updateControls() to keep enabling and visibility in step. OK checks the widgets first, and
 * updateData(false) writes them into m_dat after the last check has passed. Rows and columns count
 * from 1 on the form and from 0 in the record.
 */
#include "widgets/reports/PAReportSaveDlg.h"

#include "widgets/foundation/NamedObject.h"
#include "engine/foundation/PathHelpers.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/core/SysEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One switch for the whole process, not one per dialog. It is read when a dialog opens and again
// on OK, so changing it in between affects the saving of the name in an open dialog.
bool g_history = true;

// Empty text, letters and numbers too large for an int give 0. The ten characters the edits admit
// can overflow: "9999999999" gives 0. The range checks on OK rely on this, since 0 fails their
// lower bound of 1.
int numberOf(const QLineEdit* e) {
    bool ok = false;
    const int n = e->text().toInt(&ok);
    return ok ? n : 0;
}

// A question box with Yes and No; true when Yes answered it.
bool askYes(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, bool styled) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QAbstractButton* yes = nullptr;
    // The styled box uses its own buttons with roles, which have no standard button code. Its
    // answer is therefore read from clickedButton(), and the returned code counts for the plain
    // box alone.
    if (styled) {
        yes = box.addButton(QObject::tr("Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QObject::tr("No"), QMessageBox::NoRole);
        yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
        no->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
        yes->setFont(QFont(QStringLiteral("Arial"), 9));
        no->setFont(QFont(QStringLiteral("Arial"), 9));
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        yes = box.button(QMessageBox::Yes);
    }
    const int r = vQMessageBox::run(box);
    return box.clickedButton() == yes || (!styled && r == QMessageBox::Yes);
}
} // namespace

void cPASaveCSV::setNameHistoryEnabled(bool on) {
    g_history = on;
}

// The order matters: the form must exist before it is filled, and the cursor entries must be in
// the range boxes before updateData(true) looks up the stored positions in them.
cPASaveCSV::cPASaveCSV(const cPASaveCSVDat& dat, QWidget* parent) : QDialog(parent) {
    // 1. Form and copy.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    FileSaveGroup->setStyleSheet(QStringLiteral("QGroupBox{border:none}"));
    // buildForm() has already run applyTexts() on a default record, so the range group's title may
    // not fit this one yet. updateControls() sets it again from the copied iRangeKind.
    m_dat = dat;
    m_fNameTyped = true;

    // 2. LA positions: the buffer ends and the cursors present.
    if (m_dat.iRangeKind == 0) {
        // Both buffer ends carry the data 0, and the side tells them apart: 0 in From is the head,
        // 0 in To is the end. Cursors carry their letter's code, 65 to 90, so they can't collide
        // with it.
        m_cbRangeFrom->addItem(tr("Buffer Head"), 0);
        m_cbRangeTo->addItem(tr("Buffer End"), 0);
        const char* flags = reinterpret_cast<const char*>(m_dat.lpCursorFlags);
        for (int c = 0; flags && c < 26; ++c) {
            // The flag's index gives the letter: a nonzero flags[2] adds "Cursor C" with the data
            // 67. With a null flag pointer the loop doesn't run and the buffer ends are the only
            // choices.
            if (!flags[c])
                continue;
            const QString t = tr("Cursor ") + QChar('A' + c);
            m_cbRangeFrom->addItem(t, 'A' + c);
            m_cbRangeTo->addItem(t, 'A' + c);
        }
        // updateControls() changes just the enabled state of the limit's spin box and label, so
        // all three widgets stay hidden for this kind of range.
        m_ckLimitSize->hide();
        m_spLimitSize->hide();
        m_stLimitSize->hide();
    }
    // 3. Byte limit.
    m_spLimitSize->setRange(16, 8192);
    // The range has to be set before the value: a new spin box stops at 99 and would cut a stored
    // limit of 1024 down to that. A value outside 16 to 8192 is moved to the nearer end.
    m_spLimitSize->setSingleStep(1);
    m_spLimitSize->setValue(m_dat.iLimitBytes);
    m_ckLimitSize->setChecked(m_dat.fLimitSize);
    // 4. Shown and checked options.
    FileSaveGroup->setVisible(m_dat.u64ShownOptions & 128);
    // Bits 0 to 6 of the mask each stand for one check box, in the numbering of optionBox(); a
    // cleared bit hides its box.
    for (int bit = 0; bit < 7; ++bit)
        optionBox(bit)->setVisible(m_dat.u64ShownOptions & (quint64(1) << bit));
    cbFileType->setCurrentIndex(qBound(0, m_dat.iFileType, 1));
    // Bits 2 and 4 are left out because the advance report and timestamp splitting boxes take
    // their state from fAdvReport and fSplitTimestamp in updateData(true).
    for (int bit : {0, 1, 3, 5, 6})
        optionBox(bit)->setChecked(m_dat.u64CheckedOptions & (quint64(1) << bit));
    // 5.
    if (!(m_dat.u64ShownOptions & SAVE_OPT_TIMESTAMP_COLUMN)) {
        ckIncludeTimeUnit->setEnabled(false);
        ckSaveDuration_s->setEnabled(false);
    }
    // 6. A record without lines or lines per file opens with the defaults.
    if (m_dat.iSplitLines < 1 || m_dat.iTotalLines < 1)
        m_dat.reset();
    // 7. Always text or CSV.
    m_dat.iFileType = 1;
    cbFileType->setCurrentIndex(1);
    cbFileType->setEnabled(false);
    // A proposal left from an HTML report changes its extension, in upper or lower case:
    // "run.html" becomes "run.csv". Other extensions, and names without a dot, stay as they are.
    const int dot = m_dat.strFileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString ext = m_dat.strFileName.mid(dot + 1);
        if (ext.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0)
            m_dat.strFileName.replace(QLatin1Char('.') + ext, QStringLiteral(".csv"));
    }
    // 8.
    updateData(true);
    updateControls();
    // 9. Name history, the proposal first.
    QStringList names;
    if (g_history)
        loadRecentFileList(QStringLiteral("SaveCSV"), &names);
    names.prepend(m_dat.strFileName);
    // Clearing the list also drops the name that updateData(true) put into the edit field.
    // Selecting entry 0, the proposal, brings it back.
    cbSaveFileName->clear();
    cbSaveFileName->addItems(names);
    cbSaveFileName->setCurrentIndex(0);
}

cPASaveCSV::~cPASaveCSV() = default;

// Creates the widgets and layouts without reading the record. The object names given here are more
// than labels: the slots are connected through them at the end.
void cPASaveCSV::buildForm() {
    setObjectName(QStringLiteral("cPASaveCSV"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_LA_SaveRpt.png")));
    auto* top = new QVBoxLayout(this);
    // The dialog keeps to the layout's size hint and can't be resized by hand, so it shrinks or
    // grows when updateControls() hides or shows a group.
    top->setSizeConstraint(QLayout::SetFixedSize);

    FileSaveGroup = newNamed<QGroupBox>("FileSaveGroup", this);
    auto* fsl = new QHBoxLayout(FileSaveGroup);
    m_lbSaveType = newNamed<QLabel>("lbSaveType", FileSaveGroup);
    cbFileType = newNamed<QComboBox>("cbFileType", FileSaveGroup);
    cbFileType->addItems({QStringLiteral("Html"), QStringLiteral("Csv/Txt")});
    fsl->addWidget(m_lbSaveType);
    fsl->addWidget(cbFileType);
    top->addWidget(FileSaveGroup);

    auto* totalRow = new QHBoxLayout;
    m_lbTotal = newNamed<QLabel>("label", this);
    m_txtTotalLines = newNamed<QLabel>("m_txtTotalLines", this);
    totalRow->addWidget(m_lbTotal);
    totalRow->addWidget(m_txtTotalLines);
    totalRow->addStretch(1);
    top->addLayout(totalRow);

    gbNormal = newNamed<QGroupBox>("gbNormal", this);
    auto* nl = new QVBoxLayout(gbNormal);
    m_rbSaveAll = newNamed<QRadioButton>("m_rbSaveAll", gbNormal);
    nl->addWidget(m_rbSaveAll);
    auto* splitRow = new QHBoxLayout;
    m_rbSaveSplit = newNamed<QRadioButton>("m_rbSaveSplit", gbNormal);
    m_edSaveSplit_Lines = newNamed<QLineEdit>("m_edSaveSplit_Lines", gbNormal);
    m_edSaveSplit_Lines->setMaxLength(10);
    m_lbLines = newNamed<QLabel>("label_2", gbNormal);
    splitRow->addWidget(m_rbSaveSplit);
    splitRow->addWidget(m_edSaveSplit_Lines);
    splitRow->addWidget(m_lbLines);
    nl->addLayout(splitRow);
    m_rbSaveRange = newNamed<QRadioButton>("m_rbSaveRange", gbNormal);
    nl->addWidget(m_rbSaveRange);

    m_gbRangeSel = newNamed<QGroupBox>("m_gbRangeSel", gbNormal);
    m_gbRangeSel->setCheckable(true);
    auto* rl = new QGridLayout(m_gbRangeSel);
    m_lbFrom = new QLabel(m_gbRangeSel);
    m_lbTo = new QLabel(m_gbRangeSel);
    m_edRowFrom = newNamed<QLineEdit>("m_edRowFrom", m_gbRangeSel);
    m_edRowFrom->setMaxLength(10);
    m_edRowTo = newNamed<QLineEdit>("m_edRowTo", m_gbRangeSel);
    m_edRowTo->setMaxLength(10);
    m_cbRangeFrom = newNamed<QComboBox>("m_cbRangeFrom", m_gbRangeSel);
    m_cbRangeTo = newNamed<QComboBox>("m_cbRangeTo", m_gbRangeSel);
    rl->addWidget(m_lbFrom, 0, 0);
    rl->addWidget(m_edRowFrom, 0, 1);
    rl->addWidget(m_cbRangeFrom, 0, 2);
    rl->addWidget(m_lbTo, 1, 0);
    rl->addWidget(m_edRowTo, 1, 1);
    rl->addWidget(m_cbRangeTo, 1, 2);
    nl->addWidget(m_gbRangeSel);

    m_gbColSelect = newNamed<QGroupBox>("m_gbColSelect", gbNormal);
    m_gbColSelect->setCheckable(true);
    auto* cl = new QGridLayout(m_gbColSelect);
    m_lbColFrom = new QLabel(m_gbColSelect);
    m_lbColTo = new QLabel(m_gbColSelect);
    m_edColFrom = newNamed<QLineEdit>("m_edColFrom", m_gbColSelect);
    m_edColFrom->setMaxLength(10);
    m_edColTo = newNamed<QLineEdit>("m_edColTo", m_gbColSelect);
    m_edColTo->setMaxLength(10);
    cl->addWidget(m_lbColFrom, 0, 0);
    cl->addWidget(m_edColFrom, 0, 1);
    cl->addWidget(m_lbColTo, 1, 0);
    cl->addWidget(m_edColTo, 1, 1);
    nl->addWidget(m_gbColSelect);

    // Each call appends a box to the column, so the order of the calls is the order on screen. It
    // differs from the bit order in optionBox().
    auto box = [&](const char* name) {
        auto* c = new QCheckBox(gbNormal);
        c->setObjectName(QLatin1String(name));
        nl->addWidget(c);
        return c;
    };
    m_cbAdvReport = box("m_cbAdvReport");
    ckIncludeRowNum = box("ckIncludeRowNum");
    ckIncTimestamp = box("ckIncTimestamp");
    ckSaveTime_s = box("ckSaveTime_s");
    ckSaveDuration_s = box("ckSaveDuration_s");
    ckIncludeTimeUnit = box("ckIncludeTimeUnit");
    m_cbSeparateTS = box("m_cbSeparateTS");
    auto* limitRow = new QHBoxLayout;
    m_ckLimitSize = newNamed<QCheckBox>("m_ckLimitSize", gbNormal);
    m_spLimitSize = newNamed<QSpinBox>("m_spLimitSize", gbNormal);
    m_stLimitSize = newNamed<QLabel>("m_stLimitSize", gbNormal);
    limitRow->addWidget(m_ckLimitSize);
    limitRow->addWidget(m_spLimitSize);
    limitRow->addWidget(m_stLimitSize);
    nl->addLayout(limitRow);
    top->addWidget(gbNormal);

    m_gbLocation = newNamed<QGroupBox>("groupBox", this);
    auto* ll = new QHBoxLayout(m_gbLocation);
    cbSaveFileName = newNamed<QComboBox>("cbSaveFileName", m_gbLocation);
    cbSaveFileName->setEditable(true);
    cbSaveFileName->setFont(QFont(QStringLiteral("Arial"), 9));
    cbSaveFileName->setMinimumWidth(320);
    m_btnBrowse = newNamed<QToolButton>("m_btnBrowse", m_gbLocation);
    m_btnBrowse->setIcon(QIcon(QStringLiteral(":/icon/res/FileBrowse32.png")));
    ll->addWidget(cbSaveFileName, 1);
    ll->addWidget(m_btnBrowse);
    top->addWidget(m_gbLocation);

    auto* buttons = new QHBoxLayout;
    bnOK = newNamed<QPushButton>("bnOK", this);
    bnOK->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
    bnOK->setMinimumWidth(80);
    // Push buttons in a QDialog are auto-default, so Enter in an edit field could press Save.
    // Switching this off on both buttons prevents that.
    bnOK->setAutoDefault(false);
    bnCancel = newNamed<QPushButton>("bnCancel", this);
    bnCancel->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    bnCancel->setMinimumWidth(80);
    bnCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);

    applyTexts();
    // Connects the on_<object name>_<signal> slots, so renaming a widget or slot alone breaks the
    // link at run time, not at compile time. It has to come last: adding the items to cbFileType
    // changes its index, and an earlier connection would run updateControls() while m_rbSaveSplit
    // is still null.
    QMetaObject::connectSlotsByName(this);
}

// Holds the translated texts apart from buildForm() so that a language change can set them again
// without rebuilding the form. A new widget with a translated text needs its line here.
void cPASaveCSV::applyTexts() {
    setWindowTitle(tr("Save to TXT/CSV"));
    m_lbSaveType->setText(tr("Save File Type:"));
    m_lbTotal->setText(tr("Total number of lines:"));
    m_rbSaveAll->setText(tr("Save all in one file"));
    m_rbSaveSplit->setText(tr("Save each file within"));
    m_lbLines->setText(tr("lines"));
    m_rbSaveRange->setText(tr("Save selected range"));
    m_gbRangeSel->setTitle(m_dat.iRangeKind == 1 ? tr("Select Row Number") : tr("Select Range"));
    m_lbFrom->setText(tr("From"));
    m_lbTo->setText(tr("To"));
    m_gbColSelect->setTitle(tr("Select Column Number"));
    m_lbColFrom->setText(tr("From"));
    m_lbColTo->setText(tr("To"));
    ckSaveTime_s->setText(tr("Use S as time unit"));
    ckIncludeTimeUnit->setText(tr("Include time unit text"));
    m_cbAdvReport->setText(tr("Advance report"));
    ckIncludeRowNum->setText(tr("Include row number"));
    m_cbSeparateTS->setText(tr("Splitting timestamp into separate timestamp and duration columns"));
    ckSaveDuration_s->setText(tr("Use nanosecond(ns) as duration unit"));
    ckIncTimestamp->setText(tr("Include timestamp information"));
    m_ckLimitSize->setText(tr("Maximum saving byte per column"));
    m_stLimitSize->setText(tr("byte(s)"));
    m_gbLocation->setTitle(tr("Save Location"));
    bnOK->setText(tr("Save"));
    bnCancel->setText(tr("Cancel"));
}

void cPASaveCSV::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // A change event can arrive before the form is built. bnOK is created near the end of
    // buildForm(), so a non-null pointer means that the widgets applyTexts() writes to exist, or
    // that the event comes from the running build.
    if (e->type() == QEvent::LanguageChange && bnOK)
        applyTexts();
}

// Ties the bit numbers of u64ShownOptions and u64CheckedOptions to the boxes. Renumbering a case
// would change the meaning of records already filled. Callers pass 0 to 6; 6 is served by the
// default branch.
QCheckBox* cPASaveCSV::optionBox(int bit) const {
    switch (bit) {
    case 0:
        return ckSaveTime_s;
    case 1:
        return ckIncludeTimeUnit;
    case 2:
        return m_cbAdvReport;
    case 3:
        return ckIncludeRowNum;
    case 4:
        return m_cbSeparateTS;
    case 5:
        return ckSaveDuration_s;
    default:
        return ckIncTimestamp;
    }
}

// Derives enabling and visibility from the radio buttons, the limit box and m_dat, and leaves the
// record itself untouched. The slots can therefore call it after each click.
void cPASaveCSV::updateControls() {
    m_edSaveSplit_Lines->setEnabled(m_rbSaveSplit->isChecked());
    m_gbRangeSel->setEnabled(m_rbSaveRange->isChecked());
    m_gbColSelect->setEnabled(m_rbSaveRange->isChecked());
    m_spLimitSize->setEnabled(m_ckLimitSize->isChecked());
    m_stLimitSize->setEnabled(m_ckLimitSize->isChecked());
    // Kind 1 takes row numbers typed into the edits; other kinds choose from the combo boxes. Both
    // pairs share the same group, and one of them is hidden.
    const bool rows = m_dat.iRangeKind == 1;
    m_gbRangeSel->setTitle(rows ? tr("Select Row Number") : tr("Select Range"));
    m_cbRangeFrom->setVisible(!rows);
    m_cbRangeTo->setVisible(!rows);
    m_edRowFrom->setVisible(rows);
    m_edRowTo->setVisible(rows);
    m_rangeCheckable = m_dat.fColSelectAllowed;
    m_gbColSelect->setVisible(m_dat.fColSelectAllowed);
    m_gbRangeSel->setCheckable(m_dat.fColSelectAllowed);
    m_gbRangeSel->setVisible(m_dat.fRangeAllowed);
    // The range choice is offered as soon as either rows or columns can be limited, even if just
    // one of the two groups is visible.
    m_rbSaveRange->setVisible(m_dat.fRangeAllowed || m_dat.fColSelectAllowed);
    if (m_dat.fHtmlReport) {
        FileSaveGroup->show();
        gbNormal->hide();
        cbSaveFileName->setEnabled(true);
    } else {
        // This has the last word over the visibility the constructor took from bit 128 of the
        // shown options.
        FileSaveGroup->hide();
    }
    adjustSize();
}

// Moves the values in one direction per call: true fills the form from m_dat, false reads the form
// back. The reading half doesn't validate, so on_bnOK_clicked() calls it after its checks.
void cPASaveCSV::updateData(bool toForm) {
    cPASaveCSVDat& d = m_dat;
    if (toForm) {
        cbSaveFileName->setEditText(d.strFileName);
        m_rbSaveSplit->setChecked(d.fSaveSplit);
        // Exactly one of the three buttons gets true. If a record has both fSaveSplit and
        // fSaveRange set, splitting wins.
        m_rbSaveRange->setChecked(!d.fSaveSplit && d.fSaveRange);
        m_rbSaveAll->setChecked(!d.fSaveSplit && !d.fSaveRange);
        // Runs after the radio buttons, which it reads, and before the group boxes are checked
        // below, because setCheckable() can itself check a group box.
        updateControls();
        m_txtTotalLines->setText(QString::number(d.iTotalLines));
        m_edSaveSplit_Lines->setText(QString::number(d.iSplitLines));
        m_cbAdvReport->setChecked(d.fAdvReport);
        m_cbSeparateTS->setChecked(d.fSplitTimestamp);
        m_gbColSelect->setChecked(d.fColSelect);
        m_gbRangeSel->setChecked(d.fRowSelect);
        m_ckLimitSize->setChecked(d.fLimitSize);
        m_spLimitSize->setValue(d.iLimitBytes);
        m_edRowFrom->setText(QStringLiteral("1"));
        m_edRowTo->setText(QString::number(d.iTotalLines));
        m_cbRangeFrom->setCurrentIndex(0);
        m_cbRangeTo->setCurrentIndex(0);
        if (d.fSaveRange && d.iRangeKind != 1) {
            // findData() returns -1 for a cursor that is no longer present, and qMax turns that
            // into entry 0. A stored 67 without cursor C thus falls back to the buffer head, or to
            // the buffer end on the other side.
            m_cbRangeFrom->setCurrentIndex(qMax(0, m_cbRangeFrom->findData(d.iRangeFrom)));
            m_cbRangeTo->setCurrentIndex(qMax(0, m_cbRangeTo->findData(d.iRangeTo)));
        } else if (d.fSaveRange && d.fRowSelect) {
            // The record counts from 0 and the form from 1: stored rows 4 to 9 are shown as 5 to
            // 10.
            m_edRowFrom->setText(QString::number(d.iRangeFrom + 1));
            m_edRowTo->setText(QString::number(d.iRangeTo + 1));
        }
        if (d.fColSelect) {
            m_edColFrom->setText(QString::number(d.iColFrom + 1));
            m_edColTo->setText(QString::number(d.iColTo + 1));
        } else {
            m_edColFrom->setText(QStringLiteral("1"));
            m_edColTo->setText(QString::number(d.iColumnCount));
        }
        return;
    }
    d.strFileName = cbSaveFileName->currentText();
    d.fSaveSplit = m_rbSaveSplit->isChecked();
    d.fSaveRange = m_rbSaveRange->isChecked();
    d.iSplitLines = numberOf(m_edSaveSplit_Lines);
    d.fAdvReport = m_cbAdvReport->isChecked();
    d.fSplitTimestamp = m_cbSeparateTS->isChecked();
    d.fColSelect = m_gbColSelect->isCheckable() && m_gbColSelect->isChecked();
    d.fRowSelect = m_gbRangeSel->isCheckable() && m_gbRangeSel->isChecked();
    d.fLimitSize = m_ckLimitSize->isChecked();
    d.iLimitBytes = m_spLimitSize->value();
    // The mask is rebuilt from zero, so bits above 6 don't survive. Hidden boxes count as well.
    // Row number (bit 3) and timestamp (bit 6) checked give 8 + 64 = 72.
    d.u64CheckedOptions = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (optionBox(bit)->isChecked())
            d.u64CheckedOptions |= quint64(1) << bit;
    d.fNoHeader = 0;
    // Turns a typed number into an index from 0: 5 becomes 4 and 1 becomes 0. A 0, which
    // numberOf() also gives for unreadable text, stays 0 and doesn't become -1, the mark for no
    // selection.
    auto lowered = [](int n) { return n != 0 ? n - 1 : 0; };
    if (d.iRangeKind == 1) {
        if (d.fRowSelect) {
            d.iRangeFrom = lowered(numberOf(m_edRowFrom));
            d.iRangeTo = lowered(numberOf(m_edRowTo));
        } else {
            // -1 in both ends records that no rows were selected; the columns below follow the
            // same rule.
            d.iRangeFrom = d.iRangeTo = -1;
        }
    } else if (d.iRangeKind == 0) {
        // Stores the entry's data, not its position: 0 for a buffer end or the letter's code for a
        // cursor. Record kinds other than 0 and 1 keep the range they came with.
        d.iRangeFrom = m_cbRangeFrom->currentData().toInt();
        d.iRangeTo = m_cbRangeTo->currentData().toInt();
    }
    if (d.fColSelect) {
        d.iColFrom = lowered(numberOf(m_edColFrom));
        d.iColTo = lowered(numberOf(m_edColTo));
    } else {
        d.iColFrom = d.iColTo = -1;
    }
}

// The clicked signal comes from the user and not from setChecked(), so this doesn't run while the
// constructor fills the boxes.
void cPASaveCSV::on_ckIncTimestamp_clicked() {
    const bool on = ckIncTimestamp->isChecked();
    for (QCheckBox* c : {ckSaveTime_s, ckSaveDuration_s, ckIncludeTimeUnit, m_cbSeparateTS})
        c->setEnabled(on);
}

void cPASaveCSV::on_m_ckLimitSize_clicked(bool checked) {
    m_spLimitSize->setEnabled(checked);
    m_stLimitSize->setEnabled(checked);
}

void cPASaveCSV::on_m_btnBrowse_clicked() {
    QString filter;
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save Text file"), cbSaveFileName->currentText(),
                                     QStringLiteral("TEXT files (*.TXT);; CSV files (*.CSV)"), &filter);
    if (name.isEmpty())
        return;
    cbSaveFileName->setEditText(name);
    // The second filter follows ";;" and a space, hence the trimming before its first letter is
    // compared.
    m_dat.fCsv = filter.trimmed().startsWith(QLatin1Char('C'));
    // The system's save dialog asks by itself before an existing file is chosen, so OK doesn't
    // repeat the question for a browsed name.
    m_fNameTyped = false;
}

QString cPASaveCSV::nameToTest() const {
    const QString name = cbSaveFileName->currentText();
    if (!m_rbSaveSplit->isChecked())
        return name;
    // The writers name part 0 by the file name only; test that very name.
    cPASaveCSVDat part;
    part.strFileName = name;
    return splitFileName(part, 0);
}

// Each failed check or declined question returns with the dialog still open and before
// updateData(false), so the user can correct the input.
void cPASaveCSV::on_bnOK_clicked() {
    // 1. Ranges of a selected range.
    if (m_rbSaveRange->isChecked()) {
        if (m_gbRangeSel->isCheckable() && m_gbRangeSel->isChecked() && m_dat.iRangeKind == 1) {
            const int from = numberOf(m_edRowFrom), to = numberOf(m_edRowTo);
            // With 100 lines, 1 to 100 passes, while 5 to 3, 0 to 10 and 90 to 101 are refused.
            // Empty or unreadable text counts as 0 and fails too.
            if (!(1 <= from && from <= to && to <= m_dat.iTotalLines)) {
                vQMessageBox::warning(
                    this, tr("Save to TXT/CSV"),
                    tr("Select row range error!\n\nThe validate row range is 1-%1").arg(m_dat.iTotalLines));
                return;
            }
        }
        if (m_gbColSelect->isChecked()) {
            const int from = numberOf(m_edColFrom), to = numberOf(m_edColTo);
            if (!(1 <= from && from <= to && to <= m_dat.iColumnCount)) {
                vQMessageBox::warning(this, tr("Save to TXT/CSV"),
                                      tr("Select column range error!\n\nThe validate column range is 1-%1")
                                          .arg(m_dat.iColumnCount));
                return;
            }
        }
    }
    // 2. Many parts.
    if (m_rbSaveSplit->isChecked()) {
        int n = numberOf(m_edSaveSplit_Lines);
        // Keeps the division below from dividing by zero when the field is empty or holds no
        // number.
        if (n < 1)
            n = 1;
        // Rounds up: 100 lines at 30 per file give (100 + 29) / 30 = 4 files. The 64-bit type
        // keeps the sum from overflowing for large counts. The question appears from 21 files on.
        const qint64 files = (qint64(m_dat.iTotalLines) + n - 1) / n;
        if (files > 20 &&
            !askYes(this, QMessageBox::Warning, tr("Warning"),
                    tr("The report will be saved as %1 files, do you wish to continue?").arg(files), true))
            return;
    }
    // 3. Replacing a typed name.
    const QString test = nameToTest();
    if (m_fNameTyped && QFileInfo::exists(test) &&
        !askYes(this, QMessageBox::Warning, tr("Confirm File Save"),
                test + QLatin1Char(' ') + tr("already exists.\nDo you want to replace it?"), false))
        return;
    // 4. The folder must exist.
    const QString current = cbSaveFileName->currentText();
    // This tests the name as typed, whereas the question above tests the name of the first part
    // when the save is split.
    if (!parentDirExists(current)) {
        vQMessageBox::warningWithOkButton(this, tr("Save path not exist"), tr("The save path does not exist!"));
        return;
    }
    updateData(false);
    // The name enters the history here, after the last check, so refused names are not remembered.
    if (g_history)
        saveRecentFileList(QStringLiteral("SaveCSV"), current);
    // The suffix typed in the end decides the format, whichever filter was picked while browsing:
    // "a.csv" counts as CSV, "a.txt" or a name without a suffix doesn't.
    m_dat.fCsv = QFileInfo(current).suffix().toUpper() == QLatin1String("CSV");
    accept();
}

void cPASaveCSV::on_bnCancel_clicked() {
    reject();
}
