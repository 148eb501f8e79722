#pragma once
// The fixture buttons panel: one square button per fixture of the show, placed
// where the operator left it on a scrolling page. The buttons that are down are
// the selection, and the order they were pressed in is kept (TDeviceSelection);
// dragging a button moves every selected button with it.

#include "mainwindow/deviceselection.h"

#include <QPoint>
#include <QScrollArea>
#include <QToolButton>

#include <functional>
#include <unordered_map>
#include <vector>

class QButtonGroup;
class QMenu;
class TDevice;
class TdeviceListButtons;

class TdeviceButton : public QToolButton {
    Q_OBJECT
public:
    TdeviceButton(TdeviceListButtons* Panel, QWidget* Parent, int Index);

    // The fixture the button stands for; not owned.
    TDevice* Device = nullptr;
    QPoint PosOld;
    QPoint PosNew;
    bool MouseMoving = false;
    bool FPanInv = false;
    bool FTiltInv = false;

    // The fixture's name: the key by which the rest of the program finds it.
    const QString& Caption() const { return caption_; }
    void SetDeviceName(const QString& Name);
    // The icon of the icon text; decoded only when the text changes.
    void SetImage(const QString& Image);
    // The button taken over for another place in the panel, up and undragged as a
    // new one (its name, icon and fixture are set by the panel).
    void Reuse(int Index);
    void SetPanInv(bool Value);
    void SetTiltInv(bool Value);
    // 0 while up, else the place in the selection order.
    std::int32_t Tag() const;
    int Index() const { return index_; }

    // A mouse event of the group drag; Sender is the button the mouse is on, which
    // passes it on to the other selected buttons.
    void MouseDownHandler(TdeviceButton* Sender, Qt::MouseButton Button, QPoint GlobalPos);
    void MouseMoveHandler(TdeviceButton* Sender, QPoint GlobalPos);
    void MouseUpHandler(TdeviceButton* Sender, QPoint GlobalPos);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TdeviceListButtons* panel_;
    int index_;
    QString caption_;
    QString image_;
    bool imageSet_ = false;
    // The press became a drag: its release is not a click.
    bool dragged_ = false;
};

class TdeviceListButtons : public QScrollArea {
    Q_OBJECT
public:
    explicit TdeviceListButtons(QWidget* Parent);

    // Fired after the selection changed: the sender (a button, or the panel) and
    // whether the pad should follow the clicked fixture.
    std::function<void(QObject* Sender, bool RefreshMoveHeadPosition)> TOnStateChange;
    // A click and a double click on the empty area.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // Buttons were dragged or arranged: the fixtures' positions changed.
    std::function<void()> OnPositionsChanged;

    bool FLock = false;
    // The fixture of the button last pressed with the right mouse button.
    TDevice* FLastPopupDevice = nullptr;
    QMenu* DevicePopup = nullptr;
    // The scrolled page's size; it grows to cover the buttons and never shrinks.
    int HorzRange = 0;
    int VertRange = 0;

    void Add(TDevice* Device);
    void Clear();
    // A rebuild that keeps the buttons of the fixtures still listed: BeginRebuild
    // empties the panel as Clear does but keeps its buttons aside, each Add takes
    // its fixture's button back, and EndRebuild frees the buttons not taken. The
    // panel then looks as if every button had been made anew.
    void BeginRebuild();
    void EndRebuild();
    void SetLock(bool Value) { FLock = Value; }

    void DeviceClick(TdeviceButton* Sender);
    void DeviceClickWORefresh(TdeviceButton* Sender);
    void ReorganizeSequence();
    void UnselectAll(bool Notify);
    void Select(const QString& Name, bool Notify);
    void ToggleButtons();
    // While held, the buttons keep their look and take the selection in one pass
    // when let go: a restored selection repaints once, and not at all when it
    // ends as it began.
    void HoldSync(bool Hold);
    int SelectedDevicesCount() const { return Selection.SelectedDevicesCount(); }
    QString GetDeviceName(int Index) const { return Selection.GetDeviceName(Index); }
    QStringList SelectedDevicesList() const { return Selection.SelectedDevicesList(); }
    void Arrange();
    bool HasOtherDeviceAtPosition(const TdeviceButton* Button, int X, int Y) const;

    void BtnMouseDown(TdeviceButton* Sender, Qt::MouseButton Button, QPoint GlobalPos);
    void BtnMouseMove(TdeviceButton* Sender, QPoint GlobalPos);
    void BtnMouseUp(TdeviceButton* Sender, QPoint GlobalPos);
    // A dragged button that came into view is shown; none is hidden while the drag
    // lasts, so the button under the mouse keeps it.
    void ButtonDragged(TdeviceButton* Button);

    // The buttons in panel order.
    const std::vector<TdeviceButton*>& Buttons() const { return buttons_; }
    // The first button whose fixture is named Name exactly; nullptr when none.
    TdeviceButton* ButtonOf(const QString& Name) const;
    // Whether any part of Button lies in the visible part of the page.
    bool InView(const QWidget* Button) const;
    // The scrolled page the buttons sit on.
    QWidget* Page() const { return widget(); }

    TDeviceSelection Selection;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Only the buttons in view are shown: each shown button costs Qt work whenever
    // the page appears or is painted, and thousands of them out of view would cost
    // it for nothing. A button comes into view by a scroll, a resize or a move.
    QRect viewRect() const;
    bool shownAt(const TdeviceButton* Button, const QRect& View) const;
    // Moved: buttons changed places, so even an unmoved view needs a new look.
    void placeShown(bool Moved);
    void syncButtons();
    void syncButton(TdeviceButton* Button);
    QButtonGroup* newGroup();
    void growRanges(const QRect& Geometry);
    void updatePageSize();

    std::vector<TdeviceButton*> buttons_;
    // During a rebuild: the buttons set aside by fixture, and whether the buttons
    // taken back still stack in panel order (a later button over an earlier one).
    std::unordered_map<const TDevice*, TdeviceButton*> spare_;
    int lastTakenIndex_ = -1;
    bool madeNew_ = false;
    bool stackInOrder_ = true;
    QButtonGroup* group_;
    // The view the buttons were last shown or hidden for.
    QRect placedView_;
    bool holdSync_ = false;
    bool syncPending_ = false;
    bool cursorSet_ = false;
    bool dragMoved_ = false;
};
