// The key command line over the running main window: typed codes list the
// offered buttons, Enter presses one or sets a fader in its unit.

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "mainwindow/frkeycommand.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frsignalpanel.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

// Each test gets a freshly built main window, held in w, with its timers stopped and the global
// mode set to edit. kc is the key command form the window owns, so each test drives the real form
// rather than a copy.
class KeyCommandLine : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        InstallTestReporter();
        // This is a static on TfrmMain, so it is set before the window is constructed.
        TfrmMain::CloseSettleMs = 0;
        // The config is written before construction so the window starts in English. The codes
        // come from button captions, so the expected codes depend on that language.
        writeFile(baseDir() + QStringLiteral("config.xml"), R"(<config language="en" showhint="False"/>)");
        w = std::make_unique<TfrmMain>();
        // With both timers stopped, nothing runs between test steps unless a test calls it.
        w->tmrTimeBase->stop();
        w->tmrProcessInterfaces->stop();
        // WPMode is a global that outlives any window, so each test sets it here and TearDown
        // restores it.
        WPMode = pmZezeDIR;
        // The playback desk's control column is off in edit-DMX mode.
        for (TSpeedButton* b : {w->PlaybackDesk->btFadeTimeFactorPlayback, w->PlaybackDesk->btTrigger,
                                w->PlaybackDesk->btTimeFactorZero})
            b->setEnabled(false);
        kc = w->WKeyCommand;
    }
    void TearDown() override
    {
        // One test switches to playback mode, and without this reset the next test would inherit
        // that mode.
        WPMode = pmZezeDIR;
        // Tests that add programs or move faders leave the show modified, so the flag is cleared
        // before the window is destroyed.
        w->Show->Modified = false;
        w.reset();
        KorvaneTest::TearDown();
    }
    void open(const QString& Typed)
    {
        // Reopening with an empty command discards whatever a previous open() typed. The text is
        // then typed key by key, so the list is filtered the same way as user input.
        kc->Command(QString());
        QTest::keyClicks(kc->edCommand, Typed);
    }
    void enter() { QTest::keyClick(kc->edCommand, Qt::Key_Return); }
    QStringList codes() const
    {
        QStringList list;
        // Each label reads as a code, then a colon, then more text, so the part before the first
        // colon is the code. The list keeps the order in which the form shows the labels.
        for (QLabel* l : kc->LabelList)
            list.append(l->text().section(u':', 0, 0));
        return list;
    }

    std::unique_ptr<TfrmMain> w;
    TfrmKeyCommand* kc = nullptr;
};

TEST_F(KeyCommandLine, IsOneWindowMadeWithTheMainWindow)
{
    ASSERT_NE(kc, nullptr);
    EXPECT_EQ(kc->objectName(), QStringLiteral("frmKeyCommand"));
    EXPECT_EQ(w->findChildren<TfrmKeyCommand*>().size(), 1);
    EXPECT_FALSE(kc->isVisible());
}

TEST_F(KeyCommandLine, ALowerCasePListsItsTwelveEntriesInOrder)
{
    open(QStringLiteral("p"));
    EXPECT_EQ(codes(), (QStringList{"P", "P+", "P-", "PAD", "PAD+", "PAN", "PB", "PI", "PP", "PR", "PS", "PTD"}));
    EXPECT_EQ(kc->SelectedIndex, 0);
    // The height is 14 px for each of the 12 labels plus 59 px, so 227 px.
    EXPECT_EQ(kc->height(), 14 * 12 + 59);
    // With the first label at y 45, the second sits one 14 px row lower, at 59.
    EXPECT_EQ(kc->LabelList[1]->y(), 45 + 14);
    // Arrow up from the first entry selects the last; down wraps back.
    QTest::keyClick(kc->edCommand, Qt::Key_Up);
    // Moving up from index 0 wraps to the last of the twelve entries, index 11.
    EXPECT_EQ(kc->SelectedIndex, 11);
    QTest::keyClick(kc->edCommand, Qt::Key_Down);
    EXPECT_EQ(kc->SelectedIndex, 0);
    // A digit completes the code of the entry picked.
    QTest::keyClick(kc->edCommand, Qt::Key_Down);
    // The Down key selects "P+" at index 1, and the digit is then appended to that code, giving
    // "P+5".
    QTest::keyClick(kc->edCommand, Qt::Key_5);
    EXPECT_EQ(kc->edCommand->text(), QStringLiteral("P+5"));
}

