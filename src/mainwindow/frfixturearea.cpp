/*
 * Builds the main window's fixture area. On the left is a strip of seven command buttons; beside
 * it is either the fixture page (groups list, fixture buttons panel and selection order list in a
 * splitter) or the LED frame page (frame list, drawing tools and edit area), and EditMode chooses
 * which one shows. Attach gives it the show and the output processor. RefreshDeviceList rebuilds
 * the buttons panel and emits signals for each fixture. Selection changes come back through
 * TOnStateChange into devicelistOnStateChange, which asks for processing, may move the pad, and
 * refreshes the order list. Groups live in the show's GroupNames and GroupDevices and are mirrored
 * row for row by lstGroups and the hidden lstGroupsDevices.
 */
#include "mainwindow/frfixturearea.h"

#include "common/classdoublelist.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "common/reporter.h"
#include "mainwindow/deviceselection.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/functionspanel.h"
#include "mainwindow/guard.h"
#include "mainwindow/padfollow.h"
#include "show/classprocessoutput.h"
#include "show/showfile.h"

#include <QAction>
#include <QEvent>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The group and order lists show one name per 16-pixel row.
void AddRow(QListWidget* List, const QString& Text)
{
    auto* item = new QListWidgetItem(Text, List);
    item->setSizeHint(QSize(0, 16));
}

// The same rows at once: one insertion, and the heights set before the view lays
// them out, so thousands of rows cost no more than one pass.
void AddRows(QListWidget* List, const QStringList& Texts)
{
    // Only the rows added by this call are given a height.
    const int first = List->count();
    List->addItems(Texts);
    // With the model's signals blocked, setting each row's size hint raises no change notification
    // per row.
    const QSignalBlocker quiet(List->model());
    for (int i = first; i < List->count(); ++i)
        List->item(i)->setSizeHint(QSize(0, 16));
}

// Whether the list's rows are Texts, in order.
bool ListShows(const QListWidget* List, const QStringList& Texts)
{
    // A different row count settles the answer without comparing any text.
    if (List->count() != Texts.size())
        return false;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->text() != Texts[i])
            return false;
    return true;
}

// Lays the edit-control strip out for its height: one column, or two when low.
class TEditStripSizer : public QObject {
public:
    TEditStripSizer(QWidget* Strip, std::array<QWidget*, 7> Buttons) : QObject(Strip), strip_(Strip), buttons_(Buttons)
    {
        Strip->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == strip_ && event->type() == QEvent::Resize) {
            // EditStripLayout gives the strip's width and the seven button rectangles for its
            // height.
            const TEditStripLayout l = EditStripLayout(strip_->height());
            // Changing the width resizes the strip again. This check makes that second pass leave
            // the width alone, so the resizing ends.
            if (strip_->width() != l.Width)
                strip_->setFixedWidth(l.Width);
            for (std::size_t i = 0; i < buttons_.size(); ++i)
                buttons_[i]->setGeometry(l.Buttons[i]);
        }
        // The event is only watched and always passed on.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* strip_;
    std::array<QWidget*, 7> buttons_;
};

// Lays the LED drawing tools out whole, in as many columns as the column's height
// asks for beside what else the column holds (the colour swatches): the column is
// as wide as its buttons need, and no button is ever squeezed.
class TLedToolSizer : public QObject {
public:
    TLedToolSizer(QWidget* Column, QWidget* Tools, QList<QWidget*> Buttons)
        : QObject(Column), column_(Column), tools_(Tools), buttons_(std::move(Buttons))
    {
        Column->installEventFilter(this);
        // The tools are placed once at once, so they are laid out before the first resize arrives.
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A LayoutRequest comes when the column's contents change, for example when a widget is
        // shown or hidden, which changes the height left for the tools.
        if (watched == column_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        // Every tool gets one cell, the size of the largest button's size hint.
        QSize cell;
        for (QWidget* b : buttons_)
            cell = cell.expandedTo(b->sizeHint());
        // The height the column's other widgets take.
        int others = 0;
        if (QLayout* l = column_->layout())
            for (int i = 0; i < l->count(); ++i)
                if (QWidget* w = l->itemAt(i)->widget(); w && w != tools_ && !w->isHidden())
                    others += w->sizeHint().height() + l->spacing();
        const int count = static_cast<int>(buttons_.size());
        // The tools fill the column top to bottom and then across, one column at a time. Example:
        // column height 200, other widgets 40, cell height 26. Then fit = 160 / 26 = 6, rows = 6
        // and cols = (7 + 5) / 6 = 2, and the seventh button (i = 6) sits at column 1, row 0. When
        // the space left is under one cell, rows becomes 1 and all seven buttons lie in one row.
        const int fit = cell.height() > 0 ? (column_->height() - others) / cell.height() : count;
        const int rows = std::clamp(fit, 1, count);
        const int cols = (count + rows - 1) / rows;
        for (int i = 0; i < count; ++i)
            buttons_[i]->setGeometry((i / rows) * cell.width(), (i % rows) * cell.height(), cell.width(),
                                     cell.height());
        const QSize size(cols * cell.width(), rows * cell.height());
        // The size is set only when it differs, so the layout pass that setFixedSize causes does
        // not keep placing the tools again.
        if (tools_->minimumSize() != size || tools_->maximumSize() != size)
            tools_->setFixedSize(size);
    }

    QWidget* column_;
    QWidget* tools_;
    QList<QWidget*> buttons_;
};

} // namespace

