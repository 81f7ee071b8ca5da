#pragma once
// The floating windows of the view's user notes: a text note and a picture
// note, children of the sub-window. Every edit goes straight into the note
// record the view owns; the window draws its note's marked area and the
// arrow to it when the view paints.
#include "engine/waveform/UserNotes.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;
class WaveformArea;

class LaUserComment : public QWidget {
    Q_OBJECT
public:
    LaUserComment(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent);

    // The marked area and the arrow to this window, on the view's background.
    virtual void drawMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 i64ViewStart, quint64 i64ViewEnd,
                          int iYOffset, QRect rcArea, WaveformArea* pView);
    virtual void applyFont() = 0;

    LPCOMMENT_INFO info() const { return m_pInfo; }
    QLineEdit* titleEdit() const { return edTitle; }
    QTimer* textCheckTimer() { return &m_textTimer; }
    // Writes the edits into the record now.
    void commit();

signals:
    void sig_DataChanged();
    void sig_CommentDelete(QWidget* pWidget);

public slots:
    void onWfmAreaTSChanged();
    void on_edTitle_editingFinished();
    void on_edTitle_textChanged(QString arg1);
    void on_edTitle_returnPressed();
    void on_TextCheckTimer();
    void on_bnDock_clicked();
    void on_bnMinimize_clicked();
    void on_bnDelete_clicked();

protected:
    // The form's common part: header buttons; the caller adds the rest.
    void buildHeader(QVBoxLayout* outer, const char* pinIcon, bool withDeleteText);
    void finishConstruction();
    void storeGeometry(bool fWithAnchor);
    void setPinIcon();
    virtual void commitExtra() {}

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    LPCOMMENT_INFO m_pInfo;
    QPointer<WaveformArea> m_pView;
    QPoint m_ptGrab;
    bool m_fDragging = false;
    QTimer m_textTimer;
    QSizeGrip* m_pGrip = nullptr;
    QToolButton* bnDock = nullptr;
    QToolButton* bnMinimize = nullptr;
    QToolButton* bnDelete = nullptr;
    QLineEdit* edTitle = nullptr;
    bool m_fConstructed = false;
};

class LaUserComment_Text : public LaUserComment {
    Q_OBJECT
public:
    LaUserComment_Text(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent);
    void applyFont() override;
    QPlainTextEdit* descriptionEdit() const { return edDescription; }

public slots:
    void on_edDescription_textChanged();

protected:
    void commitExtra() override;

private:
    QPlainTextEdit* edDescription = nullptr;
};

class LaUserComment_Pic : public LaUserComment {
    Q_OBJECT
public:
    LaUserComment_Pic(LPCOMMENT_INFO pInfo, QRect rect, WaveformArea* pView, QWidget* parent);
    void applyFont() override;
    bool hasNoPicture() const { return fNoPicture; }
    const QPixmap& picture() const { return m_picture; }
    // The picture file a user chose: false (nothing changed) when it does
    // not load.
    bool loadPictureFile(const QString& path);

public slots:
    void on_bnOpenFile_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadPictureFromRecord();

    QWidget* wdDraw = nullptr;
    QToolButton* bnOpenFile = nullptr;
    QPixmap m_picture;
    bool fNoPicture = true;
};

// The picture of note data: null when it does not decode as PNG or claims
// dimensions beyond reason (checked before decoding).
QPixmap decodeNotePicture(const QByteArray& png);
