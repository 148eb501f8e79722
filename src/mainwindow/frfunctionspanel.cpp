/*
 * Shows, for the fixtures chosen in a TFixtureSelection, two pages: a functions page with role
 * labels, fixed faders, a colour picker, macro buttons and value-range buttons, and a descriptions
 * page with one fader per parameter description. Each rebuild reads the selected fixtures, derives
 * Content and Layout from them, replaces the dynamic buttons, places the fixed controls and reads
 * the current values back from the output processor. The descriptions page uses only a window of
 * reused TParameterInterface faders, refilled from descriptionShown_ as the scroll bar leaves that
 * window. Every control writes through Output, and nothing is built or written while Output is
 * unset. The flags WRefreshing, rebuildAsked_, builtSize_ and rebuildOnShow_ merge nested rebuilds
 * and put off rebuilds while the panel is hidden.
 */
#include "mainwindow/frfunctionspanel.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Turns the underline on or off; a PointSize of 0 or less keeps the font's current size.
void SetUnderlined(QWidget* W, bool On, int PointSize = 0)
{
    QFont f = W->font();
    f.setUnderline(On);
    if (PointSize > 0)
        f.setPointSize(PointSize);
    W->setFont(f);
}

QSlider* NewFader(QWidget* Parent, const QString& Name)
{
    // A horizontal fader over one byte, 0 to 255, with a tick every 64 steps.
    auto* s = new QSlider(Qt::Horizontal, Parent);
    s->setObjectName(Name);
    s->setRange(0, 255);
    s->setTickPosition(QSlider::TicksAbove);
    s->setTickInterval(64);
    return s;
}

QLabel* NewValueLabel(QWidget* Parent, const QString& Name)
{
    // Starts at "0" and is right-aligned so that it ends just left of its fader.
    auto* l = new QLabel(QStringLiteral("0"), Parent);
    l->setObjectName(Name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A scroll bar set to a new range at position 0, without running its handler. A
// page that fits leaves the steps as they were.
void ResetScrollBar(QScrollBar* Bar, const TScrollRange& Range)
{
    // The blocker keeps the valueChanged handler from seeing the values the bar takes while its
    // range is clamped and reset.
    const QSignalBlocker block(Bar);
    Bar->setRange(0, Range.Maximum);
    // With Maximum 0 everything fits and the bar cannot move, so the old steps are kept.
    if (Range.Maximum > 0) {
        Bar->setPageStep(Range.LargeChange);
        Bar->setSingleStep(Range.SmallChange);
    }
    Bar->setValue(0);
}

// The descriptions the page shows at once, counting the two cut at its edges.
std::size_t DescriptionRowsShown(int PageHeight)
{
    // Each row takes DESCRIPTION_HEIGHT plus a one-pixel gap; a page exactly four rows high gives
    // 4 + 2 = 6, and a negative height counts as 0, which still gives 2.
    return static_cast<std::size_t>(std::max(0, PageHeight)) / (DESCRIPTION_HEIGHT + 1) + 2;
}

// How many faders stand for descriptions: a few pages' worth, so that a small
// scroll only moves them, and few enough to be made between two output frames.
std::size_t DescriptionWindowSize(std::size_t Count, int PageHeight)
{
    // Example: 6 rows shown gives 3 * 6 = 18, raised to the floor of 32; with only 10 descriptions
    // the window is 10, and with 20 rows shown it is 60.
    return std::min(Count, std::max<std::size_t>(3 * DescriptionRowsShown(PageHeight), 32));
}

// The description at height Y of the page unscrolled (the first above it, or 0).
std::size_t DescriptionAt(const std::vector<int>& Tops, int Y)
{
    // Tops must be ascending. upper_bound finds the first top past Y and one step back is the last
    // top at or above it; with Tops {0, 51, 102} and Y 60 this gives 1, and an empty Tops or a Y
    // above the first top gives 0.
    const auto at = std::upper_bound(Tops.begin(), Tops.end(), Y);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - Tops.begin() - 1));
}

} // namespace

