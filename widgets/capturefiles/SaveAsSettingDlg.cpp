/*
 * Asks where, in which format and over which range a capture is saved. One constructor serves the
 * LA, with cursor positions as range ends and a size estimate; the other serves the PA, with
 * record numbers and a single format. Edits to the format, range or path end in
 * updateSizeEstimate, which also decides which options are visible and whether OK is enabled. OK
 * copies the form into the result fields, which optionBits and the caller read, and closes the
 * dialog if the target folder exists. The choices and the path are then remembered for the next
 * save.
 */
#include "widgets/capturefiles/SaveAsSettingDlg.h"
#include "widgets/foundation/Named.h"

#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/core/SaveAsOption.h"
#include "engine/core/SysEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

// When set, it replaces the system's save dialog in on_bnBrowse_clicked and gets the proposed path
// and the filter.
std::function<QString(const QString&, const QString&)> SaveAsSettingDlg::s_browseHook;

namespace {

// One file format as shown in the format box and as used for its paths.
struct TypeInfo {
    const char* text;
    // True sends the text through tr; the others are shown as written in any language.
    bool translated;
    // Name of the recent-path list. Formats with the same prefix share one list, as rows 0 and 5
    // do.
    const char* prefix;
    // Appended on OK when the path does not end in it, so it includes the dot.
    const char* extension;
};

// The row number is the file type: it is the combo row, the stored setting and the value given to
// the estimator. updateSizeEstimate and on_bnBrowse_clicked switch on these numbers, so inserting
// a row in the middle means changing both.
const TypeInfo kTypes[SaveAsSettingDlg::kTypeCount] = {
    {QT_TRANSLATE_NOOP("SaveAsSettingDlg", "Strandix files (*.SXW)"), true, "WFM_FILE", ".SXW"},
    {"Transitional Text File (*.txt)", false, "TRANS_TXT", ".txt"},
    {"Text File (*.txt)", false, "TXT_FILE", ".txt"},
    {"Matlab Array File (*.m)", false, "MATLAB_FILE", ".m"},
    {"Binary Data File (*.bin)", false, "BIN_FILE", ".bin"},
    {QT_TRANSLATE_NOOP("SaveAsSettingDlg", "Strandix files + Report file (*.SXW + *.TXT)"), true, "WFM_FILE",
     ".SXW"},
    {"Value Change Dump (*.vcd)", false, "VCD_FILE", ".vcd"},
    {"Timestamp Binary File (.bin [64b time + 16b data])", false, "TR16_BIN_FILE", ".bin"},
    {"Timestamp Binary File (.bin [64b time + 32b data])", false, "TR32_BIN_FILE", ".bin"},
    {"Timestamp Binary File (.bin [64b time + 64b data])", false, "TR64_BIN_FILE", ".bin"},
    {"Timestamp Binary File (.bin [64b time + 128b data])", false, "TR128_BIN_FILE", ".bin"},
};

const TypeInfo& typeInfo(int type) {
    // Anything outside the table, such as the -1 of an empty combo box, falls back to row 0.
    return kTypes[type >= 0 && type < SaveAsSettingDlg::kTypeCount ? type : 0];
}

// The order must match values[] in storeLastSettings and v[] in restoreLastSettings, which pair
// with these names by position.
const char* const kKeys[] = {"SAVEAS_FILESEL",     "SAVEAS_RANGESTART", "SAVEAS_RANGEEND",
                             "SAVEAS_NINCHEADER",  "SAVEAS_NINCTIMECOL", "SAVEAS_TIMEUNITS",
                             "SAVEAS_UNITTEXT",    "SAVEAS_SETTINGONLY"};

// The object name is what connectSlotsByName later uses to find the click slot, so "bnOK" must
// match on_bnOK_clicked.
QPushButton* makeButton(const QString& name, const QString& text, const char* icon, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setMinimumWidth(80);
    return b;
}

} // namespace

