/*
 * Exercises the parameter-range, icon-library and macro classes through their XML reading, their
 * XML writing and their lookups. Each test parses an element into the fixture's document and
 * passes it to a Define method. Range lists also take a TParameterLibrary. The tests then check
 * the resulting lists, the library entries and their rendered pictures, or the exact bytes that
 * GetXML produces. Reading a range registers its icon in the library the first time its name is
 * seen, and writing looks the icon up there again, so Define and GetXML must be given the same
 * library.
 */
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "show/classcontrols.h"
#include "show/dmxcolors.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Holds one pugi document for the whole test, so a node returned by parse stays usable only until
// the next parse reloads the document.
class ControlsTest : public KorvaneTest {
protected:
    // Parses one element and returns it (the document is kept by the fixture).
    pugi::xml_node parse(const char* xml)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void; a failed parse is reported and the test goes on.
        EXPECT_TRUE(doc_.load_string(xml));
        return doc_.document_element();
    }
    static std::string save(const pugi::xml_document& doc)
    {
        std::ostringstream os;
        // format_raw with an empty indent writes no line breaks or indentation, so the expected
        // strings can be compared byte for byte, XML declaration included.
        doc.save(os, "", pugi::format_raw);
        return os.str();
    }
    pugi::xml_document doc_;
};

// Returns an icon of ICON_LETTERS 'A' letters with one letter replaced, so a test can place a
// known difference at an exact index.
QString iconWithLetterAt(int index, QChar letter)
{
    QString icon(ICON_LETTERS, QChar(u'A'));
    icon[index] = letter;
    return icon;
}

// A one-letter image fills the whole icon with that letter (1024 'G'). Any other short length,
// 1023 here, and a missing image both become all 'A', while a full-length icon is kept unchanged.
// Images() holds one rendered picture per entry, and the all-'G' picture renders red at (3,3).
TEST_F(ControlsTest, ParameterIconsAreNormalisedOnReading)
{
    const QString full = iconWithLetterAt(5, u'Q');
    const std::string xml = "<colorii>"
                            "<parameter name='one' image='G' value='1'/>"
                            "<parameter name='short' image='" + std::string(1023, 'B') + "' value='2'/>"
                            "<parameter name='none' value='3'/>"
                            "<parameter name='full' image='" + full.toStdString() + "' value='4'/>"
                            "</colorii>";
    TParameterLibrary library;
    TDeviceParametersValues values;
    values.Define(parse(xml.c_str()), library, false);
    ASSERT_EQ(library.Count(), 4);
    EXPECT_EQ(library.Items()[0].Image, QString(1024, QChar(u'G')));
    EXPECT_EQ(library.Items()[1].Image, QString(1024, QChar(u'A')));
    EXPECT_EQ(library.Items()[2].Image, QString(1024, QChar(u'A')));
    EXPECT_EQ(library.Items()[3].Image, full);
    ASSERT_EQ(library.Images().size(), 4);
    EXPECT_EQ(library.Images()[0].pixelColor(3, 3), QColor(255, 0, 0));
}

// Define's last argument decides whether a range without a colori attribute takes its colour from
// its icon. With true, the first range gets 0xFF0000 from the icon, while 'given' keeps its
// explicit 255. With false, the first range stays 0.
TEST_F(ControlsTest, ColourFromIconOnlyWhenAskedAndNoColourGiven)
{
    const std::string icon = iconWithLetterAt(611, u'O').toStdString();
    const std::string xml = "<list><parameter name='blue' value='10' maxvalue='19' image='" + icon
        + "'/><parameter name='given' value='20' colori='255' image='" + icon + "'/></list>";
    TParameterLibrary library;
    TDeviceParametersValues withIcon;
    withIcon.Define(parse(xml.c_str()), library, true);
    ASSERT_EQ(withIcon.ParametersValues.size(), 2u);
    EXPECT_EQ(withIcon.ParametersValues[0].ColorI, 0xFF0000u);
    EXPECT_EQ(withIcon.ParametersValues[1].ColorI, 255u);

    TDeviceParametersValues without;
    without.Define(parse(xml.c_str()), library, false);
    EXPECT_EQ(without.ParametersValues[0].ColorI, 0u);
    // The second Define reuses the library, whose names are already present, so no entries are
    // added.
    EXPECT_EQ(library.Count(), 2);
}