// ---------------------------------------------------------------------------
// Controls

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text, so a description's characters are shown as they are and never read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Fires only for a left-button release still inside the label, so dragging off the label
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TColorPickerImage::TColorPickerImage(QWidget* parent) : QLabel(parent)
{
    // The image is kept so that the picker reads its colour from the same pixels it shows.
    Picture = PickerImage();
    setPixmap(QPixmap::fromImage(Picture));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TColorPickerImage::mousePressEvent(QMouseEvent* event)
{
    // A press with any button reports the point, in the label's own coordinates.
    if (OnPick)
        OnPick(event->position().toPoint().x(), event->position().toPoint().y());
}

void TColorPickerImage::mouseMoveEvent(QMouseEvent* event)
{
    // A move reports only while the left button is held, so dragging across the picker keeps
    // picking.
    if ((event->buttons() & Qt::LeftButton) && OnPick)
        OnPick(event->position().toPoint().x(), event->position().toPoint().y());
}

TParameterInterface::TParameterInterface(QWidget* parent) : QWidget(parent)
{
    // The caption sits at the top, with the value label and the fader on one row 21 pixels below
    // it.
    resize(200, DESCRIPTION_HEIGHT);
    FURLLabel = new TLinkLabel(this);
    FURLLabel->setObjectName(QStringLiteral("FURLLabel"));
    FURLLabel->move(4, 0);
    SetUnderlined(FURLLabel, true, 9);
    FValueLabel = NewValueLabel(this, QStringLiteral("FValueLabel"));
    FValueLabel->setGeometry(0, 21, 22, 16);
    SetUnderlined(FValueLabel, false, 9);
    FSlider = NewFader(this, QStringLiteral("FSlider"));
    FSlider->setGeometry(28, 21, 170, 29);
    // Every change of the fader updates the label and then passes the byte on; setValue under a
    // QSignalBlocker skips all of this, so those callers refresh the label themselves.
    connect(FSlider, &QSlider::valueChanged, this, Guard("OnSliderChange", [this](int v) {
                FValueLabel->setText(FShowDMXValue(static_cast<std::uint8_t>(v)));
                if (FOnChangeValue)
                    FOnChangeValue(this, static_cast<std::uint8_t>(v));
            }));
    // Clicking the caption reports the fader to FOnOriginClick when one is set.
    connect(FURLLabel, &TLinkLabel::clicked, this, Guard("OnURLLabelClick", [this] {
                if (FOnOriginClick)
                    FOnOriginClick(this);
            }));
    RefreshCaption();
}

void TParameterInterface::SetDescription(const QString& S)
{
    FDescription = S;
    RefreshCaption();
}

void TParameterInterface::SetManual(bool B)
{
    FManual = B;
    RefreshCaption();
}

void TParameterInterface::SetScene(bool B)
{
    FScene = B;
    RefreshCaption();
}

void TParameterInterface::RefreshCaption()
{
    // The caption's suffix and colour both follow the manual and scene flags; adjustSize fits the
    // clickable label to the new text.
    FURLLabel->setText(FDescription + DescriptionSuffix(FManual, FScene));
    SetTextColor(FURLLabel, DescriptionColor(FManual, FScene));
    FURLLabel->adjustSize();
}

// Shows the fader's current value through FShowDMXValue, for when it was set with its signals
// blocked.
void TParameterInterface::RefreshValue() { FValueLabel->setText(FShowDMXValue(static_cast<std::uint8_t>(FSlider->value()))); }

void TParameterInterface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fader keeps its distance to the right edge.
    FSlider->setGeometry(28, 21, qMax(1, width() - 30), 29);
}

TParameterButton::TParameterButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setIconSize(QSize(32, 32));
}

TColor TParameterButton::GlyphColor() const
{
    // The colour is read from the pixel at (15, 15); a glyph too small to hold that pixel gives
    // colour 0, and ClickParameter passes the result to WriteValueRange.
    if (Glyph.width() <= 15 || Glyph.height() <= 15)
        return 0;
    return RgbToTColor(Glyph.pixel(15, 15));
}

// ---------------------------------------------------------------------------
// The panel