QStringList SaveAsSettingDlg::laFileTypes() {
    QStringList list;
    // Keeps the table order, which lets a combo row serve directly as the file type.
    for (const TypeInfo& t : kTypes)
        list << (t.translated ? tr(t.text) : QString::fromLatin1(t.text));
    return list;
}

QString SaveAsSettingDlg::typePrefix(int fileType) {
    return QString::fromLatin1(typeInfo(fileType).prefix);
}

QString SaveAsSettingDlg::typeExtension(int fileType) {
    return QString::fromLatin1(typeInfo(fileType).extension);
}

SaveAsSettingDlg::SaveAsSettingDlg(const quint8* cursorShown, const QString& proposedPath, QWidget* mainWindow,
                                   Estimator estimator)
    : QDialog(mainWindow), m_estimator(std::move(estimator)) {
    // Set before the boxes are filled, because filling the format box already runs
    // fillRecentFiles, which reads it.
    initialPath = proposedPath;
    const QString docs = getDocumentFolder();
    // Without a document folder the name stays empty, and storing and restoring the last settings
    // do nothing. The PA dialog uses a file of its own.
    if (!docs.isEmpty())
        settingsFile = docs + QStringLiteral("/Velqor/SXA/UserEnv_LA.vqr");
    // Connects the slots too, so each box filled from here on runs its handler. The range boxes
    // are still empty when the formats are added, and their missing data reads as 0, the whole
    // buffer.
    buildForm();
    cbFileType->addItems(laFileTypes());

    edRangeStart->hide();
    edRangeEnd->hide();
    // Item data is 0 for the buffer ends and the letter code for a cursor, so cursor B gives 66.
    // on_bnOK_clicked and the estimator get these codes, not times.
    cbRangeStart->addItem(tr("Buffer Start"), 0);
    cbRangeEnd->addItem(tr("Buffer End"), 0);
    for (int i = 0; i < kCursorCount; ++i) {
        // Only cursors with a nonzero flag are offered; a null array offers none.
        if (!cursorShown || cursorShown[i] == 0)
            continue;
        const QChar letter(QLatin1Char(char('A' + i)));
        cbRangeStart->addItem(tr("Cursor ") + letter, int('A' + i));
        cbRangeEnd->addItem(tr("Cursor ") + letter, int('A' + i));
    }

    ckIncludeHeader->setChecked(true);
    ckIncludeTime->setChecked(true);
    ckUseTimeS->setChecked(false);
    ckSaveSettingOnly->setChecked(false);
    // True prefers the latest path of this format, but a proposed path from the caller still wins.
    fillRecentFiles(true);
    updateSizeEstimate();
    bnOK->setFocus();
}

SaveAsSettingDlg::SaveAsSettingDlg(int recordCount, const QString& proposedPath, QWidget* mainWindow)
    : QDialog(mainWindow) {
    // Must be set before the format box is filled: that already calls updateSizeEstimate, which
    // would otherwise treat this as an LA dialog.
    isPaMode = true;
    this->recordCount = recordCount;
    initialPath = proposedPath;
    const QString docs = getDocumentFolder();
    if (!docs.isEmpty())
        settingsFile = docs + QStringLiteral("/Velqor/SXA/UserEnv_PA.vqr");
    buildForm();
    // A single entry, so the file type is 0 here.
    cbFileType->addItem(laFileTypes().first());
    if (recordCount != 0) {
        // Records count from 1, so the default range covers all of them: 250 records give 1 to
        // 250.
        edRangeStart->setText(QStringLiteral("1"));
        edRangeEnd->setText(QString::number(recordCount));
    } else {
        // With no records there is no range to choose. The two fields stay empty and read as 0 on
        // OK.
        for (QWidget* w : {static_cast<QWidget*>(edRangeStart), static_cast<QWidget*>(edRangeEnd),
                           static_cast<QWidget*>(edRangeStartTxt), static_cast<QWidget*>(edRangeEndTxt),
                           static_cast<QWidget*>(edSaveRangeTxt)})
            w->setEnabled(false);
    }
    cbRangeStart->hide();
    cbRangeEnd->hide();
    wdSaveOption->hide();
    ckUseTimeS->hide();
    // The PA dialog offers no restore, although OK still stores the settings in its own file.
    bnLast->hide();
    fillRecentFiles(true);
    updateSizeEstimate();
    bnOK->setFocus();
}