namespace {

// The LED drawing tools, one value per button, each with its own picture.
enum class TLedTool { Pointer, Pencil, Line, Fill, Rectangle, Circle, MoveRecord };

// The drawing tools' pictures, drawn here so the buttons show what they do.
constexpr int LED_TOOL_PICTURE = 20;

QIcon LedToolIcon(TLedTool Tool)
{
    // Every picture is drawn on a 20 by 20 transparent pixmap. The default pen is 1.6 pixels wide,
    // and only the pencil changes it.
    QPixmap pm(LED_TOOL_PICTURE, LED_TOOL_PICTURE);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6));
    switch (Tool) {
    case TLedTool::Pointer: {
        QPainterPath arrow;
        arrow.moveTo(5, 2);
        arrow.lineTo(5, 16);
        arrow.lineTo(8.5, 12.5);
        arrow.lineTo(11.5, 18);
        arrow.lineTo(13.5, 17);
        arrow.lineTo(10.5, 11.5);
        arrow.lineTo(15, 11.5);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case TLedTool::Pencil:
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 15), QPointF(15, 5));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(3, 17), QPointF(5, 15));
        break;
    case TLedTool::Line:
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case TLedTool::Fill:
        p.setBrush(Qt::black);
        p.drawRect(QRectF(4, 4, 12, 12));
        break;
    case TLedTool::Rectangle:
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
        break;
    case TLedTool::Circle:
        p.drawEllipse(QRectF(3.5, 3.5, 13, 13));
        break;
    // An arrow pointing right with a red dot at the top right, drawn without an outline.
    case TLedTool::MoveRecord:
        p.drawLine(QPointF(2, 10), QPointF(14, 10));
        p.drawLine(QPointF(10, 6), QPointF(14, 10));
        p.drawLine(QPointF(10, 14), QPointF(14, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(14, 2, 5, 5));
        break;
    }
    return QIcon(pm);
}

} // namespace

