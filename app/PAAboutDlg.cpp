#include "app/PAAboutDlg.h"

#include "widgets/resources/MainIcons.h"
#include "widgets/resources/Pictures.h"
#include "ui_PAAboutDlg.h"

#include <QMouseEvent>

PAAboutDlg::PAAboutDlg(QWidget* parent) : QDialog(parent), ui(new Ui::PAAboutDlg) {
    initPictureResources();
    initMainIconResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    // No system menu, so the title bar carries no buttons; Qt keeps the
    // menu unless the flags are customised.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) &
                   ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    connect(ui->pushButton, &QPushButton::clicked, this, &QWidget::close);
}

PAAboutDlg::~PAAboutDlg() {
    delete ui;
}

// Labels and the picture leave presses to their parent, so a click on any of
// them ends up here as well.
void PAAboutDlg::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}
