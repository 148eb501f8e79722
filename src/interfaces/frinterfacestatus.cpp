/*
 * Shows a modal window with one row per interface: a lamp, a type label and a status label.
 * ShowInterfacesStatus stores the list, builds the rows once and makes the window taller by
 * ROW_STEP for each row before running it modally. A QTimer started in the constructor calls
 * RefreshStatus every REFRESH_MS. RefreshStatus copies each port's InterfaceStatusRow into its row
 * and enables Reconnect only while some row reports an error. Reconnect hands the whole list to
 * ReconnectFailedInterfaces, and std::exception errors from the timer or the button are reported
 * through PErr instead of leaving the slot.
 */
#include "interfaces/frinterfacestatus.h"

#include "common/dmxcolor.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/hardwaredetect.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {
// Colours as the lamp's settings write them (0x00BBGGRR).
constexpr TColor LAMP_OK = 0x00FF00;
// In the 0x00BBGGRR layout, LAMP_OK sets only the green byte and LAMP_ERROR only the red byte.
constexpr TColor LAMP_ERROR = 0x0000FF;
// Row i sits at y = ROW_TOP + ROW_STEP * i, and the window is BASE_HEIGHT plus one ROW_STEP per
// row, so 3 rows give 8, 40 and 72 and a height of 80 + 96 = 176.
constexpr int ROW_TOP = 8;
constexpr int ROW_STEP = 32;
constexpr int BASE_HEIGHT = 80;
constexpr int WINDOW_WIDTH = 496;
} // namespace

TStatusLamp::TStatusLamp(QWidget* parent) : QWidget(parent) {}

void TStatusLamp::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TStatusLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(color_);
    // The rect loses one pixel on the right and bottom so the pen's outline is drawn inside the
    // widget.
    p.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

TInterfaceInfoCtrl::TInterfaceInfoCtrl(QWidget* AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::StyledPanel);
    resize(480, 25);
    LabelIntType = new QLabel(this);
    LabelIntType->setObjectName(QStringLiteral("LabelIntType"));
    LabelIntType->setGeometry(30, 6, 225, 15);
    LabelIntStatus = new QLabel(this);
    LabelIntStatus->setObjectName(QStringLiteral("LabelIntStatus"));
    LabelIntStatus->setGeometry(260, 6, 215, 15);
    ShapeStatus = new TStatusLamp(this);
    ShapeStatus->setObjectName(QStringLiteral("ShapeStatus"));
    ShapeStatus->setGeometry(5, 5, 15, 15);
    // Starts green to match FError's default of false, so a first SetError(false) has nothing to
    // change.
    ShapeStatus->SetColor(TColorToQColor(LAMP_OK));
}

void TInterfaceInfoCtrl::SetError(bool Value)
{
    // For a steady port every timer tick ends here, with no recolour and no repaint.
    if (Value == FError)
        return;
    FError = Value;
    ShapeStatus->SetColor(TColorToQColor(Value ? LAMP_ERROR : LAMP_OK));
}

TfrmInterfaceStatus::TfrmInterfaceStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInterfaceStatus"));
    setWindowTitle(QStringLiteral("Interface status"));
    btClose = new QPushButton(LMnuExit, this);
    btClose->setObjectName(QStringLiteral("btClose"));
    btReconnect = new QPushButton(LReconnect, this);
    btReconnect->setObjectName(QStringLiteral("btReconnect"));
    btReconnect->setDefault(true);
    // Stays disabled until a refresh finds at least one port in error.
    btReconnect->setEnabled(false);
    // Close ends with mrCancel, the same result reject gives for Escape or the window's close box.
    connect(btClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btReconnect, &QPushButton::clicked, this, &TfrmInterfaceStatus::btReconnectClick);

    tmrStatus = new QTimer(this);
    tmrStatus->setObjectName(QStringLiteral("tmrStatus"));
    tmrStatus->setInterval(REFRESH_MS);
    connect(tmrStatus, &QTimer::timeout, this, &TfrmInterfaceStatus::tmrStatusTimer);
    // The timer runs from construction, before ShowInterfacesStatus sets InterfacesInfo;
    // RefreshStatus returns early until then.
    tmrStatus->start();

    // Sizes the window for zero rows until ShowInterfacesStatus knows the count.
    placeButtons(BASE_HEIGHT);
    PutAccelInForm(this);
}

void TfrmInterfaceStatus::placeButtons(int height)
{
    setFixedSize(WINDOW_WIDTH, height);
    // The buttons stay under the last row.
    btReconnect->setGeometry(WINDOW_WIDTH - 2 * 88 - 16, height - 36, 88, 25);
    // With a width of 496, Reconnect starts at x 304 and ends at 392, and Close starts at 400,
    // both 36 pixels above the bottom edge.
    btClose->setGeometry(WINDOW_WIDTH - 88 - 8, height - 36, 88, 25);
}

void TfrmInterfaceStatus::ShowInterfacesStatus(TInterfacesInfo* Interfaces)
{
    InterfacesInfo = Interfaces;
    // A null list gives zero rows, but the window still opens.
    const int count = Interfaces ? Interfaces->Count() : 0;
    for (int i = 0; i < count; ++i) {
        auto* ctrl = new TInterfaceInfoCtrl(this);
        ctrl->setObjectName(QStringLiteral("InterfaceInfoCtrl%1").arg(i));
        ctrl->move(8, ROW_TOP + ROW_STEP * i);
        InterfaceInfoCtrls.push_back(ctrl);
    }
    // For example, 2 ports give a height of 80 + 64 = 144.
    placeButtons(BASE_HEIGHT + ROW_STEP * count);
    // Returns only when the dialog closes; the timer keeps filling the rows until then.
    ExecModal(*this);
}

void TfrmInterfaceStatus::RefreshStatus()
{
    if (!InterfacesInfo)
        return;
    bool anyError = false;
    // The rows were built when the window opened; a port removed since has no row to fill.
    const std::size_t count = std::min(InterfaceInfoCtrls.size(), static_cast<std::size_t>(InterfacesInfo->Count()));
    for (std::size_t i = 0; i < count; ++i) {
        // Row i is paired with port i by position in the list.
        const TInterfaceStatusRow row = InterfaceStatusRow((*InterfacesInfo)[static_cast<int>(i)]);
        TInterfaceInfoCtrl* ctrl = InterfaceInfoCtrls[i];
        ctrl->SetError(row.Error);
        ctrl->LabelIntType->setText(row.TypeText);
        ctrl->LabelIntStatus->setText(row.StatusText);
        // Reconnect is enabled if any row is in error and disabled again once none is.
        anyError = anyError || row.Error;
    }
    btReconnect->setEnabled(anyError);
}

void TfrmInterfaceStatus::tmrStatusTimer()
{
    try {
        RefreshStatus();
    } catch (const std::exception& e) {
        // Reports the message without stopping the timer, so the next tick tries again.
        PErr(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmInterfaceStatus::btReconnectClick()
{
    try {
        // With no list, clicking does nothing.
        if (InterfacesInfo)
            ReconnectFailedInterfaces(*InterfacesInfo);
    } catch (const std::exception& e) {
        PErr(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmInterfaceStatus::reject() { done(mrCancel); }