TEST_F(KeyCommandLine, FaderValuesAreTakenInTheirUnits)
{
    open(QStringLiteral("DE 100"));
    // The unit label follows the code as it is typed, before Enter is pressed.
    EXPECT_EQ(kc->lbUnit->text(), QStringLiteral("ms"));
    enter();
    // The delay fader counts in 20 ms steps, so 100 ms becomes 5. Likewise, 40 ms becomes 2 below.
    EXPECT_EQ(w->OutputPanel->fadeDelay->value(), 5);
    EXPECT_FALSE(kc->isVisible());

    open(QStringLiteral("DE"));
    // A code with no value does not close the line. It leaves the line open with the code, so
    // digits can be typed after it.
    enter();
    EXPECT_TRUE(kc->isVisible());
    EXPECT_EQ(kc->edCommand->text(), QStringLiteral("DE"));
    QTest::keyClicks(kc->edCommand, QStringLiteral("40"));
    enter();
    EXPECT_EQ(w->OutputPanel->fadeDelay->value(), 2);

    open(QStringLiteral("TF -50"));
    enter();
    EXPECT_EQ(w->ProgramsPanel->fadeTimeFactor->value(), 50);

    open(QStringLiteral("PI 10"));
    enter();
    EXPECT_EQ(w->PadPanel->fadePadInterval->value(), 1); // asked 0, held at its minimum

    open(QStringLiteral("DIM 40"));
    EXPECT_EQ(kc->lbUnit->text(), QStringLiteral("%"));
    enter();
    EXPECT_EQ(w->OutputPanel->fadeDimmer->value(), 40);

    // Not a number: nothing changes and the line stays open.
    open(QStringLiteral("TF -"));
    enter();
    EXPECT_TRUE(kc->isVisible());
    EXPECT_EQ(w->ProgramsPanel->fadeTimeFactor->value(), 50);
    // This number is too large to be read as a value, so the fader keeps the 2 it was set to
    // earlier.
    open(QStringLiteral("DE 99999999999999"));
    enter();
    EXPECT_TRUE(kc->isVisible());
    EXPECT_EQ(w->OutputPanel->fadeDelay->value(), 2);
    QTest::keyClick(kc->edCommand, Qt::Key_Escape);
    EXPECT_FALSE(kc->isVisible());
}