TFunctionsPanel::TFunctionsPanel(QWidget* parent, const TFixtureSelection& Selection)
    : QWidget(parent), selection_(&Selection)
{
    setObjectName(QStringLiteral("pnlParameters"));
    auto* l = NewVBox(this);
    pnlButtonsParameter = NewPanel(this, "pnlButtonsParameter");
    // The 32-pixel bar height is what PageHeight subtracts.
    pnlButtonsParameter->setFixedHeight(32);
    btFunction = NewSpeedButton(pnlButtonsParameter, "btFunction");
    btDescription = NewSpeedButton(pnlButtonsParameter, "btDescription");
    for (TSpeedButton* bt : {btFunction, btDescription}) {
        bt->setCheckable(true);
        // Auto-exclusive, so only one of the two page buttons can be checked at a time.
        bt->setAutoExclusive(true);
    }
    btFunction->setChecked(true);
    // Edit-DMX controls: the key command line offers them in that mode only.
    for (TSpeedButton* bt : {btFunction, btDescription})
        bt->setProperty("Tag", 1);
    // The bar has no layout of its own; the event filter places the two buttons whenever it is
    // resized.
    pnlButtonsParameter->installEventFilter(this);
    l->addWidget(pnlButtonsParameter);

    pnlFunctions = NewPanel(this, "pnlFunctions");
    auto* f = NewHBox(pnlFunctions);
    pnlF = NewPanel(pnlFunctions, "pnlF");
    // One clickable label per role; each stays hidden until placeStatic finds a top of 0 or more
    // for it in the layout.
    for (int r = 0; r < ROLE_COUNT; ++r) {
        auto* lb = new TLinkLabel(pnlF);
        lb->setObjectName(QStringLiteral("lb") + RoleName(r));
        SetTextColor(lb, 0xFF0000); // blue until the first status
        // Every role label is underlined except the one for frGoboII.
        SetUnderlined(lb, r != frGoboII);
        lb->hide();
        RoleLabels[static_cast<std::size_t>(r)] = lb;
        connect(lb, &TLinkLabel::clicked, this, Guard("lbRoleClick", [this, r] { RoleLabelClick(r); }));
    }
    for (int i = 0; i < FADER_COUNT; ++i) {
        // Faders below SINGLE_ROLE_COUNT take their role's name, and the rest are named C, M and Y
        // in that order; for example, index SINGLE_ROLE_COUNT + 1 is "M". This needs FADER_COUNT
        // to be at most three more than SINGLE_ROLE_COUNT.
        const QString name = i < SINGLE_ROLE_COUNT ? RoleName(i)
                                                   : QStringList{QStringLiteral("C"), QStringLiteral("M"),
                                                                 QStringLiteral("Y")}[i - SINGLE_ROLE_COUNT];
        auto* v = NewValueLabel(pnlF, QStringLiteral("lbV") + name);
        auto* s = NewFader(pnlF, QStringLiteral("vl") + name);
        v->hide();
        s->hide();
        ValueLabels[static_cast<std::size_t>(i)] = v;
        Faders[static_cast<std::size_t>(i)] = s;
        // Each fader reports its own index to FaderChange, which writes the value or only shows
        // it.
        connect(s, &QSlider::valueChanged, this, Guard("vlChange", [this, i] { FaderChange(i); }));
    }
    imgColor = new TColorPickerImage(pnlF);
    imgColor->setObjectName(QStringLiteral("imgColor"));
    // One pixel wider than the picture.
    imgColor->resize(PICKER_WIDTH + 1, PICKER_HEIGHT);
    imgColor->hide();
    // Picks go through Guarded under the picker's handler name.
    imgColor->OnPick = [this](int X, int Y) {
        Guarded(QStringLiteral("imgColorMouseDown"), [&] { imgColorMouseDown(X, Y); });
    };
    // Named aliases into the role arrays for the controls referred to on their own.
    lbDimmer = RoleLabels[frDimmer];
    lbCMY = RoleLabels[frCMY];
    vlDimmer = Faders[frDimmer];
    f->addWidget(pnlF, 1);
    // The 16-pixel width is what PageWidth subtracts.
    vFunctions = NewNamed<QScrollBar>(pnlFunctions, "vFunctions");
    vFunctions->setFixedWidth(16);
    // No scroll range until the first rebuild sets one.
    vFunctions->setRange(0, 0);
    vFunctions->setPageStep(2);
    f->addWidget(vFunctions);
    l->addWidget(pnlFunctions, 1);

    pnlDescriptions = NewPanel(this, "pnlDescriptions");
    auto* d = NewHBox(pnlDescriptions);
    pnlD = NewPanel(pnlDescriptions, "pnlD");
    vDescriptions = NewNamed<QScrollBar>(pnlDescriptions, "vDescriptions");
    vDescriptions->setFixedWidth(16);
    vDescriptions->setRange(0, 0);
    vDescriptions->setPageStep(2);
    d->addWidget(pnlD, 1);
    d->addWidget(vDescriptions);
    // The functions page shows first; the descriptions page waits for btDescription.
    pnlDescriptions->hide();
    l->addWidget(pnlDescriptions, 1);

    connect(btFunction, &QToolButton::clicked, this, Guard("btFunction", [this] { btFunctionClick(); }));
    connect(btDescription, &QToolButton::clicked, this, Guard("btDescription", [this] { btDescriptionClick(); }));
    connect(vFunctions, &QScrollBar::valueChanged, this,
            Guard("vFunctions", [this](int v) { vFunctionsChange(v); }));
    connect(vDescriptions, &QScrollBar::valueChanged, this,
            Guard("vDescriptions", [this](int v) { vDescriptionsChange(v); }));
}

bool TFunctionsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The page buttons share the bar: two halves one pixel apart.
    if (watched == pnlButtonsParameter && event->type() == QEvent::Resize) {
        // Example: a bar 200 wide gives half 100, so the function button covers 0 to 99 and the
        // description button starts at 101 with width 99.
        const int half = pnlButtonsParameter->width() / 2;
        btFunction->setGeometry(0, 0, half, pnlButtonsParameter->height());
        btDescription->setGeometry(half + 1, 0, qMax(0, half - 1), pnlButtonsParameter->height());
    }
    // The event goes on to normal handling; the filter only adds the placement.
    return QWidget::eventFilter(watched, event);
}

void TFunctionsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pages are laid out for their width and height: a new size rebuilds them.
    // Back at the size they were laid out for (the column shown again as it was
    // left), they stand as they are; what else changed meanwhile asked for its own
    // rebuild.
    if (size() == builtSize_) {
        // Nothing to rebuild at the size already laid out, so a pending show-time rebuild is
        // dropped too.
        rebuildOnShow_ = false;
        return;
    }
    // Put away with its column (playback mode) while the window shows, the panel
    // is rebuilt once it shows again, for the size its column then gives it: the
    // size it gets on the way is not the one it keeps.
    if (!isVisible() && window()->isVisible()) {
        rebuildOnShow_ = true;
        return;
    }
    // Visible, or the whole window hidden: rebuild now for the new size.
    Guarded(QStringLiteral("pnlParametersResize"), [this] { ProcessList(); });
}

void TFunctionsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued, so the rebuild runs after the show has finished and the column has its final size;
    // the flag is checked again because another rebuild may have cleared it in the meantime.
    if (rebuildOnShow_)
        QMetaObject::invokeMethod(
            this,
            Guard("pnlParametersResize",
                  [this] {
                      if (rebuildOnShow_)
                          ProcessList();
                  }),
            Qt::QueuedConnection);
}

// Both pages fill the panel below the page buttons, beside their scroll bar; the
// hidden one's own size is out of date, so both are measured here.
int TFunctionsPanel::PageWidth() const { return qMax(1, width() - 16); }

int TFunctionsPanel::PageHeight() const { return qMax(1, height() - 32); }

void TFunctionsPanel::RefreshTexts()
{
    // All role labels share one hint.
    for (QLabel* lb : RoleLabels)
        SetHint(lb, LHintChannelOriginState);
    btFunction->setText(LParameterFunction);
    SetHint(btFunction, LHintParameterFunction);
    btDescription->setText(LParameterDescription);
    SetHint(btDescription, LHintParameterDescription);
    // Captions that depend on the language are rebuilt along with their statuses.
    RefreshLabels();
}

std::vector<const TDevice*> TFunctionsPanel::SelectedDevices() const
{
    std::vector<const TDevice*> found;
    const int n = selection_->SelectedDevicesCount();
    found.reserve(static_cast<std::size_t>(qMax(0, n)));
    QStringList names;
    names.reserve(qMax(0, n));
    // Names are gathered in selection order and resolved in one GetDevices call.
    for (int i = 0; i < n; ++i)
        names.append(selection_->SelectedDeviceName(i));
    for (const TDevice* d : selection_->GetDevices(names))
        found.push_back(d);
    return found;
}

// ---------------------------------------------------------------------------
// Rebuild

void TFunctionsPanel::ProcessList()
{
    // A rebuild asked for while one runs comes once more after it, so the panel
    // ends on the latest selection and size.
    if (WRefreshing) {
        rebuildAsked_ = true;
        return;
    }
    // This rebuild is for the current size, so no other is needed when the panel shows.
    rebuildOnShow_ = false;
    // At most four passes: each pass may ask again, through the rebuilds it triggers, and the loop
    // ends on the first pass that asks for none.
    for (int round = 0; round < 4; ++round) {
        rebuildAsked_ = false;
        rebuild();
        if (!rebuildAsked_)
            break;
    }
}

void TFunctionsPanel::clearDynamic()
{
    // Deleted later: a handler of one of them may be what led here.
    for (QToolButton* b : MacroButtons) {
        b->hide();
        b->deleteLater();
    }
    for (TParameterButton* b : ValueButtons) {
        b->hide();
        b->deleteLater();
    }
    for (TParameterInterface* p : descriptionFaders_) {
        p->hide();
        p->deleteLater();
    }
    MacroButtons.clear();
    ValueButtons.clear();
    descriptionFaders_.clear();
    // The next makeDescriptionFaders builds a fresh window for the new Content.
    descriptionFadersMade_ = false;
    descriptionFirst_ = 0;
}

