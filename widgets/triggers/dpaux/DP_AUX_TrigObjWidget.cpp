/*
 * Edits one DisplayPort AUX condition, a request or a reply, and converts it to and from value
 * bytes, mask bytes, a byte count and a flag word. The direction list refills the command list,
 * and the command decides which of address, length and data are shown and enabled. Handlers reset
 * fields as they run, so code that restores a condition selects direction and command before it
 * writes data. In raw mode the data fields hold the whole message and the decoded controls are
 * hidden. The address list is built once and shared, while an editor keeps its own copy of the
 * addresses behind its entries.
 */
#include "widgets/triggers/dpaux/DP_AUX_TrigObjWidget.h"

#include "engine/protocols/dpaux/DPAUXNames.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {
// Item 0 is the editor's own; items 1-8 are the request kinds in table
// order, each sent as its command in bits 7-4.
constexpr int kRequestCount = 1 + kDpAuxRequestKindCount;
const char* requestText(int item) {
    return item == 0 ? "Any CMD"
                     : dpaux::requestName(dpaux::requestKindCommand(item - 1), dpaux::Spelling::Trigger);
}
// Command 9 becomes 0x90. "Any CMD" gives 0, a byte that a real command can have too, so the byte
// alone does not identify the entry.
quint8 requestByte(int item) {
    return item == 0 ? 0 : quint8(dpaux::requestKindCommand(item - 1) << 4);
}
// Items 0-3 are the AUX replies (bits 5-4), items 4-7 the I2C-over-AUX
// ones (bits 7-6).
constexpr int kReplyCount = 8;
const char* replyText(int item) {
    return item < 4 ? dpaux::auxReplyName(uint32_t(item), dpaux::Spelling::Trigger)
                    : dpaux::i2cReplyName(uint32_t(item - 4), dpaux::Spelling::Trigger);
}
// Item 2 gives 0x20 and item 5 gives 1 << 6 = 0x40. Items 0 and 4 both give 0; the i2cReply member
// of the condition tells them apart.
quint8 replyCode(int item) {
    return item < 4 ? quint8(item << 4) : quint8((item - 4) << 6);
}
constexpr int kFirstI2CReply = 4;
// Bytes ahead of the data in a native request: the command with address bits 19-16, two more
// address bytes, and the length.
constexpr int kNativeHeader = 4;
constexpr quint32 kSkippedFirst = 0x81, kSkippedLast = 0x8F; // the DFP-type detail rows
constexpr int kMaxRawSize = DP_AUX_TrigObjWidget::kFields;

// Accepts up to five digits, enough for a 20-bit address, and also the empty text, so that the
// field can be cleared while typing.
const QRegularExpression& addressPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{0,5}$"));
    return pattern;
}

QString hex(quint32 v, int width) {
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

// Returns -1 for anything but a digit. Characters outside Latin-1 become 0 in toLatin1 and so end
// up there as well.
int hexDigit(QChar c) {
    const char l = c.toLatin1();
    if (l >= '0' && l <= '9')
        return l - '0';
    if (l >= 'a' && l <= 'f')
        return l - 'a' + 10;
    if (l >= 'A' && l <= 'F')
        return l - 'A' + 10;
    return -1;
}

// The address list is the same for every editor: built once per table and
// added to each editor's list in one call.
struct AddressList {
    // The two lists run in parallel: items[i] is the text for addresses[i]. In the combo box both
    // are shifted by one, because entry 0 is "any".
    QStringList items;
    QVector<quint32> addresses;
};
// A register table that replaces the built-in one; null selects the built-in rows.
const DpcdRegisterEntry* g_rows = nullptr;
int g_rowCount = 0;

void buildAddressList(AddressList* list) {
    const DpcdRegisterEntry* rows = g_rows ? g_rows : dpcdRowsInOrder();
    const int count = g_rows ? g_rowCount : dpcdRowCount();
    list->items = DP_AUX_TrigObjWidget::addressItems(rows, count, &list->addresses);
}

// Built on first use. The reference is writable because useRegisterRows rebuilds the same object
// in place.
AddressList& addressList() {
    static AddressList list = [] {
        AddressList l;
        buildAddressList(&l);
        return l;
    }();
    return list;
}

// Callers name QWidget explicitly, since a list that mixes labels, boxes and edits gives no single
// type to deduce.
template <class W> void setShown(bool shown, std::initializer_list<W*> widgets) {
    for (W* w : widgets)
        w->setVisible(shown);
}
} // namespace