void SaveAsSettingDlg::buildForm() {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Save Waveform"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_Saveas.png")));
    resize(499, 600);
    setSizeGripEnabled(false);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(tr("Select a file format"), this));
    cbFileType = named(new QComboBox(this), "cbFileType");
    top->addWidget(cbFileType);

    auto* est = new QHBoxLayout;
    lbEstSizeTitle = named(new QLabel(tr("Estimate File Size:"), this), "lbEstSizeTitle");
    lbEstSize = named(new QLabel(QStringLiteral("128 kB"), this), "lbEstSize");
    // Hidden until updateSizeEstimate finds an estimate large enough to show; the text given above
    // is just a placeholder.
    lbEstSizeTitle->hide();
    lbEstSize->hide();
    est->addWidget(lbEstSizeTitle);
    est->addWidget(lbEstSize);
    est->addStretch();
    top->addLayout(est);

    top->addWidget(new QLabel(tr("Enter a file name or browse"), this));
    auto* dir = new QHBoxLayout;
    cbFileDir = named(new QComboBox(this), "cbFileDir");
    cbFileDir->setEditable(true);
    cbFileDir->setFont(QFont(QStringLiteral("Arial"), 10));
    cbFileDir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bnBrowse = named(new QPushButton(this), "bnBrowse");
    bnBrowse->setIcon(QIcon(QStringLiteral(":/icon/res/FileBrowse32.png")));
    dir->addWidget(cbFileDir);
    dir->addWidget(bnBrowse);
    top->addLayout(dir);

    // The grid holds both kinds of range input side by side; each constructor hides the pair it
    // does not use.
    edSaveRangeTxt = named(new QLabel(tr("Save range"), this), "edSaveRangeTxt");
    top->addWidget(edSaveRangeTxt);
    auto* grid = new QGridLayout;
    edRangeStartTxt = named(new QLabel(tr("From"), this), "edRangeStartTxt");
    edRangeEndTxt = named(new QLabel(tr("To"), this), "edRangeEndTxt");
    edRangeStart = named(new QLineEdit(this), "edRangeStart");
    edRangeEnd = named(new QLineEdit(this), "edRangeEnd");
    cbRangeStart = named(new QComboBox(this), "cbRangeStart");
    cbRangeEnd = named(new QComboBox(this), "cbRangeEnd");
    grid->addWidget(edRangeStartTxt, 0, 0);
    grid->addWidget(edRangeStart, 0, 1);
    grid->addWidget(cbRangeStart, 0, 2);
    grid->addWidget(edRangeEndTxt, 1, 0);
    grid->addWidget(edRangeEnd, 1, 1);
    grid->addWidget(cbRangeEnd, 1, 2);
    top->addLayout(grid);

    wdSaveOption = named(new QGroupBox(tr("Save option"), this), "wdSaveOption");
    auto* opts = new QVBoxLayout(wdSaveOption);
    ckIncludeHeader = named(new QCheckBox(tr("Include information header"), wdSaveOption), "ckIncludeHeader");
    ckIncludeTime = named(new QCheckBox(tr("Include timestamp column"), wdSaveOption), "ckIncludeTime");
    ckUseTimeS = named(new QCheckBox(tr("Use S as time unit"), wdSaveOption), "ckUseTimeS");
    ckIncludeTimeUnit = named(new QCheckBox(tr("Include time unit text"), wdSaveOption), "ckIncludeTimeUnit");
    for (QCheckBox* c : {ckIncludeHeader, ckIncludeTime, ckUseTimeS, ckIncludeTimeUnit})
        opts->addWidget(c);
    top->addWidget(wdSaveOption);
    ckSaveSettingOnly = named(new QCheckBox(tr("Save settings only (without waveform data)"), this),
                              "ckSaveSettingOnly");
    top->addWidget(ckSaveSettingOnly);
    top->addStretch();

    auto* buttons = new QHBoxLayout;
    bnLast = makeButton(QStringLiteral("bnLast"), tr("Restore Last Settings"), ":/image/res/LoadLastEnv.png",
                        this);
    bnOK = makeButton(QStringLiteral("bnOK"), tr("OK"), ":/icon/res/VAV_BTN_OK.png", this);
    bnCancel = makeButton(QStringLiteral("bnCancel"), tr("Cancel"), ":/icon/res/VAV_BTN_CANCEL.png", this);
    bnOK->setDefault(true);
    buttons->addWidget(bnLast);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);

    // Connects the on_<object>_<signal> slots through the object names given above, so it has to
    // come after the widgets exist. Renaming a widget or a slot on one side breaks the connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// ---- result ----