TFixtureArea::TFixtureArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFixtureArea"));
    auto* fixtures = NewHBox(this);
    pnlEditControl = NewPanel(this, "pnlEditControl");
    // This is only a starting width. TEditStripSizer sets the real width from the strip's height
    // on each resize.
    pnlEditControl->setFixedWidth(32);
    {
        btShowConfig = NewSpeedButton(pnlEditControl, "btShowConfig", QStringLiteral("SHow"));
        btZezeDIR1 = NewSpeedButton(pnlEditControl, "btZezeDIR1", QStringLiteral("TOggle"));
        btZezeDIR2 = NewSpeedButton(pnlEditControl, "btZezeDIR2", QStringLiteral("G+"));
        btZezeDIR3 = NewSpeedButton(pnlEditControl, "btZezeDIR3", QStringLiteral("G-"));
        btZezeDIR4 = NewSpeedButton(pnlEditControl, "btZezeDIR4", QStringLiteral("PAN"));
        btZezeDIR5 = NewSpeedButton(pnlEditControl, "btZezeDIR5", QStringLiteral("TILT"));
        btEditMode = NewSpeedButton(pnlEditControl, "btEditMode", QStringLiteral("LEDs"));
        // The sizer is a child of the strip and lives as long as it does. The order of the buttons
        // here is the order of the layout slots that EditStripLayout returns.
        new TEditStripSizer(pnlEditControl,
                            {btShowConfig, btZezeDIR1, btZezeDIR2, btZezeDIR3, btZezeDIR4, btZezeDIR5, btEditMode});
    }
    fixtures->addWidget(pnlEditControl);

    pnlDeviceList = NewPanel(this, "pnlDeviceList");
    {
        auto* l = NewHBox(pnlDeviceList);
        splitDevices = NewNamed<QSplitter>(pnlDeviceList, "splitDevices");
        splitDevices->setChildrenCollapsible(false);
        auto* groups = NewPanel(splitDevices, "pnlGroups");
        auto* g = NewHBox(groups);
        lstGroups = NewNamed<QListWidget>(groups, "lstGroups");
        lstGroupsDevices = NewNamed<QListWidget>(groups, "lstGroupsDevices");
        // The hidden list holds each group's fixtures as comma text, in the same row as the
        // group's name in lstGroups.
        lstGroupsDevices->hide();
        g->addWidget(lstGroups);
        g->addWidget(lstGroupsDevices);
        splitDevices->addWidget(groups);
        DeviceList = new TdeviceListButtons(splitDevices);
        splitDevices->addWidget(DeviceList);
        lstDevices = NewNamed<QListWidget>(splitDevices, "lstDevices");
        for (QListWidget* list : {lstGroups, lstDevices})
            list->setFrameShape(QFrame::NoFrame);
        splitDevices->addWidget(lstDevices);
        // Only the buttons panel takes extra width. The two side lists keep their own width,
        // starting at 96 and 94 pixels.
        splitDevices->setStretchFactor(0, 0);
        splitDevices->setStretchFactor(1, 1);
        splitDevices->setStretchFactor(2, 0);
        splitDevices->setSizes({96, 400, 94});
        l->addWidget(splitDevices);
    }
    fixtures->addWidget(pnlDeviceList, 1);

    pnlLedFrames = NewPanel(this, "pnlLedFrames");
    {
        auto* l = NewHBox(pnlLedFrames);
        ckLedFrames = NewNamed<QListWidget>(pnlLedFrames, "ckLedFrames");
        scLedEdit = NewNamed<QScrollArea>(pnlLedFrames, "scLedEdit");
        pnlLedTools = NewPanel(pnlLedFrames, "pnlLedTools");
        auto* t = NewVBox(pnlLedTools);
        // The drawing tools, placed by their sizer.
        QWidget* tools = NewPanel(pnlLedTools, "pnlLedToolButtons");
        t->addWidget(tools);
        grpLedTools = new QButtonGroup(this);
        grpLedTools->setExclusive(true);
        btLedMousePointer = NewSpeedButton(tools, "btLedMousePointer");
        btLedPencil = NewSpeedButton(tools, "btLedPencil");
        btLedLine = NewSpeedButton(tools, "btLedLine");
        btLedFill = NewSpeedButton(tools, "btLedFill");
        btLedRectangle = NewSpeedButton(tools, "btLedRectangle");
        btLedCircle = NewSpeedButton(tools, "btLedCircle");
        btLedMoveCreateScene = NewSpeedButton(tools, "btLedMoveCreateScene");
        // The image button sits in the tools column but not on the tools panel, so the sizer does
        // not place it.
        btLedGetImage = NewSpeedButton(pnlLedTools, "btLedGetImage");
        // The drawing tools stay down while chosen; taking the image is a one-off.
        for (auto* b : {btLedMousePointer, btLedPencil, btLedLine, btLedFill, btLedRectangle, btLedCircle,
                        btLedMoveCreateScene}) {
            b->setCheckable(true);
            // In the exclusive group, choosing one tool releases the one chosen before.
            grpLedTools->addButton(b);
        }
        const std::pair<TSpeedButton*, TLedTool> pictures[] = {
            {btLedMousePointer, TLedTool::Pointer}, {btLedPencil, TLedTool::Pencil},
            {btLedLine, TLedTool::Line},            {btLedFill, TLedTool::Fill},
            {btLedRectangle, TLedTool::Rectangle},  {btLedCircle, TLedTool::Circle},
            {btLedMoveCreateScene, TLedTool::MoveRecord}};
        // Pictures only, whole: the column is as wide as the buttons need.
        for (const auto& [button, tool] : pictures) {
            button->setIcon(LedToolIcon(tool));
            button->setIconSize(QSize(LED_TOOL_PICTURE, LED_TOOL_PICTURE));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // The pointer is the tool chosen at start.
        btLedMousePointer->setChecked(true);
        t->addWidget(btLedGetImage);
        // Taking the image back from a scene is not offered.
        btLedGetImage->hide();
        t->addStretch(1);
        // The sizer is a child of pnlLedTools and watches its height. Only the seven drawing tools
        // are in its list.
        new TLedToolSizer(pnlLedTools, tools,
                          {btLedMousePointer, btLedPencil, btLedLine, btLedFill, btLedRectangle, btLedCircle,
                           btLedMoveCreateScene});
        l->addWidget(ckLedFrames);
        l->addWidget(pnlLedTools);
        l->addWidget(scLedEdit, 1);
    }
    // The LED page starts hidden. RefreshEditMode switches between the two pages.
    pnlLedFrames->hide();
    fixtures->addWidget(pnlLedFrames, 1);

    popup = NewMenu(this, "popup");
    mnuInvPan = NewMenuItem(popup, "mnuInvPan");
    mnuInvTilt = NewMenuItem(popup, "mnuInvTilt");
    mnuAddToGroup = NewMenuItem(popup, "mnuAddToGroup");
    mnuArrangeDevices = NewMenuItem(popup, "mnuArrangeDevices");
    mnuLocateDeviceInOutWindow = NewMenuItem(popup, "mnuLocateDeviceInOutWindow");
    mnuInvPan->setCheckable(true);
    mnuInvTilt->setCheckable(true);
    popUpGroups = NewMenu(this, "popUpGroups");
    mnuRemoveGroup = NewMenuItem(popUpGroups, "mnuRemoveGroup");
    // The buttons panel is given the fixture menu.
    DeviceList->DevicePopup = popup;
    connectHandlers();
    // Edit-DMX controls: the key command line offers them in that mode only.
    for (TSpeedButton* b : findChildren<TSpeedButton*>())
        b->setProperty("Tag", 1);
}

