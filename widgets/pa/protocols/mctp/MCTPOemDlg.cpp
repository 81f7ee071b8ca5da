/*
 * Shows the OEM field definitions of one text file as a table of live editors and writes them back
 * on OK. The constructor reads the file into m_lines and gives each line that parses a row through
 * addRow(). From then on the cell widgets hold the only copy of the edits. accept() collects them
 * with row() and hands them, together with m_lines, to the writer, while Cancel drops them.
 */
#include "widgets/pa/protocols/mctp/MCTPOemDlg.h"

#include "engine/pa/framework/PARecordText.h"
#include "widgets/foundation/vQMessageBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The header labels, the width list and the casts in row() all follow this order, so a new column
// has to be added in each of them. ColCount stays last because it sizes the table.
enum Column { ColType, ColSel, ColField, ColByte, ColBit, ColWidth, ColEndian, ColCount };

// A value outside the range is drawn to the nearest end: a start byte of 300 shows as 255, and 255
// is then what OK saves. The box is made without a parent, and setCellWidget() passes it to the
// table.
QSpinBox* spin(int lo, int hi, int value, const QString& tip) {
    auto* box = new QSpinBox;
    box->setRange(lo, hi);
    box->setValue(std::clamp(value, lo, hi));
    box->setToolTip(tip);
    return box;
}
} // namespace

// The path is settled once here, so reading and saving use the same file even if the work folder
// changes while the dialog is open.
MCTPOemDlg::MCTPOemDlg(const QString& folder, QWidget* parent)
    : QDialog(parent), m_path(mctpOemFilePath(folder.isEmpty() ? paWorkFolder() : folder)) {
    setWindowTitle(QStringLiteral("OEM Field Configuration"));
    setModal(true);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* help = new QLabel(QStringLiteral(
        "Vendor-defined messages (0x7E PCI / 0x7F IANA) get custom bit fields (may span bytes).\n"
        "Type = VPCI/VIANA, Sel = vendor id (hex or *), Byte = start offset in the body, Bit = LSB "
        "(0-7), Width = bit width (1-32), Endian = LE/BE.\n"
        "Other standard protocols (NCSI, PLDM, CTRL ...) are decoded built in; saving writes "
        "mctp_oem.txt, effective from the next capture."));
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(help);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("OEM Field List")));
    top->addStretch();
    m_add = new QPushButton(QStringLiteral("+ Add"));
    m_remove = new QPushButton(QStringLiteral("Remove"));
    top->addWidget(m_add);
    top->addWidget(m_remove);
    layout->addLayout(top);

    m_table = new QTableWidget(0, ColCount);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Sel"), QStringLiteral("Field"), QStringLiteral("Byte"),
         QStringLiteral("Bit"), QStringLiteral("Width"), QStringLiteral("Endian")});
    const int widths[ColCount] = {64, 60, 130, 50, 44, 54, 58};
    for (int c = 0; c < ColCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_table, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    ok->setFixedWidth(80);
    cancel->setFixedWidth(80);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(m_add, &QPushButton::clicked, this, &MCTPOemDlg::on_add_clicked);
    connect(m_remove, &QPushButton::clicked, this, &MCTPOemDlg::on_remove_clicked);
    connect(ok, &QPushButton::clicked, this, &MCTPOemDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &MCTPOemDlg::reject);

    // This runs before the read, so that a default file it writes is picked up by the same opening
    // of the dialog.
    writeDefaultOemFile(m_path);
    mctpReadOemFile(m_path, &m_lines);
    MCTPOemRow r;
    // A line that does not parse gets no row but stays in m_lines, which is how accept() can still
    // pass it to the writer.
    for (const QString& line : m_lines)
        if (mctpParseOemLine(line, &r))
            addRow(r);
}