int SaveAsSettingDlg::optionBits() const {
    // Built from the result fields and not from the check boxes, so it reflects the form as of the
    // last press of OK.
    int bits = 0;
    if (includeHeader)
        bits |= SAVE_AS_OPTION::IncludeHeader;
    if (includeTimeColumn)
        bits |= SAVE_AS_OPTION::IncludeTimestamp;
    if (useSecondsUnit)
        bits |= SAVE_AS_OPTION::TimeInSeconds;
    if (includeTimeUnitText)
        bits |= SAVE_AS_OPTION::IncludeTimeUnit;
    if (settingsOnly)
        bits |= SAVE_AS_OPTION::SettingsOnly;
    return bits;
}

QString SaveAsSettingDlg::estimateText() const {
    // Tests isHidden and not isVisible: a label in a dialog that is not on screen counts as not
    // visible even if it was never hidden.
    return lbEstSize->isHidden() ? QString() : lbEstSize->text();
}

// ---- recent paths, estimate ----

void SaveAsSettingDlg::fillRecentFiles(bool preferRecent) {
    QStringList list;
    // The list follows the current format, so switching from text to Matlab offers other paths.
    loadRecentFileList(typePrefix(cbFileType->currentIndex()), &list);
    // Has to be read before the box is cleared below, or the typed path would be lost.
    const QString text = preferRecent && !list.isEmpty() ? list.first() : cbFileDir->currentText();
    cbFileDir->clear();
    cbFileDir->addItems(list);
    // Adding items to the empty box puts the first one into the edit field, so the wanted text is
    // set last. A proposed path takes precedence over both the recent and the typed one.
    cbFileDir->setEditText(initialPath.isEmpty() ? text : initialPath);
}

void SaveAsSettingDlg::updateSizeEstimate() {
    // Stays 0 for the PA and for formats without an estimate, which hides the size labels below.
    qint64 estimate = 0;
    if (!isPaMode) {
        const int start = cbRangeStart->currentData().toInt();
        const int end = cbRangeEnd->currentData().toInt();
        const int type = cbFileType->currentIndex();
        // The option group is shown for the two text formats and for the one with a report file,
        // and hidden for the others listed.
        switch (type) {
        case 1:
        case 2:
        case 5:
            wdSaveOption->setVisible(true);
            break;
        case 0:
        case 3:
        case 4:
        case 6:
            wdSaveOption->setVisible(false);
            break;
        default:
            break; // the transition-binary types keep what the type before gave
        }
        // Covers the text, Matlab, binary and value change formats. Without an estimator the size
        // counts as 0. The range codes are passed on as they are, cursor letters included.
        if ((type >= 1 && type <= 4) || type == 6)
            estimate = m_estimator ? m_estimator(type, start, end) : 0;
        // The two boxes belong to one format each: the time unit text to the one with a report,
        // settings only to the plain waveform file.
        ckIncludeTimeUnit->setVisible(type == 5);
        ckSaveSettingOnly->setVisible(type == 0);
    }
    // The threshold is also the unit of the text: an estimate of 2.5 times kShowEstimateAbove
    // reads 2.5GB, and one exactly at the threshold is not shown.
    if (estimate > kShowEstimateAbove) {
        lbEstSize->setText(QString::number(double(estimate) / double(kShowEstimateAbove), 'g', 3) +
                           QStringLiteral("GB"));
        lbEstSizeTitle->show();
        lbEstSize->show();
    } else {
        lbEstSizeTitle->hide();
        lbEstSize->hide();
    }
    // This runs on each change of the path text, so on_bnOK_clicked can count on a path that is
    // not empty.
    bnOK->setEnabled(!cbFileDir->currentText().isEmpty());
}

