/*
 * Lists the show's fixtures and runs the commands that change them, with a drawn DIP switch
 * showing the selected fixture's start channel. Each row stores a pointer to its fixture, and
 * RefreshList matches rows to show_.Devices by that pointer, keeping rows and decoded icons that
 * are still valid. Selecting a row runs lstClick, which loads the channel spin box and the DIP
 * switch and enables the fixture commands; a change of the spin box is written straight into the
 * fixture. Commands change show_ at once, set its Modified flag where shown, call the main window
 * through RefreshDeviceList or RenameLedFrame when those are set, and rebuild the list.
 */
#include "editors/frshowsetup.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/fixturefiles.h"
#include "editors/frfixtureeditor.h"
#include "editors/frimageeditor.h"
#include "editors/frimportfixture.h"
#include "editors/frshowsetupcopyproperties.h"
#include "editors/frshowsetupwizardchangechannel.h"
#include "editors/frshowsetupwizardduplicatescene.h"
#include "editors/showsetup.h"
#include "editors/showsetupwizards.h"
#include "show/dmxcolors.h"
#include "show/showfile.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_set>

// ---------------------------------------------------------------------------
// The DIP switch

TDipSwitch::TDipSwitch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Dip"));
    setFixedSize(175, 40);
}

void TDipSwitch::SetValue(std::uint16_t Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    update();
}

void TDipSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen(Qt::black);
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    // Texts stand with their top left at the given point, on a clear brush.
    auto text = [&p](int x, int y, const QString& s) {
        p.drawText(QRect(x, y, 40, 14), Qt::AlignLeft | Qt::AlignTop, s);
    };
    text(0, 5, QStringLiteral("ON"));
    // up[i] drives switch i + 1, drawn i steps of 18 pixels to the right of the first.
    const std::array<bool, DIP_SWITCH_COUNT> up = DipSwitchBits(FValue);
    for (int i = DIP_SWITCH_COUNT - 1; i >= 0; --i) {
        // Each switch is a 10 by 20 outline; for i = 2 it spans x 56..66 and y 5..25. If there are
        // nine switches, the last (i = 8) ends at x 174, just inside the fixed width of 175.
        const int left = 18 * i + 20;
        const int right = 18 * i + 30;
        p.drawLine(left, 5, right, 5);
        p.drawLine(right, 5, right, 25);
        p.drawLine(right, 25, left, 25);
        p.drawLine(left, 25, left, 5);
        // The knob spans x 22..28 of the switch, at the top when on.
        if (up[static_cast<std::size_t>(i)])
            p.fillRect(18 * i + 22, 7, 6, 8, Qt::black);
        else
            p.fillRect(18 * i + 22, 15, 6, 7, Qt::black);
        // The switch number sits under its outline, starting at y 26.
        text(18 * i + 23, 26, QString::number(i + 1));
    }
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