void TFunctionsPanel::rebuild()
{
    // Without an output processor nothing is built, and builtSize_ keeps its old value.
    if (!Output)
        return;
    // Scoped flag: WRefreshing stays true for the whole rebuild and is cleared on every way out,
    // which is what ProcessList checks to put off nested requests.
    struct TRefreshing {
        bool& Flag;
        explicit TRefreshing(bool& F) : Flag(F) { Flag = true; }
        ~TRefreshing() { Flag = false; }
    } refreshing(WRefreshing);
    // Recorded so that a later resize back to this size skips the rebuild.
    builtSize_ = size();
    // Wheel faders write again, whatever state an earlier value-range click left.
    WCanChange = true;
    const std::vector<const TDevice*> devices = SelectedDevices();
    Content = BuildFunctionsContent(devices);
    // Old buttons are cleared before the new layout places new ones.
    clearDynamic();
    Layout = LayoutFunctions(Content, ParameterLibrary(), PageWidth(), PageHeight(), PageHeight());

    // Updates stay off while the widgets are placed, so the page is painted once at the end.
    pnlF->setUpdatesEnabled(false);
    // Zero, because the functions scroll bar is reset to 0 below.
    WPositionF = 0;
    placeStatic();
    refreshLabels(devices);

    for (qsizetype i = 0; i < Content.MacroNames.size(); ++i) {
        auto* b = new QToolButton(pnlF);
        b->setObjectName(QStringLiteral("btMacro"));
        QString caption = Content.MacroNames[i];
        // A single '&' would become a mnemonic marker, so each one is doubled to be shown
        // literally.
        b->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Layout.MacroButtons must hold one rectangle per macro name.
        b->setGeometry(Layout.MacroButtons[static_cast<std::size_t>(i)]);
        // The index is copied by value; macroClick checks it again against the Content in place
        // when clicked.
        const int index = static_cast<int>(i);
        connect(b, &QToolButton::clicked, this, Guard("macroClick", [this, index] { macroClick(index); }));
        b->show();
        MacroButtons.push_back(b);
    }
    for (const TValueButtonPlace& place : Layout.ValueButtons) {
        auto* b = new TParameterButton(pnlF);
        b->setObjectName(QStringLiteral("btParameter"));
        b->Parameter = WheelCode(place.Wheel);
        b->Value = place.Value;
        const auto& images = WheelLibrary(ParameterLibrary(), place.Wheel).Images();
        // When the library index is out of range the glyph stays empty, and GlyphColor then gives
        // 0.
        if (place.LibraryIndex < images.size())
            b->Glyph = images[place.LibraryIndex];
        b->setIcon(QIcon(QPixmap::fromImage(b->Glyph)));
        b->setToolTip(place.Value);
        b->setGeometry(place.Rect);
        // The button pointer is captured; clearDynamic deletes it later, and its connection goes
        // with it.
        connect(b, &QToolButton::clicked, this, Guard("ClickParameter", [this, b] { ClickParameter(b); }));
        b->show();
        ValueButtons.push_back(b);
    }
    ResetScrollBar(vFunctions, Layout.FunctionsScroll);
    pnlF->setUpdatesEnabled(true);

    // One default entry per description; refreshPositions fills in the values just below.
    descriptionShown_.assign(static_cast<std::size_t>(Content.ParameterDescription.size()), {});
    WPositionD = 0;
    ResetScrollBar(vDescriptions, Layout.DescriptionsScroll);
    // isHidden reflects only the panel's own hide(), so faders are made now only when the
    // descriptions page is the chosen one; otherwise btDescriptionClick or DescriptionFaders makes
    // them on demand.
    if (!pnlDescriptions->isHidden())
        makeDescriptionFaders();
    // The faders stood for the fixtures before; they show these ones'.
    refreshPositions(devices, true);
}

const std::vector<TParameterInterface*>& TFunctionsPanel::DescriptionFaders()
{
    // Callers get the faders even when the page has not been opened yet.
    makeDescriptionFaders();
    return descriptionFaders_;
}

void TFunctionsPanel::makeDescriptionFaders()
{
    // Built at most once per rebuild; clearDynamic resets the flag.
    if (descriptionFadersMade_)
        return;
    descriptionFadersMade_ = true;
    const auto count = static_cast<std::size_t>(Content.ParameterDescription.size());
    // A resize keeps the positions and statuses already stored.
    descriptionShown_.resize(count);
    // The window starts around where the descriptions page is scrolled now.
    descriptionFirst_ = descriptionWindowStart(WPositionD);
    // Never past the last description. Example: 100 descriptions and a 32-fader window give a
    // start of at most 68 and 32 faders; 10 descriptions give 10; none give 0.
    const std::size_t made = std::min(count - descriptionFirst_, DescriptionWindowSize(count, PageHeight()));
    pnlD->setUpdatesEnabled(false);
    descriptionFaders_.reserve(made);
    for (std::size_t i = 0; i < made; ++i) {
        auto* p = new TParameterInterface(pnlD);
        p->setObjectName(QStringLiteral("ParameterInterface"));
        // Filled before its callbacks are set; the fill also blocks the fader's signals, so
        // nothing is written.
        fillDescriptionFader(p, descriptionFirst_ + i);
        // Tag is the description index, so the new position is stored under it before the value is
        // written to the output.
        p->FOnChangeValue = [this](TParameterInterface* s, std::uint8_t v) {
            // Kept for when another fader stands for this description.
            if (s->Tag >= 0 && static_cast<std::size_t>(s->Tag) < descriptionShown_.size()) {
                TDescriptionShown& shown = descriptionShown_[static_cast<std::size_t>(s->Tag)];
                shown.Position = v;
                shown.ValueShown = true;
            }
            ChangeParameter(s, v);
        };
        p->FOnOriginClick = [this](TParameterInterface* s) { OriginClick(s); };
        p->show();
        descriptionFaders_.push_back(p);
    }
    pnlD->setUpdatesEnabled(true);
}

std::size_t TFunctionsPanel::descriptionWindowStart(int Position) const
{
    const auto count = static_cast<std::size_t>(Content.ParameterDescription.size());
    const std::size_t size = DescriptionWindowSize(count, PageHeight());
    const std::size_t firstShown = DescriptionAt(Layout.DescriptionTops, Position);
    // As many faders above the view as below it.
    const std::size_t rows = DescriptionRowsShown(PageHeight());
    // Example: 100 descriptions, 6 rows shown and a window of 32 leave (32 - 6) / 2 = 13 above. A
    // view at description 50 starts at 37, one at 5 starts at 0, and one at 95 gives 82, which the
    // next line clamps to 68.
    const std::size_t above = size > rows ? (size - rows) / 2 : 0;
    const std::size_t start = firstShown > above ? firstShown - above : 0;
    return std::min(start, count - std::min(count, size));
}

