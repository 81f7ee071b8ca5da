/*
 * Builds the SSI settings dialog on top of the declared rows and adds four hexadecimal edits that
 * the declaration cannot make itself. The constructor rearranges the finished grid, connects the
 * edits and radio buttons, translates the texts and then fills in the values. While the user
 * types, each edit is cut back to two hexadecimal digits. On storing, adjustStored parses the
 * edits into the value rows that follow the colour rows.
 */
#include "plugins/ssi/SSIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/ssi/SSI_Analysis.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTranslator>

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(SSIDlg, ":/ssi/lang/ssi_")

SSIDlg::SSIDlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, ssi::kSettings, parent) {
    setObjectName(QStringLiteral("SSIDlg"));
    // Each value's edit before its "Hex" and its colour.
    QWidget* previous = findChild<QCheckBox*>(QStringLiteral("merge"));
    for (int k = 0; k < 4; ++k) {
        QWidget* picker = findChild<QComboBox*>(QStringLiteral("colour%1").arg(k + 1));
        auto* grid = static_cast<QGridLayout*>(picker->parentWidget()->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        // The cell must be read before the picker leaves the grid, since a removed widget has no
        // index. removeWidget takes the widgets out of the layout but keeps their parent, so they
        // can be placed again one column further right.
        grid->getItemPosition(grid->indexOf(picker), &row, &column, &rows, &columns);
        QWidget* hex = grid->itemAtPosition(row, 0)->widget();
        grid->removeWidget(hex);
        grid->removeWidget(picker);
        m_value[k] = named(new QLineEdit(picker->parentWidget()), QStringLiteral("value%1").arg(k + 1));
        grid->addWidget(m_value[k], row, 0);
        grid->addWidget(hex, row, 1);
        grid->addWidget(picker, row, 2);
        setTabOrder(previous, m_value[k]);
        setTabOrder(m_value[k], picker);
        previous = picker;
        QLineEdit* edit = m_value[k];
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { validateHexEdit(edit); });
    }
    // clicked is not emitted when code checks a button, so the constructor and onDefault call
    // updateMerge themselves.
    for (const char* name : {"normal", "network", "transmit", "receive"})
        connect(findChild<QRadioButton*>(QLatin1String(name)), &QRadioButton::clicked, this, [this] { updateMerge(); });
    translateTexts();
    showValues(vqplugin::hasStoredSettings(ssi::kSettings, context));
    updateMerge();
}

// The text now on each widget is the lookup key, so this must run while the English texts are
// still in place, after the base class has made its widgets.
void SSIDlg::translateTexts() {
    setWindowTitle(text("SSI Settings"));
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->text().isEmpty())
            l->setText(text(l->text().toUtf8().constData()));
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setText(text(b->text().toUtf8().constData()));
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (!g->title().isEmpty())
            g->setTitle(text(g->title().toUtf8().constData()));
    for (QComboBox* c : {m_from, m_to})
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, text(c->itemText(i).toUtf8().constData()));
}

void SSIDlg::showValues(bool stored) {
    for (int k = 0; k < 4; ++k) {
        const vqplugin::Setting& s = ssi::kSettings.settings[ssi::kSettingFirstValue + k];
        const int32_t v = stored ? vqplugin::readSetting(s, m_context) : s.defaultValue;
        // No leading zero is shown: 0x0A appears as "a", and parseHexEdit pads it back to the same
        // value.
        m_value[k]->setText(QString::number(v, 16));
    }
}

void SSIDlg::updateMerge() {
    findChild<QCheckBox*>(QStringLiteral("merge"))
        ->setEnabled(findChild<QRadioButton*>(QStringLiteral("network"))->isChecked() &&
                     findChild<QRadioButton*>(QStringLiteral("receive"))->isChecked());
}

void SSIDlg::validateHexEdit(QLineEdit* edit) {
    const QString t = edit->text();
    QString kept;
    int removedAt = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (isHexDigit(t[i]) && kept.size() < 2)
            kept += t[i];
        else if (removedAt < 0)
            removedAt = i;
    }
    if (removedAt < 0)
        return;
    QApplication::beep();
    // setText emits textChanged and enters this function again; that pass finds nothing to remove
    // and returns before the beep.
    edit->setText(kept);
    // The cursor goes where the first character was dropped: "1g2" becomes "12" with the cursor
    // after the 1.
    edit->setCursorPosition(removedAt < kept.size() ? removedAt : kept.size());
}

uint32_t SSIDlg::parseHexEdit(const QString& text) {
    // A single digit is padded so that "A" gives 0x0A; "1g" gives 0x10, the bad character still
    // taking up its four bits.
    const QString t = text.size() == 1 ? QStringLiteral("0") + text : text.left(2);
    uint32_t v = 0;
    for (QChar ch : t) {
        const int d = isHexDigit(ch) ? QString(ch).toInt(nullptr, 16) : 0;
        v = v << 4 | uint32_t(d);
    }
    return v & 0xFF;
}

void SSIDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    showValues(false);
    updateMerge();
}

// values is indexed like the rows of ssi::kSettings and must reach at least the fourth value row.
void SSIDlg::adjustStored(std::vector<int32_t>& values) const {
    for (int k = 0; k < 4; ++k)
        values[size_t(ssi::kSettingFirstValue + k)] = int32_t(parseHexEdit(m_value[k]->text()));
}