void TFixtureArea::connectHandlers()
{
    connect(btShowConfig, &QToolButton::clicked, this, &TFixtureArea::ShowConfigClicked);
    connect(mnuLocateDeviceInOutWindow, &QAction::triggered, this, &TFixtureArea::LocateDeviceClicked);
    // Each callback runs inside Guarded under its own name. Capturing by reference is enough here
    // because the call runs at once.
    DeviceList->TOnStateChange = [this](QObject* Sender, bool Refresh) {
        Guarded(QStringLiteral("devicelistOnStateChange"), [&] { devicelistOnStateChange(Sender, Refresh); });
    };
    DeviceList->OnClick = [this] { Guarded(QStringLiteral("DeviceListClick"), [this] { DeviceListClick(); }); };
    DeviceList->OnDblClick = [this] {
        Guarded(QStringLiteral("DeviceListDblClick"), [this] { DeviceListDblClick(); });
    };
    // Dragging or arranging buttons marks the show as modified, but only when a show is attached.
    DeviceList->OnPositionsChanged = [this] {
        if (show_)
            show_->Modified = true;
    };
    connect(btZezeDIR1, &QToolButton::clicked, this, Guard("btZezeDIR1", [this] { btZezeDIR1Click(); }));
    connect(btZezeDIR2, &QToolButton::clicked, this, Guard("btZezeDIR2", [this] { btZezeDIR2Click(); }));
    connect(btZezeDIR3, &QToolButton::clicked, this, Guard("btZezeDIR3", [this] { btZezeDIR3Click(); }));
    // The PAN and TILT buttons share the menu handlers, which zoom the LED view when in LED mode.
    connect(btZezeDIR4, &QToolButton::clicked, this, Guard("btZezeDIR4", [this] { mnuInvPanClick(); }));
    connect(btZezeDIR5, &QToolButton::clicked, this, Guard("btZezeDIR5", [this] { mnuInvTiltClick(); }));
    connect(btEditMode, &QToolButton::clicked, this, Guard("btEditMode", [this] { btEditModeClick(); }));
    // A checkable item has flipped its own mark when it triggers; the command flips it once.
    connect(mnuInvPan, &QAction::triggered, this, Guard("mnuInvPan", [this] {
                mnuInvPan->setChecked(!mnuInvPan->isChecked());
                mnuInvPanClick();
            }));
    connect(mnuInvTilt, &QAction::triggered, this, Guard("mnuInvTilt", [this] {
                mnuInvTilt->setChecked(!mnuInvTilt->isChecked());
                mnuInvTiltClick();
            }));
    // The menu item does the same as the strip's G+ button.
    connect(mnuAddToGroup, &QAction::triggered, this, Guard("mnuAddToGroup", [this] { btZezeDIR2Click(); }));
    connect(mnuRemoveGroup, &QAction::triggered, this, Guard("mnuRemoveGroup", [this] { mnuRemoveGroupClick(); }));
    connect(mnuArrangeDevices, &QAction::triggered, this,
            Guard("mnuArrangeDevices", [this] { mnuArrangeDevicesClick(); }));
    connect(popup, &QMenu::aboutToShow, this, Guard("popup", [this] { popupPopup(); }));
    connect(lstGroups, &QListWidget::itemClicked, this, Guard("lstGroups", [this] { lstGroupsClick(); }));
    lstGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list reports the request position in viewport coordinates, so it is mapped from the
    // viewport to the screen.
    connect(lstGroups, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popUpGroups->popup(lstGroups->viewport()->mapToGlobal(at)); });
}

