/*
 * Builds the toolbar's widgets in code and forwards their clicks and menu choices as the toolbar's
 * own signals. Save, Options and Help do not emit signals; they pop up their menus below the
 * button. The interface strip at the right is laid out by hand. RefreshInterfacesPanel computes
 * its size from the buttons' size hints and gets the left edges from InterfaceStripPlace.
 * RefreshTexts changes the captions and so runs that layout again with the remembered status
 * visibility. ShowInterfaceStatus steps the light's colour with NextStatusLightColour and repaints
 * only when the colour changes.
 */
#include "mainwindow/frmaintoolbar.h"

#include "common/language.h"
#include "mainwindow/frfixreset.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "mainwindow/panellabels.h"
#include "mainwindow/signalpanelmodel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>

TMainToolBar::TMainToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlToolBox"));
    // The mode buttons, the show-command panel and the interface strip sit in one row two pixels
    // apart. The stretch added after the show commands pushes the strip to the right end.
    auto* l = NewHBox(this, 2);
    btZezeDIR = NewSpeedButton(this, "btZezeDIR");
    btPlayback = NewSpeedButton(this, "btPlayback");
    btZezeDIR->setCheckable(true);
    btPlayback->setCheckable(true);
    l->addWidget(btZezeDIR);
    l->addWidget(btPlayback);

    pnlMainMenu = NewPanel(this, "pnlMainMenu");
    auto* m = NewHBox(pnlMainMenu, 2);
    btNew = NewSpeedButton(pnlMainMenu, "btNew");
    btOpen = NewSpeedButton(pnlMainMenu, "btOpen");
    btSave = NewSpeedButton(pnlMainMenu, "btSave");
    btOptions = NewSpeedButton(pnlMainMenu, "btOptions");
    btHelp = NewSpeedButton(pnlMainMenu, "btHelp");
    for (auto* b : {btNew, btOpen, btSave, btOptions, btHelp})
        m->addWidget(b);
    l->addWidget(pnlMainMenu);
    l->addStretch(1);

    mnuSaveShow = NewMenu(this, "mnuSaveShow");
    mnuSave = NewMenuItem(mnuSaveShow, "mnuSave");
    mnuSaveShowAs = NewMenuItem(mnuSaveShow, "mnuSaveShowAs");
    mnuOptions = NewMenu(this, "mnuOptions");
    mnuGeneralOptions = NewMenuItem(mnuOptions, "mnuGeneralOptions");
    mnuLanguage = NewMenuItem(mnuOptions, "mnuLanguage");
    mnuHelp = NewMenu(this, "mnuHelp");
    mnuShowHints = NewMenuItem(mnuHelp, "mnuShowHints");
    mnuShowHints->setCheckable(true);
    mnuContents = NewMenuItem(mnuHelp, "mnuContents");
    mnuContents->setVisible(false);
    mnuAbout = NewMenuItem(mnuHelp, "mnuAbout");

    // A popup opens with its top left at the button's bottom left.
    auto popupAt = [](TSpeedButton* b, QMenu* menu) { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); };
    // Each popup handler goes through Guard under the button's name, like the other guarded
    // handlers of the window.
    connect(btSave, &QToolButton::clicked, this, Guard("btSave", [=, this] { popupAt(btSave, mnuSaveShow); }));
    connect(btOptions, &QToolButton::clicked, this, Guard("btOptions", [=, this] { popupAt(btOptions, mnuOptions); }));
    connect(btHelp, &QToolButton::clicked, this, Guard("btHelp", [=, this] { popupAt(btHelp, mnuHelp); }));

    // The strip's controls are placed from its right edge by RefreshInterfacesPanel.
    pnlInterfaces = NewPanel(this, "pnlInterfaces");
    pnlInterfaceStatus = NewNamed<TStatusLight>(pnlInterfaces, "pnlInterfaceStatus");
    pnlInterfaceStatus->setText(QStringLiteral("i"));
    pnlInterfaceStatus->setAlignment(Qt::AlignCenter);
    pnlInterfaceStatus->setFixedWidth(20);
    pnlInterfaceStatus->setAutoFillBackground(true);
    btInterfaces = NewSpeedButton(pnlInterfaces, "btInterfaces");
    btCopySA = NewSpeedButton(pnlInterfaces, "btCopySA");
    btFixReset = NewSpeedButton(pnlInterfaces, "btFixReset", QStringLiteral("Fix Reset"));
    mnuFixReset = NewMenu(this, "mnuFixReset");
    l->addWidget(pnlInterfaces);
    // The first layout is done with the light hidden, matching statusVisible_'s initial false.
    RefreshInterfacesPanel(false);
    // Controls of both modes for the key command line.
    for (TSpeedButton* b : findChildren<TSpeedButton*>())
        b->setProperty("Tag", 0);

    connect(btZezeDIR, &QToolButton::clicked, this, &TMainToolBar::EditModeClicked);
    connect(btPlayback, &QToolButton::clicked, this, &TMainToolBar::PlaybackModeClicked);
    connect(btNew, &QToolButton::clicked, this, &TMainToolBar::NewClicked);
    connect(btOpen, &QToolButton::clicked, this, &TMainToolBar::OpenClicked);
    connect(mnuSave, &QAction::triggered, this, &TMainToolBar::SaveClicked);
    connect(mnuSaveShowAs, &QAction::triggered, this, &TMainToolBar::SaveAsClicked);
    connect(mnuLanguage, &QAction::triggered, this, &TMainToolBar::LanguageClicked);
    connect(mnuGeneralOptions, &QAction::triggered, this, &TMainToolBar::GeneralOptionsClicked);
    connect(mnuAbout, &QAction::triggered, this, &TMainToolBar::AboutClicked);
    connect(btInterfaces, &QToolButton::clicked, this, &TMainToolBar::InterfacesClicked);
    connect(btCopySA, &QToolButton::clicked, this, &TMainToolBar::CopySAClicked);
    connect(pnlInterfaceStatus, &TStatusLight::clicked, this, &TMainToolBar::InterfaceStatusClicked);
    connect(mnuShowHints, &QAction::toggled, this, &TMainToolBar::HintsToggled);
}

