/*
 * Shows the environment settings as a table, with names from data() and live editor widgets in
 * column 1, and moves values between those editors and the settings file. The kind in
 * envSettingRow() decides which widget createEditors() builds and how setEditorValue(),
 * editorNumber() and editorText() cast it back, so these must agree. createEditors() comes first;
 * loadValues() then fills the editors and keeps the loaded values as the baseline for isChanged(),
 * and saveValues() writes the editors back. Wheel turns pass through eventFilter(), which
 * remembers the object last pressed.
 */
#include "widgets/foundation/sxaEnvSettingModel.h"

#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"
#include "widgets/foundation/WorkDirSelDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>

namespace {
const char* kContext = "sxaEnvSettingModel";

QString trText(const char* s) {
    return QCoreApplication::translate(kContext, s);
}
} // namespace

sxaEnvSlider::sxaEnvSlider(QWidget* parent)
    : QWidget(parent), m_slider(new QSlider(Qt::Horizontal, this)),
      m_label(new QLabel(QStringLiteral("  "), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_slider);
    layout->addWidget(m_label);
    m_slider->setFont(font());
    m_label->setFont(font());
    connect(m_slider, &QSlider::valueChanged, this, &sxaEnvSlider::UpdateSliderValue);
}

int sxaEnvSlider::value() const {
    return m_slider->value();
}

// The explicit call is needed because QSlider emits valueChanged only when the value moves:
// setting 0 on a slider already at 0 would leave the label at its initial blanks.
void sxaEnvSlider::setValue(int v) {
    m_slider->setValue(v);
    UpdateSliderValue(v);
}

// Reads the slider, not the argument, so the label shows the clamped value: setValue(500) on a
// slider ending at 100 gives "100".
void sxaEnvSlider::UpdateSliderValue(int) {
    const int v = m_slider->value();
    m_label->setText(v < 0 ? trText("Default") : QString::number(v));
}

sxaEnvDirSelector::sxaEnvDirSelector(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(QStringLiteral("  "), this)), m_button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_button);
    m_button->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_Open.png")));
    m_label->setFont(font());
    m_button->setFont(font());
    connect(m_button, &QToolButton::clicked, this, &sxaEnvDirSelector::onBrowseDir);
}

QString sxaEnvDirSelector::text() const {
    return m_label->text();
}

void sxaEnvDirSelector::setText(const QString& folder) {
    m_label->setText(folder);
}

// The label is also the storage for the folder. An empty answer leaves it as it was; a chosen
// folder goes through withTrailingSlash() before text() can return it.
void sxaEnvDirSelector::onBrowseDir() {
    const QString chosen = toBackslashPath(selectWorkingDirectory(m_label->text(), this, false));
    if (!chosen.isEmpty())
        m_label->setText(withTrailingSlash(chosen));
}

sxaEnvSettingModel::sxaEnvSettingModel(QObject* parent) : cSettingTableModel(kEnvSettingCount, 2, parent) {}

QVariant sxaEnvSettingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= kEnvSettingCount || index.column() != 0 ||
        role != Qt::DisplayRole)
        return QVariant();
    return trText(envSettingRow(index.row()).name);
}

QVariant sxaEnvSettingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Arial"), 10);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return trText("Property");
        if (section == 1)
            return trText("Value");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Needs a view that already shows this model, since setIndexWidget() ignores an index of another
// model. The view then owns the editors, so the raw pointers in m_editors hold only while it keeps
// them.
void sxaEnvSettingModel::createEditors(QAbstractItemView* view) {
    if (!view)
        return;
    for (int n = 0; n < kEnvSettingCount; ++n) {
        const EnvSettingRow& row = envSettingRow(n);
        QWidget* editor = nullptr;
        QObject* filtered = nullptr;
        switch (row.kind) {
        case EnvCheckBox:
            editor = new QCheckBox(view);
            break;
        case EnvSpinBox: {
            auto* spin = new QSpinBox(view);
            spin->setRange(row.minimum, row.maximum);
            editor = spin;
            break;
        }
        case EnvChoiceList: {
            auto* combo = new QComboBox(view);
            // The choices end with a null pointer, and a null list gives an empty combo box. Item
            // order matters: the index is the number saved.
            for (int i = 0; row.choices && row.choices[i]; ++i)
                combo->addItem(trText(row.choices[i]));
            editor = combo;
            break;
        }
        case EnvFont: {
            auto* fonts = new QFontComboBox(view);
            fonts->setCurrentFont(view->font());
            editor = fonts;
            break;
        }
        case EnvSlider: {
            auto* slider = new sxaEnvSlider(view);
            slider->slider()->setRange(row.minimum, row.maximum);
            // setRange() signals only if it has to move the value, so the label is filled by hand;
            // a range of -1 to 10 leaves the value at 0 and sends nothing.
            slider->UpdateSliderValue(slider->value());
            editor = slider;
            // The inner QSlider receives the presses and wheel turns, so the filter goes there and
            // not on the wrapper.
            filtered = slider->slider();
            break;
        }
        case EnvFolder: {
            auto* dir = new sxaEnvDirSelector(view);
            dir->setText(m_loadedFolder);
            editor = dir;
            break;
        }
        }
        if (!editor)
            continue;
        (filtered ? filtered : editor)->installEventFilter(this);
        editor->setFont(view->font());
        m_editors[n] = editor;
        view->setIndexWidget(index(n, 1), editor);
    }
}

