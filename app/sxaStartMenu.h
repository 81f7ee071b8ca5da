#pragma once
// The start page shown while no sub-window is open. For now a placeholder: a
// picture and the two add buttons; its recent-file list and resume command
// come with the start page proper.
#include <QStringList>
#include <QWidget>

class QPushButton;

class sxaStartMenu : public QWidget {
    Q_OBJECT
public:
    explicit sxaStartMenu(QWidget* parent = nullptr);

    void setRecentFileList(const QStringList& files) { m_recentFiles = files; }
    QStringList recentFileList() const { return m_recentFiles; }
    QPushButton* addLaButton() const { return m_addLa; }
    QPushButton* addPaButton() const { return m_addPa; }

signals:
    void sig_AddPA();
    void sig_AddLA();
    void sig_OpenFile(QString strFileName);
    void sig_SelectFile();
    void sig_ResumeLast();
    void sig_UpdateRecentList(QStringList iaRecentFileList);

private:
    QPushButton* m_addLa;
    QPushButton* m_addPa;
    QStringList m_recentFiles;
};
