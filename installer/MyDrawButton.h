#pragma once
// A button drawn from pictures: the part of the background under it, then
// its normal, pressed or greyed picture inside a rounded-rectangle or
// elliptic outline.
#include <QPushButton>
#include <QRect>

class MyDrawButton : public QPushButton {
    Q_OBJECT
public:
    enum Shape { RoundedRect = 1, Ellipse = 2 };
    enum Fill { NoFill, ShadowFill, FaceFill };

    // One drawing of the button, worked out before it is painted.
    struct Plan {
        bool drawn = false;
        QRect backgroundSource; // part of the background picture, stretched over the button
        Shape shape = RoundedRect;
        QRect outline; // step 2: the whole outline
        Fill outlineFill = NoFill;
        QRect stateOutline; // the state's own outline, the picture's clip
        Fill stateFill = NoFill;
        int picture = 0;
        QRect pictureRect;
        bool grey = false; // grey and lighter at 80 % opacity
    };

    explicit MyDrawButton(QWidget* parent = nullptr);

    void setPictures(int normal, int pressed) { m_normal = normal, m_pressed = pressed; }
    void setPictureSize(int width, int height) { m_width = width, m_height = height; }
    // Where the button stands in the background picture's coordinates.
    void setPicturePosition(int x, int y) { m_x = x, m_y = y; }
    void setShape(Shape shape) { m_shape = shape; }
    // The window region from the client rectangle in the button's shape.
    void shapeWindow();

    // The drawing in the state given, over a button of size w x h.
    Plan plan(bool enabled, bool pressed, int w, int h) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_width = -1, m_height = -1;
    int m_x = 0, m_y = 0;
    int m_normal = 0, m_pressed = 0;
    Shape m_shape = RoundedRect;
};