// Makes one text per row and the matching address list. A null table gives two empty lists, and a
// row without records gets an empty name.
QStringList DP_AUX_TrigObjWidget::addressItems(const DpcdRegisterEntry* rows, int count,
                                               QVector<quint32>* addresses) {
    QStringList items;
    addresses->clear();
    for (int i = 0; rows && i < count; ++i) {
        const DpcdRegisterEntry& row = rows[i];
        // A skipped row goes into neither list, which keeps the positions of texts and addresses
        // equal.
        if (row.address >= kSkippedFirst && row.address <= kSkippedLast)
            continue;
        const char* name = row.recordCount > 0 && row.records ? row.records[0].name : "";
        // The length is bounded by the size of the name member, so a name that fills it without a
        // terminator is not read past its end. sizeof does not evaluate its operand, so null
        // records do no harm here.
        const int n = int(strnlen(name, sizeof(row.records[0].name)));
        // Both texts go into one arg call, so a percent sign in a name is not taken for a
        // placeholder. Address 0x100 begins with "00100h".
        items << QStringLiteral("%1h %2").arg(hex(row.address, 5), QString::fromUtf8(name, n));
        addresses->append(row.address);
    }
    return items;
}

// Affects editors created afterwards; those already open keep the entries and addresses they
// copied. Passing null goes back to the built-in rows.
void DP_AUX_TrigObjWidget::useRegisterRows(const DpcdRegisterEntry* rows, int count) {
    g_rows = rows;
    g_rowCount = rows ? count : 0;
    buildAddressList(&addressList());
}

DP_AUX_TrigObjWidget::DP_AUX_TrigObjWidget(DP_AUX_TrigObj* condition, QWidget* parent)
    : TrigObjEditorOf(condition, "DP_AUX_TrigObjWidget", 290, 496, parent) {
    buildForm();

    // The signals are already connected, so adding these entries selects "Request" and fills the
    // command, length and size lists.
    cbTxRx->addItems({QStringLiteral("Request"), QStringLiteral("Reply")});
    const AddressList& list = addressList();
    m_addresses = list.addresses;
    // The address list is "any" at 0, the table at 1 to n and "Customize" at n + 1; with 3
    // addresses that is position 4.
    m_iCustomize = m_addresses.size() + 1;
    QStringList addr{QStringLiteral("XXXXXh Any address")};
    addr << list.items << QStringLiteral("Customize");
    cbAddr->addItems(addr);

    for (QLineEdit* e : {editCmd, editAddr, editLen})
        e->setEnabled(false);
    setShown<QWidget>(false, {cbCustome, cbDataSize, lbCmd, lbAddr, lbLen, editCmd, editAddr, editLen});
    for (int k = kShownFields; k < kFields; ++k)
        edit[k]->hide();
    // Comes last because filling the lists above enables data fields on the way.
    setDataArea(false);
}

