/*
 * Lets the user build two-operand formulas from the capture's labels, keep them in named
 * configurations and choose how results are shown. A formula goes from the operand boxes into the
 * Math List and can return to the boxes in parentheses, which is how nesting comes about. The
 * constructor adds its widgets to the grids the base class laid out, then fills them from the
 * settings record and the configuration file. On OK, saveConfiguration() has to succeed first,
 * because it settles m_current, which storeHook() packs into the settings words together with the
 * operator, the condition and the selected formula.
 */
#include "plugins/math/CMathDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/math/CVkMath.h"
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>

using vqmath::MathConfiguration;

namespace {

// The position in this table is the condition's number: vqmath::conditionMet tests the same
// numbers, so 0 means ">" and 4 means "<=". A new order here would change the meaning of stored
// settings.
const char* const kMathConditionTexts[5] = {">", ">=", "=", "<", "<="};
// The row of the selected formula is stored in four bits of a settings word, where an empty
// selection reads as 15; eight rows stay clear of that value.
constexpr int kMathListLimit = 8;

// Setting (an operator and an equals sign), Color (four swatches), Range (a bracket).
void drawMathIcons(QPainter& p, int y, bool mask) {
    p.drawLine(4, y + 10, 14, y + 10);
    p.drawLine(9, y + 5, 9, y + 15);
    p.drawLine(16, y + 20, 28, y + 20);
    p.drawLine(16, y + 26, 28, y + 26);
    static const QColor swatches[4] = {QColor(0xE0, 0x30, 0x30), QColor(0x30, 0xA0, 0x30),
                                       QColor(0x30, 0x50, 0xE0), QColor(0xE0, 0xC0, 0x20)};
    vqplugin::drawSwatchesAndRange(p, y, mask, swatches);
}

// The sheet is drawn at the first call and kept for later ones. It is a function-local static
// rather than a global because a QPixmap needs a running QGuiApplication.
const QPixmap& mathIcons() {
    static const QPixmap sheet = vqplugin::groupIconSheet(QColor(0x20, 0x40, 0x90), drawMathIcons);
    return sheet;
}

// A stored text without its line end, for showing it.
QString mathShownLine(const std::string& s) {
    // Strips any run of CR and LF at the end, so "A + B\r\n" is shown as "A + B"; a text of line
    // ends alone becomes empty.
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r'))
        --n;
    return QString::fromStdString(s.substr(0, n));
}

// Adds LF only where it is absent: "Sum" becomes "Sum\n", while "A + B\r\n" stays as it is.
// Applying it twice therefore changes nothing, and texts that passed through it can be compared
// directly.
std::string mathWithLf(std::string s) {
    if (s.empty() || s.back() != '\n')
        s += '\n';
    return s;
}

// Returns the formula with its line end, which addMathItem() put into the user role; the item's
// visible text has lost it.
std::string mathItemText(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toString().toStdString();
}

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CMathDlg, ":/math/lang/math_")

QLabel* CMathDlg::label(const char* english) {
    return new QLabel(text(english), this);
}