int TFixtureArea::GroupsWidth() const { return lstGroups->width(); }

int TFixtureArea::OrderWidth() const { return lstDevices->width(); }

void TFixtureArea::SetColumnWidths(int Groups, int Order, int Width)
{
    // The middle column gets whatever is left, and always at least 1 pixel. Example: Groups 96,
    // Order 94, Width 590 gives sizes 96, 400 and 94. The LED frame list takes the width of the
    // groups column.
    splitDevices->setSizes({Groups, qMax(1, Width - Groups - Order), Order});
    ckLedFrames->setFixedWidth(Groups);
}

void TFixtureArea::RefreshTexts()
{
    mnuInvPan->setText(LMnuInvPan);
    mnuInvTilt->setText(LMnuInvTilt);
    mnuAddToGroup->setText(LMnuAddToGroup);
    mnuRemoveGroup->setText(LMnuRemoveGroup);
    mnuArrangeDevices->setText(LMnuArrangeDevices);
    SetHint(btShowConfig, LMnuShowSetup);
    SetHint(DeviceList, LHintDeviceList);
    SetHint(lstDevices, LHintDeviceOrderList);
    SetHint(lstGroups, LHintDeviceGroups);
    SetWholeHint(btLedMousePointer, LBtLEDMousePointer);
    SetWholeHint(btLedPencil, LBtLEDPencil);
    SetWholeHint(btLedLine, LBtLEDLine);
    SetWholeHint(btLedFill, LBtLEDFill);
    SetWholeHint(btLedRectangle, LBtLEDRectangle);
    SetWholeHint(btLedCircle, LBtLEDCircle);
    SetWholeHint(btLedMoveCreateScene, LBtLEDMoveCreateScene);
    SetWholeHint(btLedGetImage, LBtLEDGetImage);
    mnuLocateDeviceInOutWindow->setText(LMnuLocateDeviceInOutWindow);
    // Applies the current language's captions and hints to the strip for the current mode.
    RefreshEditMode();
}

// ---------------------------------------------------------------------------
// The fixtures and their selection

void TFixtureArea::Attach(TShow* Show, TProcessOutput* Output)
{
    show_ = Show;
    output_ = Output;
}

TDevice* TFixtureArea::GetDevice(const QString& Name) const
{
    // Names are cut to 255 characters before they are looked up; the list version below does the
    // same.
    return show_ ? ::GetDevice(show_->Devices, Name.left(255)) : nullptr;
}

std::vector<TDevice*> TFixtureArea::GetDevices(const QStringList& Names) const
{
    if (!show_)
        return {};
    QStringList cut;
    cut.reserve(Names.size());
    for (const QString& name : Names)
        cut.append(name.left(255));
    return ::GetDevices(show_->Devices, cut);
}

void TFixtureArea::RefreshDeviceList()
{
    if (!show_)
        return;
    // Repainting stays off from here until the rebuild ends, so the panel is drawn once.
    DeviceList->setUpdatesEnabled(false);
    // The buttons of fixtures still in the show are kept: one fixture more or less
    // costs one button, not the whole panel.
    DeviceList->BeginRebuild();
    // The processor's pan/tilt, dimmer and blackout channels follow the fixtures.
    if (output_)
        output_->ClearDeviceFlags();
    // Listeners get DevicesCleared and LedVerifyStarted first, then DeviceAdded for each fixture
    // in show order, then LedFrameVerified for LED frames not limited to 3D, and LedVerifyEnded
    // last.
    emit DevicesCleared();
    emit LedVerifyStarted();
    for (const auto& device : show_->Devices) {
        DeviceList->Add(device.get());
        if (output_)
            output_->AddDeviceFlags(*device);
        emit DeviceAdded(*device);
        if (device->FixtureType == ftLEDFrame && !device->OnlyFor3D)
            emit LedFrameVerified(*device);
    }
    // Buttons whose fixtures were not added again are freed here.
    DeviceList->EndRebuild();
    emit LedVerifyEnded();
    // The inversion marks are set only once every button exists again.
    RefreshPanTilt();
    // The rebuilt panel has no selection, so the order list has nothing to show.
    lstDevices->clear();
    DeviceList->setUpdatesEnabled(true);
}

