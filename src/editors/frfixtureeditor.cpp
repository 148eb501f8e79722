/*
 * A tabbed modal editor that changes a TDevice in place while the operator types. Load copies the
 * device into the widgets with WCanSetValues off; after that almost every widget signal calls
 * PSetValues, which reruns the name check, keeps the start channel inside the channel range,
 * writes every field back to the device and shows or hides the value-range and LED-frame tabs. The
 * name is written only in done, and only when the check accepts it. The value-range pages are
 * built and filled from the RangePages table through member pointers, and the macro page edits the
 * device's macros directly.
 */
#include "editors/frfixtureeditor.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/frsetuplist.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Names a widget and returns it, so creation, naming and assignment fit in one expression.
template <typename W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

QSpinBox* spin(QWidget* parent, const QString& name, int min, int max)
{
    auto* s = named(new QSpinBox(parent), name);
    s->setRange(min, max);
    return s;
}

// Not auto-default, so a focused page button does not become the button Enter presses.
QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// Read-only, single-row lists without tree decoration, used for every table-like list on the
// pages.
QTreeWidget* reportList(QWidget* parent, const QString& name)
{
    auto* l = named(new QTreeWidget(parent), name);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

// Control names are plain Latin-1 literals.
QString ln(const char* s) { return QString::fromLatin1(s); }

// The heights of the 3D panels, stacked from the top of the page.
constexpr int PANEL_3D_HEIGHT[PANEL_3D_COUNT] = {70, 45, 120, 45};
// PANEL_3D_TOP is where the first shown 3D panel starts; PANEL_3D_HEIGHT gives each frame's height
// in T3DPanel order, which is also how far cbFixtureTypeChange moves the next shown panel down.
constexpr int PANEL_3D_TOP = 5;

} // namespace

TfrmFixtureEditor::TfrmFixtureEditor(const TDeviceList& Devices, TProcessOutput& Output,
                                     TParameterLibraries& Library, QWidget* parent)
    : QDialog(parent), devices_(Devices), output_(Output), library_(Library)
{
    // devices_ is only read for the name check, output_ receives range previews, and library_
    // supplies range names and pictures.
    setObjectName(QStringLiteral("frmFixtureEditor"));
    pg = named(new QTabWidget(this), ln("pg"));
    btOk = button(this, ln("btOk"), LOk);

    // Tab order: Basic, Description, LED frame, the six range pages in RangePages order, Macro,
    // 3D; tabs are later only hidden, never removed.
    tbBasic = buildBasicPage();
    tbDescription = buildDescriptionPage();
    tbLedFrame = buildLedFramePage();
    pg->addTab(tbBasic, LTbBasic);
    pg->addTab(tbDescription, LTbDescription);
    pg->addTab(tbLedFrame, LTbLEDFrame);
    for (int p = 0; p < RANGE_PAGE_COUNT; ++p)
        pg->addTab(buildRangePage(static_cast<TRangePage>(p)), *RangePages()[static_cast<std::size_t>(p)].Caption);
    tbMacro = buildMacroPage();
    pg->addTab(tbMacro, LTbMacro);
    tb3d = buildPage3D();
    pg->addTab(tb3d, LTb3D);

    auto* bottom = NewButtonRow({}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addWidget(pg, 1);
    main->addLayout(bottom);
    setMinimumSize(800, 525);
    resize(1060, 560);

    // FormCreate.
    setWindowTitle(LFixtureEditorCaption);
    PutAccelInForm(this);
    CenterOnScreen(this);

    // Closes with mrOk only while PSetValues leaves OK enabled, that is while the name check
    // accepts the name.
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (btOk->isEnabled())
            done(mrOk);
    });
    // Only the Description page reacts to being opened.
    connect(pg, &QTabWidget::currentChanged, this, [this] { pgChange(); });
}

