// Saved label sets (the "Label Save/Recall" submenu, its dialogs and the
// recall with every decode row's settings) and the label import from CSV.
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/waveform/CsvLabelRows.h"
#include "engine/waveform/LabelSetStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformLabelSets.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Where the last CSV file came from, for the run of the program.
QString s_csvFolder;

// The host's setting as saved: the addresses it holds mean nothing in
// another run, so they are written as zero.
QByteArray storedDecodeSetting(const DecodeDataSetting& s) {
    // The copy is made on the raw bytes, so the caller's live setting keeps its pointers and only
    // the copy loses them.
    DecodeDataSetting c;
    std::memcpy(&c, &s, sizeof c);
    c.sampleStateCallback = nullptr;
    c.stopCheckCallback = nullptr;
    c.reportTextCallback = nullptr;
    c.resultCodes = nullptr;
    c.resultPositions = nullptr;
    c.abortFlag = nullptr;
    c.hostResultCodes = nullptr;
    c.hostResultPositions = nullptr;
    // The blob is the plain memory image of the struct. Its length is the one thing recallLabelSet
    // checks before using it, so a change to the layout that keeps the same size would go
    // unnoticed there.
    return QByteArray(reinterpret_cast<const char*>(&c), int(sizeof c));
}

} // namespace

