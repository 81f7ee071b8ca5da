#pragma once
// The strip above a record list: title picture, navigation around the entry
// number box, bookmark buttons and the save button. Its buttons only emit
// signals; the record list drives it through total, current and enabling.
#include <QWidget>

class QFontMetrics;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

class cRecordListToolbar : public QWidget {
    Q_OBJECT
public:
    explicit cRecordListToolbar(QWidget* parent = nullptr);
    ~cRecordListToolbar() override;

    void setTotal(int n);
    int total() const { return m_total; }
    void setCurrent(int n);
    void setAllEnabled(bool b);
    void setTopEnabled(bool b);
    void setBottomEnabled(bool b);
    void setPreviousEnabled(bool b);
    void setNextEnabled(bool b);
    void setAddBMKEnabled(bool b);
    void setDelBMKEnabled(bool b);
    void setAddAllBMKEnabled(bool b);
    void setDelAllBMKEnabled(bool b);
    void setSaveRptListEnabled(bool b);
    // Bookmark lists offer neither "Add Bookmark" nor "Bookmark All".
    void hideAddButtons();
    void setTitlePicture(int kind);
    // The width the box takes for a text: at least four digits, one more than the text.
    void fitNumberBox(const QString& text);

    // The form's widgets, by their object names.
    QLabel* m_Title = nullptr;
    QToolButton* m_btnTop = nullptr;
    QToolButton* m_btnPrevious = nullptr;
    QLineEdit* m_currRec = nullptr;
    QLabel* m_totalRec = nullptr;
    QToolButton* m_btnNext = nullptr;
    QToolButton* m_btnBottom = nullptr;
    QToolButton* m_btnAddBMK = nullptr;
    QToolButton* m_btnDelBMK = nullptr;
    QToolButton* m_btnAddAllBMK = nullptr;
    QToolButton* m_btnDelAllBMK = nullptr;
    QToolButton* m_btnSaveRptList = nullptr;

signals:
    void sigClickTop();
    void sigClickBottom();
    void sigClickPrevious();
    void sigClickNext();
    void sigTextEdited(const QString& txt);
    void sigClickAddBMK();
    void sigClickDelBMK();
    void sigClickAddAllBMK();
    void sigClickDelAllBMK();
    void sigClickSaveRptList();

public slots:
    void onClickTop() { emit sigClickTop(); }
    void onClickBottom() { emit sigClickBottom(); }
    void onClickPrevious() { emit sigClickPrevious(); }
    void onClickNext() { emit sigClickNext(); }
    void onTextEdited(QString txt);

private slots:
    void on_m_btnDelBMK_clicked() { emit sigClickDelBMK(); }
    void on_m_btnAddBMK_clicked() { emit sigClickAddBMK(); }
    void on_m_btnDelAllBMK_clicked() { emit sigClickDelAllBMK(); }
    void on_m_btnAddAllBMK_clicked() { emit sigClickAddAllBMK(); }
    void on_m_btnSaveRptList_clicked() { emit sigClickSaveRptList(); }

protected:
    void changeEvent(QEvent* e) override;

private:
    void setupForm();
    void applyToolTips();
    QToolButton* addButton(QHBoxLayout* box, const char* name, const char* icon);

    QFontMetrics* m_metrics = nullptr;
    int m_total = 0;
};
