#include "mainwindow/frdevicelistbuttons.h"

#include "show/classdevice.h"
#include "show/dmxcolors.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The scrolled page: a click on its empty area clears the selection, a double
// click toggles it, a right click opens the fixture menu.
class TDeviceListPage : public QWidget {
public:
    explicit TDeviceListPage(TdeviceListButtons* Panel) : QWidget(nullptr), panel_(Panel)
    {
        setObjectName(QStringLiteral("DeviceListPage"));
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            if (panel_->DevicePopup)
                panel_->DevicePopup->popup(mapToGlobal(at));
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        panel_->FLastPopupDevice = nullptr;
        pressed_ = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release that ends a double click is no click of its own.
        const bool click = pressed_ && !afterDouble_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        pressed_ = false;
        afterDouble_ = false;
        if (click && panel_->OnClick)
            panel_->OnClick();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        afterDouble_ = true;
        // A double click is a click first, whether or not its first release came.
        if (pressed_ && panel_->OnClick)
            panel_->OnClick();
        pressed_ = false;
        if (panel_->OnDblClick)
            panel_->OnDblClick();
    }

private:
    TdeviceListButtons* panel_;
    bool pressed_ = false;
    bool afterDouble_ = false;
};

} // namespace

// ---------------------------------------------------------------------------
// One button

