// The one rule for names matched without regard to letter case.
#include "support/testsupport.h"

#include "common/names.h"

#include <string>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(Names, OnlyTheAsciiLettersFoldAndEveryOverloadAgrees)
{
    struct Case {
        const char* a;
        const char* b; // UTF-8
        int order;     // the sign of CompareNames(a, b)
    } cases[] = {
        {"Pan", "PAN", 0},
        {"pan tilt (1)", "PAN TILT (1)", 0},
        {"", "", 0},
        {"", "a", -1},
        {"Pan", "Pa", 1},
        {"pa", "PAN", -1},
        {"a", "B", -1},
        {"_", "a", 1},  // "_" lies between the upper and the lower letters: it sorts after every letter
        {"[", "a", 1},
        {"Ä", "ä", -1}, // letters outside ASCII keep their case
        {"ä", "Ä", 1},
        {"é", "E", 1},
        {"straße", "STRASSE", 1},
        {"k", "\xe2\x84\xaa", -1}, // the Kelvin sign is no "k"
        {"ſ", "s", 1},             // nor is the long s an "s"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(CompareNames(a, b)), c.order);
        EXPECT_EQ(sign(CompareNames(b, a)), -c.order);
        EXPECT_EQ(SameName(a, b), c.order == 0);
        // UTF-8 bytes give the same answer for sameness.
        EXPECT_EQ(CompareNames(std::string_view(c.a), std::string_view(c.b)) == 0, c.order == 0);
    }
}

TEST(Names, AsciiUpperChangesOnlyAToZ)
{
    EXPECT_EQ(AsciiUpper(QString::fromUtf8("dimmer 1 (fine) ä ß é_z")), QString::fromUtf8("DIMMER 1 (FINE) ä ß é_Z"));
    EXPECT_EQ(AsciiUpper(QString()), QString());
    // Every name that compares the same upper-cases the same.
    EXPECT_EQ(AsciiUpper(QStringLiteral("Red")), AsciiUpper(QStringLiteral("rED")));
}

} // namespace