void sxaEnvSettingModel::setEditorValue(int n, int number, const QString& text) {
    QWidget* e = m_editors[n];
    if (!e)
        return;
    switch (envSettingRow(n).kind) {
    case EnvCheckBox:
        static_cast<QCheckBox*>(e)->setChecked(number != 0);
        break;
    case EnvSpinBox:
        static_cast<QSpinBox*>(e)->setValue(number);
        break;
    case EnvChoiceList:
        static_cast<QComboBox*>(e)->setCurrentIndex(number);
        break;
    case EnvFont:
        static_cast<QFontComboBox*>(e)->setCurrentFont(QFont(text));
        break;
    case EnvSlider:
        static_cast<sxaEnvSlider*>(e)->setValue(number);
        break;
    case EnvFolder:
        static_cast<sxaEnvDirSelector*>(e)->setText(text);
        break;
    }
}

int sxaEnvSettingModel::editorNumber(int n) const {
    QWidget* e = m_editors[n];
    if (!e)
        return 0;
    switch (envSettingRow(n).kind) {
    case EnvCheckBox:
        return static_cast<QCheckBox*>(e)->isChecked() ? 1 : 0;
    case EnvSpinBox:
        return static_cast<QSpinBox*>(e)->value();
    case EnvChoiceList:
        return static_cast<QComboBox*>(e)->currentIndex();
    case EnvSlider:
        return static_cast<sxaEnvSlider*>(e)->value();
    default:
        return 0;
    }
}

QString sxaEnvSettingModel::editorText(int n) const {
    QWidget* e = m_editors[n];
    if (!e)
        return QString();
    if (envSettingRow(n).kind == EnvFont)
        return static_cast<QFontComboBox*>(e)->currentText();
    if (envSettingRow(n).kind == EnvFolder)
        return static_cast<sxaEnvDirSelector*>(e)->text();
    return QString();
}

// The loaded number is kept as read, while a spin box or slider clamps it: 20 from the file in a
// range ending at 10 leaves 10 in the editor, and isChanged() reports that row straight after
// loading.
bool sxaEnvSettingModel::loadValues() {
    QString path;
    if (!prepare(&path))
        return false;
    for (int n = 0; n < kEnvSettingCount; ++n) {
        const QVariant v = readEnvSettingFromFile(path, n);
        const EnvSettingKind kind = envSettingRow(n).kind;
        if (kind == EnvFont)
            m_loadedFont = v.toString();
        else if (kind == EnvFolder)
            m_loadedFolder = v.toString();
        else
            m_loaded[n] = v.toInt();
        setEditorValue(n, m_loaded[n], v.toString());
    }
    return true;
}

// Changes the editors only; the file and the loaded baseline stay until saveValues() or
// loadValues() runs. Number rows are passed the folder text too, which setEditorValue() ignores
// for them.
void sxaEnvSettingModel::restoreDefaults() {
    const QString folder = defaultWorkingDirectory();
    for (int n = 0; n < kEnvSettingCount; ++n) {
        const EnvSettingRow& row = envSettingRow(n);
        setEditorValue(n, row.defaultValue, row.kind == EnvFont ? QStringLiteral("Arial") : folder);
    }
}

bool sxaEnvSettingModel::saveValues() {
    QString path;
    if (!prepare(&path))
        return false;
    bool ok = true;
    for (int n = 0; n < kEnvSettingCount; ++n) {
        if (!m_editors[n])
            continue;
        // The untranslated name is the key in the file; data() translates the same string for
        // display, so the language does not alter the key.
        const QString key = QString::fromLatin1(envSettingRow(n).name);
        const EnvSettingKind kind = envSettingRow(n).kind;
        if (kind == EnvFont || kind == EnvFolder) {
            // The write stands left of "&& ok" so that it runs even after an earlier failure;
            // swapped, the first failed row would stop all later writes.
            ok = writeSettingString(path, key, editorText(n)) && ok;
        } else {
            const int v = editorNumber(n);
            ok = writeSettingInt(path, key, &v) && ok;
        }
    }
    // Runs after a partial failure too, because some rows may have been written by then.
    reloadEnvSettings();
    return ok;
}

bool sxaEnvSettingModel::isChanged(int n) const {
    if (n < 0 || n >= kEnvSettingCount)
        return false;
    const EnvSettingKind kind = envSettingRow(n).kind;
    if (kind == EnvFont)
        return editorText(n) != m_loadedFont;
    if (kind == EnvFolder)
        return editorText(n) != m_loadedFolder;
    return editorNumber(n) != m_loaded[n];
}

bool sxaEnvSettingModel::eventFilter(QObject* watched, QEvent* event) {
    // Only the editor last clicked takes wheel turns; elsewhere the wheel
    // scrolls the table instead of changing a value by accident.
    if (event->type() == QEvent::MouseButtonPress) {
        m_lastPressed = watched;
    } else if (event->type() == QEvent::Wheel && watched != m_lastPressed) {
        // The event lives only for this call, so receivers must use it directly, not through a
        // queued connection. Returning true keeps it from the editor.
        emit sig_MouseWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractTableModel::eventFilter(watched, event);
}