bool TMainToolBar::HintsOn() const { return mnuShowHints->isChecked(); }

void TMainToolBar::SetHintsOn(bool On) { mnuShowHints->setChecked(On); }

void TMainToolBar::SetShowCommandsEnabled(bool Enabled)
{
    // Help is left out, so it stays usable in both modes.
    for (QWidget* b : {btNew, btOptions, btOpen, btSave})
        b->setEnabled(Enabled);
}

void TMainToolBar::SetCopySAEnabled(bool Enabled) { btCopySA->setEnabled(Enabled); }

// click() emits clicked, so this reaches EditModeClicked as a mouse click does.
void TMainToolBar::ClickEditMode() { btZezeDIR->click(); }

TFixReset* TMainToolBar::CreateFixReset(QObject* Owner, const TDeviceList& Devices)
{
    // The fixture reset is handed the strip's button and its menu by reference, so it drives those
    // existing controls.
    return new TFixReset(Owner, *btFixReset, *mnuFixReset, Devices);
}

void TMainToolBar::RefreshInterfacesPanel(bool StatusVisible)
{
    statusVisible_ = StatusVisible;
    pnlInterfaceStatus->setVisible(StatusVisible);
    auto widthOf = [](QWidget* w) { return w->sizeHint().width(); };
    // The light's own width is used, fixed at 20 in the constructor, so it is known even while
    // hidden.
    const int statusWidth = pnlInterfaceStatus->width();
    // Gaps are 8 after the light and 1 between buttons. For example, with the light shown and
    // button hints of 60, 50 and 70: 20+8+60+1+50+1+70 = 210; with the light hidden: 182.
    const int need = (StatusVisible ? statusWidth + 8 : 0) + widthOf(btInterfaces) + 1 + widthOf(btCopySA) + 1 +
                     widthOf(btFixReset);
    int height = 0;
    // The strip is as tall as its tallest button hint, and every control, including the light,
    // gets that height.
    for (QWidget* w : std::initializer_list<QWidget*>{btInterfaces, btCopySA, btFixReset})
        height = std::max(height, w->sizeHint().height());
    // A fixed size keeps the row layout from stretching the strip, so the hand-placed geometry
    // holds.
    pnlInterfaces->setFixedSize(need, height);
    const TInterfaceStripPlace p = InterfaceStripPlace(need, StatusVisible, statusWidth, widthOf(btInterfaces),
                                                       widthOf(btCopySA), widthOf(btFixReset));
    // The light gets a geometry even when hidden, so showing it later needs only another refresh.
    pnlInterfaceStatus->setGeometry(p.StatusLeft, 0, statusWidth, height);
    btInterfaces->setGeometry(p.InterfacesLeft, 0, widthOf(btInterfaces), height);
    btCopySA->setGeometry(p.CopySALeft, 0, widthOf(btCopySA), height);
    btFixReset->setGeometry(p.FixResetLeft, 0, widthOf(btFixReset), height);
}

