/*
 * Presents trigger labels as a three-column table over a private copy of a trigger program, and
 * works on the words of one stage of it. Reads decode those words into texts and condition codes
 * on demand, so nothing derived is cached. Edits arrive through setData and change only the
 * private copy; the caller's program stays as it was until storeValues is called. For buses,
 * reading and writing must keep the same bit order: the last channel of a label sits at pattern
 * position 0.
 */
#include "engine/la/capture/LaLabelModel.h"

#include "engine/foundation/Formatting.h"
#include "engine/la/capture/LaTrigCondition.h"
#include "engine/triggers/LaTrigSetting.h"
#include "engine/triggers/TrigPattern.h"
#include "engine/triggers/TrigPatternText.h"

#include <QtEndian>
#include <cstring>

namespace {

// First words of two 16-word groups indexed by stage: stage 3 keeps its channel levels in word 67
// and the matching mask in word 83.
enum { kValueWord = 64, kMaskWord = 80 };

// Guards both the word index and the shift 1u << ch, so it has to be asked before either is used.
// Passing channel 0 tests the stage alone.
bool stageBit(int stage, int ch) {
    return stage >= 0 && stage < 16 && ch >= 0 && ch < kTrigStageChannels;
}

} // namespace

LaLabelModel::LaLabelModel(const QVector<LaLabelRow>& rows, const LA_TRIG_SETTING* block, int stage,
                           QObject* parent)
    : QAbstractTableModel(parent), m_iStage(stage) {
    if (block)
        m_block = *block;
    else
        fillDefaultBlock(&m_block);
    // A dropped row moves the later ones up, so table rows need not match the caller's indices: of
    // kinds 1, 5, 0 the last becomes row 1.
    for (const LaLabelRow& r : rows)
        if (r.kind >= 0 && r.kind <= 2)
            m_rows << r;
}

void LaLabelModel::fillDefaultBlock(LA_TRIG_SETTING* block) {
    if (!block)
        return;
    initEmptyTriggerSetting(block);
}

QString LaLabelModel::syntaxText() {
    return tr("Syntax:\r\n\tnnh for Hexadecimal.\r\n\tnno for Octal.\r\n\tnnb for Binary.\r\n\tnn  for "
              "Decimal.\r\n\t'a'  for ASCII.\r\nType X for don't care in Hexadecimal and Binary formats.");
}

// Replaces the whole copy, including edits not yet stored; a null block leaves everything as it
// is.
void LaLabelModel::setBlock(const LA_TRIG_SETTING* block) {
    if (!block)
        return;
    emit layoutAboutToBeChanged();
    m_block = *block;
    emit layoutChanged();
}

void LaLabelModel::storeValues(LA_TRIG_SETTING* block) const {
    if (!block || m_iStage < 0 || m_iStage >= 16)
        return;
    // Each base starts a group of 16 words, one per stage: stage 5 copies words 69, 85, 101 and
    // 117.
    for (int base : {64, 80, 96, 112})
        block->words[base + m_iStage] = m_block.words[base + m_iStage];
}

// Resets the entire copy, not just the model's stage.
void LaLabelModel::resetDefaults() {
    emit layoutAboutToBeChanged();
    fillDefaultBlock(&m_block);
    emit layoutChanged();
}

QString LaLabelModel::channelText(int row) const {
    if (row < 0 || row >= m_rows.size())
        return QString();
    const QVector<qint32>& ch = m_rows[row].channels;
    const int n = ch.size();
    if (n == 0)
        return QString();
    if (n == 1)
        return channelName(ch[0]);
    // The two ends fix the direction, then every channel must follow in steps of one. Channels
    // 0,1,2,3 give the names of 3 and 0 joined by a colon; 0,2,5 fail at the second and are listed
    // as 5,2,0. The sum is 64-bit so that extreme channel numbers can't overflow.
    const int step = ch[n - 1] < ch[0] ? -1 : 1;
    bool run = true;
    for (int i = 1; i < n && run; ++i)
        run = qint64(ch[i]) == qint64(ch[0]) + qint64(i) * step;
    if (run)
        return QStringLiteral("%1:%2").arg(channelName(ch[n - 1]), channelName(ch[0]));
    QStringList names;
    for (int i = n - 1; i >= 0; --i)
        names << channelName(ch[i]);
    return names.join(QLatin1Char(','));
}