void DP_AUX_TrigObjWidget::buildForm() {
    auto* top = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    cbTxRx = new QComboBox(this);
    cbTxRx->setFixedWidth(120);
    cbCmd = new QComboBox(this);
    row1->addWidget(cbTxRx, 1);
    row1->addWidget(cbCmd, 2);
    top->addLayout(row1);
    lbAddrB = new QLabel(QStringLiteral("ADDRESS"), this);
    cbAddr = new QComboBox(this);
    editAddr = new QLineEdit(this);
    editAddr->setMinimumWidth(100);
    editAddr->setMaximumWidth(300);
    editAddr->setFixedHeight(20);
    editAddr->setAlignment(Qt::AlignCenter);
    editAddr->setValidator(new QRegularExpressionValidator(addressPattern(), editAddr));
    top->addWidget(lbAddrB);
    top->addWidget(cbAddr);
    top->addWidget(editAddr);
    auto* row5 = new QHBoxLayout;
    lbLenB = new QLabel(QStringLiteral("LENGTH"), this);
    cbLen = new QComboBox(this);
    row5->addWidget(lbLenB);
    row5->addWidget(cbLen);
    top->addLayout(row5);
    auto* row6 = new QHBoxLayout;
    lbDataB = new QLabel(QStringLiteral("DATA"), this);
    cbDataSize = new QComboBox(this);
    lbDSize = new QLabel(QStringLiteral("bytes"), this);
    lbDSize->setMaximumWidth(65);
    lbDSize->setAlignment(Qt::AlignCenter);
    row6->addWidget(lbDataB, 2);
    row6->addWidget(cbDataSize, 1);
    row6->addWidget(lbDSize, 1);
    top->addLayout(row6);
    top->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumSize(270, 16);
    top->addWidget(line);

    gridLayout_3 = new QGridLayout;
    lbByte = new QLabel(QStringLiteral("[ Byte]"), this);
    lbByte->setFixedWidth(60);
    lbByte->setAlignment(Qt::AlignCenter);
    gridLayout_3->addWidget(lbByte, 0, 0);
    for (int r = 0; r < kGridRows; ++r) {
        // Labels the four bytes of a row, so row 1 reads "[ 4: 7]".
        lbRow[r] = new QLabel(QStringLiteral("[%1:%2]").arg(4 * r, 2).arg(4 * r + 3, 2), this);
        lbRow[r]->setFixedWidth(60);
        lbRow[r]->setAlignment(Qt::AlignCenter);
        gridLayout_3->addWidget(lbRow[r], r + 1, 0);
    }
    for (int k = 0; k < kFields; ++k) {
        edit[k] = new QLineEdit(this);
        edit[k]->setFixedWidth(50);
        edit[k]->setPlaceholderText(QStringLiteral("D%1").arg(k));
        edit[k]->setObjectName(QStringLiteral("edit%1").arg(k));
        // Row 0 and column 0 hold the labels, hence the offsets: field 6 goes to row 2, column 3.
        gridLayout_3->addWidget(edit[k], 1 + k / 4, 1 + k % 4);
        connect(edit[k], &QLineEdit::textChanged, this, &DP_AUX_TrigObjWidget::on_edit_textChanged);
    }
    top->addLayout(gridLayout_3);

    auto* row10 = new QHBoxLayout;
    cbCustome = new QCheckBox(QStringLiteral("Custome"), this);
    cbCustome->setFixedWidth(100);
    lbCmd = new QLabel(QStringLiteral("CMD"), this);
    editCmd = new QLineEdit(this);
    lbAddr = new QLabel(QStringLiteral("Address"), this);
    lbLen = new QLabel(QStringLiteral("Length"), this);
    editLen = new QLineEdit(this);
    for (QLabel* l : {lbCmd, lbLen})
        l->setFixedWidth(55);
    lbAddr->setFixedWidth(100);
    for (QLabel* l : {lbCmd, lbAddr, lbLen})
        l->setAlignment(Qt::AlignCenter);
    for (QLineEdit* e : {editCmd, editLen}) {
        e->setFixedSize(55, 20);
        e->setAlignment(Qt::AlignCenter);
    }
    row10->addWidget(cbCustome);
    for (QWidget* w : std::initializer_list<QWidget*>{lbCmd, editCmd, lbAddr, lbLen, editLen})
        row10->addWidget(w);
    top->addLayout(row10);

    const std::pair<QObject*, const char*> names[] = {
        {cbTxRx, "cbTxRx"},       {cbCmd, "cbCmd"},       {lbAddrB, "lbAddrB"},
        {cbAddr, "cbAddr"},       {editAddr, "editAddr"}, {lbLenB, "lbLenB"},
        {cbLen, "cbLen"},         {lbDataB, "lbDataB"},   {cbDataSize, "cbDataSize"},
        {lbDSize, "lbDSize"},     {line, "line"},         {gridLayout_3, "gridLayout_3"},
        {cbCustome, "cbCustome"}, {lbCmd, "lbCmd"},       {editCmd, "editCmd"},
        {lbAddr, "lbAddr"},       {lbLen, "lbLen"},       {editLen, "editLen"},
    };
    setObjectNames(names);

    using W = DP_AUX_TrigObjWidget;
    using I = void (QComboBox::*)(int);
    // The pointer type picks the form of the signal that carries the position, where the signal is
    // overloaded.
    const I changed = &QComboBox::currentIndexChanged;
    // clicked is not sent by setChecked, so loadFrom has to call the handler itself after ticking
    // the box.
    connect(cbCustome, &QCheckBox::clicked, this, &W::on_cbCustome_clicked);
    connect(cbDataSize, changed, this, &W::on_cbDataSize_currentIndexChanged);
    connect(cbCmd, changed, this, &W::on_cbCmd_currentIndexChanged);
    connect(cbLen, changed, this, &W::on_cbLen_currentIndexChanged);
    connect(cbAddr, changed, this, &W::on_cbAddr_currentIndexChanged);
    connect(cbTxRx, changed, this, &W::on_cbTxRx_currentIndexChanged);
    // textEdited reports typing and not setText, so the handler can correct the text without being
    // called again.
    connect(editAddr, &QLineEdit::textEdited, this, &W::on_editAddr_textEdited);
}