QWidget* TfrmFixtureEditor::buildBasicPage()
{
    auto* page = named(new QWidget, ln("tbBasic"));
    auto* left = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& text, QWidget* w) {
        left->addWidget(new QLabel(text, page), row, 0);
        left->addWidget(w, row++, 1);
    };
    // Name, manufacturer and model are all capped at SHORT_TEXT_LENGTH characters.
    edName = named(new QLineEdit(page), ln("edName"));
    edName->setMaxLength(SHORT_TEXT_LENGTH);
    addRow(LLbName, edName);
    lbNameError = named(new QLabel(LInvalidFixtureName, page), ln("lbNameError"));
    QFont small = lbNameError->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lbNameError->setFont(small);
    lbNameError->setStyleSheet(QStringLiteral("color: red"));
    // Hidden until PSetValues finds the typed name taken by another fixture.
    lbNameError->hide();
    left->addWidget(lbNameError, row++, 1);
    edManufacturer = named(new QLineEdit(page), ln("edManufacturer"));
    edManufacturer->setMaxLength(SHORT_TEXT_LENGTH);
    addRow(LLbManufacturer, edManufacturer);
    edModel = named(new QLineEdit(page), ln("edModel"));
    edModel->setMaxLength(SHORT_TEXT_LENGTH);
    addRow(LLbModel, edModel);
    edStartChannel = spin(page, ln("edStartChannel"), 1, CHANNEL_COUNT);
    addRow(LLbStartChannel, edStartChannel);
    edChannelCount = spin(page, ln("edChannelCount"), 1, MAX_DEVICE_CHANNELS);
    addRow(LLbChannelCount, edChannelCount);
    cbFixtureType = named(new QComboBox(page), ln("cbFixtureType"));
    for (int t = ftOther; t <= ftLaser; ++t)
        cbFixtureType->addItem(FixtureTypeName(t));
    addRow(LLbFixtureType, cbFixtureType);
    ckOnlyFor3d = named(new QCheckBox(LCkOnlyFor3D, page), ln("ckOnlyFor3d"));
    left->addWidget(ckOnlyFor3d, row++, 0, 1, 2);
    ckCMY = named(new QCheckBox(QStringLiteral("CMY"), page), ln("ckCMY"));
    ckRGB = named(new QCheckBox(QStringLiteral("RGB"), page), ln("ckRGB"));
    // C, M and Y channels run 1..255 because PSetValues stores them as 8-bit values.
    edC = spin(page, ln("edC"), 1, 255);
    edM = spin(page, ln("edM"), 1, 255);
    edY = spin(page, ln("edY"), 1, 255);
    auto* mixing = new QHBoxLayout;
    mixing->addWidget(ckCMY);
    mixing->addWidget(ckRGB);
    mixing->addWidget(edC);
    mixing->addWidget(edM);
    mixing->addWidget(edY);
    left->addLayout(mixing, row++, 0, 1, 2);
    edBlackOutChannel = spin(page, ln("edBlackOutChannel"), 1, 512);
    edBlackOutValue = spin(page, ln("edBlackOutValue"), 0, 255);
    auto* blackout = new QHBoxLayout;
    blackout->addWidget(edBlackOutChannel);
    blackout->addWidget(edBlackOutValue);
    left->addWidget(new QLabel(LLbBlackoutChannel, page), row, 0);
    left->addLayout(blackout, row++, 1);
    left->setRowStretch(row, 1);

    // The role rows, two columns of ten.
    auto* roles = new QGridLayout;
    roles->setVerticalSpacing(2);
    for (int i = 0; i < ROLE_ROW_COUNT; ++i) {
        const TRoleRow& r = RoleRows()[static_cast<std::size_t>(i)];
        const QString name = QString::fromLatin1(r.Name);
        ckRole[static_cast<std::size_t>(i)] = named(new QCheckBox(*r.CheckText, page), QStringLiteral("ck") + name);
        edRole[static_cast<std::size_t>(i)] = spin(page, QStringLiteral("ed") + name, 1, 512);
        const int col = (i / 10) * 3;
        const int line = i % 10;
        roles->addWidget(ckRole[static_cast<std::size_t>(i)], line, col);
        roles->addWidget(new QLabel(*r.LabelText, page), line, col + 1);
        roles->addWidget(edRole[static_cast<std::size_t>(i)], line, col + 2);
    }
    roles->setRowStretch(10, 1);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(roles, 1);

    // Every keystroke runs edNameChange, which validates the text and then calls PSetValues.
    connect(edName, &QLineEdit::textChanged, this, [this] { edNameChange(); });
    connect(edName, &QLineEdit::editingFinished, this, [this] {
        // Leaving the name field: the Clear of an already valid name changes nothing.
        const QString cleaned = Clear(edName->text());
        if (cleaned != edName->text())
            edName->setText(cleaned);
    });
    for (QLineEdit* e : {edManufacturer, edModel}) {
        connect(e, &QLineEdit::textChanged, this, [this] { PSetValues(); });
        // e is captured by value on each loop turn, so each lambda cleans its own field.
        connect(e, &QLineEdit::editingFinished, this, [e] {
            const QString cleaned = Clear(e->text());
            if (cleaned != e->text())
                e->setText(cleaned);
        });
    }
    // Every spin and check box on the page rewrites the whole device through PSetValues; during
    // Load WCanSetValues turns these calls into nothing.
    for (QSpinBox* s : {edStartChannel, edChannelCount, edC, edM, edY, edBlackOutChannel, edBlackOutValue})
        connect(s, &QSpinBox::valueChanged, this, [this] { PSetValues(); });
    for (QSpinBox* s : edRole)
        connect(s, &QSpinBox::valueChanged, this, [this] { PSetValues(); });
    for (QCheckBox* c : ckRole)
        connect(c, &QCheckBox::toggled, this, [this] { PSetValues(); });
    for (QCheckBox* c : {ckOnlyFor3d, ckCMY, ckRGB})
        connect(c, &QCheckBox::toggled, this, [this] { PSetValues(); });
    // The type combo goes through cbFixtureTypeChange, which restacks the 3D panels before
    // PSetValues.
    connect(cbFixtureType, &QComboBox::currentIndexChanged, this, [this] { cbFixtureTypeChange(); });
    return page;
}

QWidget* TfrmFixtureEditor::buildDescriptionPage()
{
    auto* page = named(new QWidget, ln("tbDescription"));
    lvChannelDescription = reportList(page, ln("lvChannelDescription"));
    lvChannelDescription->setHeaderLabels({LLbChannel, LLbChannelDescription});
    lvChannelDescription->setColumnWidth(1, 500);
    edChannelDescription = named(new QLineEdit(page), ln("edChannelDescription"));
    btAuto = button(page, ln("btAuto"), LBtAuto);
    auto* edit = new QHBoxLayout;
    edit->addWidget(new QLabel(LLbChannelDescription, page));
    edit->addWidget(edChannelDescription, 1);
    edit->addWidget(btAuto);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lvChannelDescription, 1);
    layout->addLayout(edit);
    connect(lvChannelDescription, &QTreeWidget::itemSelectionChanged, this, [this] { lvChannelDescriptionClick(); });
    connect(edChannelDescription, &QLineEdit::textChanged, this, [this] { edChannelDescriptionChange(); });
    connect(btAuto, &QPushButton::clicked, this, [this] { btAutoClick(); });
    return page;
}

