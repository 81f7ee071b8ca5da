#pragma once
// The start page that fills the main window while no sub-window is open: four
// buttons (add a PA, add an LA, open a file, load the last setting) and the
// recent-file list as up to 20 clickable entries. It only emits signals; the
// main window connects them to its own slots.
#include <QStringList>
#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// One recent file: an icon beside its "[LA] name" line and its path.
class RecentFileWidget : public QWidget {
    Q_OBJECT
public:
    RecentFileWidget(const QString& path, QWidget* parent);

    // kind: 1 LA, 2 PA, anything else unknown.
    void setFile(const QString& path, int kind);
    QString filePath() const { return m_path; }
    int kind() const { return m_kind; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QLabel* iconLabel() const { return m_icon; }
    // The part after the last "\" or "/", else the whole path.
    static QString fileNameOf(const QString& path);

signals:
    void sig_ClickedFile(QString strFileName);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_pathLabel;
    QString m_path;
    int m_kind = 0;
};

class sxaStartMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryCount = 20;

    explicit sxaStartMenu(QWidget* parent = nullptr);

    void setRecentFiles(const QStringList& files);
    QStringList recentFileList() const { return m_recentFiles; }
    RecentFileWidget* entry(int i) const { return m_entries.value(i); }
    bool isCompact() const { return m_compact; }

    // Shrinks the page once the desktop area available to it is lower than
    // the page would like; once compact it stays so.
    void adjustLayout();
    void adjustLayout(int availableHeight);

signals:
    void sig_AddPA();
    void sig_AddLA();
    void sig_OpenFile(QString strFileName);
    void sig_SelectFile();
    void sig_ResumeLast();
    void sig_UpdateRecentList(QStringList strFileList);

public slots:
    void on_FileClicked(QString strFileName);
    void on_AddLaClicked(bool fChecked);
    void on_AddPaClicked(bool fChecked);
    void on_OpenFileClicked(bool fChecked);
    void on_ResumeLastClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QVBoxLayout* m_main;
    QVBoxLayout* m_mainButtons;
    QVBoxLayout* m_scrollLayout;
    QToolButton* m_addPa;
    QToolButton* m_addLa;
    QToolButton* m_openFile;
    QToolButton* m_resumeLast;
    QWidget* m_gap;
    QLabel* m_title;
    QScrollArea* m_scroll;
    QVector<RecentFileWidget*> m_entries;
    QStringList m_recentFiles;
    bool m_compact = false;
};