// The DIP switch's offset from the top of the icon block, where the change-icon button sits.
constexpr int DIP_BELOW_CHANGE_IMAGE = 120;

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Enter presses only btOk, the one default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmShowSetUp::TfrmShowSetUp(TShow& Show, TProcessOutput& Output, TTamorinProgram* SceneLibrary, QWidget* parent)
    : QDialog(parent), show_(Show), output_(Output), sceneLibrary_(SceneLibrary)
{
    setObjectName(QStringLiteral("frmShowSetUp"));
    lst = new QTreeWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setColumnCount(4);
    lst->setRootIsDecorated(false);
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    lst->setColumnWidth(0, 155);
    lst->setColumnWidth(1, 155);
    lst->setColumnWidth(2, 75);
    lst->setColumnWidth(3, 75);
    imgSelDevice = new QLabel(this);
    imgSelDevice->setObjectName(QStringLiteral("imgSelDevice"));
    imgSelDevice->setFixedSize(34, 34);
    lbChannel = new QLabel(this);
    lbChannel->setObjectName(QStringLiteral("lbChannel"));
    edChannel = new QSpinBox(this);
    edChannel->setObjectName(QStringLiteral("edChannel"));
    // The spin box stays disabled until lstClick finds a selected fixture.
    edChannel->setRange(1, CHANNEL_COUNT);
    edChannel->setEnabled(false);
    lbChannel->setBuddy(edChannel);

    btNewFixture = button(this, "btNewFixture");
    btEditFixture = button(this, "btEditFixture");
    btRemoveFixture = button(this, "btRemoveFixture");
    btDuplicateFixture = button(this, "btDuplicateFixture");
    btCopyProperties = button(this, "btCopyProperties");
    btChangeImage = button(this, "btChangeImage");
    btWizardChangeChannel = button(this, "btWizardChangeChannel");
    btWizardDuplicateScenes = button(this, "btWizardDuplicateScenes");
    btImportFixture = button(this, "btImportFixture");
    btExportFixture = button(this, "btExportFixture");
    btOk = button(this, "btOk");
    btOk->setDefault(true);
    // These act on the selected fixture; lstClick enables them when one is selected.
    for (QPushButton* b : {btEditFixture, btRemoveFixture, btDuplicateFixture, btCopyProperties, btChangeImage,
                           btWizardChangeChannel, btWizardDuplicateScenes, btExportFixture})
        b->setEnabled(false);

    // The list on the left, the commands on the right; the start channel beside
    // the selected fixture's icon under the icon command, and the DIP switch a
    // fixed 120 pixels below the icon command's top, at its left edge.
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btNewFixture, btEditFixture, btRemoveFixture, btDuplicateFixture, btCopyProperties})
        side->addWidget(b);
    auto* iconBlock = new QWidget(this);
    // The DIP switch is placed by hand outside the block's layout; the minimum size set next keeps
    // room for it below the offset.
    Dip = new TDipSwitch(iconBlock);
    Dip->move(0, DIP_BELOW_CHANGE_IMAGE);
    iconBlock->setMinimumSize(Dip->width(), DIP_BELOW_CHANGE_IMAGE + Dip->height());
    // The button is moved into the block first so the block's layout can hold it.
    btChangeImage->setParent(iconBlock);
    auto* block = new QVBoxLayout(iconBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(btChangeImage);
    auto* channel = new QGridLayout;
    channel->addWidget(imgSelDevice, 0, 0, 2, 1);
    channel->addWidget(lbChannel, 0, 1);
    channel->addWidget(edChannel, 1, 1);
    block->addLayout(channel);
    block->addStretch(1);
    side->addWidget(iconBlock);
    side->addSpacing(8);
    for (QPushButton* b : {btWizardChangeChannel, btWizardDuplicateScenes, btImportFixture, btExportFixture})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(btOk);
    auto* main = new QHBoxLayout(this);
    main->addWidget(lst, 1);
    main->addLayout(side);
    setMinimumSize(710, 570);
    resize(710, 570);

    // FormCreate.
    WCanChangeUniverseChannelValue = true;
    setWindowTitle(LShowSetupCaption);
    lst->setHeaderLabels({LName, LManufacturer + QLatin1Char('/') + LModel, LStartChannel, LChannelCount});
    // Only the header is centered here; RefreshList centers each row's cells.
    for (int c = 1; c < 4; ++c)
        lst->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    btNewFixture->setText(LNewFixture);
    btEditFixture->setText(LEditFixture);
    btRemoveFixture->setText(LRemoveFixture);
    btDuplicateFixture->setText(LDuplicateFixture);
    btImportFixture->setText(LImportFixture);
    btExportFixture->setText(LExportFixture);
    btChangeImage->setText(LChangeImage);
    btOk->setText(LOk);
    btCopyProperties->setText(LCopyProperties);
    btWizardChangeChannel->setText(LBtWizardChangeChannel);
    btWizardDuplicateScenes->setText(LBtWizardDuplicateScenes);
    lbChannel->setText(LChannel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QTreeWidget::itemSelectionChanged, this, &TfrmShowSetUp::lstClick);
    connect(lst, &QTreeWidget::itemDoubleClicked, this, [this] { btEditFixtureClick(); });
    // valueChanged also fires for the values lstClick loads, which edUniverseChange skips through
    // WCanChangeUniverseChannelValue.
    connect(edChannel, &QSpinBox::valueChanged, this, &TfrmShowSetUp::edUniverseChange);
    connect(btNewFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btNewFixtureClick);
    connect(btEditFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btEditFixtureClick);
    connect(btRemoveFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btRemoveFixtureClick);
    connect(btDuplicateFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btDuplicateFixtureClick);
    connect(btCopyProperties, &QPushButton::clicked, this, &TfrmShowSetUp::btCopyPropertiesClick);
    connect(btChangeImage, &QPushButton::clicked, this, &TfrmShowSetUp::btChangeImageClick);
    connect(btWizardChangeChannel, &QPushButton::clicked, this, &TfrmShowSetUp::btWizardChangeChannelClick);
    connect(btWizardDuplicateScenes, &QPushButton::clicked, this, &TfrmShowSetUp::btWizardDuplicateScenesClick);
    connect(btImportFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btImportFixtureClick);
    connect(btExportFixture, &QPushButton::clicked, this, &TfrmShowSetUp::btExportFixtureClick);
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TfrmShowSetUp::~TfrmShowSetUp() = default;

void TfrmShowSetUp::Load() { RefreshList(); }

void TfrmShowSetUp::Setup()
{
    Load();
    ExecModal(*this);
}

QString TfrmShowSetUp::NewName(const QString& Base) const { return NewDeviceName(show_.Devices, Base); }

void TfrmShowSetUp::RefreshList()
{
    // The wait cursor is restored at the end; no path leaves the method earlier.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The rebuild is not a selection by the operator: the buttons stay as they are.
    const QSignalBlocker block(lst);
    lst->setUpdatesEnabled(false);
    // imgDevice is rebuilt with one entry per row, in row order, so lstClick can read a row's icon
    // by index.
    imgDevice.clear();
    // The rows of fixtures still listed are kept and brought up to date, and the
    // icons of the last build used again: a change of one fixture costs one row,
    // whatever the size of the show.
    QHash<QString, TRowIcon> icons;
    // An icon text is looked up first among those already used in this build, then in the previous
    // build's cache, and only then decoded; a text shared by ten fixtures is decoded at most once.
    auto iconOf = [&](const QString& Text) -> const TRowIcon& {
        if (const auto at = icons.constFind(Text); at != icons.constEnd())
            return *at;
        if (const auto at = icons_.constFind(Text); at != icons_.constEnd())
            return *icons.insert(Text, *at);
        const QImage image = TamorinImageToImage(Text);
        return *icons.insert(Text, {image, QIcon(QPixmap::fromImage(image))});
    };
    constexpr int DeviceRole = Qt::UserRole;
    constexpr int ImageRole = Qt::UserRole + 1;
    auto deviceOf = [&](int Row) {
        // This reads back the fixture pointer stored with DeviceRole; rows made without it give
        // nullptr and are removed on the next pass.
        return reinterpret_cast<const TDevice*>(lst->topLevelItem(Row)->data(0, DeviceRole).value<quintptr>());
    };
    // The fixtures the show still holds, so a row whose fixture was removed can be recognised.
    std::unordered_set<const TDevice*> listed;
    for (const auto& device : show_.Devices)
        if (device)
            listed.insert(device.get());
    // Row i is the fixture at index i of the list.
    int at = 0;
    for (const auto& device : show_.Devices) {
        // Rows of fixtures gone from the show go first.
        while (at < lst->topLevelItemCount() && (!deviceOf(at) || !listed.count(deviceOf(at))))
            delete lst->takeTopLevelItem(at);
        // Example: rows [A, B, C], show [A, C]: A's row is reused; at 1, B's row is deleted, so
        // C's row is reused. For show [C, A] a new row is inserted for C, A's row is reused, and
        // the old C row is removed as trailing.
        QTreeWidgetItem* row = at < lst->topLevelItemCount() && device && deviceOf(at) == device.get()
                                   ? lst->topLevelItem(at)
                                   : nullptr;
        if (!row) {
            row = new QTreeWidgetItem;
            lst->insertTopLevelItem(at, row);
        }
        ++at;
        // A null entry still gets a row and an imgDevice entry, so row i stays index i of the
        // list.
        if (!device) {
            imgDevice.append(iconOf(QString()).Image);
            continue;
        }
        const TRowIcon& icon = iconOf(device->Image);
        imgDevice.append(icon.Image);
        row->setData(0, DeviceRole, QVariant::fromValue(reinterpret_cast<quintptr>(device.get())));
        row->setText(0, device->DeviceName);
        row->setText(1, device->Manufacturer + QLatin1Char('/') + device->Model);
        row->setText(2, QString::number(device->StartChannel));
        row->setText(3, QString::number(device->ChannelCount));
        for (int c = 1; c < 4; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
        // An icon never compares equal to another: it is set only when its text changed.
        if (row->data(0, ImageRole).toString() != device->Image || row->icon(0).isNull()) {
            row->setData(0, ImageRole, device->Image);
            row->setIcon(0, icon.Icon);
        }
    }
    // Rows past the last fixture are ones the loop did not reuse.
    while (lst->topLevelItemCount() > at)
        delete lst->takeTopLevelItem(at);
    // The new cache holds only the icons this build used, so icons of removed fixtures are
    // dropped.
    icons_ = std::move(icons);
    // Signals are still blocked, so clearing the selection does not run lstClick.
    lst->clearSelection();
    lst->setCurrentItem(nullptr);
    lst->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

int TfrmShowSetUp::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lst->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = lst->indexOfTopLevelItem(selected.first());
    // The row is checked against the fixture count, so a row out of range gives -1 rather than an
    // index past the end.
    return row >= 0 && row < static_cast<int>(show_.Devices.size()) ? row : -1;
}

TDevice* TfrmShowSetUp::SelectedDevice() const
{
    const int row = selectedRow();
    // Also nullptr when the selected row's entry in the show is null.
    return row < 0 ? nullptr : show_.Devices[static_cast<std::size_t>(row)].get();
}

void TfrmShowSetUp::refreshDeviceList()
{
    if (RefreshDeviceList)
        RefreshDeviceList();
}

void TfrmShowSetUp::lstClick()
{
    const int row = selectedRow();
    TDevice* device = SelectedDevice();
    if (device) {
        WCanChangeUniverseChannelValue = false;
        // The maximum is set before the value so the value is not cut to the previous fixture's
        // maximum.
        edChannel->setMaximum(MaxStartChannel(device->ChannelCount));
        edChannel->setValue(device->StartChannel);
        // The start channel is clamped to 0..65535 so the cast to 16 bits keeps it.
        Dip->SetValue(static_cast<std::uint16_t>(std::clamp(device->StartChannel, 0, 65535)));
        QImage icon;
        SetListImage(icon, &imgDevice, row);
        imgSelDevice->setPixmap(QPixmap::fromImage(icon));
        WCanChangeUniverseChannelValue = true;
    } else {
        imgSelDevice->clear();
    }
    const bool selected = device != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{edChannel, btEditFixture, btRemoveFixture, btDuplicateFixture,
                                                      btCopyProperties, btChangeImage, btWizardChangeChannel,
                                                      btWizardDuplicateScenes, btExportFixture})
        w->setEnabled(selected);
}

void TfrmShowSetUp::edUniverseChange(int Value)
{
    // The DIP switch follows every value, including the ones lstClick loads.
    Dip->SetValue(static_cast<std::uint16_t>(Value));
    if (!WCanChangeUniverseChannelValue)
        return;
    TDevice* device = SelectedDevice();
    if (!device)
        return;
    // The spin's maximum keeps the fixture's last channel on 4096 at most.
    device->StartChannel = std::clamp(Value, 1, MaxStartChannel(device->ChannelCount));
    show_.Modified = true;
    // A selected item exists here, since SelectedDevice found a fixture through it; only the start
    // channel cell is rewritten.
    lst->selectedItems().first()->setText(2, QString::number(device->StartChannel));
}

void TfrmShowSetUp::btNewFixtureClick()
{
    // The new fixture stays owned here and is discarded if the editor is not closed with OK.
    auto device = std::make_unique<TDevice>();
    device->DeviceName = NewName(LNewDevice);
    int result = mrCancel;
    {
        // The editor lives in its own block so it is gone before the list is rebuilt.
        TfrmFixtureEditor editor(show_.Devices, output_, ParameterLibrary(), this);
        result = editor.Setup(*device);
    }
    if (result == mrOk) {
        // Only a fixture accepted in the editor is prepared, added to the show and sent to the
        // fixture panel.
        PrepareNewDevice(*device);
        show_.Devices.push_back(std::move(device));
        show_.Modified = true;
        refreshDeviceList();
    }
    RefreshList();
}

void TfrmShowSetUp::btEditFixtureClick()
{
    TDevice* device = SelectedDevice();
    if (!device)
        return;
    // The name is kept from before the editor because the editor writes the new name into the
    // fixture.
    const QString oldName = device->DeviceName;
    int result = mrCancel;
    {
        TfrmFixtureEditor editor(show_.Devices, output_, ParameterLibrary(), this);
        result = editor.Setup(*device);
    }
    // The editor stores a changed name however it was closed. The rename comes
    // before the panel's rebuild, whose LED frame check would otherwise take the
    // renamed fixture for a new one.
    if (device->DeviceName != oldName) {
        RenameDeviceInShow(show_, oldName, device->DeviceName);
        if (RenameLedFrame)
            RenameLedFrame(oldName, device->DeviceName);
        show_.Modified = true;
    }
    // The fixture panel is rebuilt only when the editor closed with OK; the list is rebuilt either
    // way.
    if (result == mrOk)
        refreshDeviceList();
    RefreshList();
}

void TfrmShowSetUp::btRemoveFixtureClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const auto at = show_.Devices.begin() + row;
    // The fixture is moved into removed_ first; erase then removes the slot it left empty.
    removed_.push_back(std::move(*at));
    show_.Devices.erase(at);
    show_.Modified = true;
    refreshDeviceList();
    RefreshList();
}