// The references are taken from the view during construction, so the view has to have its session,
// rows and label operations ready before it builds this part.
WaveformLabelSets::WaveformLabelSets(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_rows(pView->rows()), m_labelOps(pView->labelOperations()) {}

// The field starts hidden because it is only seen while dialog type 0 borrows it.
void WaveformLabelSets::buildNameEdit() {
    m_pLabelNameEdit = new QLineEdit(m_pView);
    m_pLabelNameEdit->hide();
}

// Rebuilds the whole menu from the file on each call, so the methods that add or remove sets call
// it after their store has gone out of scope. It does nothing until setSaveRecallMenu has handed
// over a menu.
void WaveformLabelSets::onUpdateLabelSaveRecallList() {
    if (!m_pSaveRecallMenu)
        return;
    QStringList names;
    {
        cLabelSetStore store;
        names = store.readSetNames();
    }
    QMenu* m = m_pSaveRecallMenu;
    m->clear();
    // Saving is offered while at least one slot is free: with kMaxSets names or more the entry
    // turns into a disabled notice.
    if (names.size() > cLabelSetStore::kMaxSets - 1) {
        m->addAction(WaveformArea::tr("Save Slot Full"))->setEnabled(false);
    } else {
        m->addAction(WaveformArea::tr("Save Label Settings"))->setData(12288);
    }
    // A set's name appears twice, in this submenu and in the menu itself. The texts are equal, so
    // only the data number tells a deletion (8192) from the entry for the set itself (16384).
    QMenu* del = m->addMenu(WaveformArea::tr("Delete Label Settings"));
    for (const QString& name : names)
        del->addAction(name)->setData(8192);
    del->addAction(WaveformArea::tr("Clear All Settings"))->setData(4096);
    for (const QString& name : names)
        m->addAction(name)->setData(16384);
}

// Runs one modal dialog and, on OK, calls the slot that belongs to its type. Calls can nest:
// accepting type 0 runs the save, which opens type 1 when the name is already taken.
void WaveformLabelSets::LabelSaveRecallDialog(int iLabelDialogType) {
    QDialog dlg(m_pView,
                Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dlg.setFont(QFont(QStringLiteral("Arial"), 9));
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(20);
    switch (iLabelDialogType) {
    case 0:
        layout->addWidget(new QLabel(WaveformArea::tr("Label Save Name"), &dlg));
        if (!m_pLabelNameEdit)
            m_pLabelNameEdit = new QLineEdit(m_pView);
        m_pLabelNameEdit->setParent(&dlg);
        layout->addWidget(m_pLabelNameEdit);
        // Changing a widget's parent hides it in Qt, so the field has to be shown again
        // explicitly.
        m_pLabelNameEdit->show();
        break;
    case 1:
        layout->addWidget(new QLabel(WaveformArea::tr("Overwrite ?"), &dlg));
        break;
    case 2:
        layout->addWidget(new QLabel(WaveformArea::tr("Clear All Settings ?"), &dlg));
        break;
    default: {
        layout->addWidget(new QLabel(m_strMsgTitle, &dlg));
        auto* text = new QLabel(m_strMsgText, &dlg);
        // The message is rendered as rich text, so a plain newline in it does not break the line.
        text->setTextFormat(Qt::RichText);
        layout->addWidget(text);
        break;
    }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    const int result = labelDialogHook ? labelDialogHook(dlg) : dlg.exec();
    if (iLabelDialogType == 0) {
        // The field is the view's, reused by the next save dialog.
        m_pLabelNameEdit->hide();
        // This has to happen before dlg goes out of scope: a dialog deletes its children, and
        // m_pLabelNameEdit would be left pointing at a destroyed field.
        m_pLabelNameEdit->setParent(m_pView);
    }
    if (result != QDialog::Accepted) {
        // Cancelling a message sets the flag that ends the row check of a CSV import. OK sets
        // nothing, so the check goes on to the next row.
        if (iLabelDialogType == 3)
            onCloseLabelSaveRecallDialog();
        return;
    }
    if (iLabelDialogType == 0)
        onLabelBtnSaveClicked();
    else if (iLabelDialogType == 1)
        onLabelBtnOverwriteClicked();
    else if (iLabelDialogType == 2)
        onLabelBtnClearAllClicked();
}

bool WaveformLabelSets::saveLabelSetTo(cLabelSetStore& store, const QString& strName, bool fReplace) {
    // The set goes in whole or not at all: a step that fails puts both files
    // back, the replaced set with them.
    const cLabelSetStore::Snapshot before = store.snapshot();
    // The chain stops at the first failure. The snapshot comes first because the old set is
    // deleted before the new one is written, and only the snapshot can bring it back.
    bool ok = before.taken && (!fReplace || store.deleteLabelSet(strName)) &&
              store.saveLabelSet(strName, m_session.labels().records(), m_session.labels().count());
    // Settings are stored under the row index, and only for rows that have a decoder.
    // recallLabelSet asks for them by the same index.
    for (int i = 0; ok && i < m_session.labels().count(); ++i)
        if (LaDecodeHandler* h = m_session.labels().decoder(i))
            ok = store.saveDecoderSetting(strName, storedDecodeSetting(h->decodeSetting()), i);
    if (!ok) {
        store.restore(before);
        m_port.showHintMessage(WaveformArea::tr("Label settings could not be saved"));
    }
    return ok;
}

// Saves at once under a new name, or asks first when the name exists. A name that is empty in its
// stored form ends the call without a message.
void WaveformLabelSets::onLabelBtnSaveClicked() {
    if (!m_pLabelNameEdit)
        return;
    // The name as the file keeps it, so that a long name finds its own set.
    m_strPendingSetName = QString::fromUtf8(cLabelSetStore::storedName(m_pLabelNameEdit->text()));
    if (m_strPendingSetName.isEmpty())
        return;
    bool exists = false;
    {
        // The store is confined to this block, so it is gone before the overwrite dialog opens;
        // accepting that dialog creates a store of its own.
        cLabelSetStore store;
        exists = store.readSetNames().contains(m_strPendingSetName);
        if (!exists)
            saveLabelSetTo(store, m_strPendingSetName, false);
    }
    if (exists)
        LabelSaveRecallDialog(1);
    onUpdateLabelSaveRecallList();
    // The field is emptied even when the overwrite was declined. The pending name is not needed
    // any more, as the modal dialog has already returned.
    m_pLabelNameEdit->clear();
}

// Relies on m_strPendingSetName, which onLabelBtnSaveClicked sets just before it opens the dialog
// leading here.
void WaveformLabelSets::onLabelBtnOverwriteClicked() {
    cLabelSetStore store;
    saveLabelSetTo(store, m_strPendingSetName, true);
}

void WaveformLabelSets::onLabelBtnClearAllClicked() {
    {
        cLabelSetStore store;
        store.clearAllSets();
    }
    onUpdateLabelSaveRecallList();
}

void WaveformLabelSets::onCloseLabelSaveRecallDialog() {
    m_fMsgDialogClosed = true;
}

void WaveformLabelSets::deleteSavedLabelSet(const QString& strName) {
    {
        cLabelSetStore store;
        store.deleteLabelSet(strName);
    }
    onUpdateLabelSaveRecallList();
}

// Works in two phases: the set is first read completely into memory, and only then are the
// existing rows deleted and replaced. A set that cannot be read is therefore noticed while the
// table is still untouched.
void WaveformLabelSets::recallLabelSet(const QString& strName) {
    int found = 0;
    QVector<CHINFO> records;
    QVector<QByteArray> settings;
    {
        cLabelSetStore store;
        found = store.readLabelSet(strName);
        for (int i = 0; i < store.recordCount(); ++i) {
            CHINFO r{};
            // The records are copied because the store that holds them ends with this block,
            // before the rows are added.
            copyChInfo(r, store.records()[i]);
            records.append(r);
            QByteArray s;
            // A row without saved settings gets an empty array, which keeps settings[i] in step
            // with records[i].
            settings.append(store.readDecoderSetting(strName, i, &s) ? s : QByteArray());
        }
    }
    if (found < 0) {
        // A set the file cannot give whole leaves the table as it is.
        m_port.showHintMessage(WaveformArea::tr("The saved label settings cannot be read"));
        return;
    }
    // Both holds span the whole replacement, so the rows are published once and decoded together
    // at the end instead of row by row.
    m_labelOps.fLabelSignalHold = true;
    m_session.setHoldDecode(true);
    // If a row stays, nothing is added, but the steps below still run: the holds are released and
    // the remaining rows are published.
    if (m_labelOps.deleteAllRows()) {
        for (int i = 0; i < records.size(); ++i) {
            if (!m_labelOps.onAddLabel(&records[i]))
                break;
            // A new row is expected at the end of the table, so its index is the count less one.
            const int row = m_session.labels().count() - 1;
            m_session.runDecode(row);
            LaDecodeHandler* h = m_session.labels().decoder(row);
            // The size test guards the cast below: an empty or differently sized blob is skipped,
            // and the decoder keeps the settings it has.
            if (h && settings[i].size() == int(sizeof(DecodeDataSetting)))
                h->copySettingsFrom(*reinterpret_cast<const DecodeDataSetting*>(settings[i].constData()));
        }
    }
    // Covers all records, including those never reached when an addition was refused and the loop
    // ended early.
    for (CHINFO& r : records)
        freeChInfo(r);
    m_session.setHoldDecode(false);
    m_labelOps.fLabelSignalHold = false;
    // Has to follow the release of the hold and the copying of the settings, so that the decoders
    // run with the recalled values.
    m_session.runDecode(-1);
    m_labelOps.emitChannelMask();
    m_rows.layoutRows();
}

void WaveformLabelSets::showMessageDialog(const QString& title, const QString& text) {
    m_strMsgTitle = title;
    m_strMsgText = text;
    LabelSaveRecallDialog(3);
}

// Checks the single line iCsvImportLine points at and reports it counted from one, so index 0 is
// shown as row 1. The first bad line clears m_fCsvCheckValid, and nothing here sets it back.
void WaveformLabelSets::onLableBtnImportFromCSVCheck() {
    if (iCsvImportLine < 0 || iCsvImportLine >= m_csvLines.size())
        return;
    QString text;
    if (checkCsvRow(m_csvLines.at(iCsvImportLine), &text))
        return;
    m_fCsvCheckValid = false;
    showMessageDialog(WaveformArea::tr("File format errors, in row %1").arg(iCsvImportLine + 1), text);
}

// Reads and checks the whole file before it touches the table: one bad row anywhere means that no
// label is removed or added.
void WaveformLabelSets::onLableBtnImportFromCSVClicked() {
    m_fCsvCheckValid = true;
    const QString caption = WaveformArea::tr("Import from CSV"),
                  filter = WaveformArea::tr("CSV Files(*.csv)");
    const QString path = csvFileHook ? csvFileHook(caption, s_csvFolder, filter)
                                     : QFileDialog::getOpenFileName(m_pView, caption, s_csvFolder, filter);
    if (path.isEmpty())
        return;
    // Keeps the path up to and including its last separator: for "C:/data/a.csv" the cut is 7 and
    // the folder "C:/data/". Without a separator the cut is -1 and the folder becomes empty.
    int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = path.lastIndexOf(QLatin1Char('/'));
    s_csvFolder = path.left(cut + 1);

    const CsvReadResult read = readCsvLabelLines(path, &m_csvLines);
    const QString formatError = WaveformArea::tr("File format error");
    if (read != CSV_READ_OK) {
        showMessageDialog(formatError,
                          read == CSV_TOO_LARGE
                              ? WaveformArea::tr("The file is larger than %1 bytes").arg(kMaxCsvFileBytes)
                          : read == CSV_NOT_TEXT ? WaveformArea::tr("The file is not a text file")
                                                 : WaveformArea::tr("The file cannot be read"));
        m_csvLines.clear();
        return;
    }
    if (m_csvLines.size() > kMaxCsvLines) {
        showMessageDialog(formatError, WaveformArea::tr("Detect %1 rows. The maximum limit is %2")
                                           .arg(m_csvLines.size())
                                           .arg(kMaxCsvLines));
        m_csvLines.clear();
        return;
    }
    // An earlier message may have been cancelled and left this flag set, which would end the loop
    // below before its first row.
    m_fMsgDialogClosed = false;
    // The member itself is the loop counter because the check reads its line from it.
    for (iCsvImportLine = 0; iCsvImportLine < m_csvLines.size() && !m_fMsgDialogClosed; ++iCsvImportLine)
        onLableBtnImportFromCSVCheck();
    if (!m_fCsvCheckValid) {
        m_csvLines.clear();
        return;
    }

    QMessageBox box(QMessageBox::Warning, WaveformArea::tr("Warning"),
                    WaveformArea::tr("Do you wish to remove all exist labels?"), QMessageBox::NoButton,
                    m_pView);
    const QFont font(QStringLiteral("Arial"), 9);
    QPushButton* yes = box.addButton(WaveformArea::tr("Yes (Remove)"), QMessageBox::YesRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    yes->setFont(font);
    // As the only button with the No role, this is also the one QMessageBox uses for Esc, so
    // dismissing the box that way appends.
    QPushButton* no = box.addButton(WaveformArea::tr("No (Append)"), QMessageBox::NoRole);
    no->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
    no->setFont(font);
    vQMessageBox::run(box);
    // A deletion that stops early cancels the import; the new labels are not mixed with rows that
    // were meant to go.
    if (box.clickedButton() != no && !m_labelOps.deleteAllRows()) {
        m_csvLines.clear();
        return;
    }

    m_labelOps.fLabelSignalHold = true;
    const int height = m_labelOps.defaultLabelHeight();
    // Lines left over when the table is full are dropped without a message.
    for (int k = 0; k < m_csvLines.size() && !m_session.labels().isFull(); ++k) {
        if (m_csvLines.at(k) == QLatin1String("\n"))
            continue;
        CHINFO r{};
        if (parseCsvRow(m_csvLines.at(k), k, r, height))
            m_labelOps.onAddLabel(&r);
        // The record is released whether or not the line could be parsed, which is why it starts
        // out zeroed.
        freeChInfo(r);
    }
    m_labelOps.fLabelSignalHold = false;
    m_labelOps.emitChannelMask();
    m_rows.layoutRows();
    m_csvLines.clear();
}