void TFixtureArea::RefreshPanTilt()
{
    if (!output_)
        return;
    // A role counts as inverted when its absolute channel lies in the channel space and the
    // processor's ChannelInvert entry for it is 1.
    auto inverted = [this](const TDevice& d, std::int32_t role) {
        const std::int64_t ch = d.AbsoluteChannel(role);
        return ChannelInSpace(ch) && output_->ChannelInvert[static_cast<int>(ch)] == 1;
    };
    // Only roles that are available are updated. A button without a fixture is skipped.
    for (TdeviceButton* b : DeviceList->Buttons()) {
        if (!b->Device)
            continue;
        if (b->Device->PanAvailable)
            b->SetPanInv(inverted(*b->Device, b->Device->PanChannel));
        if (b->Device->TiltAvailable)
            b->SetTiltInv(inverted(*b->Device, b->Device->TiltChannel));
    }
}

void TFixtureArea::devicelistOnStateChange(QObject* Sender, bool pRefreshMoveHeadPosition)
{
    // Processing is asked for on every change, whoever sent it.
    emit ProcessRequested();
    // Only a fixture button moves the pad; any other sender is no fixture.
    if (pRefreshMoveHeadPosition && output_) {
        // qobject_cast gives null for the panel, for this area or for a null sender, so those
        // never move the pad.
        if (auto* button = qobject_cast<TdeviceButton*>(Sender)) {
            if (TDevice* device = GetDevice(button->Caption())) {
                if (const auto at = PadFollowPosition(*device, *output_); at)
                    emit PadMoveRequested(at->P, at->T);
            }
        }
    }
    const QStringList order = DeviceList->SelectedDevicesList();
    // When the list already shows the order, it is not rebuilt.
    if (ListShows(lstDevices, order)) {
        // The order as it stood (a state restoring the same selection): nothing is
        // chosen in the list any more, as in a refilled one.
        lstDevices->selectionModel()->clear();
        return;
    }
    // Repainting stays off while the list is emptied and refilled, so it is drawn once.
    lstDevices->setUpdatesEnabled(false);
    lstDevices->clear();
    AddRows(lstDevices, order);
    lstDevices->setUpdatesEnabled(true);
}

void TFixtureArea::DeviceListClick() { DeviceList->UnselectAll(true); }

void TFixtureArea::DeviceListDblClick() { DeviceList->ToggleButtons(); }

void TFixtureArea::mnuArrangeDevicesClick() { DeviceList->Arrange(); }

void TFixtureArea::popupPopup()
{
    // The names are collected in selection order.
    QStringList names;
    for (int i = 0; i < DeviceList->SelectedDevicesCount(); ++i)
        names.append(DeviceList->GetDeviceName(i));
    const TFixturePopupState state =
        output_ && show_ ? FixturePopupState(names, &show_->Devices, *output_) : TFixturePopupState{};
    for (QAction* item : {mnuInvPan, mnuInvTilt, mnuAddToGroup})
        item->setEnabled(state.Enabled);
    mnuInvPan->setChecked(state.InvPan);
    mnuInvTilt->setChecked(state.InvTilt);
}

// ---------------------------------------------------------------------------
// Pan and tilt inversion

void TFixtureArea::applyInversion(bool Pan)
{
    if (!output_)
        return;
    // The mark has already been flipped by the caller, and its new value is what gets written.
    const bool on = (Pan ? mnuInvPan : mnuInvTilt)->isChecked();
    // Writes 1 or 0 only for a role that is available and whose channel lies in the channel space.
    // Both the coarse and the fine channel are covered.
    auto set = [this, on](const TDevice& d, bool available, std::int32_t role) {
        const std::int64_t ch = d.AbsoluteChannel(role);
        if (available && ChannelInSpace(ch))
            output_->ChannelInvert[static_cast<int>(ch)] = on ? 1 : 0;
    };
    for (int i = 0; i < DeviceList->SelectedDevicesCount(); ++i) {
        const TDevice* d = GetDevice(DeviceList->GetDeviceName(i));
        if (!d)
            continue;
        if (Pan) {
            set(*d, d->PanAvailable, d->PanChannel);
            set(*d, d->FinePanAvailable, d->FinePanChannel);
        } else {
            set(*d, d->TiltAvailable, d->TiltChannel);
            set(*d, d->FineTiltAvailable, d->FineTiltChannel);
        }
    }
    // The buttons' inversion marks are read back from the processor.
    RefreshPanTilt();
}

