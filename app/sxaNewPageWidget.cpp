/*
 * Builds a small fixed-size strip of two icon buttons and forwards their clicks as the widget's
 * own signals, creating no page itself. One setter switches both buttons on and off together, and
 * the window title is the one text set again when the language changes.
 */
#include "app/sxaNewPageWidget.h"

#include "widgets/resources/ShellIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

QToolButton* newPageButton(QWidget* parent, const char* name, const char* icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(20, 20));
    // The default tool button style shows the icon alone; the dots appear only if the icon is
    // null.
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

sxaNewPageWidget::sxaNewPageWidget(QWidget* parent) : QWidget(parent) {
    initShellIconResources();
    setObjectName(QStringLiteral("sxaNewPageWidget"));
    resize(57, 28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_addPa = newPageButton(this, "bnAddPA", ":/icon/res/NewPA.png");
    m_addLa = newPageButton(this, "bnAddLA", ":/icon/res/NewLA.png");
    layout->addWidget(m_addPa);
    layout->addWidget(m_addLa);
    connect(m_addLa, &QToolButton::clicked, this, &sxaNewPageWidget::sig_AddLAClicked);
    connect(m_addPa, &QToolButton::clicked, this, &sxaNewPageWidget::sig_AddPAClicked);
}

void sxaNewPageWidget::setAddEnabled(bool enabled) {
    m_addPa->setEnabled(enabled);
    m_addLa->setEnabled(enabled);
}

// A disabled parent also makes both isEnabled() calls false, so this can return false right after
// setAddEnabled(true).
bool sxaNewPageWidget::isAddEnabled() const {
    return m_addPa->isEnabled() && m_addLa->isEnabled();
}

void sxaNewPageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Form"));
    QWidget::changeEvent(event);
}