// ---- the view ----

void DP_AUX_TrigObjWidget::setDataArea(bool enabled) {
    line->setEnabled(enabled);
    lbDataB->setEnabled(enabled);
    for (int k = 0; k < kShownFields; ++k)
        edit[k]->setEnabled(enabled);
    gridLayout_3->setEnabled(enabled);
}

// Enables the first count fields and disables the rest below limit; fields from limit on keep
// their state. A count of 3 enables D0 to D2.
void DP_AUX_TrigObjWidget::enableFields(int count, int limit) {
    for (int k = 0; k < limit; ++k)
        edit[k]->setEnabled(k < count);
}

void DP_AUX_TrigObjWidget::hideHelpers() {
    setShown<QWidget>(false, {cbCustome, lbCmd, lbAddr, lbLen, editCmd, editLen});
}

void DP_AUX_TrigObjWidget::fillRequestCommands() {
    QStringList items;
    for (int i = 0; i < kRequestCount; ++i)
        items << QString::fromLatin1(requestText(i));
    // clear sends -1, which the handler ignores; the new entries then select item 0 and run
    // on_cbCmd_currentIndexChanged, which resets the data fields.
    cbCmd->clear();
    cbCmd->addItems(items);
}

// The list starts at 0, so a position is also the number of bytes. The handler sees position 0
// during the refill and then the selected size.
void DP_AUX_TrigObjWidget::fillDataSizes(int last, int selected) {
    QStringList items;
    for (int n = 0; n <= last; ++n)
        items << QString::number(n);
    cbDataSize->clear();
    cbDataSize->addItems(items);
    selectClamped(cbDataSize, selected);
}

void DP_AUX_TrigObjWidget::selectClamped(QComboBox* box, int item) {
    // A count from a file past the list selects its last item, not nothing.
    box->setCurrentIndex(item < 0 ? -1 : std::min(item, box->count() - 1));
}

// ---- the handlers; -1 comes while a list is cleared for its refill ----

void DP_AUX_TrigObjWidget::on_cbTxRx_currentIndexChanged(int index) {
    if (index < 0)
        return;
    if (index == 0) {
        lbCmd->setText(QStringLiteral("CMD"));
        fillRequestCommands();
        lbLenB->setText(QStringLiteral("LENGTH"));
        lbLen->setText(QStringLiteral("LENGTH"));
        QStringList lens{QStringLiteral("Any length")};
        // The length byte holds the count less one, so 1 byte is shown as 00h. Position 0 is "Any
        // length", which makes the position equal to the count for the others.
        for (int n = 1; n <= kShownFields; ++n)
            lens << QStringLiteral("%1 (%2h)").arg(n).arg(hex(quint32(n - 1), 2));
        cbLen->clear();
        cbLen->addItems(lens);
        setShown<QWidget>(false, {lbAddr, cbAddr, lbAddrB, editAddr});
        fillDataSizes(kShownFields, kShownFields);
        setShown<QWidget>(false, {cbDataSize, lbDSize});
    } else {
        cbDataSize->setEnabled(true);
        lbCmd->setText(QStringLiteral("AUX"));
        QStringList items;
        for (int i = 0; i < kReplyCount; ++i)
            items << QString::fromLatin1(replyText(i));
        cbCmd->clear();
        cbCmd->addItems(items);
        setShown<QWidget>(false, {lbAddr, cbAddr, lbAddrB, editAddr, lbLen, editLen});
        fillDataSizes(kShownFields, 0);
        lbDataB->show();
        lbDataB->setEnabled(true);
        setShown<QWidget>(true, {cbDataSize, lbDSize});
    }
    // Runs in both modes and after the refills, because the command handler decides on visibility
    // too.
    setShown<QWidget>(false, {cbCustome, lbCmd, lbAddr, editCmd, editAddr});
}

