#include "widgets/la/decode/LaMeasRptItemDelegate.h"

#include "engine/la/decode/LaMeasReport.h"
#include "widgets/resources/WindowIcons.h"

#include <QComboBox>
#include <QIcon>

bool LaMeasRptItemDelegate::s_openPopup = true;

QVariant measReportIcon(int which) {
    initWindowIconResources();
    static const QIcon la(QStringLiteral(":icon/res/VAV_LARpt.png"));
    static const QIcon scope(QStringLiteral(":icon/res/MSO_DS_SIG.png"));
    if (which == 1)
        return la;
    if (which == 2)
        return scope;
    return QVariant();
}

LaMeasRptItemDelegate::LaMeasRptItemDelegate(LaMeasReport* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {
    LaMeasReport::setIconFactory(&measReportIcon);
}

QWidget* LaMeasRptItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    m_model->setEditingCell(index.row(), index.column());
    auto* box = new QComboBox(parent);
    for (const LaMeasReport::EditorItem& item : m_model->editorItems(index.row(), index.column())) {
        const QVariant icon = measReportIcon(item.icon);
        if (icon.isValid())
            box->addItem(icon.value<QIcon>(), item.text, item.code);
        else
            box->addItem(item.text, item.code);
    }
    return box;
}

void LaMeasRptItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    const QVariant value = index.data(LaMeasReport::EditValueRole);
    const int at = box->findData(value.toInt(), Qt::UserRole);
    box->blockSignals(true);
    if (at >= 0)
        box->setCurrentIndex(at);
    box->blockSignals(false);
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LaMeasRptItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
    if (s_openPopup)
        box->showPopup();
}

void LaMeasRptItemDelegate::on_ComboBoxIndexChanged(int) {
    auto* box = qobject_cast<QWidget*>(sender());
    if (!box)
        return;
    emit commitData(box);
    emit closeEditor(box);
}

void LaMeasRptItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                         const QModelIndex& index) const {
    m_model->setEditingCell(-1, -1);
    auto* box = qobject_cast<QComboBox*>(editor);
    if (box && box->currentIndex() >= 0)
        m_model->setData(index, box->currentData(), Qt::EditRole);
}
