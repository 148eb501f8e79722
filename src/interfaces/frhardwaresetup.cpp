/*
 * Edits the TInterfacesInfo it is given in place. List rows and ports share their index, so every
 * button acts on the selected row's index and then rebuilds all rows with RefreshList. A
 * THardwareDiscovery opened in the constructor adds ports as they answer. It is closed in done and
 * again on destruction. OpenHardwareSetup runs the dialog inside RunWithPumpHeld and schedules
 * further tries when that call reports it did not run.
 */
#include "interfaces/frhardwaresetup.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/fraddinterfacedialog.h"
#include "interfaces/hardwaredetect.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The column order matches the header labels set in the constructor.
enum TColumn { colPort, colDescription, colChannelCount, colStart, colEnd, colInput, colUniverse, COLUMN_COUNT };

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Errors never leave a handler into the event loop.
template <class F>
void guarded(F&& f)
{
    // A std::exception is reported with its text decoded from the local 8-bit encoding; anything
    // else gets a fixed message.
    try {
        f();
    } catch (const std::exception& e) {
        PErr(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PErr(QStringLiteral("Hardware setup: unknown error"));
    }
}

// The hourglass for as long as it lives.
struct TWaitCursor {
    // The cursor comes back when the object goes out of scope, even after an error.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmHardwareSetup::TfrmHardwareSetup(TInterfacesInfo& Interfaces, QWidget* parent)
    : QDialog(parent), interfaces_(Interfaces)
{
    setObjectName(QStringLiteral("frmHardwareSetup"));
    setMinimumSize(628, 384);

    lbWait = label(this, "lbWait", LHardwareSetupWait);
    QFont bold = lbWait->font();
    bold.setBold(true);
    lbWait->setFont(bold);
    lbWait->setStyleSheet(QStringLiteral("color: red"));
    lbWait->setAlignment(Qt::AlignCenter);
    lbWait->hide();
    lbConfiguredInterfaces = label(this, "lbConfiguredInterfaces", LHardwareSetupInterfaces);
    lbStartChannel = label(this, "lbStartChannel", LHardwareSetupStartChannel);
    edChannel = new QSpinBox(this);
    edChannel->setObjectName(QStringLiteral("edChannel"));
    // Disabled until a port that can change its start channel is selected.
    edChannel->setRange(1, MAX_START_CHANNEL);
    edChannel->setEnabled(false);
    lbStartChannel->setBuddy(edChannel);
    shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("shape"));
    shape->setFrameShape(QFrame::HLine);
    lbInterfacesText = label(this, "lbInterfacesText", QString());
    lbInterfacesText->setWordWrap(true);
    btOk = button(this, "btOk", LOk);
    btAuto = button(this, "btAuto", LHardwareSetupAutoDetect);
    // Return in the dialog runs auto-detect.
    btAuto->setDefault(true);
    btRemove = button(this, "btRemove", LHardwareSetupRemove);
    btRemove->setEnabled(false);
    btAdd = button(this, "btAdd", LHardwareSetupAdd);
    btRemoveAll = button(this, "btRemoveAll", LHardwareSetupRemoveAll);
    // Created after lbWait, so the list covers it and the note shows only while the list is hidden.
    lstInterfaces = new QTreeWidget(this);
    lstInterfaces->setObjectName(QStringLiteral("lstInterfaces"));
    lstInterfaces->setColumnCount(COLUMN_COUNT);
    lstInterfaces->setHeaderLabels({LHardwareSetupGridPort, LHardwareSetupGridDescription,
                                    LHardwareSetupGridChannelCount, LHardwareSetupGridStartChannel,
                                    LHardwareSetupGridEndChannel, LHardwareSetupGridInput,
                                    QStringLiteral("Art-Net Universe")});
    lstInterfaces->setRootIsDecorated(false);
    lstInterfaces->setSelectionMode(QAbstractItemView::SingleSelection);
    lstInterfaces->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstInterfaces->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter catches the Delete key on the list.
    lstInterfaces->installEventFilter(this);
    btPing = button(this, "btPing", LHardwareSetupPing);
    btInput = button(this, "btInput", LHardwareSetupBtInput);
    bt5121024 = button(this, "bt5121024", QStringLiteral("512/1024"));
    // These act on a selected port, so they start disabled.
    for (QPushButton* b : {btPing, btInput, bt5121024})
        b->setEnabled(false);

    mnuAdd = new QMenu(this);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    mnuKorvaneIP = mnuAdd->addAction(QStringLiteral("Korvane IP interface"));
    mnuKorvaneIP->setObjectName(QStringLiteral("mnuKorvaneIP"));
    mnuArtNetServer = mnuAdd->addAction(QStringLiteral("Art-Net Server"));
    mnuArtNetServer->setObjectName(QStringLiteral("mnuArtNetServer"));
    mnuArtNetNode = mnuAdd->addAction(QStringLiteral("Art-Net Node"));
    mnuArtNetNode->setObjectName(QStringLiteral("mnuArtNetNode"));
    // Node ports come only from the settings file.
    mnuArtNetNode->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lbConfiguredInterfaces);
    top->addStretch();
    top->addWidget(lbStartChannel);
    top->addWidget(edChannel);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btAuto, btAdd, btRemove, btRemoveAll, btInput, bt5121024, btPing})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(btOk);
    auto* grid = new QGridLayout(this);
    grid->addLayout(top, 0, 0);
    grid->addWidget(lbWait, 1, 0);
    // The list and the note share one grid cell, and the list is the one on top.
    grid->addWidget(lstInterfaces, 1, 0);
    grid->addLayout(side, 0, 1, 2, 1);
    grid->addWidget(shape, 2, 0, 1, 2);
    grid->addWidget(lbInterfacesText, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);

    connect(btOk, &QPushButton::clicked, this, &TfrmHardwareSetup::btOkClick);
    connect(btAuto, &QPushButton::clicked, this, &TfrmHardwareSetup::btAutoClick);
    connect(btAdd, &QPushButton::clicked, this, &TfrmHardwareSetup::btAddClick);
    connect(btRemove, &QPushButton::clicked, this, &TfrmHardwareSetup::btRemoveClick);
    connect(btRemoveAll, &QPushButton::clicked, this, &TfrmHardwareSetup::btRemoveAllClick);
    connect(btPing, &QPushButton::clicked, this, &TfrmHardwareSetup::btPingClick);
    connect(btInput, &QPushButton::clicked, this, &TfrmHardwareSetup::btInputClick);
    connect(bt5121024, &QPushButton::clicked, this, &TfrmHardwareSetup::bt5121024Click);
    connect(edChannel, &QSpinBox::valueChanged, this, &TfrmHardwareSetup::edChannelChange);
    connect(lstInterfaces, &QTreeWidget::itemSelectionChanged, this, &TfrmHardwareSetup::lstInterfacesSelectItem);
    connect(mnuKorvaneIP, &QAction::triggered, this, &TfrmHardwareSetup::mnuKorvaneIPClick);
    connect(mnuArtNetServer, &QAction::triggered, this, &TfrmHardwareSetup::mnuArtNetServerClick);
    connect(mnuArtNetNode, &QAction::triggered, this, &TfrmHardwareSetup::mnuArtNetNodeClick);

    // A socket that cannot open (port 33455 taken) leaves detection to the USB interfaces.
    UDPServer = std::make_unique<THardwareDiscovery>(interfaces_);
    // An index other than the row count adds no row here; the rows are rebuilt at the next
    // RefreshList.
    UDPServer->OnAdded = [this](int index) {
        // The new port goes at the end of the list, so rows and ports keep sharing their index.
        if (index == lstInterfaces->topLevelItemCount()) {
            lstInterfaces->addTopLevelItem(new QTreeWidgetItem);
            fillRow(index);
        }
    };
    // Opened after OnAdded is set, so the first answer already has a handler.
    UDPServer->Open();

    setWindowTitle(LHardwareSetupCaption);
    // The text names the auto-detect button already.
    lbInterfacesText->setText(LHardwareLbInterfacesText);
    PutAccelInForm(this);
    // Rows for the ports the settings already hold.
    RefreshList();
}