// Lays out the form for the new command. It first sets the shown data fields to don't care, so a
// caller that restores data must write it after selecting the command.
void DP_AUX_TrigObjWidget::on_cbCmd_currentIndexChanged(int index) {
    if (index < 0)
        return;
    for (int k = 0; k < kShownFields; ++k)
        edit[k]->setText(QStringLiteral("XX"));
    editAddr->hide();
    // Replies have neither address nor length, just a data size.
    if (!requestMode()) {
        setShown<QWidget>(true, {lbDataB, cbDataSize, lbDSize});
        lbDataB->setEnabled(true);
        cbDataSize->setEnabled(true);
        hideHelpers();
        return;
    }
    // saveTo reads the command byte of an I2C request back from this field, so it has to follow
    // the list even while hidden.
    if (index < kRequestCount)
        editCmd->setText(QString::number(requestByte(index), 16).toUpper());
    // Taken from the list and not from index, because on_cbCustome_clicked passes 0 whatever entry
    // is selected.
    const int item = cbCmd->currentIndex();
    const bool native = item >= NativeWrite;
    setShown<QWidget>(native, {lbAddrB, cbAddr, lbLenB, cbLen});
    cbLen->setEnabled(native);
    if (item == AnyCmd) {
        setShown<QWidget>(false, {lbDataB, cbDataSize, lbDSize});
        setDataArea(false);
    } else if (item <= LastI2C) {
        setShown<QWidget>(true, {lbDataB, cbDataSize, lbDSize});
        cbDataSize->setEnabled(true);
        setDataArea(true);
        // Done directly as well as through the size list, since selecting 0 when it is already
        // current sends no signal.
        enableFields(0);
        cbDataSize->setCurrentIndex(0);
    } else {
        setShown<QWidget>(false, {lbDataB, cbDataSize, lbDSize});
        setDataArea(true);
        if (item == NativeWrite) {
            cbDataSize->setEnabled(false);
            // The length has not changed and sends no signal, so its handler is called to enable
            // as many fields as the length has bytes.
            on_cbLen_currentIndexChanged(cbLen->currentIndex());
        } else {
            cbDataSize->setCurrentIndex(0);
            // A read carries no data, whatever size the list held before.
            enableFields(0);
            cbDataSize->setEnabled(false);
        }
        if (cbAddr->currentIndex() == m_iCustomize)
            editAddr->show();
    }
    hideHelpers();
}

// Position 3 writes the length byte 02 and, for a native write, enables D0 to D2. "Any length"
// enables no field for a write.
void DP_AUX_TrigObjWidget::on_cbLen_currentIndexChanged(int index) {
    if (index < 0 || !requestMode())
        return;
    editLen->setText(index == 0 ? QStringLiteral("0") : hex(quint32(index - 1), 2));
    const int item = cbCmd->currentIndex();
    if (item == NativeWrite)
        enableFields(index);
    else
        enableFields(item == NativeRead ? 0 : kShownFields);
}

void DP_AUX_TrigObjWidget::on_cbDataSize_currentIndexChanged(int index) {
    // In raw mode the size reaches all 20 fields.
    const int limit = cbCustome->isChecked() ? kFields : kShownFields;
    enableFields(index < 0 ? 0 : index, limit);
}

// A table entry writes its address to editAddr, from which saveTo takes it: position 3 uses
// m_addresses[2]. "Any address" leaves the text alone, because saveTo recognises it by position 0.
void DP_AUX_TrigObjWidget::on_cbAddr_currentIndexChanged(int index) {
    if (index <= 0)
        return;
    if (index == m_iCustomize) {
        editAddr->show();
        editAddr->setEnabled(true);
        return;
    }
    if (index - 1 < m_addresses.size())
        editAddr->setText(hex(m_addresses[index - 1], 5));
}

void DP_AUX_TrigObjWidget::on_editAddr_textEdited(const QString& arg1) {
    if (addressPattern().match(arg1).hasMatch())
        return;
    // A paste or a stray key: the hex digits of the text, at most five.
    QString kept;
    for (QChar c : arg1)
        if (hexDigit(c) >= 0 && kept.size() < 5)
            kept += c;
    // Read before setText, which moves the cursor to the end; the limit keeps it inside a
    // shortened text.
    const int at = std::min(editAddr->cursorPosition(), kept.size());
    editAddr->setText(kept);
    editAddr->setCursorPosition(at);
}