// Define first empties the list, so 'old' is gone. Only elements named exactly 'parameter' are
// read, so 'Parameter', the comment, the text and 'other' are skipped. A missing maxvalue takes
// the value, giving 'open' the range 7..7, and a range without a name is kept with an empty name.
TEST_F(ControlsTest, ReadingRangesSkipsOtherElementsAndDefaultsTheMaximum)
{
    TParameterLibrary library;
    TDeviceParametersValues values;
    values.AddParameterValue("old", 1, 2, 0);
    values.Define(parse("<goboi><!-- c --><Parameter name='x' value='5'/>text<parameter name='open' value='7'/>"
                        "<other name='y' value='9'/><parameter value='40' maxvalue='50'/></goboi>"),
                  library, false);
    ASSERT_EQ(values.ParametersValues.size(), 2u);
    EXPECT_EQ(values.ParametersValues[0].ParameterName, "open");
    EXPECT_EQ(values.ParametersValues[0].MinValue, 7);
    EXPECT_EQ(values.ParametersValues[0].MaxValue, 7);
    EXPECT_EQ(values.ParametersValues[1].ParameterName, "");
    EXPECT_EQ(values.ParametersValues[1].MaxValue, 50);
}

// A value of 256 and a maxvalue of -1 both fall outside a byte and throw. The single remaining
// entry shows that 'a', read earlier, is kept and that reading stops at the bad element.
TEST_F(ControlsTest, OutOfRangeValueEndsReadingKeepingWhatCameBefore)
{
    for (const char* xml : {"<l><parameter name='a' value='1'/><parameter name='b' value='256'/><parameter name='c'/></l>",
                            "<l><parameter name='a' value='1'/><parameter name='b' value='1' maxvalue='-1'/></l>"}) {
        TParameterLibrary library;
        TDeviceParametersValues values;
        EXPECT_THROW(values.Define(parse(xml), library, false), std::out_of_range);
        ASSERT_EQ(values.ParametersValues.size(), 1u);
        EXPECT_EQ(values.ParametersValues[0].ParameterName, "a");
    }
}

// The library is keyed by name, so the second 'Red' with icon 'O' does not replace the first, and
// both ranges share the 'G' picture. GetXML writes name, value, maxvalue and colori in that order,
// followed by image only for a name the library knows, so 'Unknown' gets none. Colours are written
// in decimal: 0x123456 becomes 1193046.
TEST_F(ControlsTest, LibraryKeepsTheFirstIconOfANameAndWritesIt)
{
    TParameterLibrary library;
    TDeviceParametersValues first, second;
    first.Define(parse("<colori><parameter name='Red' value='1' image='G'/></colori>"), library, false);
    second.Define(parse("<colori><parameter name='Red' value='2' image='O'/></colori>"), library, false);
    ASSERT_EQ(library.Count(), 1);
    EXPECT_EQ(library.Images().size(), 1);
    EXPECT_EQ(library.Items()[0].Image, QString(1024, QChar(u'G')));

    second.AddParameterValue("Unknown", 3, 4, 0x123456);
    pugi::xml_document out;
    second.GetXML(out, "colori", library);
    EXPECT_EQ(save(out),
              "<?xml version=\"1.0\"?><colori><parameter name=\"Red\" value=\"2\" maxvalue=\"2\" colori=\"0\" image=\""
                  + std::string(1024, 'G')
                  + "\"/><parameter name=\"Unknown\" value=\"3\" maxvalue=\"4\" colori=\"1193046\"/></colori>");
}

// IndexOf returns the first exact, case-sensitive match or -1. After Remove(0), Blue, Red and
// Green sit at 0, 1 and 2, and after Clear a new Add starts again at index 0.
TEST_F(ControlsTest, LibraryLookUpsFollowAddsAndRemovals)
{
    TParameterLibrary library;
    for (const char* name : {"Red", "Blue", "Red", "Green"})
        library.Add(name, "A");
    EXPECT_EQ(library.IndexOf("Red"), 0);
    EXPECT_EQ(library.IndexOf("Green"), 3);
    EXPECT_EQ(library.IndexOf("red"), -1);
    library.Remove(0);
    // The second "Red" is the first now, and every later entry moved up one.
    EXPECT_EQ(library.IndexOf("Red"), 1);
    EXPECT_EQ(library.IndexOf("Blue"), 0);
    EXPECT_EQ(library.IndexOf("Green"), 2);
    ASSERT_NE(library.Find("Green"), nullptr);
    EXPECT_EQ(library.Find("Green")->ParameterName, "Green");
    library.Clear();
    EXPECT_EQ(library.Find("Blue"), nullptr);
    library.Add("Blue", "G");
    EXPECT_EQ(library.IndexOf("Blue"), 0);
}