QWidget* TfrmFixtureEditor::buildLedFramePage()
{
    auto* page = named(new QWidget, ln("tbLedFrame"));
    cbColorMode = named(new QComboBox(page), ln("cbColorMode"));
    // The colour-mode items come from one comma-separated translated text; the chosen index is
    // stored as LEDFrameColorMode.
    cbColorMode->addItems(LLEDColorMode.split(QLatin1Char(',')));
    edRowCount = spin(page, ln("edRowCount"), 1, LED_IMAGE_HEIGHT);
    edColCount = spin(page, ln("edColCount"), 1, LED_IMAGE_WIDTH);
    edLedStartChannel = spin(page, ln("edLedStartChannel"), 1, CHANNEL_COUNT);
    // Radio i of rbFillMode stands for stored fill mode i.
    const QString* fill[4] = {&LRbFillMode1, &LRbFillMode2, &LRbFillMode3, &LRbFillMode4};
    for (int i = 0; i < 4; ++i)
        rbFillMode[static_cast<std::size_t>(i)] =
            named(new QRadioButton(*fill[i], page), QStringLiteral("rbFillMode%1").arg(i + 1));
    ckLedFrameInvertHorizontal = named(new QCheckBox(LCkLEDInvertHorizontal, page), ln("ckLedFrameInvertHorizontal"));
    ckLedFrameInvertVertical = named(new QCheckBox(LCkLEDInvertVertical, page), ln("ckLedFrameInvertVertical"));
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (auto [text, w] : {std::pair<const QString*, QWidget*>{&LLbLEDColorMode, cbColorMode},
                           {&LLbRowCount, edRowCount},
                           {&LLbColCount, edColCount},
                           {&LLbLEDStartChannel, edLedStartChannel}}) {
        grid->addWidget(new QLabel(*text, page), row, 0);
        grid->addWidget(w, row++, 1);
    }
    for (QRadioButton* r : rbFillMode)
        grid->addWidget(r, row++, 1);
    grid->addWidget(ckLedFrameInvertHorizontal, row++, 1);
    grid->addWidget(ckLedFrameInvertVertical, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    connect(cbColorMode, &QComboBox::currentIndexChanged, this, [this] { PSetValues(); });
    for (QSpinBox* s : {edRowCount, edColCount, edLedStartChannel})
        connect(s, &QSpinBox::valueChanged, this, [this] { PSetValues(); });
    for (QRadioButton* r : rbFillMode)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PSetValues();
        });
    for (QCheckBox* c : {ckLedFrameInvertHorizontal, ckLedFrameInvertVertical})
        connect(c, &QCheckBox::toggled, this, [this] { PSetValues(); });
    return page;
}

QWidget* TfrmFixtureEditor::buildRangePage(TRangePage Page)
{
    // Everything page-specific comes from the table entry, so the six pages share this builder and
    // their handlers differ only in Page.
    const TRangePageInfo& info = RangePages()[Page];
    TRangePageWidgets& w = RangePage[Page];
    const QString name = QString::fromLatin1(info.Name);
    w.Page = named(new QWidget, QStringLiteral("tb") + name);
    w.List = reportList(w.Page, QStringLiteral("lst") + name);
    w.List->setHeaderLabels({LName, LStartValue, LValueMax});
    w.List->setColumnWidth(0, 200);
    w.List->setColumnWidth(1, 150);
    w.List->setColumnWidth(2, 150);
    w.List->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    w.List->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // Row icons are drawn at half ICON_SIZE.
    w.List->setIconSize(QSize(ICON_SIZE / 2, ICON_SIZE / 2));
    w.Min = spin(w.Page, QString::fromLatin1(info.MinName), 0, 255);
    w.Max = spin(w.Page, QString::fromLatin1(info.MaxName), 0, 255);
    w.Picture = named(new QLabel(w.Page), QStringLiteral("imgSel") + name);
    w.Picture->setFixedSize(34, 34);
    w.Add = button(w.Page, QStringLiteral("btAdd") + name, LBtAdd);
    w.Remove = button(w.Page, QStringLiteral("btRemove") + name, LBtRemove);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(LLbChannelValue, w.Page));
    side->addWidget(w.Min);
    side->addWidget(new QLabel(QStringLiteral("max"), w.Page));
    side->addWidget(w.Max);
    side->addWidget(w.Picture);
    if (Page == rpColorI) {
        pnlColor = named(new QLabel(QStringLiteral("3d color"), w.Page), ln("pnlColor"));
        pnlColor->setAlignment(Qt::AlignCenter);
        pnlColor->setFixedSize(90, 40);
        pnlColor->setAutoFillBackground(true);
        pnlColor->installEventFilter(this);
        side->addWidget(pnlColor);
    }
    side->addStretch();
    side->addWidget(w.Add);
    side->addWidget(w.Remove);
    auto* layout = new QHBoxLayout(w.Page);
    layout->addWidget(w.List, 1);
    layout->addLayout(side);

    connect(w.Add, &QPushButton::clicked, this, [this, Page] { AddParameter(Page); });
    connect(w.Remove, &QPushButton::clicked, this, [this, Page] { RemoveParameter(Page); });
    connect(w.List, &QTreeWidget::itemSelectionChanged, this, [this, Page] { SelectParameter(Page); });
    // A change of either spin stores into the selected range and previews it, through SpinChange.
    connect(w.Min, &QSpinBox::valueChanged, this, [this, Page] { SpinChange(Page, true); });
    connect(w.Max, &QSpinBox::valueChanged, this, [this, Page] { SpinChange(Page, false); });
    return w.Page;
}

QWidget* TfrmFixtureEditor::buildMacroPage()
{
    auto* page = named(new QWidget, ln("tbMacro"));
    lstMacros = named(new QListWidget(page), ln("lstMacros"));
    lstMacro = reportList(page, ln("lstMacro"));
    lstMacro->setHeaderLabels({LLbChannel, LLbChannelValue});
    lstMacro->setColumnWidth(0, 95);
    lstMacro->setColumnWidth(1, 95);
    // Macro step channels run 1..512 and values 0..255.
    edMacroChannel = spin(page, ln("edMacroChannel"), 1, 512);
    edMacroValue = spin(page, ln("edMacroValue"), 0, 255);
    btAddMacro = button(page, ln("btAddMacro"), LBtAdd);
    btRemoveMacro = button(page, ln("btRemoveMacro"), LBtRemove);
    btAddMacroValue = button(page, ln("btAddMacroValue"), LBtAdd);
    btRemoveMacroValue = button(page, ln("btRemoveMacroValue"), LBtRemove);

    auto* macros = new QVBoxLayout;
    macros->addWidget(lstMacros, 1);
    auto* macroButtons = new QHBoxLayout;
    macroButtons->addWidget(btAddMacro);
    macroButtons->addWidget(btRemoveMacro);
    macros->addLayout(macroButtons);
    auto* steps = new QVBoxLayout;
    steps->addWidget(lstMacro, 1);
    auto* stepEdit = new QGridLayout;
    stepEdit->addWidget(new QLabel(LLbChannel, page), 0, 0);
    stepEdit->addWidget(edMacroChannel, 0, 1);
    stepEdit->addWidget(new QLabel(LLbChannelValue, page), 1, 0);
    stepEdit->addWidget(edMacroValue, 1, 1);
    stepEdit->addWidget(btAddMacroValue, 2, 0);
    stepEdit->addWidget(btRemoveMacroValue, 2, 1);
    steps->addLayout(stepEdit);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(macros, 1);
    layout->addLayout(steps, 1);

    connect(btAddMacro, &QPushButton::clicked, this, [this] { btAddMacroClick(); });
    connect(btRemoveMacro, &QPushButton::clicked, this, [this] { btRemoveMacroClick(); });
    connect(lstMacros, &QListWidget::itemSelectionChanged, this, [this] { lstMacrosClick(); });
    connect(btAddMacroValue, &QPushButton::clicked, this, [this] { btAddMacroValueClick(); });
    connect(btRemoveMacroValue, &QPushButton::clicked, this, [this] { btRemoveMacroValueClick(); });
    connect(lstMacro, &QTreeWidget::itemSelectionChanged, this, [this] { lstMacroClick(); });
    connect(edMacroValue, &QSpinBox::valueChanged, this, [this] { edMacroValueChange(); });
    return page;
}