// Shared by the data fields, which it tells apart through sender(); called outside a signal it
// does nothing. It accepts hexadecimal digits and X, so "g5xf" becomes "5X".
void DP_AUX_TrigObjWidget::on_edit_textChanged(const QString& qsTmp) {
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (!field)
        return;
    QString kept;
    for (QChar c : qsTmp)
        if (hexDigit(c) >= 0 || c == QLatin1Char('x') || c == QLatin1Char('X'))
            kept += c;
    kept = kept.left(2).toUpper();
    // The corrected text comes back through the same signal and passes unchanged, which ends the
    // recursion.
    if (kept != qsTmp)
        field->setText(kept);
}

void DP_AUX_TrigObjWidget::on_cbCustome_clicked(bool checked) {
    setShown<QWidget>(
        !checked, {lbCmd, lbAddr, lbLen, cbCmd, cbAddr, cbLen, lbAddrB, lbLenB, editCmd, editAddr, editLen});
    cbDataSize->setEnabled(checked);
    // The current size is read before the list is cleared and is then clamped, so a raw size
    // beyond the shorter list becomes its last entry.
    fillDataSizes(checked ? kMaxRawSize : kShownFields, cbDataSize->currentIndex());
    if (!checked) {
        // The controls were just shown together; these two handlers hide those the mode does not
        // use and refill the lists, which returns the command to item 0.
        on_cbCmd_currentIndexChanged(0);
        on_cbTxRx_currentIndexChanged(cbTxRx->currentIndex());
    }
}

// ---- store, restore, clear ----

void DP_AUX_TrigObjWidget::readField(const QString& text, quint8* value, quint8* mask) {
    // A missing digit counts as 0; an X leaves its nibble don't care.
    int v = 0, m = 0;
    // The first character is the high nibble. "X5" gives value 05 with mask 0F, "A" gives A0 with
    // mask FF, and an empty field gives 00 with mask FF.
    for (int n = 0; n < 2; ++n) {
        const QChar c = n < text.size() ? text[n] : QLatin1Char('0');
        const int shift = n == 0 ? 4 : 0;
        const int d = hexDigit(c);
        if (d >= 0) {
            v |= d << shift;
            m |= 0xF << shift;
        }
    }
    *value = quint8(v);
    *mask = quint8(m);
}

// Turns a value and mask back into text: A5 with mask F0 becomes "AX". Masks that do not follow
// nibbles are shown as the full byte.
QString DP_AUX_TrigObjWidget::fieldText(quint8 value, quint8 mask) {
    switch (mask) {
    case 0x00:
        return QStringLiteral("XX");
    case 0x0F:
        return QStringLiteral("X") + hex(value & 0xF, 1);
    case 0xF0:
        return hex(value >> 4, 1) + QStringLiteral("X");
    default:
        return hex(value, 2);
    }
}

void DP_AUX_TrigObjWidget::showField(int k, quint8 value, quint8 mask) {
    edit[k]->setText(fieldText(value, mask));
}

