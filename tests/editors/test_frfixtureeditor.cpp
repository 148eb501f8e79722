// The fixture editor on the real dialog, offscreen: what the operator types and
// clicks, what the fixture then holds and what reaches the output processor.
#include "support/modalhelper.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frfixtureeditor.h"
#include "editors/frsetuplist.h"
#include "show/classprocessoutput.h"
#include "show/dmxcolors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Two fixtures, Spot and Wash, both on channels 1 to 12; two colour library entries; and every
// output channel switched on.
class FixtureEditor : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
        reporter = &InstallTestReporter();
        for (const char* n : {"Spot", "Wash"}) {
            devices.push_back(std::make_unique<TDevice>());
            devices.back()->DeviceName = QString::fromLatin1(n);
            devices.back()->StartChannel = 1;
            devices.back()->ChannelCount = 12;
        }
        library.Color.Add(QStringLiteral("Blue"), QStringLiteral("O"));
        library.Color.Add(QStringLiteral("Red"), QStringLiteral("G"));
        // Starting every switch at 1 lets a test see which channel the editor takes over by
        // setting it to 0.
        output.ChannelSwitch.fill(1);
    }

    TDevice& spot() { return *devices[0]; }
    // Each call builds a new form for Spot, so the closing test, which opens three times, starts
    // from a fresh editor each time.
    TfrmFixtureEditor& open()
    {
        form = std::make_unique<TfrmFixtureEditor>(devices, output, library);
        form->Load(spot());
        form->show();
        return *form;
    }
    void typeName(const QString& text)
    {
        // Cleared first, then typed key by key, so the rewriting of the name runs on each key as
        // an operator would see it.
        form->edName->clear();
        QTest::keyClicks(form->edName, text);
    }
    bool tabShown(QWidget* page) const { return form->pg->isTabVisible(form->pg->indexOf(page)); }
    void selectRow(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
    // Each row becomes its cells joined by '|', for example "Blue|30|40" for name, min and max.
    QStringList rows(QTreeWidget* list) const
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    TfrmFixtureEditor::TRangePageWidgets& page(TRangePage p) { return form->RangePage[p]; }

    TDeviceList devices;
    TProcessOutput output;
    TParameterLibraries library;
    std::unique_ptr<TfrmFixtureEditor> form;
    TTestReporter* reporter = nullptr;
};