void TFixtureArea::mnuInvPanClick()
{
    // In LED mode PAN means zoom in (+1) and TILT means zoom out (-1).
    if (EditMode != 0) {
        emit LedZoomRequested(1);
        return;
    }
    // The mark is flipped from its last value. popupPopup sets that value from the selection only
    // when the menu opens.
    mnuInvPan->setChecked(!mnuInvPan->isChecked());
    applyInversion(true);
}

void TFixtureArea::mnuInvTiltClick()
{
    if (EditMode != 0) {
        emit LedZoomRequested(-1);
        return;
    }
    mnuInvTilt->setChecked(!mnuInvTilt->isChecked());
    applyInversion(false);
}

// ---------------------------------------------------------------------------
// Fixture groups

void TFixtureArea::RefreshGroups()
{
    // Both lists are emptied before the show check, so with no show attached they stay empty.
    lstGroups->clear();
    lstGroupsDevices->clear();
    if (!show_)
        return;
    // Both lists are kept the same length, whatever the file held.
    for (qsizetype i = 0; i < show_->GroupNames.size(); ++i) {
        AddRow(lstGroups, show_->GroupNames[i]);
        // value(i) gives an empty string for a name that has no device text.
        lstGroupsDevices->addItem(show_->GroupDevices.value(i));
    }
}

void TFixtureArea::addGroup(const QString& Name, const QString& Devices)
{
    // GroupDevices is padded to the length of GroupNames, so the new pair is added at the same
    // index in both.
    while (show_->GroupDevices.size() < show_->GroupNames.size())
        show_->GroupDevices.append(QString());
    show_->GroupNames.append(Name);
    show_->GroupDevices.append(Devices);
    AddRow(lstGroups, Name);
    lstGroupsDevices->addItem(Devices);
    show_->Modified = true;
}

void TFixtureArea::lstGroupsClick()
{
    // The row is checked against the hidden list, so a row with no device text is skipped.
    const int index = lstGroups->currentRow();
    if (index >= 0 && index < lstGroupsDevices->count()) {
        const QStringList names = CommaTextToStrings(lstGroupsDevices->item(index)->text());
        // While held, the buttons repaint once, after all of the group's fixtures are selected.
        DeviceList->HoldSync(true);
        DeviceList->UnselectAll(false);
        for (const QString& name : names)
            DeviceList->Select(name, false);
        DeviceList->HoldSync(false);
    }
    // A notification is sent even when no group row is valid. Because the sender is this area and
    // not a button, the pad does not move.
    devicelistOnStateChange(this, true);
}

void TFixtureArea::btZezeDIR2Click()
{
    // In LED mode, G+ stops the programs and asks for text to be inserted.
    if (EditMode != 0) {
        stopPrograms();
        emit LedGenerateTextRequested();
        return;
    }
    if (!show_)
        return;
    QString typed;
    if (AskInput(window()->windowTitle(), LGroupName, typed) != mrOk)
        return;
    // The name is compared as it will be stored.
    const QString name = CleanGroupName(typed);
    QStringList existing;
    for (int i = 0; i < lstGroups->count(); ++i)
        existing.append(lstGroups->item(i)->text());
    if (GroupNameTaken(name, existing)) {
        PErr(LSetupListExistInList);
        return;
    }
    // Any exception from storing the group is reported as too many fixtures.
    try {
        addGroup(name, StringsToCommaText(DeviceList->SelectedDevicesList()));
    } catch (...) {
        PErr(LTooManyDevices);
    }
}

void TFixtureArea::mnuRemoveGroupClick()
{
    if (EditMode != 0 || !show_)
        return;
    const int index = lstGroups->currentRow();
    if (index < 0)
        return;
    // The same index is removed from both lists so their rows stay paired.
    delete lstGroups->takeItem(index);
    delete lstGroupsDevices->takeItem(index);
    // No group is chosen after the removal: a second "G-" must not take the
    // neighbour the list would otherwise make current without showing it.
    lstGroups->setCurrentRow(-1);
    // The show's lists may be shorter than the widgets, so each removal checks its bounds.
    if (index < show_->GroupNames.size())
        show_->GroupNames.removeAt(index);
    if (index < show_->GroupDevices.size())
        show_->GroupDevices.removeAt(index);
    show_->Modified = true;
}

