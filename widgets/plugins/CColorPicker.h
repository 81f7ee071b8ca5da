#pragma once
// A drop-down list of the 16 palette colours for plug-in settings dialogs.
#include <QComboBox>

class CColorPicker : public QComboBox {
public:
    explicit CColorPicker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace vqplugin {
// Fills a drop-down list with the 16 colour items and selects the first;
// false (nothing changed) for an editable combo box.
bool fillItems(QComboBox* box);
// Draws item `index` into `rect`: the highlight or window colour, then the
// palette colour inset by 2 pixels with a black one-pixel pen; nothing above 15.
void drawColourItem(QPainter* painter, const QRect& rect, int index, bool selected, const QPalette& palette);
} // namespace vqplugin