TdeviceButton::TdeviceButton(TdeviceListButtons* Panel, QWidget* Parent, int Index)
    : QToolButton(Parent), panel_(Panel), index_(Index)
{
    resize(60, 60);
    setCheckable(true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    setFocusPolicy(Qt::NoFocus);
}

void TdeviceButton::SetDeviceName(const QString& Name)
{
    if (caption_ == Name)
        return;
    caption_ = Name;
    // The name is shown as it is: an "&" is no mnemonic here.
    QString shown = Name;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setText(shown);
}

void TdeviceButton::SetImage(const QString& Image)
{
    if (imageSet_ && image_ == Image)
        return;
    image_ = Image;
    imageSet_ = true;
    setIcon(QIcon(QPixmap::fromImage(TamorinImageToImage(Image))));
}

void TdeviceButton::Reuse(int Index)
{
    index_ = Index;
    {
        const QSignalBlocker block(this);
        setChecked(false);
        setDown(false);
    }
    MouseMoving = false;
    dragged_ = false;
    PosOld = PosNew = QPoint();
    SetPanInv(false);
    SetTiltInv(false);
}

void TdeviceButton::SetPanInv(bool Value)
{
    if (FPanInv == Value)
        return;
    FPanInv = Value;
    update();
}

void TdeviceButton::SetTiltInv(bool Value)
{
    if (FTiltInv == Value)
        return;
    FTiltInv = Value;
    update();
}

std::int32_t TdeviceButton::Tag() const { return panel_->Selection.Entry(index_).Tag; }

void TdeviceButton::MouseDownHandler(TdeviceButton* Sender, Qt::MouseButton Button, QPoint GlobalPos)
{
    if (Sender == this)
        panel_->BtnMouseDown(this, Button, GlobalPos);
    if (Button == Qt::LeftButton && !panel_->FLock) {
        MouseMoving = true;
        PosOld = GlobalPos;
    }
}

void TdeviceButton::MouseMoveHandler(TdeviceButton* Sender, QPoint GlobalPos)
{
    if (Sender == this)
        panel_->BtnMouseMove(this, GlobalPos);
    if (!MouseMoving)
        return;
    PosNew = GlobalPos;
    const QPoint delta = PosNew - PosOld;
    if (!delta.isNull()) {
        move(DraggedPosition(pos(), delta));
        dragged_ = true;
        panel_->ButtonDragged(this);
    }
    PosOld = PosNew;
}

void TdeviceButton::MouseUpHandler(TdeviceButton* Sender, QPoint GlobalPos)
{
    if (Sender == this)
        panel_->BtnMouseUp(this, GlobalPos);
    if (!MouseMoving)
        return;
    MouseMoving = false;
    if (Device) {
        Device->X = x();
        Device->Y = y();
    }
}

void TdeviceButton::mousePressEvent(QMouseEvent* event)
{
    dragged_ = false;
    MouseDownHandler(this, event->button(), event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton)
        QToolButton::mousePressEvent(event);
    else
        event->accept(); // a right press is the button's, not the empty page's
}

void TdeviceButton::mouseMoveEvent(QMouseEvent* event)
{
    MouseMoveHandler(this, event->globalPosition().toPoint());
    QToolButton::mouseMoveEvent(event);
}

void TdeviceButton::mouseReleaseEvent(QMouseEvent* event)
{
    MouseUpHandler(this, event->globalPosition().toPoint());
    if (dragged_ && event->button() == Qt::LeftButton) {
        // Dropping a dragged button leaves the selection as it was.
        dragged_ = false;
        setDown(false);
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

bool TdeviceButton::event(QEvent* event)
{
    // Each button shown posts its own repaint; one scrolled out of view has nothing
    // to paint (scrolling it in paints it), and thousands of them would each look
    // at all their siblings.
    if (event->type() == QEvent::UpdateLater && !panel_->InView(this))
        return true;
    return QToolButton::event(event);
}

void TdeviceButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!FPanInv && !FTiltInv)
        return;
    QPainter p(this);
    p.setPen(QColor(255, 0, 0));
    const int h = fontMetrics().height();
    if (FPanInv)
        p.drawText(QRect(3, 3, 20, h), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("P"));
    if (FTiltInv)
        p.drawText(QRect(41, 3, 20, h), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("T"));
}

// ---------------------------------------------------------------------------
// The panel

TdeviceListButtons::TdeviceListButtons(QWidget* Parent) : QScrollArea(Parent)
{
    setObjectName(QStringLiteral("DeviceList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    setWidget(new TDeviceListPage(this));
    FLock = false;
    // Without a group, every button going up searches all its siblings for an
    // exclusive partner; in a group that is not exclusive it asks the group.
    group_ = newGroup();
}

QButtonGroup* TdeviceListButtons::newGroup()
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    return group;
}

void TdeviceListButtons::Add(TDevice* Device)
{
    if (!Device)
        return;
    TdeviceButton* b = nullptr;
    if (const auto spare = spare_.find(Device); spare != spare_.end()) {
        b = spare->second;
        spare_.erase(spare);
        // Buttons stack in the order they were made; taken back out of order, or
        // after a new one, they must be restacked.
        if (madeNew_ || b->Index() < lastTakenIndex_)
            stackInOrder_ = false;
        lastTakenIndex_ = b->Index();
        b->Reuse(static_cast<int>(buttons_.size()));
    } else {
        b = new TdeviceButton(this, widget(), static_cast<int>(buttons_.size()));
        madeNew_ = true;
        connect(b, &QAbstractButton::clicked, this, [this, b] { DeviceClick(b); });
    }
    b->setObjectName(QStringLiteral("DeviceButton%1").arg(buttons_.size()));
    b->move(Device->X, Device->Y);
    b->resize(DEVICE_BUTTON_SIZE, DEVICE_BUTTON_SIZE);
    b->SetDeviceName(Device->DeviceName);
    b->SetImage(Device->Image);
    b->Device = Device;
    if (DevicePopup && b->contextMenuPolicy() != Qt::CustomContextMenu) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& at) {
            if (DevicePopup)
                DevicePopup->popup(b->mapToGlobal(at));
        });
    }
    group_->addButton(b);
    buttons_.push_back(b);
    Selection.Add(Device->DeviceName, !Device->OnlyFor3D);
    growRanges(b->geometry());
    b->setVisible(shownAt(b, viewRect()));
}

void TdeviceListButtons::Clear()
{
    BeginRebuild();
    EndRebuild();
}

void TdeviceListButtons::BeginRebuild()
{
    FLastPopupDevice = nullptr;
    // A fresh group first: buttons leaving a group one by one would search it each
    // time. The buttons kept aside join the new group as they are taken back.
    delete group_;
    group_ = newGroup();
    for (TdeviceButton* b : buttons_) {
        if (b->Device && spare_.emplace(b->Device, b).second)
            continue;
        delete b;
    }
    buttons_.clear();
    lastTakenIndex_ = -1;
    madeNew_ = false;
    stackInOrder_ = true;
    Selection.Clear();
    if (cursorSet_)
        QGuiApplication::restoreOverrideCursor();
    cursorSet_ = false;
    dragMoved_ = false;
}