void TfrmShowSetUp::btDuplicateFixtureClick()
{
    const TDevice* device = SelectedDevice();
    if (!device)
        return;
    // The fixture is duplicated by name within the show, and the rebuild lists the copy.
    DuplicateFixture(show_, device->DeviceName);
    RefreshList();
}

void TfrmShowSetUp::btCopyPropertiesClick()
{
    const TDevice* device = SelectedDevice();
    if (!device)
        return;
    // The name is copied before the dialog opens, so it is handed on by value.
    const QString name = device->DeviceName;
    {
        TfrmShowSetUpCopyProperties copy(this);
        copy.CopyProperties(show_, name);
    }
    RefreshList();
}

void TfrmShowSetUp::btChangeImageClick()
{
    TDevice* device = SelectedDevice();
    if (!device)
        return;
    QString icon;
    {
        TfrmImageEditor editor(this);
        icon = editor.Edit(device->Image);
    }
    // The show is marked modified only when the returned icon text differs from the old one.
    if (icon != device->Image) {
        device->Image = icon;
        show_.Modified = true;
    }
    RefreshList();
}

void TfrmShowSetUp::btWizardChangeChannelClick()
{
    const TDevice* device = SelectedDevice();
    if (!device)
        return;
    const QString name = device->DeviceName;
    {
        TfrmShowSetupWizardChangeChannel wizard(this);
        // The wizard works on the show and, when one was given, the scene library; the rebuild
        // shows any start channels it changed.
        wizard.ChangeChannel(show_, sceneLibrary_, name);
    }
    RefreshList();
}

void TfrmShowSetUp::btWizardDuplicateScenesClick()
{
    const TDevice* device = SelectedDevice();
    if (!device)
        return;
    const QString name = device->DeviceName;
    TfrmShowSetUpWizardDuplicateScene wizard(this);
    // The wizard gets the show, the scene library (may be null) and the fixture's name.
    wizard.DuplicateScene(show_, sceneLibrary_, name);
}

void TfrmShowSetUp::btImportFixtureClick()
{
    // The rebuild lists whatever fixtures the import added.
    ImportFixtureIntoShow(show_, this);
    RefreshList();
}

void TfrmShowSetUp::btExportFixtureClick()
{
    const TDevice* device = SelectedDevice();
    if (!device)
        return;
    // Export takes the fixture itself; the list is rebuilt afterwards.
    ExportFixture(*device);
    RefreshList();
}