void TFunctionsPanel::fillDescriptionFader(TParameterInterface* P, std::size_t Index)
{
    // Index must be within both descriptionShown_ and Layout.DescriptionTops.
    const TDescriptionShown& shown = descriptionShown_[Index];
    // Tag ties the fader to its description for writes, origin clicks and status updates.
    P->Tag = static_cast<int>(Index);
    // The flags are set directly so that SetDescription refreshes the caption once with all three.
    P->FManual = shown.Manual;
    P->FScene = shown.Scene;
    P->SetDescription(Content.ParameterDescription[static_cast<qsizetype>(Index)]);
    {
        // Blocked, so showing the stored position writes nothing to the output.
        const QSignalBlocker block(P->FSlider);
        P->FSlider->setValue(shown.Position);
    }
    // Until a value has been read or set for this description, its label shows "0" whatever the
    // fader holds.
    if (shown.ValueShown)
        P->RefreshValue();
    else
        P->FValueLabel->setText(QStringLiteral("0"));
    // The top is the description's place on the unscrolled page, moved up by the current scroll.
    P->setGeometry(0, Layout.DescriptionTops[Index] - WPositionD, PageWidth(), DESCRIPTION_HEIGHT);
}

void TFunctionsPanel::placeStatic()
{
    const int w = PageWidth();
    // Everything is moved by the current scroll; in a rebuild this is 0.
    const int offset = -WPositionF;
    for (int r = 0; r < ROLE_COUNT; ++r) {
        QLabel* lb = RoleLabels[static_cast<std::size_t>(r)];
        const int top = Layout.LabelTop[static_cast<std::size_t>(r)];
        lb->setGeometry(4, top + offset, qMax(1, w - 4), 16);
        // A negative top means the layout has no place for this role with this selection.
        lb->setVisible(top >= 0);
    }
    for (int i = 0; i < FADER_COUNT; ++i) {
        const int top = Layout.FaderTop[static_cast<std::size_t>(i)];
        QSlider* s = Faders[static_cast<std::size_t>(i)];
        QLabel* v = ValueLabels[static_cast<std::size_t>(i)];
        s->setGeometry(28, top + offset, qMax(1, w - 28), 29);
        // The value label sits 2 pixels lower than its fader, in the 28 pixels to its left.
        v->setGeometry(0, top + 2 + offset, 22, 16);
        s->setVisible(top >= 0);
        v->setVisible(top >= 0);
    }
    imgColor->move(0, Layout.PictureTop + offset);
    imgColor->setVisible(Layout.PictureTop >= 0);
}

// ---------------------------------------------------------------------------
// Status and values

void TFunctionsPanel::RefreshLabels()
{
    // Reads the selection again; the private overload lets rebuild reuse the list it already has.
    if (Output)
        refreshLabels(SelectedDevices());
}

void TFunctionsPanel::refreshLabels(const std::vector<const TDevice*>& devices)
{
    // Counts of the selected fixtures' channel switches, from which each role's status and the
    // pad's status follow.
    const TSwitchCounts counts = CountSwitches(devices, *Output);
    for (int r = 0; r < ROLE_COUNT; ++r) {
        const TChannelStatus s = RoleStatus(counts, r);
        QLabel* lb = RoleLabels[static_cast<std::size_t>(r)];
        lb->setText(RoleCaption(r, s));
        SetTextColor(lb, RoleStatusColor(s));
    }
    const auto statuses = DescriptionStatuses(Content.ParameterGroups,
                                              static_cast<int>(Content.ParameterDescription.size()), *Output);
    // Statuses are stored for every description, so faders filled later show them too.
    for (std::size_t i = 0; i < std::min(statuses.size(), descriptionShown_.size()); ++i) {
        descriptionShown_[i].Manual = statuses[i].Manual;
        descriptionShown_[i].Scene = statuses[i].Scene;
    }
    for (TParameterInterface* p : descriptionFaders_) {
        // A fader whose Tag falls outside the statuses is left as it is.
        if (p->Tag < 0 || p->Tag >= static_cast<int>(statuses.size()))
            continue;
        const TDescriptionStatus& s = statuses[static_cast<std::size_t>(p->Tag)];
        p->SetManual(s.Manual);
        p->SetScene(s.Scene);
    }
    // The pad gets its status from the pad channel counts, and whether there is any pad channel at
    // all.
    emit PadStatusChanged(StatusOf(counts.PadSum, counts.PadChannels), counts.PadChannels > 0);
}

void TFunctionsPanel::RefreshPositions(bool WithMixing)
{
    if (Output)
        refreshPositions(SelectedDevices(), WithMixing);
}

