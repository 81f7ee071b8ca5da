#include "widgets/pa/protocols/uart/UARTFilterWidget.h"

#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "ui_UARTFilterWidget.h"

namespace {
// Index = the hidden line; ended by an empty text.
const char* const kHiddenChannelTexts[] = {"None", "Tx", "Rx", ""};
} // namespace

UARTFilterWidget::UARTFilterWidget(cUARTFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    for (int i = 0; *kHiddenChannelTexts[i]; ++i)
        m_ui->m_cbFilterCh->addItem(QString::fromLatin1(kHiddenChannelTexts[i]));
    watchWidgets(this);
}

bool UARTFilterWidget::applyFilter() {
    const int line = m_ui->m_cbFilterCh->currentIndex();
    m_filter->blob().hiddenChannel = line;
    m_filter->blob().header.enable = line != kUARTHideNone ? 1 : 0;
    return true;
}

void UARTFilterWidget::showFilter() {
    // A stored line outside the list (a hand-made blob) shows "None".
    const int line = m_filter->blob().hiddenChannel;
    m_ui->m_cbFilterCh->setCurrentIndex(line >= 0 && line < m_ui->m_cbFilterCh->count() ? line : 0);
}