// Writes the message bytes with their masks, and also the flag word from which loadFrom learns the
// mode and the command group. Lists without a selection count as position 0.
void DP_AUX_TrigObjWidget::saveTo(DP_AUX_TrigObj& o) {
    using F = DP_AUX_TrigObj;
    const bool raw = cbCustome->isChecked();
    const bool replyMode = !requestMode();
    const int item = std::max(0, cbCmd->currentIndex());
    const int size = std::max(0, cbDataSize->currentIndex());
    quint16 f = 0;
    if (raw)
        f |= F::RawCondition;
    f |= replyMode ? F::ShownAsReply : F::ShownAsRequest;
    f |= item == AnyCmd ? F::CommandItem0 : item <= LastI2C ? F::CommandItems1To6 : F::CommandItems7Up;
    o.reply = replyMode;
    o.i2cReply = false;
    // Copies count fields to the bytes from position at onwards and stops at the end of the byte
    // array.
    const auto fromFields = [this, &o](int at, int count) {
        for (int k = 0; k < count && at + k < F::kBytes; ++k)
            readField(edit[k]->text(), &o.value[at + k], &o.mask[at + k]);
    };
    if (raw) {
        o.byteCount = size;
        for (int k = 0; k < size && k < kFields; ++k) {
            bool ok = false;
            // Raw bytes have no don't-care digits: text with an X does not parse and is stored as
            // 0, with the full mask.
            const uint v = edit[k]->text().toUInt(&ok, 16);
            o.value[k] = ok ? quint8(v) : 0;
            o.mask[k] = 0xFF;
        }
    } else {
        std::memset(o.mask, 0xFF, sizeof o.mask);
        if (replyMode) {
            // The reply code takes a byte of its own in front of the data, so D0 is stored as byte
            // 1.
            o.byteCount = size + 1;
            o.reply = true;
            o.i2cReply = item >= kFirstI2CReply;
            o.value[0] = replyCode(std::min(item, kReplyCount - 1));
            // The reply code sits in the high nibble, so the low one is not compared.
            o.mask[0] = 0xF0;
            fromFields(1, kShownFields);
        } else if (item == AnyCmd) {
            o.byteCount = 0;
            // No byte is compared; the zero count together with CommandItem0 marks this case for
            // loadFrom.
            std::memset(o.value, 0, kShownFields + 1);
            std::memset(o.mask, 0, kShownFields + 1);
        } else if (item <= LastI2C) {
            o.byteCount = size + 1;
            o.value[0] = quint8(editCmd->text().toUInt(nullptr, 16));
            o.mask[0] = 0xFF;
            fromFields(1, kShownFields);
        } else {
            // Header plus data: a length of 3 bytes gives 7.
            o.byteCount = std::max(0, cbLen->currentIndex()) + kNativeHeader;
            bool ok = false;
            quint32 a = editAddr->text().toUInt(&ok, 16);
            a = ok ? a & 0xFFFFF : 0;
            // The 20-bit address is spread over three bytes. A write to 0x68000 gives 86 80 00:
            // the command in the high nibble, address bits 19-16 below it, then the two lower
            // bytes.
            o.value[0] = quint8((item == NativeWrite ? 0x80 : 0x90) | (a >> 16));
            o.value[1] = quint8(a >> 8);
            o.value[2] = quint8(a);
            o.value[3] = quint8(editLen->text().toUInt(nullptr, 16));
            // Cleared first, then set for the header, so that bytes which no field covers stay
            // uncompared.
            std::memset(o.mask, 0, sizeof o.mask);
            std::memset(o.mask, 0xFF, kNativeHeader);
            fromFields(kNativeHeader, std::min(size + kNativeHeader, kShownFields));
            if (cbAddr->currentIndex() == 0) {
                // For any address the command nibble must still match, while the four address bits
                // beside it and the two address bytes are ignored.
                o.mask[0] = 0xF0;
                o.mask[1] = o.mask[2] = 0;
            }
            if (cbLen->currentIndex() == 0)
                o.mask[3] = 0;
        }
    }
    // Kept apart from byteCount, because "Any CMD" stores a count of 0 and its size could not be
    // recovered from that.
    f |= quint16(size << F::kDataSizeShift);
    o.flagWord = f;
}