QWidget* TfrmFixtureEditor::buildPage3D()
{
    // The page has no layout: the four frames are placed by absolute geometry, all at PANEL_3D_TOP
    // here, and cbFixtureTypeChange hides them and restacks the shown ones.
    auto* page = named(new QWidget, ln("tb3d"));
    const char* names[PANEL_3D_COUNT] = {"pnl3d1", "pnl3d2", "pnl3dstrobo", "pnl3dlaser"};
    for (int i = 0; i < PANEL_3D_COUNT; ++i) {
        auto* f = named(new QFrame(page), ln(names[i]));
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(5, PANEL_3D_TOP, 500, PANEL_3D_HEIGHT[i]);
        pnl3d[static_cast<std::size_t>(i)] = f;
    }
    // Angles.
    QFrame* p = pnl3d[p3dAngles];
    ed3dPan = spin(p, ln("ed3dPan"), 10, 1000);
    ed3dTilt = spin(p, ln("ed3dTilt"), 10, 1000);
    ckInvertPan3d = named(new QCheckBox(LCkInvertPan3D, p), ln("ckInvertPan3d"));
    ckInvertTilt3d = named(new QCheckBox(LCkInvertTilt3D, p), ln("ckInvertTilt3d"));
    auto* angles = new QGridLayout(p);
    angles->addWidget(new QLabel(L3DPanAngle, p), 0, 0);
    angles->addWidget(ed3dPan, 0, 1);
    angles->addWidget(ckInvertPan3d, 0, 2);
    angles->addWidget(new QLabel(L3DTiltAngle, p), 1, 0);
    angles->addWidget(ed3dTilt, 1, 1);
    angles->addWidget(ckInvertTilt3d, 1, 2);
    // Colour.
    p = pnl3d[p3dColor];
    pnl3dcolor2 = named(new QLabel(p), ln("pnl3dcolor2"));
    pnl3dcolor2->setFixedSize(60, 25);
    pnl3dcolor2->setAutoFillBackground(true);
    pnl3dcolor2->installEventFilter(this);
    auto* colour = new QHBoxLayout(p);
    colour->addWidget(new QLabel(L3DColor, p));
    colour->addWidget(pnl3dcolor2);
    colour->addStretch();
    // Strobe.
    p = pnl3d[p3dStrobe];
    ed3dStrobeChannel = spin(p, ln("ed3dStrobeChannel"), 0, 512);
    ed3dStrobeCloseStart = spin(p, ln("ed3dStrobeCloseStart"), 0, 255);
    ed3dStrobeCloseEnd = spin(p, ln("ed3dStrobeCloseEnd"), 0, 255);
    ed3dStrobeStart = spin(p, ln("ed3dStrobeStart"), 0, 255);
    ed3dStrobeEnd = spin(p, ln("ed3dStrobeEnd"), 0, 255);
    ed3dStrobeOpenStart = spin(p, ln("ed3dStrobeOpenStart"), 0, 255);
    ed3dStrobeOpenEnd = spin(p, ln("ed3dStrobeOpenEnd"), 0, 255);
    auto* strobe = new QGridLayout(p);
    strobe->addWidget(new QLabel(L3DStrobeChannel, p), 0, 0);
    strobe->addWidget(ed3dStrobeChannel, 0, 1);
    strobe->addWidget(new QLabel(L3DStrobeShutter, p), 0, 2);
    strobe->addWidget(new QLabel(L3DShutterClose, p), 1, 0);
    strobe->addWidget(ed3dStrobeCloseStart, 1, 1);
    strobe->addWidget(ed3dStrobeCloseEnd, 1, 2);
    strobe->addWidget(new QLabel(L3DShutterStrobe, p), 2, 0);
    strobe->addWidget(ed3dStrobeStart, 2, 1);
    strobe->addWidget(ed3dStrobeEnd, 2, 2);
    strobe->addWidget(new QLabel(L3DShutterOpen, p), 3, 0);
    strobe->addWidget(ed3dStrobeOpenStart, 3, 1);
    strobe->addWidget(ed3dStrobeOpenEnd, 3, 2);
    // Laser.
    p = pnl3d[p3dLaser];
    cbLaserType = named(new QComboBox(p), ln("cbLaserType"));
    cbLaserType->addItems(LaserTypes());
    auto* laser = new QHBoxLayout(p);
    laser->addWidget(new QLabel(L3DLaserType, p));
    laser->addWidget(cbLaserType);
    laser->addStretch();

    for (QSpinBox* s : {ed3dPan, ed3dTilt, ed3dStrobeChannel, ed3dStrobeCloseStart, ed3dStrobeCloseEnd,
                        ed3dStrobeStart, ed3dStrobeEnd, ed3dStrobeOpenStart, ed3dStrobeOpenEnd})
        connect(s, &QSpinBox::valueChanged, this, [this] { PSetValues(); });
    for (QCheckBox* c : {ckInvertPan3d, ckInvertTilt3d})
        connect(c, &QCheckBox::toggled, this, [this] { PSetValues(); });
    // A laser type change runs cbFixtureTypeChange, whose PSetValues stores cbLaserType's text.
    connect(cbLaserType, &QComboBox::currentIndexChanged, this, [this] { cbFixtureTypeChange(); });
    return page;
}

