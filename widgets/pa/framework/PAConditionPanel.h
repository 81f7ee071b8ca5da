#pragma once
// A filter panel whose blob holds up to eight conditions as pairs of list
// indexes (a frame or message kind and a command) after its "Show" byte and
// condition count: the condition table, the Show / Hide choice and a working
// copy of the conditions that Apply writes into the filter. A protocol's
// panel builds its form, sets up the table with its column titles, names
// the entries of its lists and runs its own editor for a new condition.
#include "widgets/pa/framework/PAFormPage.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/TriggerResources.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <cstddef>
#include <cstring>

template <class Form, class Filter, class Blob, qint32 (Blob::*Lists)[8], qint32 (Blob::*Commands)[8]>
class cPAConditionPanel : public cPAFilterPanel<Form, Filter> {
public:
    static constexpr int kMaxConditions = 8;

    void doFilterClear() override {
        m_work.showMode = 0;
        m_work.conditionCount = 0;
        if (this->m_filter) {
            Blob& blob = this->m_filter->blob();
            blob.conditionCount = 0;
            setEnableByte(blob, 0);
        }
        this->m_changed = false;
        m_hide->setChecked(true);
        refreshConditionList();
    }
    void doFilterUpdate2UI() override {
        takeBlob();
        this->m_changed = false;
    }

    void refreshConditionList() {
        m_model->setRowCount(0);
        const int count = qBound(0, m_work.conditionCount, kMaxConditions);
        for (int i = 0; i < count; ++i)
            if (isListed(i))
                m_model->appendRow(
                    {cell(listText((m_work.*Lists)[i])), cell(commandText((m_work.*Commands)[i]))});
        updateButtons();
    }

    QStandardItemModel* model() const { return m_model; }
    const Blob& workingCopy() const { return m_work; }

protected:
    cPAConditionPanel(Filter* filter, QWidget* parent)
        : cPAFilterPanel<Form, Filter>(filter, filter, parent) {
        initMainIconResources();
        initTriggerResources();
        std::memset(&m_work, 0, sizeof m_work);
    }

    // After the form is set up: the table's two columns and the blob shown.
    void setUpConditions(const QString& listTitle, const QString& commandTitle) {
        // Kept by pointer: the panel's virtual functions are made where the
        // form's class is not known.
        m_show = this->m_ui->raShow;
        m_hide = this->m_ui->raHide;
        m_add = this->m_ui->bnAddCondition;
        m_delete = this->m_ui->bnDelete;
        m_table = this->m_ui->tbCondition;
        m_model = new QStandardItemModel(0, 2, this);
        m_model->setHorizontalHeaderLabels({listTitle, commandTitle});
        m_table->setModel(m_model);
        m_table->verticalHeader()->hide();
        QObject::connect(m_hide, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
        QObject::connect(m_show, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
        takeBlob();
    }

    virtual QString listText(int index) const = 0;
    virtual QString commandText(int index) const = 0;
    // Whether stored condition i has a row in the table.
    virtual bool isListed(int i) const {
        Q_UNUSED(i);
        return true;
    }

    // A condition from the editor, while there is room.
    void addCondition(int list, int command) {
        if (m_work.conditionCount >= kMaxConditions)
            return;
        (m_work.*Lists)[m_work.conditionCount] = list;
        (m_work.*Commands)[m_work.conditionCount] = command;
        ++m_work.conditionCount;
        refreshConditionList();
        this->On_WidgetChange();
    }
    bool hasRoom() const { return m_work.conditionCount < kMaxConditions; }

    // The condition of the table's current row goes.
    void deleteCurrentCondition() {
        const QModelIndex current = m_table->currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        if (row < 0)
            return;
        // The table may skip stored conditions: find the one of the row.
        int stored = -1;
        for (int i = 0, listed = 0; i < m_work.conditionCount; ++i) {
            if (!isListed(i))
                continue;
            if (listed++ == row) {
                stored = i;
                break;
            }
        }
        if (stored < 0)
            return;
        m_model->removeRow(row);
        for (int i = stored; i + 1 < m_work.conditionCount; ++i) {
            (m_work.*Lists)[i] = (m_work.*Lists)[i + 1];
            (m_work.*Commands)[i] = (m_work.*Commands)[i + 1];
        }
        --m_work.conditionCount;
        updateButtons();
        this->On_WidgetChange();
    }

    // The working copy's conditions and the Show choice into the filter,
    // which is switched on; its size, enable byte and unused block stay.
    bool applyFilter() override {
        Blob& blob = this->m_filter->blob();
        std::memcpy(reinterpret_cast<quint8*>(&blob) + kPanelBytes,
                    reinterpret_cast<const quint8*>(&m_work) + kPanelBytes, sizeof blob - kPanelBytes);
        std::memcpy(&m_work, &blob, kPanelBytes);
        blob.showMode = m_show->isChecked() ? 1 : 0;
        setEnableByte(blob, 1);
        return true;
    }

    Blob m_work;

private:
    static constexpr int kPanelBytes = offsetof(Blob, showMode);

    static void setEnableByte(Blob& blob, quint8 value) {
        reinterpret_cast<quint8*>(&blob)[offsetof(Blob, header) + offsetof(PAFilterHeader, enable)] = value;
    }
    static QStandardItem* cell(const QString& text) {
        auto* item = new QStandardItem(text);
        item->setEditable(false);
        return item;
    }

    void takeBlob() {
        if (this->m_filter)
            std::memcpy(&m_work, &this->m_filter->blob(), sizeof m_work);
        // A blob from a file may hold any count; the arrays hold eight.
        m_work.conditionCount = qBound(0, m_work.conditionCount, kMaxConditions);
        const bool show = m_work.showMode != 0;
        m_show->setChecked(show);
        m_hide->setChecked(!show);
        refreshConditionList();
    }
    void updateButtons() {
        m_add->setEnabled(m_work.conditionCount < kMaxConditions);
        m_delete->setEnabled(m_work.conditionCount > 0);
    }

    QStandardItemModel* m_model = nullptr;
    QRadioButton* m_show = nullptr;
    QRadioButton* m_hide = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QTableView* m_table = nullptr;
};