TEST_F(FixtureEditor, TypedNamesAreRewrittenAndCheckedAgainstTheOtherFixtures)
{
    open();
    // The name is rewritten as typed, and OK and the error note follow whether it can be used.
    struct Case {
        const char* typed;
        const char* shown;
        bool ok, note;
    } cases[] = {
        {"3D spot", "fix3D_spot", true, false},
        {"Wash", "Wash", false, true},
        {"wash", "wash", true, false},
        {"Spot", "Spot", true, false}, // the name it had
        {"", "", false, false},
        {"Beam 2!", "Beam_2_", true, false},
    };
    for (const Case& c : cases) {
        typeName(QString::fromLatin1(c.typed));
        EXPECT_EQ(form->edName->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(form->btOk->isEnabled(), c.ok) << c.typed;
        EXPECT_EQ(form->lbNameError->isVisible(), c.note) << c.typed;
        EXPECT_EQ(spot().DeviceName, QStringLiteral("Spot")) << "stored only on close";
    }
    EXPECT_EQ(form->lbNameError->text(), QStringLiteral("Invalid fixture name, or name in use"));
}

TEST_F(FixtureEditor, ManufacturerAndModelAreCleanedOnLeaving)
{
    open();
    // Return leaves the field, and the cleaned text is stored at once: "/" becomes "_" while
    // spaces and brackets stay.
    form->edManufacturer->clear();
    QTest::keyClicks(form->edManufacturer, QStringLiteral("ACME (EU) / Ltd"));
    QTest::keyClick(form->edManufacturer, Qt::Key_Return);
    EXPECT_EQ(form->edManufacturer->text(), QStringLiteral("ACME (EU) _ Ltd"));
    EXPECT_EQ(spot().Manufacturer, QStringLiteral("ACME (EU) _ Ltd"));
    QTest::keyClicks(form->edModel, QStringLiteral("X-1"));
    QTest::keyClick(form->edModel, Qt::Key_Return);
    EXPECT_EQ(spot().Model, QStringLiteral("X_1"));
    EXPECT_TRUE(form->isVisible()) << "Return leaves a field, it does not close the editor";
}

TEST_F(FixtureEditor, BlockNeverPassesChannel4096)
{
    open();
    form->edChannelCount->setValue(12);
    // Twelve channels from 4090 would end at 4101, so the start is pulled back to 4085, which ends
    // at 4085 + 12 - 1 = 4096.
    form->edStartChannel->setValue(4090);
    EXPECT_EQ(form->edStartChannel->value(), 4085);
    EXPECT_EQ(spot().StartChannel, 4085);
    form->edStartChannel->setValue(4085);
    EXPECT_EQ(spot().StartChannel, 4085);
    // Growing the block to 20 channels pulls the start back to 4077, since 4077 + 20 - 1 = 4096.
    form->edChannelCount->setValue(20);
    EXPECT_EQ(spot().StartChannel, 4077);
    EXPECT_EQ(spot().ChannelCount, 20);
}

TEST_F(FixtureEditor, TypeStacksThe3DPanelsFromTheTop)
{
    open();
    QFrame* angles = form->pnl3d[p3dAngles];
    QFrame* colour = form->pnl3d[p3dColor];
    QFrame* strobe = form->pnl3d[p3dStrobe];
    QFrame* laser = form->pnl3d[p3dLaser];

    // Visible 3D panels stack from y = 5, each below the one before, and hidden ones take no
    // space.
    form->cbFixtureType->setCurrentIndex(ftMovehead);
    EXPECT_EQ(spot().FixtureType, ftMovehead);
    EXPECT_FALSE(angles->isHidden());
    EXPECT_EQ(angles->y(), 5);
    EXPECT_FALSE(strobe->isHidden());
    EXPECT_EQ(strobe->y(), 5 + angles->height());
    EXPECT_TRUE(colour->isHidden());
    EXPECT_TRUE(laser->isHidden());

    // A laser hides the angles panel, so strobe moves up to 5 and the laser panel sits below it.
    form->cbFixtureType->setCurrentIndex(ftLaser);
    EXPECT_TRUE(angles->isHidden());
    EXPECT_EQ(strobe->y(), 5);
    EXPECT_FALSE(laser->isHidden());
    EXPECT_EQ(laser->y(), 5 + strobe->height());

    form->cbFixtureType->setCurrentIndex(ftLEDRound);
    EXPECT_FALSE(colour->isHidden());
    EXPECT_EQ(colour->y(), 5);

    // Other hides every 3D panel; the LED frame tab appears only for the LED frame type.
    form->cbFixtureType->setCurrentIndex(ftOther);
    for (QFrame* p : form->pnl3d)
        EXPECT_TRUE(p->isHidden());
    EXPECT_FALSE(tabShown(form->tbLedFrame));
    form->cbFixtureType->setCurrentIndex(ftLEDFrame);
    EXPECT_TRUE(tabShown(form->tbLedFrame));
    EXPECT_EQ(spot().FixtureType, ftLEDFrame);
}

TEST_F(FixtureEditor, DescriptionPageHoldsExactlyTheChannelCount)
{
    spot().ChannelDesc = QStringList{QStringLiteral("Pan"), QStringLiteral("Tilt")};
    open();
    // Loading pads the two stored descriptions to the channel count of 12.
    EXPECT_EQ(spot().ChannelDesc.size(), 12) << "padded when loaded";
    form->pg->setCurrentWidget(form->tbDescription);
    EXPECT_EQ(form->lvChannelDescription->topLevelItemCount(), 12);
    EXPECT_EQ(form->lvChannelDescription->topLevelItem(1)->text(1), QStringLiteral("Tilt"));

    form->pg->setCurrentWidget(form->tbBasic);
    form->edChannelCount->setValue(8);
    // Shrinking the count trims the descriptions only when the description page is shown.
    EXPECT_EQ(spot().ChannelDesc.size(), 12) << "trimmed only when the page is shown";
    form->pg->setCurrentWidget(form->tbDescription);
    EXPECT_EQ(form->lvChannelDescription->topLevelItemCount(), 8);
    EXPECT_EQ(spot().ChannelDesc.size(), 8);

    form->pg->setCurrentWidget(form->tbBasic);
    // Growing the count pads at once with empty strings and keeps the earlier entries.
    form->edChannelCount->setValue(10);
    EXPECT_EQ(spot().ChannelDesc.size(), 10);
    EXPECT_EQ(spot().ChannelDesc[8], QString());
    EXPECT_EQ(spot().ChannelDesc[0], QStringLiteral("Pan"));
}

TEST_F(FixtureEditor, DescriptionIsTypedIntoTheSelectedRowOnly)
{
    open();
    form->pg->setCurrentWidget(form->tbDescription);
    // With no row selected, typed text goes nowhere and the field stays empty.
    QTest::keyClicks(form->edChannelDescription, QStringLiteral("x"));
    EXPECT_EQ(form->edChannelDescription->text(), QString()) << "nothing can be typed without a row";
    selectRow(form->lvChannelDescription, 2);
    QTest::keyClicks(form->edChannelDescription, QStringLiteral("Gobo"));
    EXPECT_EQ(spot().ChannelDesc[2], QStringLiteral("Gobo"));
    EXPECT_EQ(form->lvChannelDescription->topLevelItem(2)->text(1), QStringLiteral("Gobo"));
    selectRow(form->lvChannelDescription, 0);
    // Selecting another row shows that row's text, which is empty for row 0.
    EXPECT_EQ(form->edChannelDescription->text(), QString());

    form->cbFixtureType->setCurrentIndex(ftMovehead);
    form->ckRole[0]->setChecked(true); // pan on channel 1
    // Auto names the channels from the type and ticked roles, so channel 1 gets a text and the
    // tree shows the same text.
    QTest::mouseClick(form->btAuto, Qt::LeftButton);
    EXPECT_EQ(form->lvChannelDescription->topLevelItemCount(), 12);
    EXPECT_FALSE(spot().ChannelDesc[0].isEmpty());
    EXPECT_EQ(form->lvChannelDescription->topLevelItem(0)->text(1), spot().ChannelDesc[0]);
}

TEST_F(FixtureEditor, RoleRowsAndPagesFollowTheFixture)
{
    open();
    EXPECT_FALSE(tabShown(page(rpColorI).Page));
    // Ticking a role and setting its channel writes through the row's member pointers into the
    // fixture; channel i + 2 keeps each value above 1.
    for (std::size_t i = 0; i < RoleRows().size(); ++i) {
        form->ckRole[i]->setChecked(true);
        form->edRole[i]->setValue(int(i) + 2);
        EXPECT_TRUE(spot().*RoleRows()[i].Available) << RoleRows()[i].Name;
        EXPECT_EQ(spot().*RoleRows()[i].Channel, int(i) + 2) << RoleRows()[i].Name;
    }
    // With every role ticked, every range page is shown.
    for (int p = 0; p < RANGE_PAGE_COUNT; ++p)
        EXPECT_TRUE(tabShown(page(TRangePage(p)).Page)) << p;
    form->ckRole[4]->setChecked(false); // colour wheel I
    EXPECT_FALSE(tabShown(page(rpColorI).Page));
    // Without colour wheel I, an RGB fixture still shows that page.
    form->ckRGB->setChecked(true);
    EXPECT_TRUE(tabShown(page(rpColorI).Page));
    EXPECT_TRUE(spot().IsRGB);
    EXPECT_TRUE(tabShown(form->tbMacro));
    EXPECT_TRUE(tabShown(form->tb3d));
}

TEST_F(FixtureEditor, UntouchedFixtureIsUnchanged)
{
    TDevice& d = spot();
    d.Manufacturer = QStringLiteral("ACME");
    d.StartChannel = 101;
    d.PanAvailable = true;
    d.PanChannel = 1;
    d.TiltChannel = 3;
    // Each role channel is raised to at least 1, since loading lifts lower channels to 1, as the
    // out-of-range test shows, and the saved XML would then differ.
    for (const TRoleRow& r : RoleRows())
        d.*r.Channel = std::max(d.*r.Channel, 1);
    d.CChannel = d.MChannel = d.YChannel = 1;
    d.BlackoutChannel = 1;
    d.FixtureType = ftMovehead;
    d.Angle3DPan = 540;
    d.LEDFrameRows = d.LEDFrameCols = 1;
    d.LEDFrameStartChannel = 1;
    d.LEDFrameFillMode = 2;
    d.LaserType = QStringLiteral("RGY");
    d.ChannelDesc = QStringList(12, QStringLiteral("c"));
    // The fixture is saved to XML before and after an open and OK with no edits; the two saved
    // texts must match.
    pugi::xml_document before;
    d.GetXML(before, library);
    open();
    EXPECT_TRUE(form->btOk->isEnabled());
    QTest::mouseClick(form->btOk, Qt::LeftButton);
    EXPECT_EQ(form->result(), mrOk);
    pugi::xml_document after;
    d.GetXML(after, library);
    std::ostringstream a, b;
    before.save(a);
    after.save(b);
    EXPECT_EQ(b.str(), a.str());
}

TEST_F(FixtureEditor, OutOfRangeValuesFromAFileReadAsTheControlsShowThem)
{
    TDevice& d = spot();
    d.LaserType = QStringLiteral("RGBW");
    d.LEDFrameColorMode = 7;
    d.FixtureType = 15;
    d.PanChannel = 600;
    d.TiltChannel = 0;
    d.StartChannel = 4090;
    d.ChannelCount = 12;
    d.LEDFrameRows = 80;
    open();
    // An unknown laser type selects no entry and is cleared from the fixture.
    EXPECT_EQ(form->cbLaserType->currentIndex(), -1);
    EXPECT_EQ(d.LaserType, QString());
    EXPECT_EQ(form->cbColorMode->currentIndex(), 0);
    EXPECT_EQ(d.LEDFrameColorMode, 0);
    EXPECT_EQ(d.FixtureType, ftOther);
    // Each value is pulled into its control's range: pan 600 to 512, tilt 0 to 1, start 4090 to
    // 4085 for 12 channels, rows 80 to 50, and type 15 to Other.
    EXPECT_EQ(d.PanChannel, 512);
    EXPECT_EQ(d.TiltChannel, 1);
    EXPECT_EQ(d.StartChannel, 4085);
    EXPECT_EQ(d.LEDFrameRows, 50);
}

TEST_F(FixtureEditor, SelectingARangePreviewsItOnTheWheelChannel)
{
    TDevice& d = spot();
    d.StartChannel = 101;
    d.ColorIAvailable = true;
    d.ColorIChannel = 5;
    d.ColorI.AddParameterValue(QStringLiteral("Blue"), 30, 40, 0);
    d.ColorI.AddParameterValue(QStringLiteral("Red"), 10, 19, 0);
    open();
    EXPECT_EQ(rows(page(rpColorI).List), (QStringList{QStringLiteral("Blue|30|40"), QStringLiteral("Red|10|19")}));
    EXPECT_EQ(output.ChannelSwitch[105], 1);
    selectRow(page(rpColorI).List, 0);
    // Selecting a row sends its max value to the wheel channel, switches that channel to manual
    // with 0, and loads min and max into the spin boxes.
    EXPECT_EQ(output.ValuesManual[105], 40);
    selectRow(page(rpColorI).List, 1);
    EXPECT_EQ(output.ValuesManual[105], 19);
    EXPECT_EQ(output.ChannelSwitch[105], 0);
    EXPECT_EQ(page(rpColorI).Min->value(), 10);
    EXPECT_EQ(page(rpColorI).Max->value(), 19);
    // Selecting stores nothing new.
    EXPECT_EQ(d.ColorI.ParametersValues[0].MinValue, 30);
    EXPECT_EQ(d.ColorI.ParametersValues[1].MaxValue, 19);
    // The picture of the library entry of that name.
    const QImage shown = page(rpColorI).Picture->pixmap().toImage();
    // Red was added to the colour library second, so its picture is image 1.
    EXPECT_EQ(shown.pixel(0, 0), library.Color.Images()[1].pixel(0, 0));

    // Editing min stores it into the selected range, sends it, and updates the list; the
    // neighbouring channels stay switched on.
    page(rpColorI).Min->setValue(12);
    EXPECT_EQ(output.ValuesManual[105], 12);
    EXPECT_EQ(d.ColorI.ParametersValues[1].MinValue, 12);
    EXPECT_EQ(page(rpColorI).List->topLevelItem(1)->text(1), QStringLiteral("12"));
    for (int c : {104, 106})
        EXPECT_EQ(output.ChannelSwitch[c], 1) << c;
}

TEST_F(FixtureEditor, RangesOfAFixtureWithoutTheWheelAreStoredButNotSent)
{
    TDevice& d = spot();
    d.StartChannel = 101;
    d.IsRGB = true;
    d.ColorIChannel = 5;
    d.ColorI.AddParameterValue(QStringLiteral("Red"), 10, 19, 0);
    open();
    // The page is shown because the fixture is RGB, although the wheel itself is not available.
    ASSERT_TRUE(tabShown(page(rpColorI).Page));
    const TProcessOutput before = output;
    selectRow(page(rpColorI).List, 0);
    // The edits are stored in the range, but with no wheel nothing reaches the output processor.
    page(rpColorI).Min->setValue(3);
    page(rpColorI).Max->setValue(200);
    EXPECT_EQ(d.ColorI.ParametersValues[0].MinValue, 3);
    EXPECT_EQ(d.ColorI.ParametersValues[0].MaxValue, 200);
    EXPECT_TRUE(output.ValuesManual == before.ValuesManual);
    EXPECT_TRUE(output.ChannelSwitch == before.ChannelSwitch);
}

TEST_F(FixtureEditor, RangeWhosePreviewChannelPasses4096IsStillStored)
{
    TDevice& d = spot();
    d.StartChannel = 4096;
    d.ChannelCount = 1;
    d.GoboIAvailable = true;
    d.GoboIChannel = 12;
    d.GoboI.AddParameterValue(QStringLiteral("Open"), 0, 7, 0);
    open();
    const TProcessOutput before = output;
    selectRow(page(rpGoboI).List, 0);
    page(rpGoboI).Min->setValue(4);
    EXPECT_EQ(d.GoboI.ParametersValues[0].MinValue, 4);
    EXPECT_TRUE(output.ValuesManual == before.ValuesManual);
    EXPECT_TRUE(output.ChannelSwitch == before.ChannelSwitch);
}

TEST_F(FixtureEditor, TwoRangesOfOneNameAreEditedEachOnItsOwn)
{
    TDevice& d = spot();
    d.PrismaAvailable = true;
    d.PrismaChannel = 2;
    d.Prisma.AddParameterValue(QStringLiteral("Three"), 10, 19, 0);
    d.Prisma.AddParameterValue(QStringLiteral("Three"), 20, 29, 0);
    open();
    // The second range named Three is edited by its row, not by name, so the first keeps its max
    // of 19.
    selectRow(page(rpPrisma).List, 1);
    EXPECT_EQ(page(rpPrisma).Min->value(), 20);
    EXPECT_EQ(output.ValuesManual[2], 29);
    page(rpPrisma).Max->setValue(33);
    EXPECT_EQ(d.Prisma.ParametersValues[0].MaxValue, 19);
    EXPECT_EQ(d.Prisma.ParametersValues[1].MaxValue, 33);
    EXPECT_EQ(rows(page(rpPrisma).List), (QStringList{QStringLiteral("Three|10|19"), QStringLiteral("Three|20|33")}));

    // Remove deletes the selected row; the list is then rebuilt without a selection, so a second
    // Remove deletes nothing.
    QTest::mouseClick(page(rpPrisma).Remove, Qt::LeftButton);
    ASSERT_EQ(d.Prisma.ParametersValues.size(), 1u);
    EXPECT_EQ(d.Prisma.ParametersValues[0].MinValue, 10);
    QTest::mouseClick(page(rpPrisma).Remove, Qt::LeftButton);
    EXPECT_EQ(d.Prisma.ParametersValues.size(), 1u) << "no row selected after the rebuild";
}

TEST_F(FixtureEditor, AddPicksFromTheLibraryListOnce)
{
    spot().ColorIAvailable = true;
    open();
    // Builds a dialog handler that selects the exact name in the library list and clicks OK, or
    // cancels when the name is absent.
    auto pick = [](const char* name) {
        return [name](QDialog& d) {
            auto& list = static_cast<TfrmSetupList&>(d);
            const QList<QListWidgetItem*> found = list.lst->findItems(QString::fromLatin1(name), Qt::MatchExactly);
            if (found.isEmpty())
                return int(mrCancel);
            list.lst->setCurrentItem(found.first());
            QTest::mouseClick(list.btOK, Qt::LeftButton);
            return list.result();
        };
    };
    reporter->QueueDialog(pick("Red"));
    QTest::mouseClick(page(rpColorI).Add, Qt::LeftButton);
    // Picking Red again adds no second range; the third Add is cancelled, yet all three opened the
    // list dialog.
    reporter->QueueDialog(pick("Red"));
    QTest::mouseClick(page(rpColorI).Add, Qt::LeftButton);
    reporter->QueueDialogResult(mrCancel);
    QTest::mouseClick(page(rpColorI).Add, Qt::LeftButton);
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 3);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog)[0].DialogClass, QStringLiteral("TfrmSetupList"));

    // A new range starts at 0 to 0, and its colour is taken from Red's library entry.
    EXPECT_EQ(rows(page(rpColorI).List), QStringList{QStringLiteral("Red|0|0")});
    ASSERT_EQ(spot().ColorI.ParametersValues.size(), 1u);
    EXPECT_EQ(spot().ColorI.ParametersValues[0].ColorI, TamorinCToC(QChar(u'G')));
    EXPECT_FALSE(page(rpColorI).List->topLevelItem(0)->icon(0).isNull());
}

