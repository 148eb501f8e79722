#pragma once
// The LED editor's colour swatches: the drawing colour (shLedColor) and eight fixed
// colours. A click on a fixed colour makes it the drawing colour, with Ctrl it also
// fills the image; a click on the drawing colour opens the colour dialog, with Ctrl
// it fills the image.

#include <QColor>
#include <QWidget>

class TLedEdit;

class TLedSwatch : public QWidget {
    Q_OBJECT
public:
    TLedSwatch(const QColor& Color, QWidget* Parent = nullptr);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Color);

signals:
    void MouseDown(TLedSwatch* Swatch, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor FColor;
};

class TLedColorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLedColorPanel(QWidget* Parent = nullptr);

    TLedEdit* LedEdit = nullptr;
    TLedSwatch* shLedColor;
    TLedSwatch* shLedColorWhite;
    TLedSwatch* shLedColorRed;
    TLedSwatch* shLedColorBlue;
    TLedSwatch* shLedColorLime;
    TLedSwatch* shLedColorYellow;
    TLedSwatch* shLedColorCyan;
    TLedSwatch* shLedColorBlack;
    TLedSwatch* shLedColorPurple;

    void shLedColorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
    void shLedColorWhiteMouseDown(TLedSwatch* Swatch, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
};