// Reads the flag word first to choose between raw, reply and request, then selects direction and
// command before the data, because their handlers set the data fields to XX.
void DP_AUX_TrigObjWidget::loadFrom(const DP_AUX_TrigObj& o) {
    using F = DP_AUX_TrigObj;
    const quint16 f = o.flagWord;
    const int n = o.byteCount;
    const quint8* v = o.value;
    const quint8* m = o.mask;
    setDataArea(false);
    editAddr->hide();
    int e = 0;
    if (f & F::RawCondition) {
        cbTxRx->setCurrentIndex((f & F::ShownAsRequest) ? 0 : 1);
        for (int k = std::max(0, cbDataSize->currentIndex()); k < kFields; ++k)
            edit[k]->setText(QStringLiteral("XX"));
        cbCustome->setChecked(true);
        // setChecked sends no clicked signal; without this call the size list would not reach the
        // raw sizes.
        on_cbCustome_clicked(true);
        const int size = std::min(f >> F::kDataSizeShift, kMaxRawSize);
        selectClamped(cbDataSize, size);
        // The raw bytes are shown as the store reads them back: whole.
        for (int k = 0; k < size; ++k)
            edit[k]->setText(hex(v[k], 2));
    } else if (!(f & F::ShownAsRequest)) {
        cbTxRx->setCurrentIndex(1);
        int item = 0;
        for (int i = 0; i < kReplyCount; ++i)
            if (replyCode(i) == v[0])
                item = i;
        // Code 0 matches items 0 and 4 and the loop keeps the later one, so the stored kind
        // decides whether it is the AUX reply after all.
        if (item == kFirstI2CReply && !o.i2cReply)
            item = 0;
        cbCmd->setCurrentIndex(item);
        setShown<QWidget>(true, {lbDataB, cbDataSize, lbDSize});
        lbDataB->setEnabled(true);
        cbDataSize->setEnabled(true);
        for (int k = 0; k < kShownFields; ++k)
            showField(k, v[1 + k], m[1 + k]);
        for (int k = kShownFields; k < kFields; ++k)
            edit[k]->setText(QStringLiteral("XX"));
        // The count includes the reply byte. A count of 0 gives -1 and selects nothing.
        selectClamped(cbDataSize, n - 1);
        e = cbDataSize->currentIndex();
    } else {
        cbTxRx->setCurrentIndex(0);
        // "Any CMD" and "I2C Write" share the byte 00: the count and the
        // flag word tell them apart.
        if ((f & F::CommandItem0) && n == 0) {
            cbCmd->setCurrentIndex(AnyCmd);
        } else {
            for (int i = 1; i < kRequestCount; ++i)
                if (requestByte(i) == v[0])
                    cbCmd->setCurrentIndex(i);
            // An exact comparison fails once a native request has address bits in its low nibble:
            // 86 is a write to 0x6xxxx, so just the high nibble is tested.
            if ((v[0] & 0xF0) == 0x80)
                cbCmd->setCurrentIndex(NativeWrite);
            else if ((v[0] & 0xF0) == 0x90)
                cbCmd->setCurrentIndex(NativeRead);
        }
        const int item = cbCmd->currentIndex();
        const bool native = item >= NativeWrite;
        const quint32 a = quint32(v[0] & 0x0F) << 16 | quint32(v[1]) << 8 | v[2];
        const int row = m_addresses.indexOf(a);
        // indexOf gives -1 for an address outside the table. A native request then switches to
        // "Customize" and shows the address as text.
        if (row >= 0) {
            cbAddr->setCurrentIndex(row + 1);
            // Written here too, because selecting the entry that is already current would not run
            // the handler that sets it.
            editAddr->setText(hex(a, 5));
        } else if (native) {
            cbAddr->setCurrentIndex(m_iCustomize);
            editAddr->setText(hex(a, 5));
            editAddr->setEnabled(true);
            editAddr->show();
        }
        if (m[3] == 0)
            cbLen->setCurrentIndex(0);
        // Data begins after four bytes in a native request and after one in the others.
        const int h = native ? kNativeHeader : 1;
        if (native) {
            cbDataSize->hide();
            // A count of 7 selects position 3, which is 3 bytes; a count of 4 selects "Any
            // length".
            selectClamped(cbLen, std::max(0, n - kNativeHeader));
            e = cbLen->currentIndex();
        } else if (item == AnyCmd) {
            // No data is compared; the size the form held is kept.
            selectClamped(cbDataSize, f >> F::kDataSizeShift);
        } else {
            selectClamped(cbDataSize, std::max(0, n - 1));
            e = cbDataSize->currentIndex();
        }
        for (int k = 0; k < kShownFields; ++k)
            showField(k, v[h + k], m[h + k]);
        for (int k = kShownFields; k < kFields; ++k)
            edit[k]->setText(QStringLiteral("XX"));
        // Has to follow the lookup above, which has picked an entry for the address bytes although
        // their masks say they are not compared.
        if (m[1] == 0 && m[2] == 0)
            cbAddr->setCurrentIndex(0);
    }
    // A list without a selection gives -1, which is taken as no field to enable.
    enableFields(std::max(0, e));
    hideHelpers();
}

// Selecting direction or command can enable data fields, so they are disabled after both.
void DP_AUX_TrigObjWidget::clearFields() {
    cbTxRx->setCurrentIndex(0);
    cbCmd->setCurrentIndex(AnyCmd);
    setDataArea(false);
}

bool DP_AUX_TrigObjWidget::requestMode() const {
    return cbTxRx->currentIndex() == 0;
}