TEST_F(FixtureEditor, RemovedGoboRangeKeepsTheGoboPictures)
{
    library.Gobo.Add(QStringLiteral("Dots"), QStringLiteral("K"));
    spot().GoboIAvailable = true;
    spot().GoboI.AddParameterValue(QStringLiteral("Dots"), 1, 2, 0);
    // Red is no gobo in the library, so that row gets no icon.
    spot().GoboI.AddParameterValue(QStringLiteral("Red"), 3, 4, 0); // a colour name, no gobo picture
    open();
    EXPECT_FALSE(page(rpGoboI).List->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(page(rpGoboI).List->topLevelItem(1)->icon(0).isNull());
    selectRow(page(rpGoboI).List, 0);
    const QImage dots = page(rpGoboI).Picture->pixmap().toImage();
    selectRow(page(rpGoboI).List, 1);
    // Selecting a row without a picture leaves the previous picture shown.
    EXPECT_EQ(page(rpGoboI).Picture->pixmap().toImage(), dots) << "a row without picture leaves the previous one";
    QTest::mouseClick(page(rpGoboI).Remove, Qt::LeftButton);
    // After Remove rebuilds the list, the remaining Dots row still has its gobo icon.
    EXPECT_EQ(rows(page(rpGoboI).List), QStringList{QStringLiteral("Dots|1|2")});
    EXPECT_FALSE(page(rpGoboI).List->topLevelItem(0)->icon(0).isNull());
}

TEST_F(FixtureEditor, ColourPanelsChooseThe3DColours)
{
    spot().ColorIAvailable = true;
    spot().ColorI.AddParameterValue(QStringLiteral("Red"), 10, 19, 0x0000FF);
    spot().FixtureType = ftLEDRound;
    open();
    reporter->QueueColor(QColor(0, 0, 255));
    QTest::mouseClick(form->pnlColor, Qt::LeftButton);
    // With no range selected, clicking the panel opens no colour dialog.
    EXPECT_TRUE(reporter->Questions(TRecordedQuestion::Color).isEmpty()) << "no row selected";
    selectRow(page(rpColorI).List, 0);
    // The stored 0x0000FF shows as red (255, 0, 0), and picking (0, 0, 255) stores 0xFF0000, so
    // the stored value keeps red in its low byte.
    EXPECT_EQ(form->pnlColor->palette().color(QPalette::Window), QColor(255, 0, 0));
    QTest::mouseClick(form->pnlColor, Qt::LeftButton);
    EXPECT_EQ(spot().ColorI.ParametersValues[0].ColorI, 0xFF0000u);
    EXPECT_EQ(form->pnlColor->palette().color(QPalette::Window), QColor(0, 0, 255));

    reporter->QueueColor(QColor(0, 255, 0));
    QTest::mouseClick(form->pnl3dcolor2, Qt::LeftButton);
    EXPECT_EQ(spot().Color3D, 0x00FF00u);
    // A cancelled colour dialog leaves the 3D colour as it was.
    reporter->QueueColor(std::nullopt);
    QTest::mouseClick(form->pnl3dcolor2, Qt::LeftButton);
    EXPECT_EQ(spot().Color3D, 0x00FF00u);
}

TEST_F(FixtureEditor, MacrosAndTheirSteps)
{
    open();
    // Macro names are cleaned like fixture names, so "Lamp on!" becomes "Lamp on_".
    reporter->QueueInput(QStringLiteral("Lamp on!"));
    QTest::mouseClick(form->btAddMacro, Qt::LeftButton);
    ASSERT_EQ(form->lstMacros->count(), 1);
    EXPECT_EQ(form->lstMacros->item(0)->text(), QStringLiteral("Lamp on_"));
    // Adding a name already in use reports an error and adds no macro, yet both attempts asked for
    // a name.
    reporter->QueueInput(QStringLiteral("Lamp on_"));
    QTest::mouseClick(form->btAddMacro, Qt::LeftButton);
    EXPECT_EQ(reporter->Errors(), QStringList{QStringLiteral("This macro name already exists")});
    EXPECT_EQ(spot().Macros.Macros.size(), 1u);
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 2);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Text, QStringLiteral("Macro name?"));

    QTest::mouseClick(form->btAddMacroValue, Qt::LeftButton);
    // Adding a step with no macro selected changes nothing.
    EXPECT_TRUE(spot().Macros.Macros[0]->MacroItems.empty()) << "no macro selected";
    form->lstMacros->setCurrentRow(0);
    for (auto [ch, v] : {std::pair{3, 50}, {4, 20}, {3, 100}}) {
        form->edMacroChannel->setValue(ch);
        form->edMacroValue->setValue(v);
        QTest::mouseClick(form->btAddMacroValue, Qt::LeftButton);
    }
    // A second step for channel 3 leaves only one step for it, now listed after channel 4 and
    // holding 100.
    EXPECT_EQ(rows(form->lstMacro), (QStringList{QStringLiteral("4|20"), QStringLiteral("3|100")}));

    selectRow(form->lstMacro, 0);
    EXPECT_EQ(form->edMacroChannel->value(), 4);
    EXPECT_EQ(form->edMacroValue->value(), 20);
    // Selecting a step loads its channel and value; editing the value writes back to that step and
    // its row.
    form->edMacroValue->setValue(77);
    EXPECT_EQ(spot().Macros.Macros[0]->MacroItems[0].Value, 77);
    EXPECT_EQ(form->lstMacro->topLevelItem(0)->text(1), QStringLiteral("77"));
    form->edMacroValue->setValue(300);
    // Values above 255 are stored as 255.
    EXPECT_EQ(spot().Macros.Macros[0]->MacroItems[0].Value, 255);

    selectRow(form->lstMacro, 1);
    QTest::mouseClick(form->btRemoveMacroValue, Qt::LeftButton);
    EXPECT_EQ(rows(form->lstMacro), QStringList{QStringLiteral("4|255")});

    // Removing the selected macro also empties the step list.
    QTest::mouseClick(form->btRemoveMacro, Qt::LeftButton);
    EXPECT_TRUE(spot().Macros.Macros.empty());
    EXPECT_EQ(form->lstMacros->count(), 0);
    EXPECT_EQ(form->lstMacro->topLevelItemCount(), 0);
}