void TFunctionsPanel::refreshPositions(const std::vector<const TDevice*>& devices, bool WithMixing)
{
    // Without mixing the loop stops at FADER_C, so the faders from FADER_C on keep their values.
    for (int i = 0; i < (WithMixing ? FADER_COUNT : FADER_C); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (Layout.FaderTop[at] < 0)
            continue;
        const auto v = FaderValue(devices, *Output, i);
        // No value, or the value already shown, leaves the fader untouched.
        if (!v || Faders[at]->value() == *v)
            continue;
        // Blocked, so showing the output's value does not reach FaderChange and write it back.
        const QSignalBlocker block(Faders[at]);
        Faders[at]->setValue(*v);
        ValueLabels[at]->setText(FShowDMXValue(*v));
    }
    const auto values = DescriptionValues(Content.ParameterGroups,
                                          static_cast<int>(Content.ParameterDescription.size()), *Output);
    // Every description stores its position; only those inside the fader window also move a
    // widget.
    for (std::size_t i = 0; i < std::min(values.size(), descriptionShown_.size()); ++i) {
        TDescriptionShown& shown = descriptionShown_[i];
        if (!values[i] || shown.Position == *values[i])
            continue;
        shown.Position = *values[i];
        shown.ValueShown = true;
        // A fader shows what is kept for its description.
        if (i < descriptionFirst_ || i - descriptionFirst_ >= descriptionFaders_.size())
            continue;
        // The fader's slot is the description index minus the window start.
        TParameterInterface* p = descriptionFaders_[i - descriptionFirst_];
        const QSignalBlocker block(p->FSlider);
        p->FSlider->setValue(*values[i]);
        p->RefreshValue();
    }
}

void TFunctionsPanel::RefreshValues()
{
    // Each value label is shown again from its fader's current value through FShowDMXValue.
    for (int i = 0; i < FADER_COUNT; ++i)
        ValueLabels[static_cast<std::size_t>(i)]->setText(
            FShowDMXValue(static_cast<std::uint8_t>(Faders[static_cast<std::size_t>(i)]->value())));
    for (TParameterInterface* p : descriptionFaders_)
        p->RefreshValue();
    // From now on, faders filled later show their stored position instead of "0".
    for (TDescriptionShown& shown : descriptionShown_)
        shown.ValueShown = true;
}

// ---------------------------------------------------------------------------
// Pages and scrolling

void TFunctionsPanel::btFunctionClick()
{
    pnlDescriptions->hide();
    pnlFunctions->show();
    // The page buttons are set explicitly, since this can be called without a click.
    btDescription->setChecked(false);
    btFunction->setChecked(true);
}

void TFunctionsPanel::btDescriptionClick()
{
    // The faders must exist before the page shows.
    makeDescriptionFaders();
    pnlFunctions->hide();
    pnlDescriptions->show();
    btFunction->setChecked(false);
    btDescription->setChecked(true);
}

void TFunctionsPanel::vFunctionsChange(int Position)
{
    // Example: scrolling from 0 to 10 gives d = -10, and every control moves 10 pixels up.
    const int d = WPositionF - Position;
    pnlF->setUpdatesEnabled(false);
    // The page has no inner container, so each control is moved on its own.
    auto shift = [d](QWidget* w) { w->move(w->x(), w->y() + d); };
    for (QLabel* lb : RoleLabels)
        shift(lb);
    for (int i = 0; i < FADER_COUNT; ++i) {
        shift(Faders[static_cast<std::size_t>(i)]);
        shift(ValueLabels[static_cast<std::size_t>(i)]);
    }
    shift(imgColor);
    for (QToolButton* b : MacroButtons)
        shift(b);
    for (TParameterButton* b : ValueButtons)
        shift(b);
    WPositionF = Position;
    pnlF->setUpdatesEnabled(true);
}

