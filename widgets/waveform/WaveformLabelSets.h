#pragma once
// The view's saved label sets: the "Label Save/Recall" submenu, its save,
// overwrite and clear dialogs, the recall with every decode row's settings,
// and the label import from CSV with its message dialogs. Owned by the view;
// GUI thread.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QLineEdit;
class LaCaptureSession;
class WaveformArea;
class WaveformViewPort;
class WaveformRows;
class WaveformLabelOperations;
class QMenu;
class cLabelSetStore;

class WaveformLabelSets : public QObject {
    Q_OBJECT
public:
    explicit WaveformLabelSets(WaveformArea* pView);
    // The "Label Save/Recall" menu the view's add menu holds; filled here.
    void setSaveRecallMenu(QMenu* pMenu) { m_pSaveRecallMenu = pMenu; }
    QMenu* saveRecallMenu() const { return m_pSaveRecallMenu; }

    // The save dialog's name field, the view's child between dialogs.
    void buildNameEdit();
    // The saved set of that name replaces every row, each decode row with
    // the decoder settings saved for it.
    void recallLabelSet(const QString& strName);
    void deleteSavedLabelSet(const QString& strName);
    QLineEdit* labelSetNameEdit() const { return m_pLabelNameEdit; }
    QString messageDialogTitle() const { return m_strMsgTitle; }
    QString messageDialogText() const { return m_strMsgText; }
    // For tests: answer the view's save/recall and message dialogs (the
    // dialog's result) and its CSV file choice in place of the user.
    std::function<int(QDialog& dialog)> labelDialogHook;
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> csvFileHook;
    int iCsvImportLine = 0;

public slots:
    void onUpdateLabelSaveRecallList();
    // 0 the save-name dialog, 1 "Overwrite ?", 2 "Clear All Settings ?", 3 the
    // message dialog with the pending title and text.
    void LabelSaveRecallDialog(int iLabelDialogType);
    void onLabelBtnSaveClicked();
    void onLabelBtnOverwriteClicked();
    void onLabelBtnClearAllClicked();
    void onCloseLabelSaveRecallDialog();
    void onLableBtnImportFromCSVClicked();
    void onLableBtnImportFromCSVCheck();

private:
    WaveformArea* m_pView;
    WaveformViewPort& m_port;    // the view: repaints, signals, operations
    LaCaptureSession& m_session; // the view's, which outlives the part
    WaveformRows& m_rows;        // the view's row widgets and scroll bars
    WaveformLabelOperations& m_labelOps; // holds the label signals over a load
    QMenu* m_pSaveRecallMenu = nullptr;  // the view's add menu's, full view only
    QLineEdit* m_pLabelNameEdit = nullptr;
    QString m_strPendingSetName;
    QString m_strMsgTitle, m_strMsgText;
    bool m_fMsgDialogClosed = false;
    QStringList m_csvLines;
    bool m_fCsvCheckValid = true;
    bool saveLabelSetTo(cLabelSetStore& store, const QString& strName, bool fReplace);
    void showMessageDialog(const QString& title, const QString& text);
};