// ---- loading and storing

int TfrmFixtureEditor::Setup(TDevice& Device)
{
    // Returns the dialog's result; the device has been changed either way, since done writes it
    // before closing.
    Load(Device);
    return ExecModal(*this);
}

void TfrmFixtureEditor::Load(TDevice& Device)
{
    // Shut while the widgets are set, so their change signals do not write a half-loaded state
    // back into the device.
    WCanSetValues = false;
    WDevice = &Device;
    // The opening name, which the name check accepts even though this fixture bears it.
    WIName = Device.DeviceName;

    edName->setText(Device.DeviceName);
    edManufacturer->setText(Device.Manufacturer);
    edModel->setText(Device.Model);
    edStartChannel->setValue(Device.StartChannel);
    edChannelCount->setValue(Device.ChannelCount);
    ckOnlyFor3d->setChecked(Device.OnlyFor3D);
    for (std::size_t i = 0; i < RoleRows().size(); ++i) {
        ckRole[i]->setChecked(Device.*RoleRows()[i].Available);
        edRole[i]->setValue(Device.*RoleRows()[i].Channel);
    }
    ckCMY->setChecked(Device.IsCMY);
    ckRGB->setChecked(Device.IsRGB);
    edC->setValue(Device.CChannel);
    edM->setValue(Device.MChannel);
    edY->setValue(Device.YChannel);
    edBlackOutChannel->setValue(Device.BlackoutChannel);
    edBlackOutValue->setValue(Device.BlackoutValue);

    // A type the list does not hold shows as "Other".
    const int type = Device.FixtureType >= ftOther && Device.FixtureType <= ftLaser ? Device.FixtureType : ftOther;
    {
        // Set quietly, then cbFixtureTypeChange runs once: its PSetValues does nothing yet, but it
        // stacks the 3D panels and stores the type, so a type outside the list is stored as
        // ftOther.
        const QSignalBlocker block(cbFixtureType);
        cbFixtureType->setCurrentIndex(type);
    }
    cbFixtureTypeChange();

    ed3dPan->setValue(Device.Angle3DPan);
    ed3dTilt->setValue(Device.Angle3DTilt);
    ckInvertPan3d->setChecked(Device.InvertPan3D);
    ckInvertTilt3d->setChecked(Device.InvertTilt3D);
    ed3dStrobeChannel->setValue(Device.Strobe3DChannel);
    ed3dStrobeCloseStart->setValue(Device.Strobe3DCloseStart);
    ed3dStrobeCloseEnd->setValue(Device.Strobe3DCloseEnd);
    ed3dStrobeStart->setValue(Device.Strobe3DStrobeStart);
    ed3dStrobeEnd->setValue(Device.Strobe3DStrobeEnd);
    ed3dStrobeOpenStart->setValue(Device.Strobe3DOpenStart);
    ed3dStrobeOpenEnd->setValue(Device.Strobe3DOpenEnd);
    // indexOf gives -1 for a type not in LaserTypes, which leaves the combo with no item chosen.
    cbLaserType->setCurrentIndex(LaserTypes().indexOf(Device.LaserType));

    cbColorMode->setCurrentIndex(0);
    // A mode outside the combo's items keeps item 0.
    if (Device.LEDFrameColorMode >= 0 && Device.LEDFrameColorMode < cbColorMode->count())
        cbColorMode->setCurrentIndex(Device.LEDFrameColorMode);
    edRowCount->setValue(Device.LEDFrameRows);
    edColCount->setValue(Device.LEDFrameCols);
    edLedStartChannel->setValue(Device.LEDFrameStartChannel);
    ckLedFrameInvertHorizontal->setChecked(Device.LEDFrameInvertHorizontal);
    ckLedFrameInvertVertical->setChecked(Device.LEDFrameInvertVertical);
    rbFillMode[0]->setChecked(true);
    // Modes 1..3 pick their radio; 0 and any other value leave the first.
    if (Device.LEDFrameFillMode >= 1 && Device.LEDFrameFillMode <= 3)
        rbFillMode[static_cast<std::size_t>(Device.LEDFrameFillMode)]->setChecked(true);

    paintColor(pnl3dcolor2, Device.Color3D, false);

    // Lists are filled while the guard is still shut, so their signals change nothing in the
    // device.
    for (int p = 0; p < RANGE_PAGE_COUNT; ++p)
        RefreshList(static_cast<TRangePage>(p));
    RefreshMacrosList();
    Refresh3DColorI();

    WCanSetValues = true;
    // One pass with the guard open applies the name check, the start-channel fit and the tab
    // visibility to the freshly loaded device.
    PSetValues();
}

