// What the key command line computes: values typed after a code, units, matching
// and the order of its entries.

#include "mainwindow/keycommand.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace {

TEST(KeyCommand, TheValueIsTheDigitsAndASignInFront)
{
    // Each row pairs typed text with the value text expected from it. Digits are gathered across
    // spaces and dots, and a minus counts only before the first digit: "TF 5-0" gives "50", and
    // "a-b-1" keeps one minus to give "-1".
    const struct {
        const char* Text;
        const char* Value;
    } cases[] = {{"DE 1.5", "15"}, {"TF-20", "-20"},     {"PTD 3 5", "35"}, {"DE", ""},
                 {"TF -", "-"},    {"TF 5-0", "50"},     {"a-b-1", "-1"},   {"DE 100", "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyCommandValueText(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Value)) << c.Text;

    EXPECT_EQ(KeyCommandValue(QStringLiteral("-50")), -50);
    EXPECT_EQ(KeyCommandValue(QStringLiteral("15")), 15);
    // No value comes from empty text, from a lone sign, or from digits beyond the value's range
    // such as the fourteen-digit row.
    EXPECT_FALSE(KeyCommandValue(QString()).has_value());
    EXPECT_FALSE(KeyCommandValue(QStringLiteral("-")).has_value());
    EXPECT_FALSE(KeyCommandValue(QStringLiteral("99999999999999")).has_value());
}

TEST(KeyCommand, UnitsTurnTypedValuesIntoPositions)
{
    EXPECT_EQ(KeyCommandUnit(1), QStringLiteral("ms"));
    EXPECT_EQ(KeyCommandUnit(8), QStringLiteral("ms"));
    EXPECT_EQ(KeyCommandUnit(2), QStringLiteral("%"));
    EXPECT_EQ(KeyCommandUnit(9), QStringLiteral("%"));
    EXPECT_EQ(KeyCommandUnit(0), QString());
    // The ms units (1 and 8) fit a division by 20 truncated toward zero: 100→5, 39→1, 10→0,
    // -30→-1. Unit 2 keeps the value as typed. Unit 9 adds 100 (-50→50) and stays at the int
    // maximum instead of overflowing.
    EXPECT_EQ(KeyCommandPosition(1, 100), 5);
    EXPECT_EQ(KeyCommandPosition(1, 10), 0);
    EXPECT_EQ(KeyCommandPosition(8, 39), 1);
    EXPECT_EQ(KeyCommandPosition(1, -30), -1);
    EXPECT_EQ(KeyCommandPosition(2, 40), 40);
    EXPECT_EQ(KeyCommandPosition(9, -50), 50);
    EXPECT_EQ(KeyCommandPosition(9, 0), 100);
    EXPECT_EQ(KeyCommandPosition(9, 200), 300);
    EXPECT_EQ(KeyCommandPosition(9, 2147483647), 2147483647);
}

TEST(KeyCommand, MatchingAndOrder)
{
    // Typed P matches PAD+ as a prefix. TF also accepts a trailing minus while DE does not, and
    // empty text matches nothing.
    EXPECT_TRUE(KeyCommandMatches(QStringLiteral("PAD+"), QStringLiteral("P")));
    EXPECT_TRUE(KeyCommandMatches(QStringLiteral("TF"), QStringLiteral("TF-")));
    EXPECT_FALSE(KeyCommandMatches(QStringLiteral("DE"), QStringLiteral("DE-")));
    EXPECT_FALSE(KeyCommandMatches(QStringLiteral("S+"), QStringLiteral("")));

    QStringList codes{QStringLiteral("PTD"), QStringLiteral("PS"),  QStringLiteral("PAD"),  QStringLiteral("P-"),
                      QStringLiteral("PR"),  QStringLiteral("PP"),  QStringLiteral("PAD+"), QStringLiteral("PI"),
                      QStringLiteral("PB"),  QStringLiteral("PAN"), QStringLiteral("P+"),   QStringLiteral("P")};
    // With equal empty hints the codes fall into plain character order with a shorter prefix
    // first, so "+" and "-" come before letters.
    std::sort(codes.begin(), codes.end(),
              [](const QString& a, const QString& b) { return KeyCommandEntryLess(a, QString(), b, QString()); });
    EXPECT_EQ(codes, (QStringList{"P", "P+", "P-", "PAD", "PAD+", "PAN", "PB", "PI", "PP", "PR", "PS", "PTD"}));
    // Same code: by hint, case aside.
    EXPECT_TRUE(KeyCommandEntryLess(QStringLiteral("<-"), QStringLiteral("execute"), QStringLiteral("<-"),
                                    QStringLiteral("Pad")));
    // Each line-break character becomes one space, so CR LF turns into two spaces.
    EXPECT_EQ(ClearHint(QStringLiteral("one\r\ntwo\nthree")), QStringLiteral("one  two three"));
}

} // namespace