// ---------------------------------------------------------------------------
// The edit-control strip

void TFixtureArea::stopPrograms()
{
    // Stopping the programs also makes the pointer the chosen tool again.
    btLedMousePointer->setChecked(true);
    if (show_) {
        show_->Programs.SetActive(false);
        show_->Programs.Reset();
    }
    emit RunStateChanged();
}

void TFixtureArea::btZezeDIR1Click()
{
    if (EditMode == 0) {
        DeviceList->ToggleButtons();
        return;
    }
    stopPrograms();
    emit LedLoadImageRequested();
}

void TFixtureArea::btZezeDIR3Click()
{
    if (EditMode == 0) {
        mnuRemoveGroupClick();
        return;
    }
    emit LedPasteRequested();
}

void TFixtureArea::btEditModeClick()
{
    // EditMode is always set to 0 or 1, so a second click switches back.
    EditMode = EditMode == 0 ? 1 : 0;
    RefreshEditMode();
    emit ProcessNextRequested();
}

void TFixtureArea::RefreshEditMode()
{
    // The hints are held by reference, so the current language's text is read each time.
    struct TModeText {
        TSpeedButton* button;
        const char* fixtureCaption;
        const QString& fixtureHint;
        const char* ledCaption;
        const QString& ledHint;
    };
    const TModeText texts[] = {
        {btZezeDIR1, "TOggle", LHintBtSelectToggle, "LImg", LHintLoadLEDImage},
        {btZezeDIR2, "G+", LMnuAddToGroup, "TExt", LHintInsertText},
        {btZezeDIR3, "G-", LMnuRemoveGroup, "PAste", LHintPasteLEDImage},
        {btZezeDIR4, "PAN", LMnuInvPan, "Z+", LHintZoomIn},
        {btZezeDIR5, "TILT", LMnuInvTilt, "Z-", LHintZoomOut},
        {btEditMode, "LEDs", LHintEditModeLED, "FIX", LHintEditModeFix},
    };
    const bool led = EditMode != 0;
    for (const TModeText& t : texts) {
        // All captions are short Latin-1 literals.
        t.button->setText(QString::fromLatin1(led ? t.ledCaption : t.fixtureCaption));
        SetHint(t.button, led ? t.ledHint : t.fixtureHint);
    }
    pnlDeviceList->setVisible(!led);
    pnlLedFrames->setVisible(led);
    emit EditModeChanged(led);
}

void TFixtureArea::SelectGroup(int Index)
{
    // A negative Index gets past this check. setCurrentRow(-1) then clears the current group, and
    // lstGroupsClick only sends the notification.
    if (Index >= lstGroups->count())
        return;
    lstGroups->setCurrentRow(Index);
    lstGroupsClick();
}

QStringList TFixtureArea::SelectedDevicesList() const { return DeviceList->SelectedDevicesList(); }

int TFixtureArea::SelectedDevicesCount() const { return DeviceList->SelectedDevicesCount(); }

QString TFixtureArea::SelectedDeviceName(int Index) const { return DeviceList->GetDeviceName(Index); }

void TFixtureArea::SelectDevice(const QString& Name, bool Notify) { DeviceList->Select(Name, Notify); }

void TFixtureArea::UnselectAll(bool Notify) { DeviceList->UnselectAll(Notify); }

void TFixtureArea::HoldSelectionChanges()
{
    // Calls must come in pairs. A second hold before the release would save the empty callback and
    // lose the real one.
    heldNotification_ = std::move(DeviceList->TOnStateChange);
    DeviceList->TOnStateChange = nullptr;
    DeviceList->HoldSync(true);
}

void TFixtureArea::ReleaseSelectionChanges()
{
    DeviceList->HoldSync(false);
    DeviceList->TOnStateChange = std::move(heldNotification_);
    heldNotification_ = nullptr;
    // A single notification covers every change made while held. The null sender keeps the pad
    // where it is.
    devicelistOnStateChange(nullptr, false);
}

void TFixtureArea::LockDevices(bool Locked) { DeviceList->SetLock(Locked); }

void TFixtureArea::SetDevicesEnabled(bool Enabled) { DeviceList->setEnabled(Enabled); }

// The fixture of the button last pressed with the right mouse button.
const TDevice* TFixtureArea::LastPopupDevice() const { return DeviceList->FLastPopupDevice; }
