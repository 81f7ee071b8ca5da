/*
 * Shows the frameless start-up picture and lets the caller change its text line while the start-up
 * runs. The constructor sizes the dialog from the picture; ShowStartupText then paints a line at
 * once and sleeps so that it can be read.
 */
#include "app/PAInitDlg.h"

#include "widgets/resources/Pictures.h"
#include "ui_PAInitDlg.h"

#include <QGraphicsPixmapItem>
#include <QIcon>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QThread>

namespace {
int g_textHoldMs = 300;
} // namespace

// The value is shared by all instances; 0 or less skips the sleep in ShowStartupText.
void PAInitDlg::setTextHoldMs(int ms) {
    g_textHoldMs = ms;
}

PAInitDlg::PAInitDlg(QWidget* parent) : QDialog(parent), ui(new Ui::PAInitDlg) {
    initPictureResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_AP.png")));
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_scene = new QGraphicsScene(this);
    ui->m_StartupImg->setScene(m_scene);
    ui->m_StartupImg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_StartupImg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_StartupImg->setStyleSheet(QStringLiteral("background: transparent"));

    const QPixmap picture(QStringLiteral(":/image/res/startup.png"));
    const int w = picture.width();
    const int h = picture.height();
    m_scene->addPixmap(picture);
    ui->m_StartupImg->setGeometry(0, 0, w + 10, h + 10);
    resize(w + 10, h + 10);

    QPalette pal = ui->m_StartupMsg->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    ui->m_StartupMsg->setPalette(pal);
    // Measured from the picture's bottom edge: a picture 300 pixels high puts the line at y 270 to
    // 295 in a dialog 310 high.
    ui->m_StartupMsg->setGeometry(10, h - 30, w + 10, 25);
}

PAInitDlg::~PAInitDlg() {
    delete ui;
}

QLabel* PAInitDlg::messageLabel() const {
    return ui->m_StartupMsg;
}

int PAInitDlg::exec() {
    return QDialog::exec();
}

void PAInitDlg::ShowStartupText(QString szTxt) {
    ui->m_StartupMsg->setText(szTxt);
    // repaint() draws immediately. The sleep below blocks the event loop, so with update() the
    // text would appear only after the hold.
    ui->m_StartupMsg->repaint();
    if (g_textHoldMs > 0)
        QThread::msleep(g_textHoldMs);
}

void PAInitDlg::keyPressEvent(QKeyEvent* event) {
    // The picture closes when the start-up has finished, not before.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
