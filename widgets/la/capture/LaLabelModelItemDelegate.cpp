/*
 * Turns the view's labels into table rows and lets the user edit a row's trigger condition in
 * place. Channel rows get a pop-up menu whose choice on_MenuClicked writes straight to the model.
 * Bus and protocol rows get a line edit, whose text travels through commitData and the view to
 * setModelData. Both ways end with closeEditor, on which the view lets go of the editor.
 */
#include "widgets/la/capture/LaLabelModelItemDelegate.h"
#include "engine/la/decode/LaCaptureSession.h"

#include "engine/la/capture/LaTrigCondition.h"
#include "widgets/la/capture/LaChannelTrigger.h"
#include "widgets/waveform/WaveformArea.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTimer>

QVector<LaLabelRow> labelRowsOfView(WaveformArea* view) {
    QVector<LaLabelRow> rows;
    if (!view)
        return rows;
    const LaLabelTable& labels = view->labelTable();
    // Skipped kinds leave no gap in the result, so a position in rows can differ from the label's
    // index i. The decoder's channels must be asked for with i, the index in the label table.
    for (int i = 0; i < labels.count(); ++i) {
        const CHINFO& r = labels.row(i);
        LaLabelRow row;
        row.kind = r.iLabelType;
        row.name = labelName(r);
        const qint32* ch = nullptr;
        int n = 0;
        if (r.iLabelType == LABEL_CHANNEL || r.iLabelType == LABEL_BUS) {
            ch = r.piChList;
            n = r.iChCount;
        } else if (r.iLabelType == LABEL_PROTOCOL) {
            ch = view->session().decoderChannels(i, &n);
        } else {
            continue;
        }
        // A null channel list gives a row without channels rather than dropping the row, whatever
        // count came with it.
        for (int k = 0; ch && k < n; ++k)
            row.channels << ch[k];
        rows << row;
    }
    return rows;
}

LaLabelModelItemDelegate::LaLabelModelItemDelegate(LaLabelModel* model, QTableView* view, QObject* parent)
    : QStyledItemDelegate(parent), m_pModel(model), m_pView(view), m_pParent(parent) {}

void LaLabelModelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QRect R = option.rect;
    const QRect textRect = R.adjusted(5, 0, 0, 0);
    const int kind = index.data(LaLabelModel::KindRole).toInt();
    // Kind 0 is a single channel; every other kind counts as a bus here and gets the bold name,
    // the darker background and a textual value.
    const bool bus = kind != 0;

    QBrush background(QColor(200, 229, 255).darker(90));
    if (option.state & QStyle::State_Selected) {
        const QPalette::ColorGroup cg =
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        background = option.palette.brush(cg, QPalette::Highlight);
    }
    if (bus && background.color().isValid())
        background = QBrush(background.color().darker(110));
    // The view paints its cells with one shared painter, so the font set below must not leak into
    // the next cell.
    painter->save();
    painter->fillRect(R, background);

    if (index.column() != LaLabelModel::ValueColumn) {
        QFont f = option.font;
        f.setBold(bus);
        painter->setFont(f);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    } else if (!bus) {
        QVector<int> codes;
        for (const QVariant& v : index.data(LaLabelModel::ConditionRole).toList())
            codes << v.toInt();
        const QPixmap strip = LaChannelTrigger::conditionStrip(codes);
        // The strip is centred vertically: in a row 30 pixels high, a strip of 12 starts 9 pixels
        // below the top.
        if (!strip.isNull())
            painter->drawPixmap(R.left() + 5, R.top() + (R.height() - strip.height()) / 2, strip);
    } else {
        painter->setFont(option.font);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(LaLabelModel::ValueTextRole).toString());
    }
    painter->restore();
}

QWidget* LaLabelModelItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const {
    if (index.column() != LaLabelModel::ValueColumn)
        return nullptr;
    // createEditor is const, but the connections and the closeEditor signal need a non-const
    // delegate.
    auto* self = const_cast<LaLabelModelItemDelegate*>(this);
    const int kind = index.data(LaLabelModel::KindRole).toInt();
    if (kind == 0) {
        auto* menu = new QMenu(parent);
        for (int k = 0; k < kTrigCodeCount; ++k) {
            QAction* a = menu->addAction(QIcon(LaChannelTrigger::menuIcon(k)), trigCodeText(k));
            // Row and code travel together in the action, so the choice reaches the row the menu
            // was opened for without asking the view's current index. Row 3 with code 4 gives 772,
            // which on_MenuClicked splits into 772 >> 8 = 3 and 772 & 0xFF = 4. The codes must
            // therefore stay below 256.
            a->setData(index.row() << 8 | k);
        }
        connect(menu, &QMenu::triggered, self, &LaLabelModelItemDelegate::on_MenuClicked);
        // A menu closed without a choice ends the edit too; after a choice
        // the editor is already closed and this does nothing.
        QPointer<QMenu> guard(menu);
        // The zero timer puts the close off until control is back in the event loop, so a choice
        // made by the same click is handled first. The guard turns null if the menu is deleted in
        // the meantime.
        connect(menu, &QMenu::aboutToHide, self, [self, guard] {
            QTimer::singleShot(0, self, [self, guard] {
                if (guard)
                    emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
            });
        });
        return menu;
    }
    if (kind == 1 || kind == 2) {
        auto* edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::editingFinished, self, &LaLabelModelItemDelegate::on_EditFinished);
        connect(edit, &QLineEdit::returnPressed, self, &LaLabelModelItemDelegate::on_EditFinished);
        return edit;
    }
    return nullptr;
}

void LaLabelModelItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const int kind = index.data(LaLabelModel::KindRole).toInt();
    if (auto* menu = qobject_cast<QMenu*>(editor); menu && kind == 0) {
        menu->adjustSize();
        if (m_pView) {
            // Below the cell, on the screen.
            const QRect cell = m_pView->visualRect(index);
            // The menu is a window of its own and is placed in screen coordinates, whereas
            // visualRect is relative to the viewport; hence the mapping through the viewport and
            // not through the view.
            menu->move(m_pView->viewport()->mapToGlobal(cell.bottomLeft()));
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(index.data(LaLabelModel::ValueTextRole).toString());
        edit->setToolTip(LaLabelModel::syntaxText());
    }
}

void LaLabelModelItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
    const int kind = index.data(LaLabelModel::KindRole).toInt();
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // Menus fall through here without effect, since on_MenuClicked has already stored their
    // choice. The text is handed over as typed; interpreting it is left to the model's setData.
    if ((kind == 1 || kind == 2) && edit && model)
        model->setData(index, edit->text(), Qt::EditRole);
}

void LaLabelModelItemDelegate::on_MenuClicked(QAction* pAction) {
    if (!pAction || !m_pModel)
        return;
    const int a = pAction->data().toInt();
    m_pModel->setData(m_pModel->index(a >> 8, LaLabelModel::ValueColumn), a & 0xFF, Qt::EditRole);
    // The sender is the menu itself, which is the editor the view knows for this cell, so
    // closeEditor has to name it.
    if (auto* menu = qobject_cast<QWidget*>(sender()))
        emit closeEditor(menu, QAbstractItemDelegate::NoHint);
}

void LaLabelModelItemDelegate::on_EditFinished() {
    auto* editor = qobject_cast<QWidget*>(sender());
    if (!editor)
        return;
    // The order matters: commitData makes the view call setModelData while the editor still
    // exists, and closeEditor then releases it. Closing first would lose the typed text.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