void TfrmFixtureEditor::PSetValues()
{
    if (!WCanSetValues || !WDevice)
        return;
    TDevice& d = *WDevice;

    // The note shows only when another fixture has the name, and OK is enabled only when the name
    // is accepted, as the unchanged opening name is.
    const TNameCheck name = CheckFixtureName(edName->text(), WIName, devices_);
    lbNameError->setVisible(name.Taken);
    btOk->setEnabled(name.Accepted);

    // FitStartChannel pulls the start back so the block ends in range; by its rule a 16-channel
    // fixture at 4090 moves to 4081. The spin is blocked so the correction does not rerun
    // PSetValues.
    const int start = FitStartChannel(edStartChannel->value(), edChannelCount->value());
    if (start != edStartChannel->value()) {
        const QSignalBlocker block(edStartChannel);
        edStartChannel->setValue(start);
    }

    d.Manufacturer = edManufacturer->text();
    d.Model = edModel->text();
    // Read after the correction, so the device gets the fitted start.
    d.StartChannel = edStartChannel->value();
    d.ChannelCount = edChannelCount->value();
    d.OnlyFor3D = ckOnlyFor3d->isChecked();
    for (std::size_t i = 0; i < RoleRows().size(); ++i) {
        d.*RoleRows()[i].Available = ckRole[i]->isChecked();
        d.*RoleRows()[i].Channel = edRole[i]->value();
    }
    d.IsCMY = ckCMY->isChecked();
    d.IsRGB = ckRGB->isChecked();
    d.CChannel = static_cast<std::uint8_t>(edC->value());
    d.MChannel = static_cast<std::uint8_t>(edM->value());
    d.YChannel = static_cast<std::uint8_t>(edY->value());
    d.BlackoutChannel = edBlackOutChannel->value();
    d.BlackoutValue = static_cast<std::uint8_t>(edBlackOutValue->value());
    d.Angle3DPan = ed3dPan->value();
    d.Angle3DTilt = ed3dTilt->value();
    d.InvertPan3D = ckInvertPan3d->isChecked();
    d.InvertTilt3D = ckInvertTilt3d->isChecked();
    d.Strobe3DChannel = ed3dStrobeChannel->value();
    d.Strobe3DCloseStart = ed3dStrobeCloseStart->value();
    d.Strobe3DCloseEnd = ed3dStrobeCloseEnd->value();
    d.Strobe3DStrobeStart = ed3dStrobeStart->value();
    d.Strobe3DStrobeEnd = ed3dStrobeEnd->value();
    d.Strobe3DOpenStart = ed3dStrobeOpenStart->value();
    d.Strobe3DOpenEnd = ed3dStrobeOpenEnd->value();
    d.LEDFrameRows = edRowCount->value();
    d.LEDFrameCols = edColCount->value();
    // No chosen item (-1) is stored as mode 0.
    d.LEDFrameColorMode = std::max(0, cbColorMode->currentIndex());
    d.LEDFrameInvertHorizontal = ckLedFrameInvertHorizontal->isChecked();
    d.LEDFrameInvertVertical = ckLedFrameInvertVertical->isChecked();
    // 0 stands unless a radio is checked, in which case that radio's index is stored.
    d.LEDFrameFillMode = 0;
    for (int i = 0; i < 4; ++i)
        if (rbFillMode[static_cast<std::size_t>(i)]->isChecked())
            d.LEDFrameFillMode = i;
    d.LEDFrameStartChannel = edLedStartChannel->value();
    // With no laser item chosen the type is stored empty.
    d.LaserType = cbLaserType->currentIndex() >= 0 ? cbLaserType->currentText() : QString();

    // Descriptions are padded to the channel count here; surplus ones are dropped only when the
    // Description page is rebuilt.
    while (d.ChannelDesc.size() < d.ChannelCount)
        d.ChannelDesc.append(QString());

    // RangePageShown decides each range page from the stored device, and the LED-frame page shows
    // only for ftLEDFrame; FixtureType is read from the device, so cbFixtureTypeChange stores it
    // before calling here.
    for (int p = 0; p < RANGE_PAGE_COUNT; ++p)
        pg->setTabVisible(pg->indexOf(RangePage[static_cast<std::size_t>(p)].Page),
                          RangePageShown(d, static_cast<TRangePage>(p)));
    pg->setTabVisible(pg->indexOf(tbLedFrame), d.FixtureType == ftLEDFrame);
}

void TfrmFixtureEditor::edNameChange()
{
    const QString typed = edName->text();
    const QString valid = ValidateComponentName(typed);
    // When validation changed the text, the field is rewritten with its signals blocked so the
    // rewrite does not run this handler again.
    if (valid != typed) {
        // The caret stays after the character it followed; "fix" put in front moves it on.
        const int caret = edName->cursorPosition() + int(valid.size() - typed.size());
        const QSignalBlocker block(edName);
        edName->setText(valid);
        // Example: caret 5 in a 6-character name that validates to 5 characters goes to 4; the
        // clamp keeps it inside the new text.
        edName->setCursorPosition(std::clamp(caret, 0, int(valid.size())));
    }
    PSetValues();
}

void TfrmFixtureEditor::cbFixtureTypeChange()
{
    // No selection (-1) counts as type 0.
    const int t = std::max(0, cbFixtureType->currentIndex());
    int top = PANEL_3D_TOP;
    // Shown panels are stacked top-down without gaps: with angles and strobe shown, angles sits at
    // 5 and strobe at 5 + 70 = 75.
    for (int i = 0; i < PANEL_3D_COUNT; ++i) {
        QFrame* panel = pnl3d[static_cast<std::size_t>(i)];
        const bool shown = Panel3DShown(static_cast<T3DPanel>(i), t);
        panel->setVisible(shown);
        if (shown) {
            panel->move(panel->x(), top);
            top += panel->height();
        }
    }
    // Stored before PSetValues because its tab visibility reads FixtureType from the device.
    if (WDevice)
        WDevice->FixtureType = t;
    PSetValues();
}

void TfrmFixtureEditor::done(int result)
{
    // A last write of the widgets comes before the name; reject also comes through here, so a
    // cancelled dialog still leaves its edits in the device.
    PSetValues();
    // WCanSetValues is false until Load has finished.
    if (WDevice && WCanSetValues && CheckFixtureName(edName->text(), WIName, devices_).Accepted)
        WDevice->DeviceName = edName->text();
    QDialog::done(result);
}

void TfrmFixtureEditor::reject() { done(mrCancel); }

void TfrmFixtureEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show opens on the Basic page with the name focused; later shows keep the page
    // last seen.
    if (FirstTime) {
        FirstTime = false;
        pg->setCurrentWidget(tbBasic);
        edName->setFocus();
    }
}

bool TfrmFixtureEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on either swatch counts as its click and is consumed; other events
    // pass on.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == pnlColor) {
            pnlColorClick();
            return true;
        }
        if (watched == pnl3dcolor2) {
            pnl3dcolor2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- channel descriptions

void TfrmFixtureEditor::pgChange()
{
    // Rebuilt each time the page opens, so it follows the channel count edited on Basic.
    if (pg->currentWidget() == tbDescription)
        RefreshChannelNamesList();
}

void TfrmFixtureEditor::RefreshChannelNamesList()
{
    if (!WDevice)
        return;
    TDevice& d = *WDevice;
    // A negative count shows no rows.
    const int count = std::max(0, d.ChannelCount);
    // Blocked so clearing and refilling runs no selection handler; the edit field is emptied since
    // no row is selected afterwards.
    const QSignalBlocker block(lvChannelDescription);
    lvChannelDescription->clear();
    for (int i = 0; i < count; ++i) {
        // Padding here and trimming below keep ChannelDesc exactly count long: with 6 channels and
        // 8 descriptions, the last two are dropped.
        if (d.ChannelDesc.size() <= i)
            d.ChannelDesc.append(QString());
        lvChannelDescription->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), d.ChannelDesc.at(i)}));
    }
    while (d.ChannelDesc.size() > count)
        d.ChannelDesc.removeLast();
    const QSignalBlocker blockEdit(edChannelDescription);
    edChannelDescription->clear();
}