TEST_F(FixtureEditor, ClosingStoresTheNameOnlyWhenItIsAccepted)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"Wash", "Spot"}, {"", "Spot"}, {"Beam", "Beam"}};
    // The close box always gives Cancel, yet the typed name is stored when it is accepted: "Wash"
    // is taken and "" is invalid, so both keep Spot, while "Beam" is stored.
    for (const Case& c : cases) {
        spot().DeviceName = QStringLiteral("Spot");
        open();
        typeName(QString::fromLatin1(c.typed));
        form->close(); // the window's close box
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), mrCancel);
        EXPECT_EQ(spot().DeviceName, QString::fromLatin1(c.stored)) << c.typed;
    }
}

TEST_F(FixtureEditor, SetupRunsModallyAndReturnsOkOnlyThroughTheButton)
{
    // The handler sees the dialog opened on the basic tab; a taken name leaves OK disabled, so the
    // click does not close it, and a valid one closes it with OK.
    reporter->QueueDialog([this](QDialog& d) {
        auto& f = static_cast<TfrmFixtureEditor&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fixture editor"));
        EXPECT_EQ(f.pg->currentWidget(), f.tbBasic);
        typeName(QStringLiteral("Wash"));
        QTest::mouseClick(f.btOk, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible()) << "a disabled OK does not close";
        typeName(QStringLiteral("Profile"));
        QTest::mouseClick(f.btOk, Qt::LeftButton);
        return f.result();
    });
    form = std::make_unique<TfrmFixtureEditor>(devices, output, library);
    // Setup loads the fixture, runs the editor modally and returns its result, here OK with the
    // new name stored.
    EXPECT_EQ(form->Setup(spot()), mrOk);
    EXPECT_EQ(spot().DeviceName, QStringLiteral("Profile"));
}

} // namespace