// Closes the socket also when the dialog is destroyed without going through done.
TfrmHardwareSetup::~TfrmHardwareSetup() { closeSocket(); }

void TfrmHardwareSetup::Setup() { ExecModal(*this); }

TInterfaceInfo* TfrmHardwareSetup::GetSelected() const
{
    const QList<QTreeWidgetItem*> selected = lstInterfaces->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int index = lstInterfaces->indexOfTopLevelItem(selected.first());
    // A row with no matching port gives nullptr.
    return index >= 0 && index < interfaces_.Count() ? &interfaces_[index] : nullptr;
}

void TfrmHardwareSetup::fillRow(int index)
{
    QTreeWidgetItem* item = lstInterfaces->topLevelItem(index);
    // With no item or no port, the row is left as it is.
    if (!item || index >= interfaces_.Count())
        return;
    const QStringList row = HardwareSetupRow(interfaces_[index]);
    // Column c takes row[c]; columns beyond the row's length keep their text.
    for (int c = 0; c < row.size(); ++c)
        item->setText(c, row[c]);
}

void TfrmHardwareSetup::RefreshList()
{
    // A rebuild drops the selection, so these controls are disabled until a row is selected again.
    edChannel->setEnabled(false);
    btInput->setEnabled(false);
    lstInterfaces->clear();
    for (int i = 0; i < interfaces_.Count(); ++i) {
        lstInterfaces->addTopLevelItem(new QTreeWidgetItem);
        fillRow(i);
    }
}