void TFunctionsPanel::vDescriptionsChange(int Position)
{
    const int d = WPositionD - Position;
    // Stored first, since fillDescriptionFader places faders from WPositionD.
    WPositionD = Position;
    // The faders keep their descriptions while the view stays among them; past
    // them, they stand for the descriptions around the view now.
    const std::size_t shownFirst = DescriptionAt(Layout.DescriptionTops, Position);
    // The first and last descriptions that the view touches after the scroll.
    const std::size_t shownLast = DescriptionAt(Layout.DescriptionTops, Position + PageHeight() - 1);
    if (descriptionFaders_.empty()
        || (shownFirst >= descriptionFirst_ && shownLast < descriptionFirst_ + descriptionFaders_.size())) {
        for (TParameterInterface* p : descriptionFaders_)
            p->move(p->x(), p->y() + d);
        return;
    }
    // Otherwise the window is centred on the new view and each fader is refilled and placed again.
    const std::size_t start = descriptionWindowStart(Position);
    // A fader about to stand for another description gives up the keyboard focus, so
    // the arrow keys never move a description the operator did not pick.
    if (QWidget* focused = pnlD->window()->focusWidget(); focused && pnlD->isAncestorOf(focused))
        focused->clearFocus();
    pnlD->setUpdatesEnabled(false);
    descriptionFirst_ = start;
    for (std::size_t i = 0; i < descriptionFaders_.size(); ++i)
        fillDescriptionFader(descriptionFaders_[i], start + i);
    pnlD->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// What the controls write

void TFunctionsPanel::FaderChange(int Fader)
{
    // The label follows every change, including those made by code.
    const auto v = static_cast<std::uint8_t>(Faders[static_cast<std::size_t>(Fader)]->value());
    ValueLabels[static_cast<std::size_t>(Fader)]->setText(FShowDMXValue(v));
    // A value-range button moving a wheel fader only shows the value it wrote.
    if (Fader < WHEEL_COUNT && !WCanChange)
        return;
    // Written to all selected fixtures at once.
    if (Output)
        WriteFader(SelectedDevices(), *Output, Fader, v, false);
}

void TFunctionsPanel::RoleLabelClick(int Role)
{
    // Toggles the role's channel switch on the selected fixtures.
    if (Output)
        ToggleRoleSwitch(SelectedDevices(), *Output, Role);
}

void TFunctionsPanel::ClickParameter(TParameterButton* Sender)
{
    const int wheel = WheelOfCode(Sender->Parameter);
    // An unknown parameter code, or no output, does nothing.
    if (wheel < 0 || !Output)
        return;
    // Scoped: WCanChange is false for this call and gets back its earlier value afterwards, so the
    // fader move below only shows the value.
    struct TCanChange {
        bool& Flag;
        bool Was;
        explicit TCanChange(bool& F) : Flag(F), Was(F) { Flag = false; }
        ~TCanChange() { Flag = Was; }
    } hold(WCanChange);
    // WriteValueRange writes the button's range and may return a value for the wheel fader to
    // show.
    const auto shown = WriteValueRange(SelectedDevices(), *Output, wheel, Sender->Value, Sender->GlyphColor());
    if (shown)
        Faders[static_cast<std::size_t>(wheel)]->setValue(*shown);
}

void TFunctionsPanel::macroClick(int Index)
{
    // Checked, since a click may arrive after Content has changed.
    if (Output && Index >= 0 && Index < Content.MacroNames.size()) {
        WriteMacro(SelectedDevices(), *Output, Content.MacroNames[Index]);
        // The macro may change many channels, so the faders are read back from the output.
        RefreshPositions();
    }
}

void TFunctionsPanel::PNextValue(const QString& pParameter)
{
    const int wheel = WheelOfCode(pParameter);
    if (wheel < 0)
        return;
    std::vector<TParameterButton*> buttons;
    // The wheel's value buttons, in the order the layout made them.
    for (TParameterButton* b : ValueButtons)
        if (b->Parameter == pParameter)
            buttons.push_back(b);
    // FParam keeps a counter per wheel; NextValue turns it into the next counter and the button to
    // press.
    const auto next = NextValue(FParam[static_cast<std::size_t>(wheel)], static_cast<int>(buttons.size()));
    if (!next)
        return;
    FParam[static_cast<std::size_t>(wheel)] = next->Counter;
    // A real click, so the normal ClickParameter path runs.
    buttons[static_cast<std::size_t>(next->Button)]->click();
}

void TFunctionsPanel::imgColorMouseDown(int X, int Y)
{
    // The colour at the picked point of the picture that is shown.
    const TColor c = PickerColor(imgColor->Picture, X, Y);
    // Y, then M, then C; the faders show the picked component, CMY fixtures get its inverse.
    const std::pair<int, int> parts[] = {{FADER_Y, TColorBlue(c)}, {FADER_M, TColorGreen(c)}, {FADER_C, TColorRed(c)}};
    for (const auto& [fader, value] : parts) {
        Faders[static_cast<std::size_t>(fader)]->setValue(value);
        ValueLabels[static_cast<std::size_t>(fader)]->setText(FShowDMXValue(static_cast<std::uint8_t>(value)));
        // Written only while WCanChange holds and an output exists; the fader move above happens
        // either way.
        if (WCanChange && Output)
            WriteFader(SelectedDevices(), *Output, fader, static_cast<std::uint8_t>(value), true);
    }
}

void TFunctionsPanel::ChangeParameter(TParameterInterface* Sender, std::uint8_t Value)
{
    if (Output)
        WriteDescription(Content.ParameterGroups, *Output, Sender->Tag, Value);
}

void TFunctionsPanel::OriginClick(TParameterInterface* Sender)
{
    if (Output)
        SetDescriptionSwitch(Content.ParameterGroups, *Output, Sender->Tag, Sender->FManual);
}

void TFunctionsPanel::SetFader(int Index, std::int32_t Value) { MoveFader(Faders[static_cast<std::size_t>(Index)], Value); }

void TFunctionsPanel::ClickRoleLabel(int Role)
{
    QLabel* l = RoleLabels[static_cast<std::size_t>(Role)];
    // Only a visible label can be clicked, so a role that is not laid out ignores the call.
    if (l->isVisible())
        ClickControl(l);
}