// ---- slots ----

void SaveAsSettingDlg::on_bnBrowse_clicked() {
    // The PA dialog and the two waveform formats keep this filter and the proposed path unchanged.
    QString filter = laFileTypes().first();
    QString proposed = initialPath;
    const int type = cbFileType->currentIndex();
    if (!isPaMode && type != 0 && type != 5) {
        // Serves the plain binary file and the four timestamped ones, which need no case of their
        // own below.
        const char* ext = "bin";
        filter = QStringLiteral("Binary Data File (.bin)");
        switch (type) {
        case 1:
        case 2:
            ext = "txt";
            break;
        case 3:
            ext = "m";
            break;
        case 6:
            ext = "vcd";
            break;
        default:
            break;
        }
        // For these formats the box text already has the pattern in parentheses and can serve as
        // the filter.
        if (type == 1 || type == 2 || type == 3 || type == 6)
            filter = cbFileType->currentText();
        // Swaps the extension of the proposed path for that of the format: "D:/run1.SXW" becomes
        // "D:/run1.m" for Matlab.
        const int dot = initialPath.lastIndexOf(QLatin1Char('.'));
        proposed = (dot < 0 ? QString() : initialPath.left(dot + 1)) + QLatin1String(ext);
    }
    const QString name = s_browseHook ? s_browseHook(proposed, filter)
                                      : QFileDialog::getSaveFileName(this, tr("Save file"), proposed, filter);
    // A cancelled dialog returns an empty name and leaves the path as it was.
    if (!name.isEmpty())
        cbFileDir->setEditText(name);
    updateSizeEstimate();
}

void SaveAsSettingDlg::on_bnOK_clicked() {
    // Set first because the extension and the recent-path list below are looked up by it.
    fileType = cbFileType->currentIndex();
    if (isPaMode) {
        // Text that is not a number gives 0.
        rangeStart = edRangeStart->text().toInt(nullptr, 10);
        rangeEnd = edRangeEnd->text().toInt(nullptr, 10);
        // Record numbers typed in reverse are put in order: 10 to 3 becomes 3 to 10. The LA codes
        // below are not swapped, since a code says nothing about where the cursor stands.
        if (rangeEnd < rangeStart)
            std::swap(rangeStart, rangeEnd);
    } else {
        rangeStart = cbRangeStart->currentData().toInt();
        rangeEnd = cbRangeEnd->currentData().toInt();
    }
    includeHeader = ckIncludeHeader->isChecked();
    includeTimeColumn = ckIncludeTime->isChecked();
    useSecondsUnit = ckUseTimeS->isChecked();
    includeTimeUnitText = ckIncludeTimeUnit->isChecked();
    settingsOnly = ckSaveSettingOnly->isChecked();
    filePath = cbFileDir->currentText();
    // The comparison is case-sensitive: for a text file, "log" becomes "log.txt" and "log.txt"
    // stays. The addition goes into the result field, not into the path box.
    const QString ext = typeExtension(fileType);
    if (!filePath.endsWith(ext, Qt::CaseSensitive))
        filePath += ext;
    // Tests the folder, not the file. If it is missing, nothing is remembered and the dialog stays
    // open with the form as entered, though the result fields are already filled.
    if (parentDirExists(filePath)) {
        storeLastSettings();
        rememberRecentFile();
        accept();
        return;
    }
    vQMessageBox::warningWithOkButton(this, tr("Save path not exist"), tr("The save path does not exist!"));
}

