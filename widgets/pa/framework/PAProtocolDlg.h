#pragma once
// "Protocol Select": choose the protocol of a PA window and edit its
// settings on a private copy of the window's protocol settings.
#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QGridLayout;
class QPushButton;
class QTimer;
class PAProtocolInstance;
class PAProtocolSettings;

// What the dialog needs of its PA window.
class PAProtocolDlgHost {
public:
    virtual ~PAProtocolDlgHost() = default;
    virtual QWidget* hostWidget() = 0;
    virtual int protocolCode() = 0;
    virtual int deviceSlot() = 0; // 32 and above: no instrument
    virtual PAProtocolSettings* protocolSettings() = 0;
    virtual PAProtocolInstance* protocolInstance() = 0;
    virtual bool isModified() = 0;
    virtual int mainRecordCount() = 0;
    virtual void requestSave() = 0; // the tool bar's sig_bnSaveFile_clicked
    virtual void setChartMode(bool on) = 0;
    virtual void SetFWID(int code, bool flag) = 0;
    // One table or two, as the protocol just selected reports them.
    virtual void setReportListCount(int count) = 0;
    virtual void ClearGraphicItem() = 0;
    virtual void SetModel() = 0;
    virtual void RestoreGraphicItem() = 0;
};

class PAProtocolDlg : public QDialog {
    Q_OBJECT
public:
    explicit PAProtocolDlg(PAProtocolDlgHost* window);
    ~PAProtocolDlg() override;

    int chosenCode() const { return m_code; }
    int initialCode() const { return m_initialCode; }
    int result() const { return m_result; }
    QWidget* page() const { return m_page; }
    PAProtocolSettings* privateSettings() const { return m_settings; }

    QListWidget* protocolList;
    QWidget* gridLayoutWidget;
    QGridLayout* gridLayout;
    QPushButton* defaultButton;
    QPushButton* applyButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

signals:
    void okClick();
    void cancelClick();
    void applyClick();
    void defaultClick();

public slots:
    void on_TimeOut();
    void on_protocolList_currentRowChanged(int currentRow);
    void on_applyButton_clicked();
    void on_defaultButton_clicked();
    void on_okButton_clicked();
    void on_CancelButton_clicked();
    void on_protocolList_itemDoubleClicked(QListWidgetItem* item);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool runOk();
    void restoreInitial();
    void storeInstanceBlob();
    // The settings page goes with its connections.
    void dropPage();

    int m_code = 0;
    int m_initialCode = 0;
    QTimer* m_timer = nullptr;
    QWidget* m_page = nullptr;
    PAProtocolSettings* m_settings = nullptr;
    PAProtocolDlgHost* m_window;
    int m_result = -1;
};
