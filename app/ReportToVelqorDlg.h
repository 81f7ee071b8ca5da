#pragma once
// "Program Crash Report": asked by the start-up build when the previous run
// ended while a page of the last environment was loading. Report the problem
// by e-mail, retry that page or skip it.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

class ReportToVelqorDlg : public QDialog {
    Q_OBJECT
public:
    enum ResultCode { Report = 0, Retry = 1, Skip = 2 };
    // Where the report goes unless "CrashReportMail" of the system environment
    // names another address.
    static constexpr const char* kDefaultServiceAddress = "service@velqor.com";

    explicit ReportToVelqorDlg(const QString& fileName, QWidget* parent = nullptr);

    // Closing through the title bar or Escape leaves Skip.
    int resultCode() const { return m_result; }
    QString fileName() const { return m_fileName; }

    static QString serviceAddress();
    // The e-mail handed to the mail program; every field is percent-encoded,
    // so a file name cannot add fields of its own.
    static QUrl reportUrl(const QString& address, const QString& fileName);

    // Tests answer the dialog in place of its modal loop (click a button or
    // reject it); an empty hook restores showing it.
    using TestHook = std::function<void(ReportToVelqorDlg& dialog)>;
    static void setTestHook(TestHook hook);

public slots:
    void on_bnOK_clicked();
    void on_bnNoAndRetry_clicked();
    void on_bnNoAndSkip_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_programName;
    QLabel* m_fileLabel;
    QPushButton* m_report;
    QPushButton* m_retry;
    QPushButton* m_skip;
    int m_result = Skip;
    QString m_fileName;
};

// Runs the dialog for the page; true only when "Retry" was chosen.
bool askCrashRetry(QWidget* parent, const QString& fileName);