// Each cell gets an editor widget and no table item, so item() is null for these cells. The widget
// type chosen for a column must match the cast in row().
void MCTPOemDlg::addRow(const MCTPOemRow& r) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* type = new QComboBox;
    type->addItems({QStringLiteral("VPCI"), QStringLiteral("VIANA")});
    // The combo can show two types only: VIANA in any letter case selects the second, and any
    // other text falls to VPCI.
    type->setCurrentIndex(r.type.compare(QLatin1String("VIANA"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    m_table->setCellWidget(row, ColType, type);
    // An empty selector is shown as "*", so after OK it is saved as the explicit wildcard.
    auto* sel = new QLineEdit(r.sel.isEmpty() ? QStringLiteral("*") : r.sel);
    sel->setToolTip(QStringLiteral("Vendor code: hex such as 0x51, or * for the whole type"));
    m_table->setCellWidget(row, ColSel, sel);
    m_table->setCellWidget(row, ColField, new QLineEdit(r.name));
    m_table->setCellWidget(
        row, ColByte,
        spin(0, 255, r.startByte, QStringLiteral("Start byte in the body, after the MsgType byte")));
    m_table->setCellWidget(
        row, ColBit,
        spin(0, 7, r.bit, QStringLiteral("Position of the field's LSB in the start byte, 0..7")));
    m_table->setCellWidget(
        row, ColWidth, spin(1, 32, r.width, QStringLiteral("Field width in bits; more than 8 spans bytes")));
    auto* endian = new QComboBox;
    endian->addItems({QStringLiteral("LE"), QStringLiteral("BE")});
    endian->setCurrentIndex(r.bigEndian ? 1 : 0);
    endian->setToolTip(
        QStringLiteral("How the bytes combine: LE little-endian (start byte lowest), BE big-endian"));
    m_table->setCellWidget(row, ColEndian, endian);
}

// The casts are unchecked and rely on addRow() having filled every column. The index must be that
// of an existing row, since cellWidget() gives null for others.
MCTPOemRow MCTPOemDlg::row(int i) const {
    MCTPOemRow r;
    r.type = static_cast<QComboBox*>(m_table->cellWidget(i, ColType))->currentText();
    r.sel = static_cast<QLineEdit*>(m_table->cellWidget(i, ColSel))->text();
    r.name = static_cast<QLineEdit*>(m_table->cellWidget(i, ColField))->text();
    r.startByte = static_cast<QSpinBox*>(m_table->cellWidget(i, ColByte))->value();
    r.bit = static_cast<QSpinBox*>(m_table->cellWidget(i, ColBit))->value();
    r.width = static_cast<QSpinBox*>(m_table->cellWidget(i, ColWidth))->value();
    r.bigEndian = static_cast<QComboBox*>(m_table->cellWidget(i, ColEndian))->currentIndex() == 1;
    return r;
}

// The new row goes to the end of the table, whatever row is selected. Bit, width and byte order
// keep the defaults of MCTPOemRow.
void MCTPOemDlg::on_add_clicked() {
    MCTPOemRow r;
    r.type = QStringLiteral("VPCI");
    r.sel = QStringLiteral("0x8086");
    r.name = QStringLiteral("Field0");
    r.startByte = 2;
    addRow(r);
}

void MCTPOemDlg::on_remove_clicked() {
    // currentRow() is -1 when there is no current cell, for example in an empty table. Removing
    // the row also deletes its editors, and the file keeps the definition until OK.
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
}

void MCTPOemDlg::accept() {
    QVector<MCTPOemRow> rows;
    // Rows are gathered from top to bottom, so the writer receives them in table order.
    for (int i = 0; i < m_table->rowCount(); ++i)
        rows.append(row(i));
    QString error;
    if (!mctpWriteOemFile(m_path, mctpOemSaveText(m_lines, rows), &error)) {
        vQMessageBox::warning(
            this, QStringLiteral("OEM Field Configuration"),
            QStringLiteral("The OEM field file could not be written:\n%1\n%2").arg(m_path, error));
        return;
    }
    // The base class is named because a plain accept() would call this override again without end.
    QDialog::accept();
}
