#include "widgets/la/decode/LaMeasReport_Description.h"

#include "engine/la/decode/LaMeasReport.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

bool (*LaMeasReport_Description::s_execHook)(LaMeasReport_Description* dialog) = nullptr;

LaMeasReport_Description::LaMeasReport_Description(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LaMeasReport_Description"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(463, 103);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* box = new QGroupBox(tr("Description"), this);
    box->setObjectName(QStringLiteral("gbDescription"));
    auto* inner = new QVBoxLayout(box);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    m_edit = new QLineEdit(box);
    m_edit->setObjectName(QStringLiteral("edUserInfo"));
    inner->addWidget(m_edit);
    layout->addWidget(box);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("bnOKCancel"));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &LaMeasReport_Description::on_bnOKCancel_accepted);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edit->setText(text);
}

void LaMeasReport_Description::on_bnOKCancel_accepted() {
    m_result = m_edit->text();
}

void editMeasDescription(LaMeasReport* report, int row, const QString& text, QWidget* parent) {
    if (!report)
        return;
    auto* dlg = new LaMeasReport_Description(text.isEmpty() ? report->description(row) : text, parent);
    const bool ok = LaMeasReport_Description::s_execHook ? LaMeasReport_Description::s_execHook(dlg)
                                                         : dlg->exec() == QDialog::Accepted;
    if (ok)
        report->applyDescription(row, dlg->resultText());
    delete dlg;
}
