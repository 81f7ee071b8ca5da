#include "app/sxaStartMenu.h"

#include "widgets/resources/MainIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

sxaStartMenu::sxaStartMenu(QWidget* parent) : QWidget(parent) {
    initMainIconResources();
    setObjectName(QStringLiteral("sxaStartMenu"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("lbStartPicture"));
    picture->setPixmap(QPixmap(QStringLiteral(":/image/res/StartPage.png")));
    picture->setAlignment(Qt::AlignCenter);

    m_addLa = new QPushButton(tr("Logic Analyzer"), this);
    m_addLa->setObjectName(QStringLiteral("pbAddLA"));
    m_addPa = new QPushButton(tr("Protocol Analyzer"), this);
    m_addPa->setObjectName(QStringLiteral("pbAddPA"));
    connect(m_addLa, &QPushButton::clicked, this, &sxaStartMenu::sig_AddLA);
    connect(m_addPa, &QPushButton::clicked, this, &sxaStartMenu::sig_AddPA);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_addLa);
    buttons->addWidget(m_addPa);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(picture);
    layout->addLayout(buttons);
    layout->addStretch();
}