void TdeviceListButtons::EndRebuild()
{
    for (const auto& [device, b] : spare_)
        delete b;
    spare_.clear();
    if (!stackInOrder_)
        for (TdeviceButton* b : buttons_)
            b->raise();
    stackInOrder_ = true;
}

void TdeviceListButtons::syncButtons()
{
    if (holdSync_) {
        syncPending_ = true;
        return;
    }
    // From the end: a button going up makes the group look for another one down
    // from the start, which then is found at once.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        syncButton(*it);
}

void TdeviceListButtons::syncButton(TdeviceButton* Button)
{
    if (holdSync_) {
        syncPending_ = true;
        return;
    }
    const bool down = Selection.Entry(Button->Index()).Down;
    if (Button->isChecked() == down)
        return;
    const QSignalBlocker block(Button);
    // A button out of view is painted as it stands when it comes into view; marking
    // it for repainting now would cost a look at all its siblings, for each of them.
    // A hidden one (most of those out of view) marks nothing anyway.
    const bool quiet = !Button->isHidden() && !Button->testAttribute(Qt::WA_UpdatesDisabled) && !InView(Button);
    if (quiet)
        Button->setAttribute(Qt::WA_UpdatesDisabled, true);
    Button->setChecked(down);
    if (quiet)
        Button->setAttribute(Qt::WA_UpdatesDisabled, false);
}

void TdeviceListButtons::HoldSync(bool Hold)
{
    if (Hold == holdSync_)
        return;
    holdSync_ = Hold;
    if (!Hold && syncPending_) {
        syncPending_ = false;
        syncButtons();
    }
}

void TdeviceListButtons::DeviceClick(TdeviceButton* Sender)
{
    DeviceClickWORefresh(Sender);
    if (TOnStateChange)
        TOnStateChange(Sender, true);
}

void TdeviceListButtons::DeviceClickWORefresh(TdeviceButton* Sender)
{
    Selection.SetDown(Sender->Index(), Sender->isChecked());
    // Only the clicked button goes up or down; the others change only their order.
    Selection.DeviceClickWORefresh(Sender->Index());
    syncButton(Sender);
}

void TdeviceListButtons::ReorganizeSequence() { Selection.ReorganizeSequence(); }

void TdeviceListButtons::UnselectAll(bool Notify)
{
    Selection.UnselectAll();
    syncButtons();
    if (Notify && TOnStateChange)
        TOnStateChange(this, true);
}

void TdeviceListButtons::Select(const QString& Name, bool Notify)
{
    const int selected = Selection.SelectIndex(Name);
    if (selected < 0)
        return;
    // Only that button went down: a restored selection of n fixtures costs n.
    syncButton(buttons_[static_cast<std::size_t>(selected)]);
    if (Notify && TOnStateChange)
        TOnStateChange(this, true);
}

void TdeviceListButtons::ToggleButtons()
{
    if (!Selection.ToggleButtons())
        return;
    syncButtons();
    if (TOnStateChange)
        TOnStateChange(this, true);
}

bool TdeviceListButtons::HasOtherDeviceAtPosition(const TdeviceButton* Button, int X, int Y) const
{
    for (const TdeviceButton* b : buttons_)
        if (b != Button && Selection.Entry(b->Index()).Visible && b->x() == X && b->y() == Y)
            return true;
    return false;
}

void TdeviceListButtons::Arrange()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<QPoint> at;
    std::vector<bool> visible;
    for (const TdeviceButton* b : buttons_) {
        at.push_back(b->pos());
        visible.push_back(Selection.Entry(b->Index()).Visible);
    }
    const std::vector<QPoint> arranged = ArrangePositions(at, visible);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!visible[i])
            continue;
        TdeviceButton* b = buttons_[i];
        b->move(arranged[i]);
        if (b->Device) {
            b->Device->X = arranged[i].x();
            b->Device->Y = arranged[i].y();
        }
        growRanges(b->geometry());
    }
    placeShown(true);
    widget()->update();
    QGuiApplication::restoreOverrideCursor();
    if (OnPositionsChanged)
        OnPositionsChanged();
}

