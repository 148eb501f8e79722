// What the fixture editor, the icon editor and the library list compute without
// their windows.
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/fixtureeditormodel.h"
#include "editors/imageeditormodel.h"
#include "show/classprocessoutput.h"

namespace {

class FixtureEditorModel : public KorvaneTest {
protected:
    // The configured language is applied after the base SetUp, for every test here.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage();
    }
};

// The expected start is the typed start, lowered until the block ends at 4096, and never below 1.
// For example, 4090 + 12 gives 4096 - 12 + 1 = 4085, and a count of 4096 from 100 gives 1.
TEST_F(FixtureEditorModel, StartChannelKeepsTheBlockInsideTheChannelSpace)
{
    struct Case {
        int start, count, expected;
    } cases[] = {
        {4090, 12, 4085}, {4085, 12, 4085}, {4086, 12, 4085}, {1, 4096, 1}, {4096, 1, 4096}, {100, 4096, 1}, {1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitStartChannel(c.start, c.count), c.expected) << c.start << " + " << c.count;
}

// "Spot" is both the opening name and held by a device, yet it is accepted. A name other devices
// hold is taken and refused. An empty name is refused without being taken.
TEST_F(FixtureEditorModel, NameIsAcceptedWhenItIsTheOpeningNameOrNoOtherFixtures)
{
    TDeviceList devices;
    for (const char* n : {"Spot", "Wash"}) {
        devices.push_back(std::make_unique<TDevice>());
        devices.back()->DeviceName = QString::fromLatin1(n);
    }
    struct Case {
        const char* name;
        bool taken, accepted;
    } cases[] = {
        {"Spot", false, true}, // the opening name
        {"Wash", true, false},
        {"wash", false, true}, // letter case counts
        {"Beam", false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const TNameCheck check = CheckFixtureName(QString::fromLatin1(c.name), QStringLiteral("Spot"), devices);
        EXPECT_EQ(check.Taken, c.taken) << c.name;
        EXPECT_EQ(check.Accepted, c.accepted) << c.name;
    }
}

// A text of ICON_LETTERS letters gives the colour of index 611, and a one-letter text gives that
// letter's colour. The 611-letter text is neither, so it gives 0.
TEST_F(FixtureEditorModel, NewRangeTakesTheColourOfThe612thOrOnlyLetter)
{
    QString icon(ICON_LETTERS, QChar(u'A'));
    icon[611] = QChar(u'G');
    EXPECT_EQ(NewRangeColor(icon), TamorinCToC(QChar(u'G')));
    EXPECT_EQ(NewRangeColor(QStringLiteral("O")), TamorinCToC(QChar(u'O')));
    // Never read past a short text.
    EXPECT_EQ(NewRangeColor(QString(611, QChar(u'G'))), 0u);
    EXPECT_EQ(NewRangeColor(QString()), 0u);

    TDeviceParametersValues values;
    // The library entry is {name, letter}. "G" adds a range with that colour and zero min and max.
    // With "O", AddRangeFromLibrary returns false, and the size check below shows nothing was
    // added.
    EXPECT_TRUE(AddRangeFromLibrary(values, {QStringLiteral("Red"), QStringLiteral("G")}));
    EXPECT_FALSE(AddRangeFromLibrary(values, {QStringLiteral("Red"), QStringLiteral("O")}));
    ASSERT_EQ(values.ParametersValues.size(), 1u);
    EXPECT_EQ(values.ParametersValues[0].ColorI, 0x0000FFu); // red as files store it
    EXPECT_EQ(values.ParametersValues[0].MinValue, 0);
    EXPECT_EQ(values.ParametersValues[0].MaxValue, 0);
}

// Start 4096 with gobo channel 12 places the role past channel 4096, so there is no preview
// channel. Edits then change only the stored ranges.
TEST_F(FixtureEditorModel, RangeValuesAreStoredByRowAndPreviewedOnlyInsideTheChannelSpace)
{
    TDevice d;
    d.StartChannel = 4096;
    d.ChannelCount = 1;
    d.GoboIAvailable = true;
    d.GoboIChannel = 12;
    d.GoboI.AddParameterValue(QStringLiteral("Open"), 0, 7, 0);
    d.GoboI.AddParameterValue(QStringLiteral("Open"), 8, 15, 0);
    TProcessOutput out;
    out.ChannelSwitch.fill(1);
    const TProcessOutput before = out;

    EXPECT_FALSE(PreviewChannel(d, rpGoboI).has_value());
    // The arguments are the row, whether the min is meant, and the value. Row 1 is the second
    // "Open" range, so rows go by index, not by name. ValuesManual and ChannelSwitch stay as
    // copied.
    EXPECT_TRUE(ChangeParameterChannelValue(d, rpGoboI, 1, true, 9, out));
    EXPECT_EQ(d.GoboI.ParametersValues[0].MinValue, 0); // the first range of the name is untouched
    EXPECT_EQ(d.GoboI.ParametersValues[1].MinValue, 9);
    EXPECT_TRUE(out.ValuesManual == before.ValuesManual);
    EXPECT_TRUE(out.ChannelSwitch == before.ChannelSwitch);
    // Rows 2 and -1 do not exist in a list of two, so both edits are refused.
    EXPECT_FALSE(ChangeParameterChannelValue(d, rpGoboI, 2, true, 1, out));
    EXPECT_FALSE(ChangeParameterChannelValue(d, rpGoboI, -1, true, 1, out));

    // Start 101 with channel 5 gives 101 + 5 - 1 = 105. Setting the max of row 0 to 19 writes 19
    // to channel 105 and clears that channel's switch.
    d.StartChannel = 101;
    d.GoboIChannel = 5;
    ASSERT_EQ(PreviewChannel(d, rpGoboI), 105);
    EXPECT_TRUE(ChangeParameterChannelValue(d, rpGoboI, 0, false, 19, out));
    EXPECT_EQ(out.ValuesManual[105], 19);
    EXPECT_EQ(out.ChannelSwitch[105], 0);
    EXPECT_EQ(d.GoboI.ParametersValues[0].MaxValue, 19);
}

// The ColorI page follows IsRGB, and the Prisma page follows PrismaAvailable. The table pairs
// fixture types with the four 3D panels: types 2 and 3 show angles and strobe, 6 and 7 colour, 10
// strobe and laser, and 0 and 8 none.
TEST_F(FixtureEditorModel, PagesAndPanelsFollowRolesAndType)
{
    TDevice d;
    EXPECT_FALSE(RangePageShown(d, rpColorI));
    d.IsRGB = true;
    EXPECT_TRUE(RangePageShown(d, rpColorI));
    EXPECT_FALSE(RangePageShown(d, rpColorII));
    d.PrismaAvailable = true;
    EXPECT_TRUE(RangePageShown(d, rpPrisma));

    struct Case {
        int type;
        bool angles, colour, strobe, laser;
    } cases[] = {{0, 0, 0, 0, 0}, {2, 1, 0, 1, 0}, {3, 1, 0, 1, 0}, {6, 0, 1, 0, 0}, {7, 0, 1, 0, 0},
                 {8, 0, 0, 0, 0}, {10, 0, 0, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Panel3DShown(p3dAngles, c.type), c.angles) << c.type;
        EXPECT_EQ(Panel3DShown(p3dColor, c.type), c.colour) << c.type;
        EXPECT_EQ(Panel3DShown(p3dStrobe, c.type), c.strobe) << c.type;
        EXPECT_EQ(Panel3DShown(p3dLaser, c.type), c.laser) << c.type;
    }
}

// RoleRows holds member pointers. Setting row i must change only its own pair of members, so two
// rows pointing at the same member would show up at some j other than i.
TEST_F(FixtureEditorModel, RoleTableCoversEveryRoleOnce)
{
    // Each row switches its own role on and sets its own channel.
    for (std::size_t i = 0; i < RoleRows().size(); ++i) {
        TDevice d;
        d.*RoleRows()[i].Available = true;
        d.*RoleRows()[i].Channel = 7;
        for (std::size_t j = 0; j < RoleRows().size(); ++j) {
            EXPECT_EQ(d.*RoleRows()[j].Available, i == j) << RoleRows()[i].Name << " " << RoleRows()[j].Name;
            EXPECT_EQ(d.*RoleRows()[j].Channel, i == j ? 7 : 0) << RoleRows()[i].Name << " " << RoleRows()[j].Name;
        }
        EXPECT_FALSE(RoleRows()[i].CheckText->isEmpty()) << RoleRows()[i].Name;
    }
}

// Setting channel 3 again moves its step after channel 4 with the new value, so the macro keeps
// one step per channel here. A new channel is appended.
TEST_F(FixtureEditorModel, ChangedMacroStepMovesToTheEnd)
{
    TMacro m;
    m.Add(3, 50);
    m.Add(4, 20);
    SetMacroStep(m, 3, 100);
    ASSERT_EQ(m.MacroItems.size(), 2u);
    EXPECT_EQ(m.MacroItems[0].Channel, 4);
    EXPECT_EQ(m.MacroItems[0].Value, 20);
    EXPECT_EQ(m.MacroItems[1].Channel, 3);
    EXPECT_EQ(m.MacroItems[1].Value, 100);
    SetMacroStep(m, 7, 1);
    EXPECT_EQ(m.MacroItems.size(), 3u);
    // Channel 7 is the last step's channel, so its value changes to 2. Channel 9 is on no step and
    // is refused.
    EXPECT_TRUE(SetLastMacroStepValue(m, 7, 2));
    EXPECT_EQ(m.MacroItems[2].Value, 2);
    EXPECT_FALSE(SetLastMacroStepValue(m, 9, 2));
}

// ---- icon cells

class IconCells : public KorvaneTest {};

// A full text of mixed letters comes back unchanged. A full text of one letter comes back as that
// single letter. A single letter fills the 32-by-32 grid down to cell (31, 31).
TEST_F(IconCells, LoadAndTextRoundTrip)
{
    QString icon(ICON_LETTERS, QChar(u'G'));
    icon[5] = QChar(u'A');
    TIconCells cells;
    cells.Load(icon);
    EXPECT_EQ(cells.Text(), icon);
    cells.Load(QString(ICON_LETTERS, QChar(u'K')));
    EXPECT_EQ(cells.Text(), QStringLiteral("K"));
    cells.Load(QStringLiteral("G"));
    EXPECT_EQ(cells.Cell(31, 31), QChar(u'G'));
    // A text of another length leaves every cell black.
    cells.Load(QStringLiteral("GGA"));
    EXPECT_EQ(cells.Text(), QStringLiteral("X"));
}

// Cells are stored row by row, 32 wide, so (3, 2) is index 2 * 32 + 3. Points outside 0..31 change
// nothing.
TEST_F(IconCells, PaintFillInverseAndUndo)
{
    TIconCells cells;
    cells.Load(QStringLiteral("G"));
    cells.Paint(3, 2, QChar(u'A'));
    EXPECT_EQ(cells.Image[2 * 32 + 3], QChar(u'A'));
    const QString painted = cells.Text();
    cells.Paint(32, 0, QChar(u'B'));
    cells.Paint(-1, 0, QChar(u'B'));
    EXPECT_EQ(cells.Text(), painted);

    cells.Fill(QChar(u'O'));
    EXPECT_EQ(cells.Text(), QStringLiteral("O"));
    cells.Undo();
    EXPECT_EQ(cells.Text(), painted);
    // A second Undo still gives the painted text, so nothing older than the fill comes back.
    cells.Undo();
    EXPECT_EQ(cells.Text(), painted);

    cells.Inverse();
    EXPECT_EQ(cells.Cell(3, 2), QChar(u'X'));
    EXPECT_EQ(cells.Cell(0, 0), QChar(u'R')); // "G" is "A" + 6, so "A" + 17
    // Inverse maps "A" + k to "X" - k, so applying it twice gives the painted text again. Undo
    // also reverts an Inverse.
    cells.Inverse();
    EXPECT_EQ(cells.Text(), painted);
    cells.Inverse();
    cells.Undo();
    EXPECT_EQ(cells.Text(), painted);
}

// A 50-by-40 red picture, not 32 by 32, still fills every cell with one letter. The text therefore
// collapses to "G".
TEST_F(IconCells, ImportTakesTheNearestPaletteLetter)
{
    QImage red(50, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    TIconCells cells;
    cells.ImportImage(red);
    EXPECT_EQ(cells.Text(), QStringLiteral("G"));
}

// The strip is 648 pictures of 32 by 32 side by side: 648 * 32 = 20736 pixels wide. Picture t
// starts at x = t * 32.
TEST_F(IconCells, TemplateStripHolds648PalettePictures)
{
    const QImage& strip = TemplateStrip();
    EXPECT_EQ(strip.width(), 20736);
    EXPECT_EQ(strip.height(), 32);
    TIconCells cells;
    for (int t : {0, 1, 100, 647}) {
        cells.TemplateFromImage(t * 32, 0, strip);
        for (QChar c : cells.Image)
            ASSERT_TRUE(c >= QChar(u'A') && c <= QChar(u'X')) << t;
        // Picture-exact: each letter paints back the strip's pixel.
        EXPECT_EQ(TColorToRgb(TamorinCToC(cells.Cell(10, 10))), strip.pixel(t * 32 + 10, 10) | 0xFF000000u) << t;
    }
}

// "/", "*" and "|" become "_", while blanks, brackets, quotes and "#" stay. The emoji is two
// UTF-16 units but gives a single "_". A 300-letter name is cut to 255.
TEST_F(IconCells, LibraryNamesKeepBlanksQuotesHashAndBrackets)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Deep (blue)", "Deep (blue)"},
        {"Red/Orange", "Red_Orange"},
        {"\"#5\"", "\"#5\""},
        {"a*b|c", "a_b_c"},
        {"Café 🎭", "Caf_ _"}, // one "_" per character
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanLibraryName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
    EXPECT_EQ(CleanLibraryName(QString(300, QChar(u'a'))).size(), 255);
}

} // namespace
