/*
 * Edits a 32x32 icon held in Cells as palette letters, showing it twice: enlarged on a 321x321
 * grid and at real size. The left and right mouse buttons paint cells with ForeColor and
 * BackColor, and a click on a swatch picks either colour. A click on the template strip copies a
 * template into the cells. Every change to Cells is followed by RefreshImage, which redraws both
 * views from the cells. Mouse input reaches the handlers only through eventFilter, installed on
 * the three picture labels in the constructor.
 */
#include "editors/frimageeditor.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int CELL = 10;
constexpr int GRID = ICON_SIZE * CELL + 1; // 321
constexpr int SWATCH = 20;

QLabel* picture(QWidget* parent, const char* name, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(w, h);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QFrame* shape(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFixedSize(30, 30);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

void paintShape(QFrame* f, TColor c)
{
    QPalette p = f->palette();
    p.setColor(QPalette::Window, TColorToQColor(c));
    f->setPalette(p);
}
} // namespace

TfrmImageEditor::TfrmImageEditor(QWidget* parent)
    : QDialog(parent), ForeColor(TamorinCToC(QChar(u'X'))), BackColor(TamorinCToC(QChar(u'A')))
{
    setObjectName(QStringLiteral("frmImageEditor"));
    // The grid label is exactly GRID pixels square, so label coordinates map straight to cells at
    // CELL pixels each.
    img = picture(this, "img", GRID, GRID);
    imgRed = picture(this, "imgRed", 32, 31);
    imgColors = picture(this, "imgColors", 6 * SWATCH, 4 * SWATCH);
    shFore = shape(this, "shFore");
    shBack = shape(this, "shBack");
    scrollBoxImage = NewNamed<QScrollArea>(this, "scrollBoxImage");
    scrollBoxImage->setFixedHeight(ICON_SIZE + 24);
    // Created without a parent; setWidget below hands it to the scroll area, whose scrolling moves
    // the label, so positions on it stay strip positions.
    imgTemplate = new QLabel;
    imgTemplate->setObjectName(QStringLiteral("imgTemplate"));
    imgTemplate->setPixmap(QPixmap::fromImage(TemplateStrip()));
    imgTemplate->setFixedSize(TemplateStrip().size());
    scrollBoxImage->setWidget(imgTemplate);
    btImport = NewDialogButton(this, "btImport");
    btUnDo = NewDialogButton(this, "btUnDo");
    btInverse = NewDialogButton(this, "btInverse");
    btOK = NewDialogButton(this, "btOK");
    btOK->setDefault(true);
    QFont bold = btOK->font();
    bold.setBold(true);
    btOK->setFont(bold);
    btCancel = NewDialogButton(this, "btCancel");

    auto* colours = new QHBoxLayout;
    colours->addWidget(shFore);
    colours->addWidget(shBack);
    colours->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(imgRed);
    side->addWidget(imgColors);
    side->addLayout(colours);
    side->addWidget(btImport);
    side->addWidget(btUnDo);
    side->addWidget(btInverse);
    side->addStretch();
    side->addWidget(btOK);
    side->addWidget(btCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(img);
    top->addLayout(side);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(scrollBoxImage);
    setFixedSize(489, 433);

    // FormCreate.
    setWindowTitle(LImageEditorCaption);
    btImport->setText(LImportFromFile);
    btUnDo->setText(LUndo);
    btInverse->setText(LInverse);
    btOK->setText(LOk);
    btCancel->setText(LCancel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    img->installEventFilter(this);
    img->setMouseTracking(false);
    imgColors->installEventFilter(this);
    imgTemplate->installEventFilter(this);
    CloseWithOkCancel(this, btOK, btCancel);
    connect(btInverse, &QPushButton::clicked, this, &TfrmImageEditor::btInverseClick);
    connect(btUnDo, &QPushButton::clicked, this, &TfrmImageEditor::btUnDoClick);
    connect(btImport, &QPushButton::clicked, this, &TfrmImageEditor::btImportClick);

    // Drawn once here so the swatches, colour boxes and an empty grid show even before Load fills
    // the cells.
    RefreshColorBox();
    showColors();
    RefreshImage();
}

// Closing by Escape or the window frame ends with mrCancel, the result Edit treats as cancel.
void TfrmImageEditor::reject() { done(mrCancel); }

void TfrmImageEditor::Load(const QString& Icon)
{
    Cells.Load(Icon);
    RefreshImage();
}

QString TfrmImageEditor::Edit(const QString& Icon)
{
    Load(Icon);
    // Any result other than mrOk returns the caller's Icon, discarding every painted change.
    if (ExecModal(*this) == mrOk)
        return Cells.Text();
    return Icon;
}

void TfrmImageEditor::RefreshImage()
{
    QImage grid(GRID, GRID, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QImage real(ICON_SIZE, ICON_SIZE, QImage::Format_RGB32);
    {
        QPainter p(&grid);
        p.setPen(Qt::black);
        // 33 lines per direction, at 0, 10, ... 320, the last being GRID - 1, so every cell has a
        // border on all four sides.
        for (int k = 0; k <= ICON_SIZE; ++k) {
            p.drawLine(k * CELL, 0, k * CELL, GRID - 1);
            p.drawLine(0, k * CELL, GRID - 1, k * CELL);
        }
        for (int r = 0; r < ICON_SIZE; ++r)
            for (int c = 0; c < ICON_SIZE; ++c) {
                const QRgb rgb = TColorToRgb(TamorinCToC(Cells.Cell(c, r)));
                // Each fill starts 2 pixels past the cell's left and top line and is 8 wide,
                // ending just before the next line; cell (3, 1) fills x 32..39, y 12..19.
                p.fillRect(c * CELL + 2, r * CELL + 2, CELL - 2, CELL - 2, QColor::fromRgb(rgb));
                // The real-size image gets the same colour at one pixel per cell.
                real.setPixel(c, r, rgb);
            }
    }
    img->setPixmap(QPixmap::fromImage(grid));
    imgRed->setPixmap(QPixmap::fromImage(real));
}

void TfrmImageEditor::RefreshColorBox()
{
    QImage box(6 * SWATCH, 4 * SWATCH, QImage::Format_RGB32);
    QPainter p(&box);
    for (int k = 0; k < ICON_PALETTE_SIZE; ++k)
        p.fillRect((k / 4) * SWATCH, (k % 4) * SWATCH, SWATCH, SWATCH, TColorToQColor(TamorinCToC(PaletteLetter(k))));
    p.end();
    imgColors->setPixmap(QPixmap::fromImage(box));
}

void TfrmImageEditor::showColors()
{
    paintShape(shFore, ForeColor);
    paintShape(shBack, BackColor);
}

void TfrmImageEditor::imgMouseDown(Qt::MouseButtons Buttons, int X, int Y) { imgMouseMove(Buttons, X, Y); }

void TfrmImageEditor::imgMouseMove(Qt::MouseButtons Buttons, int X, int Y)
{
    // Checked before dividing: a pointer left of or above the grid names no cell.
    if (X < 0 || Y < 0 || X >= ICON_SIZE * CELL || Y >= ICON_SIZE * CELL)
        return;
    // The bounds check also stops X = 320, the last grid line, which would give column 32, one
    // past the last.
    const int c = X / CELL;
    const int r = Y / CELL;
    bool changed = false;
    if (Buttons & Qt::LeftButton) {
        Cells.Paint(c, r, CToTamorinC(ForeColor));
        changed = true;
    }
    // Both buttons held paint the cell twice, and the background colour, painted second, stays.
    if (Buttons & Qt::RightButton) {
        Cells.Paint(c, r, CToTamorinC(BackColor));
        changed = true;
    }
    if (changed)
        RefreshImage();
}

void TfrmImageEditor::imgColorsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (X < 0 || Y < 0 || X >= 6 * SWATCH || Y >= 4 * SWATCH)
        return;
    // The inverse of RefreshColorBox's layout: X 45, Y 65 gives column 2, row 3, so swatch 2 * 4 +
    // 3 = 11.
    const int k = (X / SWATCH) * 4 + Y / SWATCH;
    const QChar letter = PaletteLetter(k);
    if (Button == Qt::LeftButton) {
        // Shift with the left button first floods every cell with the letter, then makes it the
        // foreground colour too.
        if (Shift & Qt::ShiftModifier) {
            Cells.Fill(letter);
            RefreshImage();
        }
        ForeColor = TamorinCToC(letter);
    } else if (Button == Qt::RightButton) {
        BackColor = TamorinCToC(letter);
    }
    // Runs for any button, so other buttons only repaint the colour boxes unchanged.
    showColors();
}

void TfrmImageEditor::imgTemplateMouseDown(int X)
{
    if (X < 0 || X >= TemplateStrip().width())
        return;
    // Snaps X back to the start of its 32-pixel template: a click at 70 copies the template
    // starting at 64, the third one.
    Cells.TemplateFromImage(X - X % ICON_SIZE, 0, TemplateStrip());
    RefreshImage();
}

void TfrmImageEditor::btInverseClick()
{
    Cells.Inverse();
    RefreshImage();
}

void TfrmImageEditor::btUnDoClick()
{
    Cells.Undo();
    RefreshImage();
}

void TfrmImageEditor::btImportClick()
{
    TFileQuestion q;
    q.Caption = LImportFromFile;
    q.Filter = QStringLiteral("Bitmap|*.bmp");
    const QString file = AskOpenFileName(q);
    // A cancelled question or a file Qt cannot read leaves the cells as they are.
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    Cells.ImportImage(picture);
    RefreshImage();
}

bool TfrmImageEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Only presses and moves are handled; releases and all other events pass on to the dialog
    // unchanged.
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove)
        return QDialog::eventFilter(watched, event);
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint pos = m->position().toPoint();
    if (watched == img) {
        // A press passes every button held, not just the one pressed, so a second button pressed
        // while one is held paints with both.
        if (t == QEvent::MouseButtonPress)
            imgMouseDown(m->buttons(), pos.x(), pos.y());
        else if (m->buttons() & (Qt::LeftButton | Qt::RightButton))
            imgMouseMove(m->buttons(), pos.x(), pos.y());
        // Grid events are consumed even when they paint nothing.
        return true;
    }
    if (watched == imgColors && t == QEvent::MouseButtonPress) {
        // The swatches use the single button that caused the press, so one click chooses exactly
        // one colour.
        imgColorsMouseDown(m->button(), m->modifiers(), pos.x(), pos.y());
        return true;
    }
    if (watched == imgTemplate && t == QEvent::MouseButtonPress) {
        imgTemplateMouseDown(pos.x());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