void TfrmFixtureEditor::lvChannelDescriptionClick()
{
    const QList<QTreeWidgetItem*> rows = lvChannelDescription->selectedItems();
    // Blocked so showing the row's text does not write it back through edChannelDescriptionChange.
    const QSignalBlocker block(edChannelDescription);
    edChannelDescription->setText(rows.isEmpty() ? QString() : rows.first()->text(1));
}

void TfrmFixtureEditor::edChannelDescriptionChange()
{
    const QList<QTreeWidgetItem*> rows = lvChannelDescription->selectedItems();
    // Typing with no row selected is undone by emptying the field.
    if (rows.isEmpty() || !WDevice) {
        const QSignalBlocker block(edChannelDescription);
        edChannelDescription->clear();
        return;
    }
    const int i = lvChannelDescription->indexOfTopLevelItem(rows.first());
    // Row and device change together; the device's list is padded first in case it is shorter than
    // the rows shown.
    rows.first()->setText(1, edChannelDescription->text());
    while (WDevice->ChannelDesc.size() <= i)
        WDevice->ChannelDesc.append(QString());
    WDevice->ChannelDesc[i] = edChannelDescription->text();
}

void TfrmFixtureEditor::btAutoClick()
{
    if (!WDevice)
        return;
    // PAutoChannelName rewrites the descriptions and the list is rebuilt from them.
    WDevice->PAutoChannelName();
    RefreshChannelNamesList();
}

// ---- 3D colours

void TfrmFixtureEditor::paintColor(QLabel* panel, TColor color, bool blackText)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, TColorToQColor(color));
    // Background is the TColor; text is black or white by blackText.
    p.setColor(QPalette::WindowText, blackText ? Qt::black : Qt::white);
    panel->setPalette(p);
}

void TfrmFixtureEditor::pnl3dcolor2Click()
{
    if (!WDevice)
        return;
    QColor c = TColorToQColor(WDevice->Color3D);
    // A cancelled colour dialog changes nothing.
    if (!AskColor(L3DColor, c))
        return;
    WDevice->Color3D = QColorToTColor(c);
    paintColor(pnl3dcolor2, WDevice->Color3D, false);
}

void TfrmFixtureEditor::pnlColorClick()
{
    const int row = selectedRow(rpColorI);
    // Only with a colour-wheel-I range selected; the swatch is repainted either way.
    if (WDevice && row >= 0) {
        TDeviceParameterValue& range = WDevice->ColorI.ParametersValues[static_cast<std::size_t>(row)];
        QColor c = TColorToQColor(range.ColorI);
        if (AskColor(L3DColor, c))
            range.ColorI = QColorToTColor(c);
    }
    Refresh3DColorI();
}

void TfrmFixtureEditor::Refresh3DColorI()
{
    // Painted with 0 and white text first, which is what shows when no range is selected.
    paintColor(pnlColor, 0, false);
    const int row = selectedRow(rpColorI);
    if (WDevice && row >= 0) {
        const TColor c = WDevice->ColorI.ParametersValues[static_cast<std::size_t>(row)].ColorI;
        // Black text on any colour but black, white text on black.
        paintColor(pnlColor, c, TColorToQColor(c) != QColor(Qt::black));
    }
}

// ---- value ranges

int TfrmFixtureEditor::selectedRow(TRangePage Page) const
{
    const TRangePageWidgets& w = RangePage[Page];
    const QList<QTreeWidgetItem*> rows = w.List->selectedItems();
    // -1 for no selection, no device, or a row past the device's list, so callers may index
    // ParametersValues once this is 0 or more.
    if (rows.isEmpty() || !WDevice)
        return -1;
    const int row = w.List->indexOfTopLevelItem(rows.first());
    const int count = static_cast<int>((WDevice->*RangePages()[Page].Values).ParametersValues.size());
    return row < count ? row : -1;
}

void TfrmFixtureEditor::RefreshList(TRangePage Page)
{
    TRangePageWidgets& w = RangePage[Page];
    const TParameterLibrary& library = library_.*RangePages()[Page].Library;
    const QSignalBlocker block(w.List);
    w.List->clear();
    if (!WDevice)
        return;
    for (const TDeviceParameterValue& v : (WDevice->*RangePages()[Page].Values).ParametersValues) {
        auto* item = new QTreeWidgetItem({v.ParameterName, QString::number(v.MinValue), QString::number(v.MaxValue)});
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
        // The library index, or -1 when the name is not in the library, stays with the row for
        // SelectParameter's picture.
        const int picture = SearchInList(library, v.ParameterName);
        item->setData(0, Qt::UserRole, picture);
        // QList::value gives an empty image for an index past the image list.
        if (picture >= 0)
            item->setIcon(0, QIcon(QPixmap::fromImage(library.Images().value(picture))));
        w.List->addTopLevelItem(item);
    }
}

void TfrmFixtureEditor::AddParameter(TRangePage Page)
{
    if (!WDevice)
        return;
    TParameterLibrary& library = library_.*RangePages()[Page].Library;
    TfrmSetupList picker(this);
    // The picker's index is checked against the library count before use; AddRangeFromLibrary
    // skips a name the fixture already holds.
    const int index = picker.Setup(library);
    if (index >= 0 && index < library.Count())
        AddRangeFromLibrary(WDevice->*RangePages()[Page].Values, library.Items()[static_cast<std::size_t>(index)]);
    RefreshList(Page);
}

