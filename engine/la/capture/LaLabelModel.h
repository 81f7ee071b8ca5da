#pragma once
// The label table of the single-level trigger: one row per label of the
// waveform view (single channel, bus or protocol label) over the model's own
// copy of the 256-byte trigger program. A channel row takes a condition code,
// a bus or protocol row a value text that becomes a level pattern on its
// channels; storeValues writes the edited stage back.
#include "engine/triggerblock/TriggerBlock.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// One label as the table shows it. The channel numbers are copied, so the
// table stays sound whatever the view does with its labels meanwhile.
struct LaLabelRow {
    qint32 kind = 0; // 0 single channel, 1 bus, 2 protocol label
    QVector<qint32> channels;
    QString name;
};

class LaLabelModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = 257,
        ValueTextRole = 258,
        // The codes of the row's channels in channel order, edges tested
        // first (a QVariantList of int); the delegate draws them as icons.
        ConditionRole = 259,
    };
    enum Column { LabelColumn = 0, ChannelColumn = 1, ValueColumn = 2 };
    static constexpr int kMaxPatternChannels = 64;

    // Rows of other kinds than 0, 1 and 2 are left out.
    LaLabelModel(const QVector<LaLabelRow>& rows, const LA_TRIG_SETTING* block, int stage,
                 QObject* parent = nullptr);

    void setBlock(const LA_TRIG_SETTING* block);
    // Copies the four words of the model's stage into block; others stay.
    void storeValues(LA_TRIG_SETTING* block) const;
    void resetDefaults();
    const LA_TRIG_SETTING& block() const { return m_block; }
    int stage() const { return m_iStage; }
    const LaLabelRow& labelRow(int row) const { return m_rows.at(row); }

    // The default program of the single-level trigger's editors: all zero,
    // bit 63 of the 64-bit word at byte 4, bytes 52..115 all ones.
    static void fillDefaultBlock(LA_TRIG_SETTING* block);
    static QString syntaxText();

    QString channelText(int row) const;
    QString valueText(int row) const;
    QVector<int> conditionCodes(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void sig_EditTriggered(QModelIndex index);

private:
    LA_TRIG_SETTING m_block;
    int m_iStage = 0;
    QVector<LaLabelRow> m_rows;
};
