// Numbered icons of imported range names: only with fonts do the numbers differ.
#include "support/testsupport.h"

#include "show/classdevice.h"
#include "show/classdeviceimport.h"
#include "show/dmxcolors.h"

namespace {

class ImportIconGui : public KorvaneTest {};

TEST_F(ImportIconGui, RangesWithoutColourCountInTheirSection)
{
    ASSERT_NE(ImageFromNumber(3), ImageFromNumber(4)); // else this test could not tell them apart

    TParameterLibraries lib;
    TDevice d;
    d.LoadFromAvolites(QStringLiteral("DMX\n"
                                      "C 0 0 1 0 0 A 0 c\n"
                                      "C 0 0 2 0 0 I 0 g\n"
                                      "END\n"
                                      "RANGE 1\n"
                                      "0 9 open\n"     // 1
                                      "10 19 red\n"    // 2, coloured
                                      "20 300 bad\n"   // skipped: no number used
                                      "x 29 bad\n"     // skipped
                                      "30 39 uv\n"     // 3
                                      "REND\n"
                                      "RANGE 2\n"
                                      "0 9 dots\n"     // each section counts from 1
                                      "10 19 uv\n"     // 2; a name of the colour library is new here
                                      "REND\n"),
                       lib);
    const auto imageOf = [](const TParameterLibrary& l, const char* name) { return l.Find(QLatin1String(name))->Image; };
    EXPECT_EQ(imageOf(lib.Color, "OPEN"), ImageFromNumber(1));
    EXPECT_EQ(imageOf(lib.Color, "RED"), QString(ICON_LETTERS, QLatin1Char('G')));
    EXPECT_EQ(imageOf(lib.Color, "UV"), ImageFromNumber(3));
    EXPECT_EQ(imageOf(lib.Gobo, "DOTS"), ImageFromNumber(1));
    EXPECT_EQ(imageOf(lib.Gobo, "UV"), ImageFromNumber(2));
}

} // namespace