void TfrmFixtureEditor::RemoveParameter(TRangePage Page)
{
    const int row = selectedRow(Page);
    if (row < 0)
        return;
    // A valid row from selectedRow also means WDevice is set.
    auto& ranges = (WDevice->*RangePages()[Page].Values).ParametersValues;
    ranges.erase(ranges.begin() + row);
    RefreshList(Page);
    // Removing a colour-wheel-I range changes what is selected, so the swatch is repainted.
    if (Page == rpColorI)
        Refresh3DColorI();
}

void TfrmFixtureEditor::SelectParameter(TRangePage Page)
{
    const int row = selectedRow(Page);
    if (row < 0)
        return;
    TRangePageWidgets& w = RangePage[Page];
    if (Page == rpColorI)
        Refresh3DColorI();
    const TDeviceParameterValue& v = (WDevice->*RangePages()[Page].Values).ParametersValues[static_cast<std::size_t>(row)];
    // The maximum is read before the min spin is set, because that setValue runs SpinChange on
    // this same range, storing and previewing the minimum on the output; the max spin then does
    // the same for the maximum.
    const std::uint8_t max = v.MaxValue;
    w.Min->setValue(v.MinValue);
    w.Max->setValue(max);
    const int picture = w.List->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    // Only a range whose name is in the library changes the picture.
    if (picture >= 0) {
        QImage shown = w.Picture->pixmap().toImage();
        SetListImage(shown, &(library_.*RangePages()[Page].Library).Images(), picture);
        w.Picture->setPixmap(QPixmap::fromImage(shown));
    }
}

void TfrmFixtureEditor::SpinChange(TRangePage Page, bool IsMin)
{
    const int row = selectedRow(Page);
    if (row < 0)
        return;
    TRangePageWidgets& w = RangePage[Page];
    // Spin values are 0..255, so the cast to 8 bits loses nothing.
    const int value = (IsMin ? w.Min : w.Max)->value();
    // The list cell follows only when the value was stored.
    if (ChangeParameterChannelValue(*WDevice, Page, row, IsMin, static_cast<std::uint8_t>(value), output_))
        w.List->topLevelItem(row)->setText(IsMin ? 1 : 2, QString::number(value));
}

// ---- macros

TMacro* TfrmFixtureEditor::selectedMacro() const
{
    const QList<QListWidgetItem*> chosen = lstMacros->selectedItems();
    if (chosen.isEmpty() || !WDevice)
        return nullptr;
    // The macro is looked up by the text of the selected item.
    return WDevice->Macros.Get(chosen.first()->text());
}

void TfrmFixtureEditor::RefreshMacrosList()
{
    {
        // Blocked so clearing does not run lstMacrosClick; the step list is refreshed once below
        // instead.
        const QSignalBlocker block(lstMacros);
        lstMacros->clear();
        if (WDevice)
            for (const auto& m : WDevice->Macros.Macros)
                lstMacros->addItem(m->MacroName);
    }
    // After the refill nothing is selected, so the step list comes out empty.
    RefreshMacroItemList();
}

void TfrmFixtureEditor::RefreshMacroItemList()
{
    const QSignalBlocker block(lstMacro);
    lstMacro->clear();
    if (const TMacro* m = selectedMacro())
        for (const TMacroItem& step : m->MacroItems)
            lstMacro->addTopLevelItem(new QTreeWidgetItem({QString::number(step.Channel), QString::number(step.Value)}));
}

void TfrmFixtureEditor::lstMacrosClick() { RefreshMacroItemList(); }

void TfrmFixtureEditor::btAddMacroClick()
{
    if (!WDevice)
        return;
    QString name;
    if (AskInput(windowTitle(), LMacroName, name) != mrOk)
        return;
    // The name is cleaned before the duplicate test, so names that clean to the same text count as
    // duplicates.
    name = Clear(name);
    if (WDevice->Macros.Get(name)) {
        PErr(LMacroAlreadyExists);
        return;
    }
    WDevice->Macros.Add(name);
    RefreshMacrosList();
}

void TfrmFixtureEditor::btRemoveMacroClick()
{
    const QList<QListWidgetItem*> chosen = lstMacros->selectedItems();
    if (chosen.isEmpty() || !WDevice)
        return;
    WDevice->Macros.Remove(chosen.first()->text());
    RefreshMacrosList();
}

void TfrmFixtureEditor::btAddMacroValueClick()
{
    TMacro* m = selectedMacro();
    if (!m)
        return;
    // SetMacroStep drops an older step of the same channel, so this one shows last.
    SetMacroStep(*m, edMacroChannel->value(), static_cast<std::uint8_t>(edMacroValue->value()));
    RefreshMacroItemList();
}

void TfrmFixtureEditor::btRemoveMacroValueClick()
{
    TMacro* m = selectedMacro();
    const QList<QTreeWidgetItem*> rows = lstMacro->selectedItems();
    if (!m || rows.isEmpty())
        return;
    // Steps are removed by the channel shown in the row's first column.
    m->Remove(rows.first()->text(0).toInt());
    RefreshMacroItemList();
}

void TfrmFixtureEditor::lstMacroClick()
{
    const QList<QTreeWidgetItem*> rows = lstMacro->selectedItems();
    if (!selectedMacro() || rows.isEmpty())
        return;
    // Setting edMacroValue runs edMacroValueChange, which writes the same value back to that
    // channel's step; the value is read before either spin changes.
    const int value = rows.first()->text(1).toInt();
    edMacroChannel->setValue(rows.first()->text(0).toInt());
    edMacroValue->setValue(value);
}

void TfrmFixtureEditor::edMacroValueChange()
{
    TMacro* m = selectedMacro();
    const QList<QTreeWidgetItem*> rows = lstMacro->selectedItems();
    if (!m || rows.isEmpty())
        return;
    const int value = std::min(edMacroValue->value(), 255);
    if (value != edMacroValue->value())
        edMacroValue->setValue(value);
    // The value goes to the last step of the selected row's channel; the row text follows only
    // when the macro has such a step.
    if (SetLastMacroStepValue(*m, rows.first()->text(0).toInt(), static_cast<std::uint8_t>(value)))
        rows.first()->setText(1, QString::number(value));
}
