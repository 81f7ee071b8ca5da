#include "app/sxaNewPageWidget.h"

#include "widgets/resources/WindowIcons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

sxaNewPageWidget::sxaNewPageWidget(QWidget* parent) : QWidget(parent) {
    initWindowIconResources();
    setObjectName(QStringLiteral("sxaNewPageWidget"));
    m_addLa = new QToolButton(this);
    m_addLa->setObjectName(QStringLiteral("tbAddLA"));
    m_addLa->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_LARpt.png")));
    m_addLa->setToolTip(tr("New Logic Analyzer"));
    m_addPa = new QToolButton(this);
    m_addPa->setObjectName(QStringLiteral("tbAddPA"));
    m_addPa->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_PARpt.png")));
    m_addPa->setToolTip(tr("New Protocol Analyzer"));
    connect(m_addLa, &QToolButton::clicked, this, &sxaNewPageWidget::sig_AddLAClicked);
    connect(m_addPa, &QToolButton::clicked, this, &sxaNewPageWidget::sig_AddPAClicked);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_addLa);
    layout->addWidget(m_addPa);
}