// The scene's time of 7 ticks differs from the fader's 100. Only the handler can copy the value
// into the scene, because setting a slider to the value it already holds emits no change.
TEST_F(KeyCommandLine, AFaderCodeRunsItsHandlerAlsoWhenTheFaderAlreadyStandsThere)
{
    TTamorinProgram* p = w->AddProgram(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    scene->SetSceneTime(7);
    p->AddScene(std::move(scene));
    w->RefreshScenesList();
    // Selecting the cell picks the scene, so the fader handler has a scene to write to.
    w->ProgramsPanel->programscene->SetCurrent(0, 3);
    ASSERT_EQ(w->ProgramsPanel->SelectedScenes(), QList<TTamorinScene*>{p->GetScene(0)});
    // The scene-time fader starts at 2000 ms; the scene's own time is 140 ms.
    ASSERT_EQ(w->ProgramsPanel->fadeSceneTime->value(), 100);
    // 2000 ms divided into 20 ms ticks gives 100, which equals the fader's current value. The
    // scene still ends at 100.
    open(QStringLiteral("ST2000"));
    enter();
    EXPECT_FALSE(kc->isVisible());
    EXPECT_EQ(p->GetScene(0)->SceneTime(), 100);
    // A value past the fader's end that it holds at the end it already stands at.
    w->ProgramsPanel->fadeSceneTime->setValue(w->ProgramsPanel->fadeSceneTime->maximum());
    p->GetScene(0)->SetSceneTime(7);
    // 999999 ms lies beyond the end of the fader, so it is held at the maximum. The fader already
    // stands there, and the scene still takes that maximum.
    open(QStringLiteral("ST999999"));
    enter();
    EXPECT_EQ(p->GetScene(0)->SceneTime(), w->ProgramsPanel->fadeSceneTime->maximum());
}

TEST_F(KeyCommandLine, EnterPressesTheFirstButtonOfTheCodeInWindowOrder)
{
    int program = 0, pad = 0;
    QObject::connect(w->ProgramsPanel->btPlay, &QAbstractButton::clicked, [&] { ++program; });
    QObject::connect(w->PadPanel->btPlayPad, &QAbstractButton::clicked, [&] { ++pad; });
    open(QStringLiteral("<-"));
    // The program panel's play button and the pad panel's play button share the code "<-". Enter
    // presses only the first one, in window order.
    EXPECT_EQ(codes(), (QStringList{"<-", "<-"}));
    enter();
    EXPECT_EQ(program, 1);
    EXPECT_EQ(pad, 0);
    EXPECT_FALSE(kc->isVisible());

    // No entry: the line is emptied and stays open.
    open(QStringLiteral("QQ"));
    enter();
    EXPECT_TRUE(kc->isVisible());
    EXPECT_TRUE(kc->edCommand->text().isEmpty());
    // No button was pressed, so the line is still open and is closed directly.
    kc->hide();
}

TEST_F(KeyCommandLine, TheFaderDesksRowButtonsAreNotOffered)
{
    // The desk's T, L and B buttons of each fader are no buttons of the window:
    // T and Enter opens the tables page, never a fader's trigger.
    int tables = 0;
    QObject::connect(w->SignalPanel->btTables, &QAbstractButton::clicked, [&] { ++tables; });
    open(QStringLiteral("T"));
    // All four T codes belong to window buttons. None of them comes from the sixteen fader columns
    // of the desk.
    EXPECT_EQ(codes(), (QStringList{"T", "TF", "TILT", "TO"}));
    enter();
    EXPECT_EQ(tables, 1);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_FALSE(w->PlaybackDesk->WPlaybackTriggerButton[i]->isChecked()) << i;
    open(QStringLiteral("L"));
    EXPECT_EQ(codes(), (QStringList{"LED", "LIB"}));
    open(QStringLiteral("B"));
    // The only B buttons are on the desk, so B offers nothing.
    EXPECT_TRUE(kc->LabelList.empty());
    kc->hide();
}

TEST_F(KeyCommandLine, PlaybackModeOffersOnlyTheButtonsOfBothModes)
{
    w->ToolBar->btPlayback->click();
    // These desk buttons were disabled in SetUp and are enabled again for playback mode.
    for (TSpeedButton* b : {w->PlaybackDesk->btFadeTimeFactorPlayback, w->PlaybackDesk->btTrigger,
                            w->PlaybackDesk->btTimeFactorZero})
        b->setEnabled(true);
    ASSERT_EQ(WPMode, pmPlayback);
    open(QStringLiteral("S+"));
    EXPECT_TRUE(kc->LabelList.empty());
    open(QStringLiteral("TF 0"));
    // In playback mode, the only TF entry is the desk's own time factor fader.
    EXPECT_EQ(codes(), QStringList{"TF"});
    enter();
    EXPECT_EQ(w->PlaybackDesk->fadeTimeFactorPlayback->value(), 100);
    // The mode button's code comes from its caption.
    const QString code = GetCommand(w->ToolBar->btZezeDIR->text());
    open(code);
    enter();
    EXPECT_EQ(WPMode, pmZezeDIR);
}

TEST_F(KeyCommandLine, TheSelectedButtonIsMarkedAndGetsItsOwnLookBack)
{
    TSpeedButton* play = w->ProgramsPanel->btPlay;
    // The button is made bold before the line opens, so the test can check that its own font comes
    // back after being marked.
    QFont bold = play->font();
    bold.setBold(true);
    play->setFont(bold);
    const QColor own = play->palette().color(QPalette::ButtonText);
    open(QStringLiteral("<-"));
    // The selected entry's button shows red text while the line is open.
    EXPECT_EQ(play->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QTest::keyClick(kc->edCommand, Qt::Key_Escape);
    EXPECT_TRUE(play->font().bold());
    EXPECT_EQ(play->palette().color(QPalette::ButtonText), own);
}

// Clicking a fader's button opens the line with the fader's code already in place. Typed digits
// are appended with no space, as in "DIM25".
TEST_F(KeyCommandLine, AFaderButtonOpensTheLineWithItsCode)
{
    w->OutputPanel->btFadeDimmer->click();
    EXPECT_TRUE(kc->isVisible());
    EXPECT_EQ(kc->edCommand->text(), QStringLiteral("DIM"));
    EXPECT_EQ(kc->lbUnit->text(), QStringLiteral("%"));
    QTest::keyClicks(kc->edCommand, QStringLiteral("25"));
    EXPECT_EQ(kc->edCommand->text(), QStringLiteral("DIM25"));
    EXPECT_EQ(codes(), QStringList{"DIM"});
    enter();
    EXPECT_EQ(w->OutputPanel->fadeDimmer->value(), 25);
    for (TSpeedButton* b : {w->ProgramsPanel->btFadeSceneTime, w->ProgramsPanel->btFadeTimeFactor,
                            w->OutputPanel->btFadeDelay, w->OutputPanel->btFadeDelayPT, w->OutputPanel->btFadeDimmerD,
                            w->PadPanel->btFadePadInterval, w->PadPanel->btFadePadBuffer,
                            w->PadPanel->btFadePadprecision}) {
        b->click();
        // Each code is derived from the button caption by GetCommand, the same way the line finds
        // it.
        EXPECT_EQ(kc->edCommand->text(), GetCommand(b->text())) << b->objectName().toStdString();
        EXPECT_FALSE(kc->lbUnit->text().isEmpty()) << b->objectName().toStdString();
        kc->hide();
    }
}

TEST_F(KeyCommandLine, EverySpeedButtonOfTheWindowCarriesItsTag)
{
    for (TSpeedButton* b : w->findChildren<TSpeedButton*>()) {
        // Only exact TSpeedButton instances are checked. Subclasses are skipped.
        if (b->metaObject() != &TSpeedButton::staticMetaObject)
            continue;
        EXPECT_TRUE(b->property("Tag").isValid()) << b->objectName().toStdString();
    }
    EXPECT_EQ(w->ToolBar->btSave->property("Tag").toInt(), 0);
    EXPECT_EQ(w->ProgramsPanel->btSceneAdd->property("Tag").toInt(), 1);
    EXPECT_EQ(w->PlaybackDesk->btFadeTimeFactorPlayback->property("Tag").toInt(), 0);
    // Sliders carry a Tag as well. Scene time uses 8 and time factor uses 9.
    EXPECT_EQ(w->ProgramsPanel->fadeSceneTime->property("Tag").toInt(), 8);
    EXPECT_EQ(w->ProgramsPanel->fadeTimeFactor->property("Tag").toInt(), 9);
}

} // namespace
