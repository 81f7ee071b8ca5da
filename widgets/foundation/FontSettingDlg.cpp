/*
 * Lets the user pick a family and a size for each text position and stores the picks in the
 * settings file. Loading goes from the file through the font cache into the combo boxes; saving
 * builds a font from each row's boxes, writes it, then refills the cache. The fonts last shown are
 * kept beside the boxes, because a box alone cannot tell a substituted family from a chosen one.
 */
#include "widgets/foundation/FontSettingDlg.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "ui_FontSettingDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHeaderView>

namespace {
constexpr int kMinSize = 6;
constexpr int kMaxSize = 72;

QFont arial9() {
    return QFont(QStringLiteral("Arial"), 9);
}
} // namespace

// ---- model ----

FontSettingModel::FontSettingModel(QObject* parent) : cSettingTableModel(kFontSettingCount, 3, parent) {}

// Only the first column has text of its own; the other two are covered by the combo boxes placed
// as index widgets.
QVariant FontSettingModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == 0 && role == Qt::DisplayRole)
        return tr(fontSettingName(index.row()));
    return QVariant();
}

QVariant FontSettingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        static const char* const kHeaders[] = {QT_TR_NOOP("Text Position"), QT_TR_NOOP("Font"),
                                               QT_TR_NOOP("Size")};
        if (section >= 0 && section < 3)
            return tr(kHeaders[section]);
    }
    if (role == Qt::FontRole)
        return arial9();
    return QAbstractTableModel::headerData(section, orientation, role);
}

void FontSettingModel::createEditors(QAbstractItemView* view) {
    for (int n = 0; n < kFontSettingCount; ++n) {
        auto* family = new QFontComboBox(view);
        family->setFont(arial9());
        // The view takes ownership of an index widget, so the pointers kept in the arrays are
        // borrowed and must not be deleted here.
        view->setIndexWidget(index(n, 1), family);
        m_fontBoxes[n] = family;

        auto* size = new QComboBox(view);
        size->setFont(arial9());
        for (int s = kMinSize; s <= kMaxSize; ++s)
            size->addItem(QString::number(s), s);
        view->setIndexWidget(index(n, 2), size);
        m_sizeBoxes[n] = size;
    }
}

QFontComboBox* FontSettingModel::fontBox(int n) const {
    return n >= 0 && n < kFontSettingCount ? m_fontBoxes[n] : nullptr;
}

QComboBox* FontSettingModel::sizeBox(int n) const {
    return n >= 0 && n < kFontSettingCount ? m_sizeBoxes[n] : nullptr;
}

// Records the font before setting the boxes, so that editorFont() can compare against it. A point
// size without an entry in the size box leaves that box's selection as it was.
void FontSettingModel::showFont(int n, const QFont& font) {
    m_shown[n] = font;
    if (m_fontBoxes[n])
        m_fontBoxes[n]->setCurrentFont(font);
    if (m_sizeBoxes[n])
        m_sizeBoxes[n]->setCurrentText(QString::number(font.pointSize()));
}

QFont FontSettingModel::editorFont(int n) const {
    // If the shown family "X" is missing and the system resolves it to "Arial", the box reports
    // "Arial" and the font still goes back as "X"; picking a third family replaces it.
    QFont font = m_fontBoxes[n] ? m_fontBoxes[n]->currentFont() : m_shown[n];
    // The box names the family the system resolved; keep the shown one's
    // name while the user has not chosen another.
    if (font.family() == QFontInfo(m_shown[n]).family() || font.family() == m_shown[n].family())
        font.setFamily(m_shown[n].family());
    // The number comes from the item's data, not its text; with nothing selected it is 0, which
    // falls below the minimum and gives 9.
    const int size = m_sizeBoxes[n] ? m_sizeBoxes[n]->currentData().toInt() : 0;
    font.setPointSize(size >= kMinSize ? size : 9);
    return font;
}

bool FontSettingModel::loadValues() {
    reloadFontSettings();
    // A failed reload leaves the cache empty, so the count tells success from failure before any
    // box is touched.
    if (cachedFontCount() != kFontSettingCount)
        return false;
    for (int n = 0; n < kFontSettingCount; ++n)
        showFont(n, getFontSetting(n));
    return true;
}

void FontSettingModel::restoreDefaults() {
    for (int n = 0; n < kFontSettingCount; ++n)
        showFont(n, arial9());
}

bool FontSettingModel::saveValues() {
    QString path;
    if (!prepare(&path))
        return false;
    bool ok = true;
    // The write stands left of && so that it runs for every row even after an earlier one failed;
    // ok only gathers the results.
    for (int n = 0; n < kFontSettingCount; ++n)
        ok =
            writeSettingString(path, QString::fromLatin1(fontSettingName(n)), editorFont(n).toString()) && ok;
    reloadFontSettings();
    return ok;
}

// ---- dialog ----

FontSettingDlg::FontSettingDlg(QWidget* parent) : QDialog(parent), ui(new Ui::FontSettingDlg) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_model = new FontSettingModel(ui->tbSetting);
    QHeaderView* header = showSettingTable(ui->tbSetting, m_model, font());
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(2, 100);
}

FontSettingDlg::~FontSettingDlg() {
    delete ui;
}

QTableView* FontSettingDlg::table() const {
    return ui->tbSetting;
}

void FontSettingDlg::on_bnOK_clicked() {
    m_model->saveValues();
    accept();
}

void FontSettingDlg::on_bnCancel_clicked() {
    reject();
}

void FontSettingDlg::on_bnDefault_clicked() {
    m_model->restoreDefaults();
}
