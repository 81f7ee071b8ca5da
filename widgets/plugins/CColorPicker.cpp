/*
 * Shows a drop-down list of sixteen colours as filled swatches instead of text. Rows of the open
 * list are painted by the delegate and the closed field by paintEvent(), and both end in
 * drawColourItem(), which takes the colour from the row number. The constructor leaves the list
 * empty; fillItems() makes the rows.
 */
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginUtil.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

QColor fromColorRef(uint32_t c) {
    // Red is in the low byte, then green, then blue: 0x0000FF gives (255, 0, 0).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

class ColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        vqplugin::drawColourItem(painter, option.rect, index.row(), option.state & QStyle::State_Selected,
                                 option.palette);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(60, 18);
    }
};

} // namespace

CColorPicker::CColorPicker(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setItemDelegate(new ColourDelegate(this));
    setFixedHeight(22);
}

void CColorPicker::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // With nothing selected the index is -1 and no swatch is drawn.
    vqplugin::drawColourItem(&painter, field, currentIndex(), false, palette());
}

namespace vqplugin {

bool fillItems(QComboBox* box) {
    if (!box || box->isEditable())
        return false;
    box->clear();
    // The text is the same for each item, as only the row number chooses the colour.
    for (int i = 0; i < 16; ++i)
        box->addItem(QStringLiteral("Colour"));
    box->setCurrentIndex(0);
    return true;
}

void drawColourItem(QPainter* painter, const QRect& rect, int index, bool selected, const QPalette& palette) {
    if (!painter || index < 0 || index > 15)
        return;
    painter->fillRect(rect, selected ? palette.highlight() : palette.base());
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(fromColorRef(backgroundColour(index)));
    // The pen's outline reaches one pixel past the rectangle's width and height, hence -3 against
    // 2. In a width of 60 it covers pixels 2 to 57, which leaves 2 free on both sides.
    painter->drawRect(rect.adjusted(2, 2, -3, -3));
    painter->restore();
}

} // namespace vqplugin
