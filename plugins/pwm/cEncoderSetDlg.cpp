#include "plugins/pwm/cEncoderSetDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/pwm/CPWMDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <climits>
#include <cstdint>

namespace {
// The leading decimal number of the entry; text that is no number gives 0.
uint32_t encoderLinesOf(const QString& text) {
    const int64_t v = vqplugin::leadingNumber(text.left(31));
    if (v < 0)
        return 0; // no count of lines
    return uint32_t(v > INT32_MAX ? INT32_MAX : v);
}
} // namespace

cEncoderSetDlg::cEncoderSetDlg(CPWMDlg* owner) : QDialog(owner), m_owner(owner) {
    setObjectName(QStringLiteral("cEncoderSetDlg"));
    setWindowTitle(QStringLiteral("Encoder"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("Lines"), this));
    m_lines = new QLineEdit(this);
    m_lines->setObjectName(QStringLiteral("edit4069"));
    m_lines->setMaxLength(31);
    row->addWidget(m_lines, 1);
    m_ok = vqplugin::addOkCancel(this, row);
    vqplugin::translateDialogTexts(this, CPWMDlg::translator(), "cEncoderSetDlg", {});
    const DecodeDataSetting* c = owner->context();
    // A record just reset by "Default" shows the count a fresh encoder has.
    m_lines->setText(c && c->settingsFlags == 1 ? QString::number(owner->workingLines())
                                                : QStringLiteral("256"));
}

void cEncoderSetDlg::accept() {
    m_owner->setWorkingLines(encoderLinesOf(m_lines->text()));
    QDialog::accept();
}
