#include "widgets/pa/protocols/mctp/MCTPAddressDlg.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kFirstAddress = 0x08;
constexpr int kLastAddress = 0x77;
} // namespace

MCTPAddressDlg::MCTPAddressDlg(MCTPSettings& settings, const QString& folder, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_folder(folder) {
    setWindowTitle(QStringLiteral("Address Configuration"));
    resize(420, 440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Address List"), this));
    top->addStretch();
    m_add = new QPushButton(QStringLiteral("+ Add"), this);
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    top->addWidget(m_add);
    top->addWidget(m_remove);
    layout->addLayout(top);
    m_table = new QTableWidget(0, 2, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Address"), QStringLiteral("Type")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnWidth(0, 130);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    m_status = new QLabel(this);
    m_status->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(m_status);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setFixedWidth(80);
    cancel->setFixedWidth(80);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &MCTPAddressDlg::on_add_clicked);
    connect(m_remove, &QPushButton::clicked, this, &MCTPAddressDlg::on_remove_clicked);
    fill();
}

void MCTPAddressDlg::fill() {
    m_table->setRowCount(0);
    {
        QMutexLocker lock(mctpAddressLock());
        mctpLoadAddressMaps(m_settings, m_folder);
    }
    for (int a = 0; a < 128; ++a) {
        if (mctpMapHas(m_settings.mctpAddrMap, a))
            addRow(a, m_settings.addrKindOverride[a] == 2 ? 2 : 1);
        else if (mctpMapHas(m_settings.staticI2CAddrMap, a))
            addRow(a, 0);
    }
    updateStatus();
}

void MCTPAddressDlg::addRow(int address, int type) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* box = new QSpinBox;
    box->setDisplayIntegerBase(16);
    box->setPrefix(QStringLiteral("0x"));
    if (address >= kFirstAddress && address <= kLastAddress) {
        box->setRange(kFirstAddress, kLastAddress);
    } else {
        // An address the range cannot show (the default ranges reach 7Fh) is
        // shown as it is and kept, not clamped into another device's.
        box->setRange(address, address);
        box->setReadOnly(true);
    }
    box->setValue(address);
    m_table->setCellWidget(row, 0, box);
    auto* combo = new QComboBox;
    combo->addItems(
        {QStringLiteral("Static I2C"), QStringLiteral("MCTP (I3C)"), QStringLiteral("MCTP (I2C)")});
    combo->setCurrentIndex(type);
    m_table->setCellWidget(row, 1, combo);
}

int MCTPAddressDlg::rowAddress(int row) const {
    auto* box = qobject_cast<QSpinBox*>(m_table->cellWidget(row, 0));
    return box ? box->value() : -1;
}

int MCTPAddressDlg::rowType(int row) const {
    auto* combo = qobject_cast<QComboBox*>(m_table->cellWidget(row, 1));
    return combo ? combo->currentIndex() : 0;
}

void MCTPAddressDlg::setRowType(int row, int type) {
    if (auto* combo = qobject_cast<QComboBox*>(m_table->cellWidget(row, 1)))
        combo->setCurrentIndex(type);
}

void MCTPAddressDlg::on_add_clicked() {
    int address = 0x30;
    for (int a = kFirstAddress; a <= kLastAddress; ++a) {
        bool used = false;
        for (int r = 0; r < m_table->rowCount() && !used; ++r)
            used = rowAddress(r) == a;
        if (!used) {
            address = a;
            break;
        }
    }
    addRow(address, 1);
    updateStatus();
}

void MCTPAddressDlg::on_remove_clicked() {
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
    updateStatus();
}

void MCTPAddressDlg::updateStatus() {
    const int n = m_table->rowCount();
    m_status->setText(n > 0
                          ? QStringLiteral("%1 device(s) configured.").arg(n)
                          : QStringLiteral("No devices configured \u2014 decoder uses MCTP spec defaults."));
}

void MCTPAddressDlg::accept() {
    QString error;
    bool written = false;
    {
        QMutexLocker lock(mctpAddressLock());
        std::memset(m_settings.staticI2CAddrMap, 0, sizeof m_settings.staticI2CAddrMap);
        std::memset(m_settings.mctpAddrMap, 0, sizeof m_settings.mctpAddrMap);
        std::memset(m_settings.addrKindOverride, 0, sizeof m_settings.addrKindOverride);
        for (int r = 0; r < m_table->rowCount(); ++r) {
            const int a = rowAddress(r);
            const int type = rowType(r);
            if (a < 0 || a > 127)
                continue;
            if (type == 1 || type == 2) {
                mctpMapSet(m_settings.mctpAddrMap, a);
                m_settings.addrKindOverride[a] = quint8(type);
            } else {
                mctpMapSet(m_settings.staticI2CAddrMap, a);
                m_settings.addrKindOverride[a] = 0;
            }
        }
        written = mctpWriteAddressFile(m_settings, m_folder, &error);
    }
    if (!written)
        vQMessageBox::warning(this, QStringLiteral("Address Configuration"),
                              QStringLiteral("The address file could not be written:\n%1\n%2")
                                  .arg(mctpAddressFilePath(m_folder), error));
    QDialog::accept();
}