// A colour range named like a library entry with another picture: the colour comes
// from the picture the range is written with, so what is written reads back to itself.
TEST_F(ControlsTest, ColourFromIconOfAKnownNameUsesTheLibraryPicture)
{
    struct Case {
        const char* what;
        std::string xml;
        TColor colour;
    };
    const std::string blueAt612 = iconWithLetterAt(611, u'O').toStdString();
    // In the first case both ranges are unnamed and share one entry, whose missing image became
    // all 'A', so the second range gets that picture's 0xFFFFFF rather than its own picture's
    // colour. The second case works the same way through the name 'n', giving 0. Only a new name
    // uses its own icon.
    const std::vector<Case> cases = {
        {"a black one-letter picture after a white entry",
         "<colori><parameter/><parameter image='<'/></colori>", 0xFFFFFFu},
        {"a blue picture after a black entry",
         "<colori><parameter name='n' image='X'/><parameter name='n' image='" + blueAt612 + "'/></colori>", 0u},
        {"a new name keeps its own picture's colour",
         "<colori><parameter name='b' image='" + blueAt612 + "'/></colori>", 0xFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TParameterLibrary library;
        TDeviceParametersValues read;
        read.Define(parse(c.xml.c_str()), library, true);
        EXPECT_EQ(read.ParametersValues.back().ColorI, c.colour);

        // The re-read uses the same library, so comparing the two writes shows that colours and
        // pictures do not drift over repeated round trips.
        pugi::xml_document first;
        read.GetXML(first, "colori", library);
        TDeviceParametersValues again;
        again.Define(first.document_element(), library, true);
        pugi::xml_document second;
        again.GetXML(second, "colori", library);
        EXPECT_EQ(save(second), save(first));
    }
}

// With no ranges, GetXML still writes the named element, as an empty element.
TEST_F(ControlsTest, EmptyRangeListIsStillWritten)
{
    TParameterLibrary library;
    TDeviceParametersValues values;
    pugi::xml_document out;
    values.GetXML(out, "prisma", library);
    EXPECT_EQ(save(out), "<?xml version=\"1.0\"?><prisma/>");
}

// GetValue returns the MinValue of the first range with the exact name, or 0 when there is none.
// GetParameter finds the range whose bounds include the value at both ends (29 lies in 20..29), or
// returns nullptr. DeleteParameterValues removes only the first match, so the later 'red' at 40 is
// found next, and an unknown name changes nothing.
TEST_F(ControlsTest, RangeLookups)
{
    TDeviceParametersValues v;
    v.AddParameterValue("red", 20, 29, 0xFF);
    v.AddParameterValue("blue", 30, 39, 0);
    v.AddParameterValue("red", 40, 49, 0);
    EXPECT_EQ(v.GetValue("red"), 20);
    EXPECT_EQ(v.GetValue("Red"), 0);
    EXPECT_TRUE(v.IsInList("blue"));
    EXPECT_FALSE(v.IsInList("green"));
    EXPECT_EQ(v.GetParameter(35)->ParameterName, "blue");
    EXPECT_EQ(v.GetParameter(29)->MinValue, 20);
    EXPECT_EQ(v.GetParameter(10), nullptr);
    v.DeleteParameterValues("red");
    EXPECT_EQ(v.GetValue("red"), 40);
    v.DeleteParameterValues("none");
    EXPECT_EQ(v.ParametersValues.size(), 2u);
}

// Get returns the last entry with a matching key, but Remove drops the first, so after one of two
// equal names is removed, the later one remains and Get still returns it. Keys are case-sensitive.
// Step channels must lie in 0..65535, and anything outside throws std::out_of_range.
TEST_F(ControlsTest, MacroAndStepLookupsTakeTheLastAndRemoveTheFirst)
{
    TMacros macros;
    TMacro* a = macros.Add("M");
    TMacro* b = macros.Add("M");
    EXPECT_EQ(macros.Get("M"), b);
    EXPECT_EQ(macros.Get("m"), nullptr);
    macros.Remove("M");
    ASSERT_EQ(macros.Macros.size(), 1u);
    EXPECT_EQ(macros.Macros[0].get(), b);
    (void)a;
    macros.Rename("M", "N");
    EXPECT_EQ(macros.Get("N"), b);

    TMacro m;
    m.Add(3, 10);
    m.Add(3, 20);
    m.Add(4, 30);
    EXPECT_EQ(m.Get(3)->Value, 20);
    m.Remove(3);
    ASSERT_EQ(m.MacroItems.size(), 2u);
    EXPECT_EQ(m.Get(3)->Value, 20);
    EXPECT_EQ(m.Get(9), nullptr);
    EXPECT_THROW(m.Add(65536, 1), std::out_of_range);
    EXPECT_THROW(m.Add(-1, 1), std::out_of_range);
    m.Add(65535, 1);
}

// Booleans are written as "True" or "False", and the attributes follow a fixed order. pugixml
// escapes '&' and '<' but leaves '>'. Each step becomes an item, and the macro without steps is
// written too, so reading and writing again must give the same bytes.
TEST_F(ControlsTest, MacrosRoundTripToTheSameBytes)
{
    TMacros macros;
    TMacro* f1 = macros.Add("F1");
    f1->DisplayName = "Strobe & <go>";
    f1->Tag1 = true;
    f1->Tag4 = true;
    f1->Func = 3;
    f1->Mode = 2;
    f1->Stage = 12;
    f1->State = -1;
    f1->Add(1, 255);
    f1->Add(4096, 7);
    macros.Add("empty");

    pugi::xml_document first;
    macros.GetXML(first);
    const std::string bytes = save(first);
    EXPECT_NE(bytes.find("<macro macroname=\"F1\" tag1=\"True\" tag2=\"False\" tag3=\"False\" tag4=\"True\" "
                         "func=\"3\" displayname=\"Strobe &amp; &lt;go>\" mode=\"2\" stage=\"12\" state=\"-1\">"
                         "<items><item channel=\"1\" value=\"255\"/><item channel=\"4096\" value=\"7\"/></items>"),
              std::string::npos)
        << bytes;

    TMacros read;
    // GetXML puts the 'macros' element at the document root, so Define is given that child.
    read.Define(first.child("macros"));
    ASSERT_EQ(read.Macros.size(), 2u);
    EXPECT_EQ(read.Macros[0]->Mode, 2);
    EXPECT_EQ(read.Macros[0]->Stage, 12);
    EXPECT_EQ(read.Macros[0]->State, -1);
    pugi::xml_document second;
    read.GetXML(second);
    EXPECT_EQ(save(second), bytes);
}

TEST_F(ControlsTest, OlderMacroElementsRead)
{
    // The stale macro shows that Define replaces the list rather than appending to it.
    TMacros macros;
    macros.Add("stale");
    // Any child of macros is a macro; items is found without case; a macro without
    // items has no steps; quick-macro mode, stage and state stay 0 when absent.
    macros.Define(parse("<macros><macro macroname='a' tag2='TRUE' func='6'><ITEMS><item channel='5' value='9'/>"
                        "<x channel='3' universe='1' value='1'/></ITEMS></macro>"
                        "<whatever macroname='b'/></macros>"));
    ASSERT_EQ(macros.Macros.size(), 2u);
    const TMacro& a = *macros.Macros[0];
    EXPECT_EQ(a.MacroName, "a");
    EXPECT_TRUE(a.Tag2);
    EXPECT_FALSE(a.Tag1);
    EXPECT_EQ(a.Func, 6);
    EXPECT_EQ(a.Mode, 0);
    // Every child of items is read as a step, whatever its name, so the 'x' element becomes the
    // second step.
    ASSERT_EQ(a.MacroItems.size(), 2u);
    EXPECT_EQ(a.MacroItems[0].Channel, 5);
    EXPECT_EQ(a.MacroItems[0].Value, 9);
    EXPECT_EQ(a.MacroItems[1].Channel, 515); // universe 1 starts after channel 512
    const TMacro& b = *macros.Macros[1];
    EXPECT_EQ(b.MacroName, "b");
    EXPECT_TRUE(b.MacroItems.empty());

    // A macro read without items is still written with an empty items element.
    pugi::xml_document out;
    b.GetXML(out);
    EXPECT_NE(save(out).find("<items/>"), std::string::npos);
}

// Each case has one good macro followed by a bad number: func 300, channel 65536, value -1, or
// universe 200, which gives 1 + 200 * 512 = 102401, past 65535. Reading stops at the throw, so
// only 'ok' is kept, and in the first case 'after' is never read.
TEST_F(ControlsTest, BadMacroNumbersEndReading)
{
    const char* cases[] = {
        "<macros><macro macroname='ok'/><macro macroname='bad' func='300'/><macro macroname='after'/></macros>",
        "<macros><macro macroname='ok'/><macro macroname='bad'><items><item channel='65536'/></items></macro></macros>",
        "<macros><macro macroname='ok'/><macro macroname='bad'><items><item channel='1' value='-1'/></items></macro></macros>",
        "<macros><macro macroname='ok'/><macro macroname='bad'><items><item channel='1' universe='200'/></items></macro></macros>",
    };
    for (const char* xml : cases) {
        TMacros macros;
        EXPECT_THROW(macros.Define(parse(xml)), std::out_of_range) << xml;
        ASSERT_EQ(macros.Macros.size(), 1u) << xml;
        EXPECT_EQ(macros.Macros[0]->MacroName, "ok");
    }
}

// ParameterLibrary() returns the program-wide libraries, and ResetGlobals empties both their
// entries and their rendered pictures.
TEST_F(ControlsTest, ProgramLibraryIsEmptiedWithTheGlobals)
{
    ParameterLibrary().Gobo.Add("g", "A");
    ASSERT_EQ(ParameterLibrary().Gobo.Count(), 1);
    ResetGlobals();
    EXPECT_EQ(ParameterLibrary().Gobo.Count(), 0);
    EXPECT_EQ(ParameterLibrary().Gobo.Images().size(), 0);
}

} // namespace