void TMainToolBar::RefreshTexts()
{
    btZezeDIR->setText(LBtZezeDIR);
    SetHint(btZezeDIR, LHintBtZezeDIR);
    btPlayback->setText(LBtPlayback);
    SetHint(btPlayback, LHintBtPlayback);
    btNew->setText(LMnuNewShow);
    SetHint(btNew, LHintMenuNewShow);
    btOpen->setText(LMnuOpenShowFile);
    SetHint(btOpen, LHintMenuOpenShow);
    btSave->setText(LBtSave);
    SetHint(btSave, LHintMenuSaveShow);
    btOptions->setText(LBtOptions);
    SetHint(btOptions, LHintBtOptions);
    btHelp->setText(LMnuHelp);
    SetHint(btHelp, LMnuHelp);
    btCopySA->setText(LMnuCopyPrograms);
    SetHint(btCopySA, LHintMnuCopyPrograms);
    btInterfaces->setText(LMnuHardwareSetup);
    SetHint(btInterfaces, LHintMenuWindowHardwareSetup);
    mnuSave->setText(LMnuSave);
    mnuSaveShowAs->setText(LMnuSaveShowAs);
    mnuShowHints->setText(LMnuShowHints);
    mnuContents->setText(LMnuContents);
    mnuAbout->setText(LMnuAbout);
    mnuGeneralOptions->setText(LMnuOptions);
    mnuLanguage->setText(LMnuLanguage);
    // The captions' widths changed.
    RefreshInterfacesPanel(statusVisible_);
}

void TMainToolBar::ShowMode(bool EditMode)
{
    // Both buttons are set, so exactly one mode button shows checked.
    btZezeDIR->setChecked(EditMode);
    btPlayback->setChecked(!EditMode);
}

void TMainToolBar::ShowInterfaceStatus(bool Error)
{
    QPalette pal = pnlInterfaceStatus->palette();
    const QColor now = pal.color(QPalette::Window);
    const QColor next = NextStatusLightColour(now, Error);
    // The palette is written only on a change, since the refresh calls this repeatedly with the
    // same result.
    if (next != now) {
        pal.setColor(QPalette::Window, next);
        pnlInterfaceStatus->setPalette(pal);
    }
}

// Unlike a mouse click, ClickDown sets the button checked and emits clicked(true), so a button
// already down stays down.
void TMainToolBar::PressEditMode() { ClickDown(btZezeDIR); }

void TMainToolBar::PressPlaybackMode() { ClickDown(btPlayback); }
