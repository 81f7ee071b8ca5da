#pragma once
// The one-line search bar of an LA window and its two pop-ups: the options
// (kind, case, expression, operator, multi-column logic, separator) and the
// column choice. The bar writes the handler's options and announces requests;
// the handler searches.
#include "engine/la/decode/AdvSearch.h"
#include "widgets/foundation/FormControls.h"

#include <QPointer>
#include <QWidget>

class QAbstractItemModel;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class AdvSearchWidget : public QWidget, public AdvSearchPanel {
    Q_OBJECT
public:
    AdvSearchWidget(SEARCH_OPTION* option, QWidget* parent = nullptr);

    // The handler's createWidget: a bar on the handler's options, wired to it.
    static AdvSearchWidget* createFor(AdvSearchHandler* handler, QWidget* parent);

    void setSearchModel(QAbstractItemModel* model) override;
    void searchStarted() override;
    void searchFinished(bool found) override;
    void setProgress(const QString& text, int percent) override;
    void setMatchIndex(int index, int count) override;
    void retranslate() override;
    void focusSearchText() override;

    // From the pop-ups.
    void setSearchOption(qint32 kind, qint32 flags, char separator);
    void setColumnMask(quint64 mask);

    const SEARCH_OPTION* option() const { return m_option; }
    bool isSearching() const { return m_searching; }

signals:
    void sig_UpdateSearchOption();
    void sig_ForceStopSearch();
    void sig_StartSearch(bool fUpward);
    void sig_JpToSearch(int iIndex);

public slots:
    void on_bnSearchSetting_clicked();
    void on_bnSearchUp_clicked();
    void on_bnSearchDown_clicked();
    void on_cbSearchCol_activated(int index);
    void on_bnCancel_clicked();
    void on_edText1_textChanged(QString arg1);
    void on_edText2_textChanged(QString arg1);
    void on_spSearchIndex_valueChanged(int arg1);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void translateForm();
    void fillColumns();
    void updateSearchUi();
    QPixmap optionBadge(bool caseSense, bool regExp) const;
    // Copies the entries into the options; false: nothing to search for, or
    // an entry too long for the text area (that entry is marked).
    bool fetchSearchText();
    void setEntryStyle(bool found);
    void startRequest(bool upward);
    // One pop-up at a time: a new one replaces the one still open.
    void showPopup(class SearchPopup* pop, QWidget* under);

    SEARCH_OPTION* m_option;
    QPointer<SearchPopup> m_popup;
    QAbstractItemModel* m_model = nullptr;
    bool m_updating = false;
    bool m_searching = false;

    QToolButton* m_bnSearchSetting;
    QWidget* m_wdProgress;
    QProgressBar* m_pbProgress;
    QToolButton* m_bnCancel;
    QWidget* m_wdInput;
    QComboBox* m_cbSearchCol;
    QLabel* m_lbTextLead;
    QLineEdit* m_edText1;
    QLabel* m_lbTextMid;
    QLineEdit* m_edText2;
    QLabel* m_lbTextOption;
    QToolButton* m_bnSearchUp;
    QToolButton* m_bnSearchDown;
    QSpinBox* m_spSearchIndex;
};

// The pop-ups close on Escape, on a click outside them, and once neither
// they nor a widget inside them has the focus (checked when the mouse leaves,
// on focus loss and every 300 ms after).
class SearchPopup : public QWidget {
    Q_OBJECT
public:
    explicit SearchPopup(AdvSearchWidget* bar);

public slots:
    void on_ExitCheckTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    AdvSearchWidget* m_bar;
    QTimer* m_exitCheck;
    bool m_updating = true;
};

class SearchOptionWidget : public SearchPopup {
    Q_OBJECT
public:
    SearchOptionWidget(qint32 kind, qint32 flags, char separator, AdvSearchWidget* bar);
    void updateOptions(bool apply);

public slots:
    void on_raTextComp_clicked();
    void on_raValueComp_clicked();
    void on_ckRegExp_clicked();
    void on_ckCaseSense_clicked();
    void on_cbTextComp_currentIndexChanged(int index);
    void on_cbValueComp_currentIndexChanged(int index);
    void on_cbSep_currentIndexChanged(int index);
    void on_ckMultiCol_clicked();
    void on_cbColLogic_currentIndexChanged(int index);

private:
    void applyIfIdle();

    bool m_multiColumn = true;
    QRadioButton* m_raTextComp;
    QComboBox* m_cbTextComp;
    QCheckBox* m_ckRegExp;
    QCheckBox* m_ckCaseSense;
    QRadioButton* m_raValueComp;
    QComboBox* m_cbValueComp;
    QCheckBox* m_ckMultiCol;
    QLabel* m_lbColLogic;
    QComboBox* m_cbColLogic;
    QLabel* m_lbSep;
    QComboBox* m_cbSep;
};

class SearchColSelWidget : public SearchPopup {
    Q_OBJECT
public:
    SearchColSelWidget(const QStringList& columns, quint64 mask, AdvSearchWidget* bar);
    void fillColumns(const QStringList& columns, quint64 mask);
    void updateParentCheckState();
    void applyColumnMask();
    QTreeWidget* tree() const { return m_tree; }

public slots:
    void on_TreeItemChanged(QTreeWidgetItem* pItem, int iCol);

private:
    QTreeWidget* m_tree;
};