void TdeviceListButtons::BtnMouseDown(TdeviceButton* Sender, Qt::MouseButton Button, QPoint GlobalPos)
{
    FLastPopupDevice = nullptr;
    if (Button == Qt::RightButton)
        FLastPopupDevice = Sender->Device;
    dragMoved_ = false;
    for (TdeviceButton* b : buttons_)
        if (b != Sender && Selection.Entry(b->Index()).Down)
            b->MouseDownHandler(Sender, Button, GlobalPos);
}

void TdeviceListButtons::BtnMouseMove(TdeviceButton* Sender, QPoint GlobalPos)
{
    for (TdeviceButton* b : buttons_)
        if (b != Sender && Selection.Entry(b->Index()).Down)
            b->MouseMoveHandler(Sender, GlobalPos);
    if (Sender->MouseMoving) {
        dragMoved_ = true;
        if (!cursorSet_) {
            QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
            cursorSet_ = true;
        }
    }
}

void TdeviceListButtons::BtnMouseUp(TdeviceButton* Sender, QPoint GlobalPos)
{
    const bool moved = dragMoved_;
    for (TdeviceButton* b : buttons_)
        if (b != Sender && Selection.Entry(b->Index()).Down)
            b->MouseUpHandler(Sender, GlobalPos);
    if (cursorSet_) {
        QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    dragMoved_ = false;
    if (!moved)
        return;
    placeShown(true);
    for (TdeviceButton* b : buttons_)
        if (b == Sender || Selection.Entry(b->Index()).Down)
            growRanges(QRect(b->pos(), b->size()));
    // The pressed button stores its own place after this returns; the event comes
    // once every place is stored.
    const QPoint at = Sender->pos();
    if (Sender->Device) {
        Sender->Device->X = at.x();
        Sender->Device->Y = at.y();
    }
    if (OnPositionsChanged)
        OnPositionsChanged();
}

bool TdeviceListButtons::InView(const QWidget* Button) const
{
    const QWidget* port = viewport();
    return QRect(Button->mapTo(port, QPoint(0, 0)), Button->size()).intersects(port->rect());
}

TdeviceButton* TdeviceListButtons::ButtonOf(const QString& Name) const
{
    for (TdeviceButton* b : buttons_)
        if (b->Caption() == Name)
            return b;
    return nullptr;
}

void TdeviceListButtons::growRanges(const QRect& Geometry)
{
    HorzRange = GrowScrollRange(HorzRange, Geometry.x() + DEVICE_BUTTON_SIZE);
    VertRange = GrowScrollRange(VertRange, Geometry.y() + DEVICE_BUTTON_SIZE);
    updatePageSize();
}

void TdeviceListButtons::updatePageSize()
{
    const QSize view = viewport()->size();
    widget()->resize(qMax(HorzRange, view.width()), qMax(VertRange, view.height()));
}

void TdeviceListButtons::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updatePageSize();
}

void TdeviceListButtons::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    placeShown(false);
}

bool TdeviceListButtons::viewportEvent(QEvent* event)
{
    const bool done = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        placeShown(false);
    return done;
}

QRect TdeviceListButtons::viewRect() const { return QRect(-widget()->pos(), viewport()->size()); }

bool TdeviceListButtons::shownAt(const TdeviceButton* Button, const QRect& View) const
{
    // QRect::intersects, inline: thousands of buttons are looked at per scroll step.
    const QRect g = Button->geometry();
    return Selection.Entry(Button->Index()).Visible && !View.isEmpty() && !g.isEmpty() &&
           g.left() <= View.right() && View.left() <= g.right() && g.top() <= View.bottom() &&
           View.top() <= g.bottom();
}

void TdeviceListButtons::placeShown(bool Moved)
{
    const QRect view = viewRect();
    // Nothing moved and the view is where it was: every button is placed.
    if (!Moved && view == placedView_)
        return;
    placedView_ = view;
    for (TdeviceButton* b : buttons_) {
        const bool shown = shownAt(b, view);
        if (b->isHidden() == shown)
            b->setVisible(shown);
    }
}

void TdeviceListButtons::ButtonDragged(TdeviceButton* Button)
{
    if (Button->isHidden() && shownAt(Button, viewRect()))
        Button->show();
}
