/*
 * Draws the colour swatches and turns clicks on them into drawing-colour changes and image fills.
 * Each TLedSwatch paints its colour inside a grey frame and reports every mouse press through
 * MouseDown. TLedColorPanel puts the drawing-colour swatch across the top row and the eight fixed
 * swatches two per row beneath it. The fixed swatches go to shLedColorWhiteMouseDown, and the
 * drawing swatch, through a lambda, to shLedColorMouseDown. Fills go through LedEdit and are
 * skipped while it is unset.
 */
#include "led/ledcolorsgui.h"

#include "common/reporter.h"
#include "led/classlededitgui.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

TLedSwatch::TLedSwatch(const QColor& Color, QWidget* Parent)
    : QWidget(Parent)
    , FColor(Color)
{
    setFixedSize(20, 20);
}

void TLedSwatch::SetColor(const QColor& Color)
{
    FColor = Color;
    update();
}

void TLedSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::gray);
    p.setBrush(FColor);
    // Shrinking by one pixel keeps the right and bottom edges of the outline inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TLedSwatch::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(this, event->button(), event->modifiers());
}

TLedColorPanel::TLedColorPanel(QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("pnlLedColors"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    shLedColor = new TLedSwatch(Qt::white, this);
    shLedColor->setObjectName(QStringLiteral("shLedColor"));
    shLedColor->setFixedSize(42, 20);
    grid->addWidget(shLedColor, 0, 0, 1, 2);
    struct Entry {
        TLedSwatch** swatch;
        const char* name;
        QColor color;
    };
    const Entry entries[] = {
        {&shLedColorWhite, "shLedColorWhite", Qt::white},   {&shLedColorRed, "shLedColorRed", Qt::red},
        {&shLedColorBlue, "shLedColorBlue", Qt::blue},      {&shLedColorLime, "shLedColorLime", QColor(0, 255, 0)},
        {&shLedColorYellow, "shLedColorYellow", Qt::yellow}, {&shLedColorCyan, "shLedColorCyan", Qt::cyan},
        {&shLedColorBlack, "shLedColorBlack", Qt::black},   {&shLedColorPurple, "shLedColorPurple", Qt::magenta},
    };
    int i = 0;
    for (const Entry& e : entries) {
        *e.swatch = new TLedSwatch(e.color, this);
        (*e.swatch)->setObjectName(QString::fromLatin1(e.name));
        // Row 0 holds the drawing swatch, so swatch i goes to row 1 + i/2, column i%2; cyan (i =
        // 5) lands at row 3, column 1.
        grid->addWidget(*e.swatch, 1 + i / 2, i % 2);
        // All eight swatches share one handler, which tells them apart by the Swatch argument.
        connect(*e.swatch, &TLedSwatch::MouseDown, this, &TLedColorPanel::shLedColorWhiteMouseDown);
        ++i;
    }
    connect(shLedColor, &TLedSwatch::MouseDown, this,
            [this](TLedSwatch*, Qt::MouseButton b, Qt::KeyboardModifiers m) { shLedColorMouseDown(b, m); });
}

void TLedColorPanel::shLedColorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    if (Button != Qt::LeftButton)
        return;
    // Ctrl-click fills with the current colour and skips the colour dialog.
    if (Modifiers & Qt::ControlModifier) {
        if (LedEdit)
            LedEdit->FillColor(shLedColor->Color());
        return;
    }
    QColor color = shLedColor->Color();
    // The swatch changes only when the dialog reports a choice.
    if (AskColor(QString(), color))
        shLedColor->SetColor(color);
}

void TLedColorPanel::shLedColorWhiteMouseDown(TLedSwatch* Swatch, Qt::MouseButton Button,
                                              Qt::KeyboardModifiers Modifiers)
{
    if (!Swatch || Button != Qt::LeftButton)
        return;
    // The drawing colour is set first, so a Ctrl-click both selects the colour and fills with it.
    shLedColor->SetColor(Swatch->Color());
    if ((Modifiers & Qt::ControlModifier) && LedEdit)
        LedEdit->FillColor(Swatch->Color());
}
