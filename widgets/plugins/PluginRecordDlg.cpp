/*
 * Builds the shared pieces of a dialog that edits one settings record: icon sections, the button
 * row, and the channel and range lists. Derived dialogs call these helpers and keep the widget
 * pointers handed back through the reference parameters. The record pointer may be null, so it is
 * tested before each access through it. The Cancel button, Escape and closing all end in reject(),
 * which marks the record before the base class ends the dialog.
 */
#include "widgets/plugins/PluginRecordDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PluginRecordDlg::PluginRecordDlg(DecodeDataSetting* context, const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

bool PluginRecordDlg::recordFits(const DecodeDataSetting* context) {
    return context && context->size == VQ_DECODE_DATA_SETTING_SIZE;
}

int PluginRecordDlg::execIfFits(bool fits, const QString& caption) {
    if (!fits) {
        vqplugin::messageBox(this, caption, QStringLiteral("Plugin Version Incompatible!"));
        // QDialog::done() ends the dialog without passing through reject(), whose override would
        // write the cancelled result into the record.
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void PluginRecordDlg::updateChannelLabel(QSpinBox* spin, QLabel* label) {
    char text[32];
    vqplugin::channelLabel(m_context ? m_context->displayFlags : 0, spin->value(), text, sizeof text);
    label->setText(QString::fromUtf8(text));
}

QGridLayout* PluginRecordDlg::addSection(QVBoxLayout* top, int index, QWidget*& icon, QLabel*& caption,
                                         const QString& text, int captionId) {
    auto* row = new QHBoxLayout;
    icon = named(new QWidget(this), QStringLiteral("icon%1").arg(4014 + index));
    icon->setFixedSize(32, 32);
    caption = named(new QLabel(text, this), QStringLiteral("caption%1").arg(captionId));
    row->addWidget(icon);
    row->addWidget(caption);
    row->addStretch(1);
    top->addLayout(row);
    auto* grid = new QGridLayout;
    // The left margin of 40 indents the controls past the 32 pixel icon in the row above.
    grid->setContentsMargins(40, 0, 8, 8);
    top->addLayout(grid);
    return grid;
}

void PluginRecordDlg::addButtons(QVBoxLayout* top, QPushButton*& defaults, QPushButton*& ok,
                                 QPushButton*& cancel, const std::function<QString(const char*)>& text,
                                 std::function<void()> onDefault, const char* nameSuffix, int spacing) {
    auto* buttons = new QHBoxLayout;
    if (spacing > 0)
        top->addSpacing(spacing);
    const QString suffix = QLatin1String(nameSuffix);
    defaults = named(new QPushButton(text("Default"), this), QStringLiteral("default") + suffix);
    ok = named(new QPushButton(text("OK"), this), QStringLiteral("ok") + suffix);
    cancel = named(new QPushButton(text("Cancel"), this), QStringLiteral("cancel") + suffix);
    ok->setDefault(true);
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(defaults, &QPushButton::clicked, this, std::move(onDefault));
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    // Calls the virtual reject(), so the button leaves the same mark in the record as Escape does.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Items are appended, so item i stands for channel i only if the box was empty before; a count of
// 0 adds nothing.
void PluginRecordDlg::addChannelItems(QComboBox* box, uint32_t displayFlags, int count, bool trimmed) {
    for (int i = 0; i < count; ++i) {
        char label[32];
        vqplugin::channelLabel(displayFlags, i, label, sizeof label);
        const QString text = QString::fromUtf8(label);
        box->addItem(trimmed ? text.trimmed() : text);
    }
}

// Both lists get the markers in the same order, so one index means the same marker in each: 0 is
// the buffer's end, 1 the trigger and 2 to 6 the cursors A to E.
void PluginRecordDlg::fillRangeEnds(QComboBox* start, QComboBox* end,
                                    const std::function<QString(const char*)>& text) {
    start->addItem(text("Buffer Head"));
    end->addItem(text("Buffer Tail"));
    for (const char* marker :
         {"Cursor Trigger(T)", "Cursor A", "Cursor B", "Cursor C", "Cursor D", "Cursor E"}) {
        start->addItem(text(marker));
        end->addItem(text(marker));
    }
}

void PluginRecordDlg::reject() {
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_CANCELLED;
    QDialog::reject();
}
