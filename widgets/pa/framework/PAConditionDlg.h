#pragma once
// The condition editor of a filter panel whose conditions are pairs of list
// indexes: a frame (or message) kind box and a command box, OK and Cancel.
// A protocol's editor builds its form, fills the boxes and binds them; the
// form's slots by name are these.
#include <QDialog>

class QComboBox;

class cPAConditionDlg : public QDialog {
    Q_OBJECT
public:
    // Read after exec() returned Accepted; the initial pair until then.
    int listIndex() const { return m_list; }
    int commandIndex() const { return m_command; }

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbFrameFilter_currentIndexChanged(int index);
    void on_cbCmdFilter_currentIndexChanged(int index);

protected:
    cPAConditionDlg(int listIndex, int commandIndex, QWidget* parent);
    // The form's two boxes, once it is set up.
    void bindBoxes(QComboBox* list, QComboBox* command);
    // A new frame kind chosen (also called once the boxes are filled).
    virtual void listChanged(int index) { Q_UNUSED(index); }

    int m_list;
    int m_command;
    QComboBox* m_listBox = nullptr;
    QComboBox* m_commandBox = nullptr;
};