void SaveAsSettingDlg::on_bnCancel_clicked() {
    reject();
}

void SaveAsSettingDlg::on_cbFileType_currentIndexChanged(int) {
    // False keeps the path in the box rather than jumping to the latest one of the new format.
    fillRecentFiles(false);
    updateSizeEstimate();
}

void SaveAsSettingDlg::on_cbRangeStart_currentIndexChanged(int) {
    updateSizeEstimate();
}

void SaveAsSettingDlg::on_cbRangeEnd_currentIndexChanged(int) {
    updateSizeEstimate();
}

void SaveAsSettingDlg::on_cbFileDir_currentTextChanged(const QString&) {
    updateSizeEstimate();
}

void SaveAsSettingDlg::on_bnLast_clicked() {
    restoreLastSettings();
}

// ---- remembered choices ----

void SaveAsSettingDlg::storeLastSettings() {
    QString path;
    // Failing to prepare the file is silent, and the save itself goes on.
    if (settingsFile.isEmpty() || prepareSettingsFile(&path, settingsFile, false) != 0)
        return;
    // Combo rows are stored, not range codes. The header and time column entries are inverted, 0
    // meaning checked, so an all-zero set stands for the defaults the LA constructor checks; the
    // remaining boxes use 1 for checked.
    const int values[] = {cbFileType->currentIndex(),
                          cbRangeStart->currentIndex(),
                          cbRangeEnd->currentIndex(),
                          ckIncludeHeader->isChecked() ? 0 : 1,
                          ckIncludeTime->isChecked() ? 0 : 1,
                          ckUseTimeS->isChecked() ? 1 : 0,
                          ckIncludeTimeUnit->isChecked() ? 1 : 0,
                          ckSaveSettingOnly->isChecked() ? 1 : 0};
    // The count must match both kKeys and the array above.
    for (int i = 0; i < 8; ++i)
        writeSettingInt(path, QLatin1String(kKeys[i]), &values[i]);
}

void SaveAsSettingDlg::restoreLastSettings() {
    QString path;
    // Leaves the form untouched when there is no settings file to read.
    if (settingsFile.isEmpty() || prepareSettingsFile(&path, settingsFile, true) != 0)
        return;
    int v[8] = {};
    for (int i = 0; i < 8; ++i)
        readSettingInt(path, QLatin1String(kKeys[i]), &v[i], 0);
    // A value the boxes cannot take (an edited or damaged file) leaves them.
    auto pick = [](QComboBox* box, int index) {
        if (index >= 0 && index < box->count())
            box->setCurrentIndex(index);
    };
    // Comes first, as it runs the format slot, which refreshes the recent paths and the visible
    // options. The path itself is not among the stored values.
    pick(cbFileType, v[0]);
    pick(cbRangeStart, v[1]);
    pick(cbRangeEnd, v[2]);
    // Undoes the inversion made when storing: 0 checks these two boxes, while the three below are
    // checked by a nonzero value.
    ckIncludeHeader->setChecked(v[3] == 0);
    ckIncludeTime->setChecked(v[4] == 0);
    ckUseTimeS->setChecked(v[5] != 0);
    ckIncludeTimeUnit->setChecked(v[6] != 0);
    ckSaveSettingOnly->setChecked(v[7] != 0);
}

void SaveAsSettingDlg::rememberRecentFile() {
    // Uses the result fields, so it must run after on_bnOK_clicked has set them. The path is
    // stored with its extension, under the name fillRecentFiles loads for that format.
    saveRecentFileList(typePrefix(fileType), filePath);
}