void TfrmHardwareSetup::UDPOnReceive()
{
    // Errors while reading answers are reported and go no further than the handler.
    guarded([this] {
        if (UDPServer)
            UDPServer->TakeAnswers();
    });
}

void TfrmHardwareSetup::lstInterfacesSelectItem()
{
    TInterfaceInfo* port = GetSelected();
    btRemove->setEnabled(port != nullptr);
    if (!port) {
        // Buttons that would act on no port are not offered.
        for (QWidget* w : {static_cast<QWidget*>(edChannel), static_cast<QWidget*>(btInput),
                           static_cast<QWidget*>(btPing), static_cast<QWidget*>(bt5121024)})
            w->setEnabled(false);
        return;
    }
    // Disabled while its value changes, then enabled as the port allows.
    edChannel->setEnabled(false);
    {
        // Showing the value is no edit: the port keeps its start channel.
        const QSignalBlocker block(edChannel);
        // Ports that cannot change their start channel show 1.
        edChannel->setValue(port->GetCanChangeStartChannel() ? port->StartChannel : 1);
    }
    btInput->setEnabled(port->GetCanBeInput());
    edChannel->setEnabled(port->GetCanChangeStartChannel());
    btPing->setEnabled(port->GetCanPing());
    bt5121024->setEnabled(port->GetCanChange5121024());
}

void TfrmHardwareSetup::edChannelChange(int Value)
{
    TInterfaceInfo* port = GetSelected();
    if (!port)
        return;
    port->StartChannel = Value;
    // GetSelected found a port, so the selection is not empty.
    const int index = lstInterfaces->indexOfTopLevelItem(lstInterfaces->selectedItems().first());
    // Only this row is refilled, so the selection and focus stay put.
    fillRow(index);
}

void TfrmHardwareSetup::btInputClick()
{
    const QList<QTreeWidgetItem*> selected = lstInterfaces->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's index is the port's index in interfaces_.
    interfaces_.MarkInput(lstInterfaces->indexOfTopLevelItem(selected.first()));
    RefreshList();
}

void TfrmHardwareSetup::bt5121024Click()
{
    const QList<QTreeWidgetItem*> selected = lstInterfaces->selectedItems();
    if (selected.isEmpty())
        return;
    interfaces_.Change5121024(lstInterfaces->indexOfTopLevelItem(selected.first()));
    RefreshList();
}

void TfrmHardwareSetup::btRemoveClick()
{
    const QList<QTreeWidgetItem*> selected = lstInterfaces->selectedItems();
    if (selected.isEmpty())
        return;
    interfaces_.Delete(lstInterfaces->indexOfTopLevelItem(selected.first()));
    RefreshList();
}

void TfrmHardwareSetup::btRemoveAllClick()
{
    interfaces_.RemoveAll();
    RefreshList();
}