QString LaLabelModel::valueText(int row) const {
    if (row < 0 || row >= m_rows.size())
        return QString();
    const QVector<qint32>& ch = m_rows[row].channels;
    const int n = qMin(int(ch.size()), kMaxPatternChannels);
    if (n == 0)
        return QString();
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    p.bitCount = n;
    const quint16 value = stageBit(m_iStage, 0) ? m_block.words[kValueWord + m_iStage] : 0;
    const quint16 mask = stageBit(m_iStage, 0) ? m_block.words[kMaskWord + m_iStage] : 0;
    // Channels 0,1,2 with mask 101 and value 100 (binary) give the characters 1, X, 0. A channel
    // without a stage bit gets b = 0 and therefore reads as X.
    for (int j = 0; j < n; ++j) {
        const int c = ch[n - 1 - j];
        const quint16 b = stageBit(m_iStage, c) ? quint16(1u << c) : 0;
        p.bits[j] = (mask & b) ? ((value & b) ? '1' : '0') : 'X';
    }
    char text[kMaxPatternChannels + 2];
    patternToText(p, text, 16);
    return QString::fromLatin1(text);
}

QVector<int> LaLabelModel::conditionCodes(int row) const {
    QVector<int> codes;
    if (row < 0 || row >= m_rows.size())
        return codes;
    for (qint32 c : m_rows[row].channels)
        codes << trigCodeEdgesFirst(m_block.words, m_iStage, c);
    return codes;
}

int LaLabelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int LaLabelModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant LaLabelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case LabelColumn:
        return tr("Label");
    case ChannelColumn:
        return tr("Channel");
    case ValueColumn:
        return tr("Value");
    default:
        return QVariant();
    }
}

QVariant LaLabelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int row = index.row();
    const LaLabelRow& r = m_rows[row];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == LabelColumn)
            return r.name;
        if (index.column() == ChannelColumn)
            return channelText(row);
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == ValueColumn && r.kind != 0)
            return syntaxText();
        return QVariant();
    case KindRole:
        return r.kind;
    case ValueTextRole:
        return valueText(row);
    case ConditionRole: {
        QVariantList codes;
        for (int c : conditionCodes(row))
            codes << c;
        return codes;
    }
    default:
        return QVariant();
    }
}

bool LaLabelModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    const LaLabelRow& r = m_rows[index.row()];
    quint16* w = m_block.words;
    if (r.kind == 0) {
        bool ok = false;
        const int code = value.toInt(&ok);
        // A row without channels yields -1, which stageBit rejects below.
        const int c = r.channels.value(0, -1);
        // A channel without a bit in the stage words has nothing to set, and
        // its edge must not clear the edge another channel holds.
        if (!ok || code < 0 || code >= kTrigCodeCount || !stageBit(m_iStage, c))
            return false;
        // Clearing has to come before setTrigCode, or it would wipe the edge just set.
        if (isTrigEdgeCode(code))
            clearTrigStageEdges(w, m_iStage);
        setTrigCode(w, m_iStage, c, code);
    } else {
        const int n = qMin(int(r.channels.size()), kMaxPatternChannels);
        if (n > 0 && stageBit(m_iStage, 0)) {
            TrigPattern p;
            std::memset(&p, 0, sizeof p);
            // Positions that the parser doesn't write stay don't care.
            std::memset(p.bits, 'X', sizeof p.bits);
            p.bitCount = n;
            patternFromText(&p, value.toString().toUtf8().constData(), 0);
            for (int j = 0; j < n; ++j) {
                const int c = r.channels[j];
                if (!stageBit(m_iStage, c))
                    continue;
                const quint16 b = quint16(1u << c);
                const char bit = p.bits[n - 1 - j];
                // Both bits are cleared first so that no old level survives. X leaves them clear,
                // 0 sets the mask alone, 1 sets mask and value: for channels 4,5 and pattern 1X,
                // channel 5 gets 0x20 in both words and channel 4 is masked out.
                w[kMaskWord + m_iStage] &= quint16(~b);
                w[kValueWord + m_iStage] &= quint16(~b);
                if (bit != 'X')
                    w[kMaskWord + m_iStage] |= b;
                if (bit == '1')
                    w[kValueWord + m_iStage] |= b;
            }
        }
    }
    emit dataChanged(index, this->index(m_rows.size() - 1, ValueColumn));
    return true;
}

Qt::ItemFlags LaLabelModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == ValueColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
