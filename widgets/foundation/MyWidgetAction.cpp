/*
 * Builds the widget that Qt asks for when the entry is put into a menu. The constructors only
 * store the texts or the picture and set the kind; createWidget later turns them into labels in a
 * horizontal layout. The label, layout and widget members refer to the widget created last.
 */
#include "widgets/foundation/MyWidgetAction.h"

#include <QHBoxLayout>
#include <QLabel>

MyWidgetAction::MyWidgetAction(const QString& mainText, const QString& secondText, QObject* parent)
    : QWidgetAction(parent), m_iKind(TwoTexts), m_strMain(mainText), m_strSecond(secondText) {}

MyWidgetAction::MyWidgetAction(const QPixmap& picture, qint32 width, qint32 height, QObject* parent)
    : QWidgetAction(parent), m_iKind(Picture), m_picture(picture), m_iWidth(width), m_iHeight(height) {}

// The guarded pointer is null if the widget has already gone, and deleting null does nothing, so
// the widget is not freed twice.
MyWidgetAction::~MyWidgetAction() {
    delete m_pWidget.data();
}

QWidget* MyWidgetAction::createWidget(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout;
    // Only the two-text kind has a second label, so a picture entry must leave this null for the
    // check further down.
    m_pLabel2 = nullptr;
    if (m_iKind == TwoTexts) {
        m_pLabel1 = new QLabel(m_strMain, widget);
        m_pLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pLabel1->setFont(QFont(QStringLiteral("Arial"), 9));
        m_pLabel1->setMinimumWidth(60);
        m_pLabel2 = new QLabel(m_strSecond, widget);
        m_pLabel2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_pLabel2->setFont(QFont(QStringLiteral("Arial"), 7));
        m_pLabel2->setStyleSheet(QStringLiteral("color: gray;"));
        m_pLabel2->setMinimumWidth(40);
        layout->addWidget(m_pLabel1);
        layout->addWidget(m_pLabel2);
    } else {
        layout->setContentsMargins(2, 2, 2, 2);
        m_pLabel1 = new QLabel(widget);
        m_pLabel1->setFixedSize(m_iWidth, m_iHeight);
        m_pLabel1->setPixmap(m_picture);
        layout->addWidget(m_pLabel1);
    }
    // The hover highlight belongs to the whole entry, not to a label.
    m_pLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_pLabel2)
        m_pLabel2->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setStyleSheet(QStringLiteral("QWidget:hover{background:rgb(154, 182, 205);}"));
    widget->setLayout(layout);
    // The hint is the fixed label plus the margins of 2 on each side: a 16 by 16 picture gives 20
    // by 20.
    if (m_iKind == Picture)
        widget->resize(widget->sizeHint());
    m_pLayout = layout;
    m_pWidget = widget;
    return widget;
}