CMathDlg::CMathDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, vqmath::kSettings, vqmath::kSettingsLayout, parent, translator(),
                       "CMathDlg") {
    setObjectName(QStringLiteral("CMathDlg"));
    // The icon widgets are found under the names icon4014 to icon4016 and renamed to the numbers
    // of the section boxes declared in kMathBoxes. The lookup has to come before the renaming, and
    // its result is used without a null check, so the base class must have made all three.
    const int sectionIds[3] = {23014, 23015, 23017};
    for (int i = 0; i < 3; ++i) {
        m_icons[i] = findChild<QWidget*>(QStringLiteral("icon%1").arg(4014 + i));
        m_icons[i]->setObjectName(QStringLiteral("icon%1").arg(sectionIds[i]));
    }

    // Setting: the formula and the Math List above the declared rows.
    QGridLayout* setting = boxGrid(0);
    // Rows 0 to 4 of this grid belong to the formula builder; kMathPlaces puts the declared
    // controls of the same box in rows 5 and 6. Another row here means moving those as well.
    setting->addWidget(label("Operand 1:"), 0, 0);
    m_operand1 = named(new QComboBox(this), QStringLiteral("operand1"));
    setting->addWidget(m_operand1, 1, 0);
    m_operator = named(new QPushButton(QStringLiteral("+"), this), QStringLiteral("operator"));
    setting->addWidget(m_operator, 1, 1);
    setting->addWidget(label("Operand 2:"), 0, 2);
    m_operand2 = named(new QComboBox(this), QStringLiteral("operand2"));
    setting->addWidget(m_operand2, 1, 2);
    m_equal = named(new QPushButton(QStringLiteral("="), this), QStringLiteral("equal"));
    setting->addWidget(m_equal, 1, 3);
    setting->addWidget(label("Math List:"), 2, 0, 1, 4);
    m_mathList = named(new QListWidget(this), QStringLiteral("mathList"));
    setting->addWidget(m_mathList, 3, 0, 1, 4);
    m_addToOperand =
        named(new QPushButton(text("Add list Item to Operand"), this), QStringLiteral("addToOperand"));
    m_deleteItem = named(new QPushButton(text("Delete List Item"), this), QStringLiteral("deleteItem"));
    setting->addWidget(m_addToOperand, 4, 0, 1, 2);
    setting->addWidget(m_deleteItem, 4, 2, 1, 2);
    // The declared controls come after the formula's in the tab order.
    QWidget::setTabOrder(m_deleteItem, invertBitOrder());

    // The condition on the result under the range.
    QGridLayout* range = boxGrid(2);
    // Counted from the row of the declared "to" control, so the condition follows it if the range
    // controls move.
    const int conditionRow = rowOf(vqmath::kSetTo) + 2;
    range->addWidget(label("Condition"), conditionRow, 0, 1, 2);
    m_conditionButton = named(new QPushButton(QStringLiteral("="), this), QStringLiteral("condition"));
    m_conditionValue = named(new QLineEdit(this), QStringLiteral("conditionValue"));
    m_conditionValue->setMaxLength(63);
    range->addWidget(m_conditionButton, conditionRow + 1, 0);
    range->addWidget(m_conditionValue, conditionRow + 1, 1);

    // The configurations of the file.
    auto* configs = new QGridLayout;
    // Inserted before the last item of the column instead of appended, so whatever the base class
    // put at the end stays at the end.
    column(1)->insertLayout(column(1)->count() - 1, configs);
    configs->addWidget(label("Configure List"), 0, 0, 1, 2);
    m_configureList = named(new QListWidget(this), QStringLiteral("configureList"));
    configs->addWidget(m_configureList, 1, 0, 1, 2);
    configs->addWidget(label("Configure Name"), 2, 0, 1, 2);
    m_name = named(new QLineEdit(this), QStringLiteral("configureName"));
    m_name->setMaxLength(1023);
    configs->addWidget(m_name, 3, 0, 1, 2);
    m_import = named(new QPushButton(text("Import"), this), QStringLiteral("import"));
    m_delete = named(new QPushButton(text("Delete"), this), QStringLiteral("delete"));
    configs->addWidget(m_import, 4, 0);
    configs->addWidget(m_delete, 4, 1);
    // Each call links one pair, so the chain has to be written in visiting order: range,
    // condition, configurations, then OK.
    QWidget::setTabOrder(to(), m_conditionButton);
    QWidget::setTabOrder(m_conditionButton, m_conditionValue);
    QWidget::setTabOrder(m_conditionValue, m_configureList);
    QWidget::setTabOrder(m_configureList, m_name);
    QWidget::setTabOrder(m_name, m_import);
    QWidget::setTabOrder(m_import, m_delete);
    QWidget::setTabOrder(m_delete, okButton());

    connect(m_operator, &QPushButton::clicked, this, [this] { onOperator(); });
    connect(m_conditionButton, &QPushButton::clicked, this, [this] { onCondition(); });
    connect(m_equal, &QPushButton::clicked, this, [this] { onEqual(); });
    connect(m_addToOperand, &QPushButton::clicked, this, [this] { onAddToOperand(); });
    connect(m_deleteItem, &QPushButton::clicked, this, [this] { onDeleteItem(); });
    connect(m_import, &QPushButton::clicked, this, [this] { onImport(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { onDeleteConfiguration(); });

    // The labels of the capture are the operands.
    m_conditionIndex = 2;
    // The vector is first made as large as the record limit, so that buildLabelRecords can write
    // into it, and is then cut to the number it returns.
    m_records.resize(vqplugin::kMaxLabelRecords);
    m_records.resize(size_t(vqplugin::buildLabelRecords(m_records.data(), int(m_records.size()), false)));
    if (!m_records.empty()) {
        for (const vqplugin::LabelRecord& r : m_records) {
            // The length is bounded by the array, so a name that fills it without a terminating
            // zero is not read past its end.
            const QString name = QString::fromUtf8(r.name, int(strnlen(r.name, sizeof r.name)));
            m_operand1->addItem(name);
            m_operand2->addItem(name);
        }
        m_operand1->setCurrentIndex(0);
        m_operand2->setCurrentIndex(0);
    } else {
        // With no labels there is nothing to combine. onEqual() also looks at the enabled state of
        // the first box to decide whether a space follows the operand.
        m_operand1->setEnabled(false);
        m_operand2->setEnabled(false);
        setListButtons(false);
    }

    showRecord();
    // Without a record the flags count as 0, which leads to the last branch: no file is read and
    // the condition value is "0".
    const uint32_t flags = context ? context->settingsFlags : 0;
    if (flags & vqmath::kFlagDialog) {
        // The low word goes through uint32_t before it is joined; as a negative int32_t it would
        // be sign-extended and set all the bits of the high half.
        const uint64_t value = uint64_t(uint32_t(context->settingWords[vqmath::kWordConditionHigh])) << 32 |
                               uint32_t(context->settingWords[vqmath::kWordConditionLow]);
        // The text is written in a form parseConditionValue() can read back: 31 becomes "1Fh" when
        // bit 6 of the flags is set and "31" otherwise. The longest form, a sign and 19 digits,
        // fits the buffer.
        char shown[32];
        if (flags & 0x40)
            snprintf(shown, sizeof shown, "%llXh", static_cast<unsigned long long>(value));
        else
            snprintf(shown, sizeof shown, "%lld", static_cast<long long>(value));
        m_conditionValue->setText(QString::fromLatin1(shown));
        if (flags & vqmath::kFlagConfigurationList)
            loadConfigurationList();
        else
            loadFileLayoutSettings();
        if (m_mathList->count() == 0)
            setListButtons(false);
    } else {
        m_conditionValue->setText(QStringLiteral("0"));
    }
}

QCheckBox* CMathDlg::invertBitOrder() const {
    return static_cast<QCheckBox*>(control(vqmath::kSetInvert));
}
QComboBox* CMathDlg::shiftMode() const {
    return static_cast<QComboBox*>(control(vqmath::kSetShift));
}
QRadioButton* CMathDlg::radix(int i) const {
    // The numbers follow the object names in kMathRadixes: 0 is hexadecimal, 1 decimal, 2 binary.
    // The result is null when no such button exists, which storeHook() checks.
    return findChild<QRadioButton*>(QStringLiteral("radix%1").arg(23052 + i));
}
CColorPicker* CMathDlg::resultColour() const {
    return static_cast<CColorPicker*>(control(vqmath::kSetResultColour));
}
CColorPicker* CMathDlg::conditionColour() const {
    return static_cast<CColorPicker*>(control(vqmath::kSetConditionColour));
}
QComboBox* CMathDlg::from() const {
    return static_cast<QComboBox*>(control(vqmath::kSetFrom));
}
QComboBox* CMathDlg::to() const {
    return static_cast<QComboBox*>(control(vqmath::kSetTo));
}

void CMathDlg::loadDefaults(DecodeDataSetting* context) {
    vqmath::loadDefaults(context);
}

void CMathDlg::setListButtons(bool enabled) {
    m_addToOperand->setEnabled(enabled);
    m_deleteItem->setEnabled(enabled);
}

// Constructing the item with the list as its parent already appends it. The full text with its
// line end goes into the user role, because that is the form saveConfiguration() writes.
void CMathDlg::addMathItem(const std::string& item) {
    auto* it = new QListWidgetItem(mathShownLine(item), m_mathList);
    it->setData(Qt::UserRole, QString::fromStdString(item));
}

void CMathDlg::fillConfigureList() {
    m_configureList->clear();
    for (const MathConfiguration& c : m_list)
        m_configureList->addItem(mathShownLine(c.name));
}

// The index must be valid for m_list; both callers check it. A selected row outside the formulas,
// such as the 15 that stands for an empty selection, leaves no row selected.
void CMathDlg::showConfiguration(int index, int selected) {
    const MathConfiguration& c = m_list[size_t(index)];
    m_mathList->clear();
    for (const std::string& f : c.formulas)
        addMathItem(f);
    m_name->setText(mathShownLine(c.name));
    if (selected >= 0 && selected < m_mathList->count())
        m_mathList->setCurrentRow(selected);
    else
        m_mathList->setCurrentRow(-1);
    setListButtons(m_mathList->count() > 0);
}

void CMathDlg::loadConfigurationList() {
    const uint32_t range = uint32_t(m_context->settingWords[vqmath::kWordRange]);
    // Undoes the packing of storeHook(): the operator is in bits 8 to 11 and the condition in bits
    // 12 to 15. Four bits can hold up to 15, but the tables have 12 and 5 entries, so larger
    // numbers fall back to "+" and "=" before they are used as an index.
    m_operatorIndex = int(range >> 8 & 0xF);
    m_conditionIndex = int(range >> 12 & 0xF);
    if (m_operatorIndex > 11)
        m_operatorIndex = 0;
    if (m_conditionIndex > 4)
        m_conditionIndex = 2;
    const int current = int(uint32_t(m_context->settingWords[vqmath::kWordMode]) >> 4 & 0xF);
    const int selected = int(uint32_t(m_context->settingWords[vqmath::kWordColours]) >> 8 & 0xF);
    m_operator->setText(QString::fromLatin1(vqmath::kOperatorTexts[m_operatorIndex]));
    m_conditionButton->setText(QString::fromLatin1(kMathConditionTexts[m_conditionIndex]));
    int code = 0, count = 0;
    if (!vqmath::readConfigurationList(vqmath::configurationFilePath(), &m_list, &code, &count)) {
        vqplugin::messageBox(this, windowTitle(),
                             QString::fromStdString(vqmath::configurationFileMessage(code, count)));
        // A missing file holds nothing to keep; a damaged one is read again before saving.
        m_listRead = code == vqmath::kReadOpenFailed;
        if (!m_listRead)
            m_list.clear();
        return;
    }
    m_listRead = true;
    // The stored number may point past the end when the file has become shorter since the settings
    // were made; the dialog then stays without a current configuration.
    if (current < int(m_list.size())) {
        m_current = current;
        showConfiguration(current, selected);
        fillConfigureList();
    }
}

void CMathDlg::loadFileLayoutSettings() {
    vqmath::EarlierMathFile file;
    if (!vqmath::readEarlierLayout(vqmath::configurationFilePath(), &file) || file.formulas.empty())
        return;
    for (const std::string& f : file.formulas)
        addMathItem(f);
    // A line the file does not have reads as an empty string, and atoi turns text that is not a
    // number into 0, so short files need no handling of their own.
    const auto line = [&](size_t i) { return i < file.trailer.size() ? file.trailer[i] : std::string(); };
    const auto number = [&](size_t i) { return atoi(line(i).c_str()); };
    if (file.trailer.size() > 1)
        vqplugin::selectIndex(resultColour(), number(1));
    if (file.trailer.size() > 2)
        vqplugin::selectIndex(from(), number(2));
    if (file.trailer.size() > 3)
        vqplugin::selectIndex(to(), number(3));
    if (file.trailer.size() > 4)
        vqplugin::selectIndex(conditionColour(), number(4));
    if (file.trailer.size() > 5)
        m_conditionValue->setText(mathShownLine(line(5)));
    if (file.trailer.size() > 6)
        m_conditionButton->setText(mathShownLine(line(6)));
    if (file.trailer.size() > 7) {
        const int selected = number(7);
        m_mathList->setCurrentRow(selected >= 0 && selected < m_mathList->count() ? selected : -1);
    }
    // This entry has no counterpart in m_list, which stays empty on this path. onImport() and
    // onDeleteConfiguration() compare the row with the size of m_list and so ignore it.
    m_configureList->addItem(QStringLiteral("Default"));
    m_name->setText(QStringLiteral("Default"));
}

void CMathDlg::onOperator() {
    // Steps through the twelve entries of kOperatorTexts and returns from ">>" to "+".
    m_operatorIndex = m_operatorIndex >= 11 ? 0 : m_operatorIndex + 1;
    m_operator->setText(QString::fromLatin1(vqmath::kOperatorTexts[m_operatorIndex]));
}

void CMathDlg::onCondition() {
    m_conditionIndex = m_conditionIndex >= 4 ? 0 : m_conditionIndex + 1;
    m_conditionButton->setText(QString::fromLatin1(kMathConditionTexts[m_conditionIndex]));
}

void CMathDlg::onEqual() {
    setListButtons(true);
    const QString a = m_operand1->currentText().left(127);
    const QString b = m_operand2->currentText().left(127);
    // Each closing parenthesis stands for one operation already inside an operand, and this
    // formula adds another. Two are therefore the most that fit the limit of three operations in
    // FormulaParser: "(A + B)" with "(C - D)" passes, "((A + B) + C)" with "(D + E)" is refused.
    if (a.count(QLatin1Char(')')) + b.count(QLatin1Char(')')) >= 3) {
        vqplugin::messageBox(this, windowTitle(), QStringLiteral("Max 2 Parenthese!"));
        return;
    }
    QString item = a;
    if (m_operand1->isEnabled())
        item += QLatin1Char(' ');
    // The spaces around the operator are required, since parseFormula() splits words at spaces and
    // parentheses alone. For A, "+" and B the item is "A + B\r\n".
    item += QString::fromLatin1(vqmath::kOperatorTexts[m_operatorIndex]) + QLatin1Char(' ') + b +
            QStringLiteral("\r\n");
    if (m_mathList->count() < kMathListLimit) {
        addMathItem(item.toStdString());
        m_mathList->setFocus();
        m_mathList->setCurrentRow(m_mathList->count() - 1);
    } else {
        m_addToOperand->setEnabled(false);
    }
}

void CMathDlg::onAddToOperand() {
    QListWidgetItem* it = m_mathList->currentItem();
    if (!it || m_mathList->currentRow() < 0)
        return;
    // The line end has to go before the parentheses are added, or it would end up inside the
    // operand: "A + B\r\n" becomes "(A + B)". Both boxes get the new operand, so it can be used on
    // either side.
    std::string s = mathItemText(it);
    const size_t lf = s.rfind('\n');
    if (lf != std::string::npos)
        s.erase(lf > 0 && s[lf - 1] == '\r' ? lf - 1 : lf);
    const QString operand = QStringLiteral("(") + QString::fromStdString(s) + QStringLiteral(")");
    m_operand1->addItem(operand);
    m_operand2->addItem(operand);
}

void CMathDlg::onDeleteItem() {
    const int row = m_mathList->currentRow();
    if (row < 0)
        return;
    // takeItem removes the row but hands the item over to the caller, so it has to be deleted
    // here.
    delete m_mathList->takeItem(row);
    if (m_mathList->count() <= kMathListLimit)
        m_addToOperand->setEnabled(true);
    if (m_mathList->count() > 0) {
        m_mathList->setCurrentRow(m_mathList->count() - 1);
    } else {
        m_mathList->clear();
        setListButtons(false);
    }
}

void CMathDlg::onImport() {
    const int row = m_configureList->currentRow();
    // The rows of the configure list are in the order of m_list, so the row serves as the index.
    if (row < 0 || row >= int(m_list.size()))
        return;
    m_current = row;
    showConfiguration(row, 0);
}

void CMathDlg::onDeleteConfiguration() {
    const int row = m_configureList->currentRow();
    if (row < 0 || row >= int(m_list.size()))
        return;
    // Changes the list in memory; the file keeps the configuration until saveConfiguration()
    // writes the list. If the one being shown is deleted, its formulas and name are cleared with
    // it.
    m_list.erase(m_list.begin() + row);
    if (row == m_current) {
        m_current = -1;
        m_mathList->clear();
        m_name->setText(QStringLiteral("Default"));
    }
    fillConfigureList();
}

bool CMathDlg::saveConfiguration() {
    const QString name = m_name->text().left(1023);
    if (name.isEmpty()) {
        vqplugin::messageBox(this, windowTitle(), QStringLiteral("Configure Name Can Not Be Empty"));
        return false;
    }
    // The characters are compared by ASCII ranges, so letters with accents and spaces are refused
    // as well.
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        u == '_' || u == '\n';
        if (!ok) {
            vqplugin::messageBox(
                this, windowTitle(),
                QStringLiteral("Configure Name can only enter digit, alphabet or bottom line"));
            return false;
        }
    }
    const std::string path = vqmath::configurationFilePath();
    // A label whose settings did not come from the list has not read it
    // yet: the configurations other labels stored are merged, not dropped.
    if (!m_listRead) {
        int code = 0, count = 0;
        std::vector<MathConfiguration> read;
        if (!vqmath::readConfigurationList(path, &read, &code, &count) && code != vqmath::kReadOpenFailed) {
            // Writing now would lose what the damaged file still holds.
            vqplugin::messageBox(this, windowTitle(),
                                 QString::fromStdString(vqmath::configurationFileMessage(code, count)));
            return false;
        }
        m_list = std::move(read);
        m_listRead = true;
    }
    MathConfiguration made;
    // Gives the name back the line end that mathShownLine() removed for display, so that it can
    // equal the name of an entry this method stored earlier.
    made.name = mathWithLf(name.toStdString());
    for (int i = 0; i < m_mathList->count(); ++i)
        made.formulas.push_back(mathWithLf(mathItemText(m_mathList->item(i))));
    for (int i = 0; i < m_operand1->count(); ++i)
        made.operands.push_back(mathWithLf(m_operand1->itemText(i).toStdString()));

    // The merge is done on a copy. If the user answers No or the file cannot be written, m_list
    // and m_current are still as they were and the dialog can carry on.
    std::vector<MathConfiguration> next = m_list;
    int current = -1;
    // The loop ends at the first entry with this name. Equal formulas keep the old entry without a
    // question; different ones replace it after a Yes, and any other answer goes back to the
    // dialog.
    for (size_t i = 0; i < next.size() && current < 0; ++i) {
        if (next[i].name != made.name)
            continue;
        if (next[i].formulas != made.formulas) {
            const auto answer = vqplugin::messageBox(
                this, windowTitle(),
                QStringLiteral("This configure is already exist, Do You Want Yo Modify It?"),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
            next[i] = made;
        }
        current = int(i);
    }
    if (current < 0) {
        next.push_back(made);
        current = int(next.size()) - 1;
    }
    if (path.empty() || !vqmath::writeConfigurationList(path, next)) {
        vqplugin::messageBox(this, windowTitle(),
                             QStringLiteral("Can not write the configure file VqMath.txt"));
        return false;
    }
    // Taken over once the file is written, so the index storeHook() stores refers to a list that
    // is on disk.
    m_list = std::move(next);
    m_current = current;
    return true;
}

// An "h" anywhere selects hexadecimal, and the last character is then dropped as the suffix: "1Fh"
// gives 31. Text that does not parse gives 0 with no message, and so does empty text.
int64_t CMathDlg::parseConditionValue(const QString& text, bool* hex) {
    const QString t = text.left(63);
    *hex = t.contains(QLatin1Char('h'), Qt::CaseInsensitive);
    if (*hex) {
        const QString digits = t.left(t.size() - 1).toLower();
        // Sixteen digits fill 64 bits, so the shifts below lose nothing. The result is the bit
        // pattern: sixteen F digits give -1.
        if (digits.size() > 16)
            return 0;
        uint64_t v = 0;
        for (const QChar ch : digits) {
            const ushort u = ch.unicode();
            int d;
            if (u >= '0' && u <= '9')
                d = u - '0';
            else if (u >= 'a' && u <= 'f')
                d = u - 'a' + 10;
            else
                return 0;
            v = v << 4 | uint64_t(d);
        }
        return int64_t(v);
    }
    // Twenty characters are the longest value in range, a minus sign and 19 digits.
    if (t.size() > 20)
        return 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    // The negative side reaches one further than the positive, so 9223372036854775808 is accepted
    // after a minus sign and refused without one.
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t v = 0;
    for (int i = negative ? 1 : 0; i < t.size(); ++i) {
        const ushort u = t[i].unicode();
        if (u < '0' || u > '9')
            return 0;
        const uint64_t d = u - '0';
        // Tested before the multiplication, which could otherwise wrap. With the positive limit
        // and v at 922337203685477580, a next digit 7 passes and an 8 does not.
        if (v > (limit - d) / 10)
            return 0; // outside the signed 64-bit range
        v = v * 10 + d;
    }
    // Negating in unsigned arithmetic also works for 2^63, which has no positive int64_t to
    // negate.
    return negative ? int64_t(0 - v) : int64_t(v);
}

void CMathDlg::accept() {
    if (!saveConfiguration())
        return;
    DeclaredBoxesDlg::accept();
}

void CMathDlg::storeHook(const std::vector<int32_t>& values) {
    DecodeDataSetting* c = m_context;
    uint32_t flags = c->settingsFlags;
    // Choice 0, 1 or 2 sets bit 2, 3 or 4 of the flags, the bits mathShownRadix() and
    // reportRadix() test.
    const int32_t radixChoice = values[size_t(vqmath::kSetRadix)];
    if (radix(radixChoice) && radix(radixChoice)->isChecked())
        flags |= 0x04u << radixChoice;
    bool hex = false;
    const uint64_t value = uint64_t(parseConditionValue(m_conditionValue->text(), &hex));
    // Records which form was typed; the constructor uses bit 6 to show the value the same way next
    // time.
    flags |= hex ? 0x40u : 0x80u;
    c->settingsFlags = uint16_t(flags);
    c->settingWords[vqmath::kWordConditionHigh] = int32_t(uint32_t(value >> 32));
    c->settingWords[vqmath::kWordConditionLow] = int32_t(uint32_t(value));
    const QString condition = m_conditionButton->text().left(7);
    uint32_t i = 0;
    for (uint32_t k = 0; k < 5; ++k)
        if (condition == QLatin1String(kMathConditionTexts[k]))
            i = k;
    // These fields are OR-ed in above the "from" and "to" selectors in the low byte, so their bits
    // have to be clear when the hook runs; leftover bits would mix with the new numbers.
    c->settingWords[vqmath::kWordRange] |=
        int32_t(uint32_t(m_operatorIndex) << 8 | uint32_t(m_conditionIndex) << 12);
    const uint32_t selected = uint32_t(m_mathList->currentRow()); // all ones when none is selected
    c->settingWords[vqmath::kWordColours] |= int32_t(selected << 8 | i << 12);
    c->settingWords[vqmath::kWordMode] |= int32_t(uint32_t(m_current) << 4);
}

void CMathDlg::paintEvent(QPaintEvent* event) {
    // The dialog's own painting comes first, because the frame and icons are drawn over it.
    QDialog::paintEvent(event);
    vqplugin::paintDialogFrame(this, cancelButton(), m_icons, mathIcons());
}