bool TfrmHardwareSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Delete acts on key release, and the event still goes on to the dialog.
    if (watched == lstInterfaces && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        btRemoveClick();
    return QDialog::eventFilter(watched, event);
}

// The menu opens at the button's bottom-left corner, just below it.
void TfrmHardwareSetup::btAddClick() { mnuAdd->popup(btAdd->mapToGlobal(QPoint(0, btAdd->height()))); }

void TfrmHardwareSetup::mnuKorvaneIPClick()
{
    TfrmAddInterfaceDialog dialog(this);
    if (!dialog.ExecuteIP())
        return;
    // IPAddress is already in its plain form.
    interfaces_.AddIP(dialog.IPAddress);
    RefreshList();
}

void TfrmHardwareSetup::mnuArtNetServerClick()
{
    TfrmAddInterfaceDialog dialog(this);
    if (!dialog.ExecuteArtNetServer())
        return;
    // Universe is 0..15, so it fits in 16 bits.
    interfaces_.AddArtNetServer(dialog.IPAddress, static_cast<std::uint16_t>(dialog.Universe));
    RefreshList();
}

void TfrmHardwareSetup::mnuArtNetNodeClick()
{
    TfrmAddInterfaceDialog dialog(this);
    if (!dialog.ExecuteArtNetNode())
        return;
    interfaces_.AddArtNetNode(dialog.IPAddress, static_cast<std::uint16_t>(dialog.Universe));
    RefreshList();
}

void TfrmHardwareSetup::btAutoClick()
{
    // Hiding the list shows the wait note under it. OK and auto-detect stay disabled until
    // detection ends.
    lstInterfaces->hide();
    lbWait->show();
    btOk->setEnabled(false);
    btAuto->setEnabled(false);
    {
        const TWaitCursor cursor;
        // If detection throws, the error is reported and the list is still rebuilt.
        guarded([this] { AutoDetectInterfaces(interfaces_, UDPServer.get()); });
        // Rebuilt inside the block, so the hourglass stays until the rows are filled.
        RefreshList();
    }
    lstInterfaces->show();
    btOk->setEnabled(true);
    btAuto->setEnabled(true);
}

void TfrmHardwareSetup::btPingClick()
{
    // Does nothing when no port is selected.
    if (TInterfaceInfo* port = GetSelected())
        guarded([port] { PingInterface(*port); });
}

void TfrmHardwareSetup::btOkClick() { done(mrOk); }

// Escape goes through done, so the socket closes on Cancel too.
void TfrmHardwareSetup::reject() { done(mrCancel); }

void TfrmHardwareSetup::done(int result)
{
    // Answers that arrive after closing are not read.
    closeSocket();
    QDialog::done(result);
}

void TfrmHardwareSetup::closeSocket()
{
    if (UDPServer)
        UDPServer->Close();
}

bool OpenHardwareSetup(QWidget* Owner, TInterfacesInfo& Interfaces, TInterfacePumpHolder& Holder,
                       std::function<void(std::function<void()>)> Later, int Attempts)
{
    // The dialog lives only inside the held pump; ran reports whether RunWithPumpHeld ran it.
    const bool ran = RunWithPumpHeld(Holder, [&] {
        TfrmHardwareSetup dialog(Interfaces, Owner);
        dialog.Setup();
    });
    if (ran || Attempts <= 1)
        return ran;
    // Interfaces and Holder are captured by reference, so they must outlive the retry. Each retry
    // counts Attempts down: Attempts 3 gives at most three tries.
    auto retry = [Owner, &Interfaces, &Holder, Later, Attempts] {
        OpenHardwareSetup(Owner, Interfaces, Holder, Later, Attempts - 1);
    };
    // Later lets the caller choose when the retry runs. Otherwise a 1 ms single-shot timer runs
    // it, tied to Owner or to the application, and it is dropped if Owner is destroyed first.
    if (Later)
        Later(retry);
    else
        QTimer::singleShot(1, Owner ? static_cast<QObject*>(Owner) : qApp, retry);
    // A scheduled retry reports false; its own result is not passed back.
    return false;
}
