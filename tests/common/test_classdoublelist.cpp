/*
 * Tests TDoubleStringList, an ordered list of key and item pairs with a text form, along with
 * TKeyIndex and the comma-text helpers. The text form writes each pair as key*item| and is read by
 * SetAsText. Each reading goes into a list that already holds a stale pair, so it must replace the
 * contents, and GetAsText shows how the text is normalised. Key lookups and Add ignore case,
 * RenameIndex does not, and index access outside the list gives an empty string or does nothing.
 */
#include "support/testsupport.h"

#include "common/classdoublelist.h"

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Flattens the list into key and item pairs in order, so a whole list can be compared in one
// EXPECT_EQ.
Pairs pairsOf(const TDoubleStringList& l)
{
    Pairs p;
    for (int i = 0; i < l.Count(); ++i)
        p.emplace_back(l.GetKey(i), l.GetItem(i));
    return p;
}

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(DoubleStringList, ReadsItsTextForm)
{
    // Each case gives the text read, the pairs expected and the text written back. A key repeated
    // in another case keeps only the last pair, so a*1|A*2| gives A*2|. A segment with no star
    // becomes an empty key. Only the first star splits, so k*a*b| keeps a*b as the item.
    struct Case {
        const char* text;
        Pairs pairs;
        const char* writtenBack;
    } cases[] = {
        {"", {}, ""},
        {"a*1|b*2|", {{q("a"), q("1")}, {q("b"), q("2")}}, "a*1|b*2|"},
        {"a*1|A*2|", {{q("A"), q("2")}}, "A*2|"},
        {"x|", {{q(""), q("x")}}, "*x|"},
        {"x|k*v|", {{q(""), q("x")}, {q("k"), q("v")}}, "*x|k*v|"},
        {"k*a*b|", {{q("k"), q("a*b")}}, "k*a*b|"},
        {"k*|", {{q("k"), q("")}}, "k*|"},
        {"*v|", {{q(""), q("v")}}, "*v|"},
        {"|", {{q(""), q("")}}, "*|"},
        // An unterminated last pair is still read, and the reading ends.
        {"a*1|b*2", {{q("a"), q("1")}, {q("b"), q("2")}}, "a*1|b*2|"},
        {"a*1", {{q("a"), q("1")}}, "a*1|"},
        {"Prog 1*0;0;\"A B\",C;;1;|", {{q("Prog 1"), q("0;0;\"A B\",C;;1;")}}, "Prog 1*0;0;\"A B\",C;;1;|"},
    };
    for (const Case& c : cases) {
        TDoubleStringList l;
        // The stale pair must vanish, showing that SetAsText empties the list before reading.
        l.Add(q("stale"), q("gone"));
        l.SetAsText(q(c.text));
        EXPECT_EQ(pairsOf(l), c.pairs) << c.text;
        EXPECT_EQ(l.GetAsText(), q(c.writtenBack)) << c.text;
    }
}

TEST(DoubleStringList, AddMovesAnExistingKeyToTheEnd)
{
    TDoubleStringList l;
    l.Add(q("p"), q("1"));
    l.Add(q("q"), q("2"));
    // Adding P after p removes the earlier pair and appends the new one, leaving q and then P.
    l.Add(q("P"), q("3"));
    EXPECT_EQ(pairsOf(l), (Pairs{{q("q"), q("2")}, {q("P"), q("3")}}));
    EXPECT_EQ(l.GetItem(q("Q")), q("2"));
    EXPECT_EQ(l.GetItem(q("missing")), QString());
    l.RemoveItem(q("p"));
    EXPECT_EQ(pairsOf(l), (Pairs{{q("q"), q("2")}}));
    // Removing a key that is not there leaves the list as it is.
    l.RemoveItem(q("none"));
    EXPECT_EQ(l.Count(), 1);
}

TEST(DoubleStringList, RenameComparesExactly)
{
    TDoubleStringList l;
    l.Add(q("q"), q("2"));
    // The case differs, so RenameIndex finds no match and renames nothing.
    l.RenameIndex(q("Q"), q("r"));
    EXPECT_EQ(l.GetKey(0), q("q"));
    l.RenameIndex(q("q"), q("r"));
    EXPECT_EQ(pairsOf(l), (Pairs{{q("r"), q("2")}}));
}

TEST(DoubleStringList, IndexAccessOutsideTheListDoesNothing)
{
    TDoubleStringList l;
    l.SetAsText(q("a*1|b*2|c*3|"));
    EXPECT_EQ(l.GetItem(0), q("1"));
    EXPECT_EQ(l.GetItem(2), q("3"));
    // Index 3 is one past the last pair and -1 is before the first. Both read as empty, and
    // SetItem ignores both.
    EXPECT_EQ(l.GetItem(3), QString());
    EXPECT_EQ(l.GetItem(-1), QString());
    l.SetItem(1, q("x"));
    l.SetItem(3, q("y"));
    l.SetItem(-1, q("z"));
    EXPECT_EQ(l.GetAsText(), q("a*1|b*x|c*3|"));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    // An empty list writes an empty string, not a bare bar.
    EXPECT_EQ(l.GetAsText(), QString());
}

// The index answers every lookup as comparing each key in turn does: the first key
// equal ignoring case, also where keys or lookups go beyond ASCII (the Kelvin sign and
// the long s fold onto ASCII letters) and where keys repeat.
TEST(KeyIndex, FindsWhatComparingEachKeyFinds)
{
    const QStringList keys{q("Intro"), q("INTRO"), q("Chase 1"), q("\u212Aick"), q("kick"), q("Stra\u00DFe"),
                           q("strasse"), q(""), q("Fix-3"), q("\u017Fun"), q("Sun"), q("\u00C9t\u00E9"), q("intro")};
    const QStringList lookups{q("intro"), q("Intro"), q("chase 1"), q("Chase1"), q("KICK"), q("Kick"),
                              q("\u212AICK"), q("STRASSE"), q("stra\u00DFe"), q("STRA\u1E9EE"), q(""),
                              q("fix-3"), q("SUN"), q("\u017FUN"), q("\u00E9T\u00C9"), q("\u00C9T\u00C9"), q("none")};
    const TKeyIndex index(keys);
    for (const QString& key : lookups) {
        // The reference answer is a linear scan that keeps the first case-insensitive match. With
        // Intro, INTRO and intro all present, intro must give index 0.
        qsizetype expected = -1;
        for (qsizetype i = 0; i < keys.size() && expected < 0; ++i)
            if (keys[i].compare(key, Qt::CaseInsensitive) == 0)
                expected = i;
        EXPECT_EQ(index.Find(key), expected) << key.toStdString();
        EXPECT_EQ(index.Contains(key), keys.contains(key, Qt::CaseInsensitive)) << key.toStdString();
    }
    // An index built over no keys finds nothing.
    EXPECT_EQ(TKeyIndex(QStringList{}).Find(q("x")), -1);
}

TEST(CommaText, WritesEntriesQuotedOnlyWhenNeeded)
{
    // An entry is quoted when it holds a blank, comma, quote or tab, and inner quotes are doubled.
    // Apostrophes and non-ASCII letters stay bare, and an empty entry is written as nothing
    // between two commas.
    struct Case {
        QStringList list;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{q("A"), q("B")}, "A,B"},
        {{q("Spot 1"), q("Par,56"), q("say \"hi\""), q("tab\there")}, "\"Spot 1\",\"Par,56\",\"say \"\"hi\"\"\",\"tab\there\""},
        {{q("a"), q(""), q("b")}, "a,,b"},
        {{q("Açaí")}, "Açaí"},
        {{q("it's")}, "it's"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringsToCommaText(c.list), q(c.text)) << c.text;
}

TEST(CommaText, ReadsEntries)
{
    // Reading trims the blanks around entries, and it splits unquoted text at blanks as well as
    // commas, so Spot 1 gives two entries. An unterminated quote runs to the end of the text, a
    // new entry starts right after a closing quote, and a line break acts as a separator.
    struct Case {
        const char* text;
        QStringList list;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"A,B", {q("A"), q("B")}},
        {"  A , B  ", {q("A"), q("B")}},
        {"a,,b", {q("a"), q(""), q("b")}},
        {"a,", {q("a"), q("")}},
        {",a", {q(""), q("a")}},
        {"\"Spot 1\",\"Par,56\",\"say \"\"hi\"\"\"", {q("Spot 1"), q("Par,56"), q("say \"hi\"")}},
        {"Spot 1", {q("Spot"), q("1")}},
        {"\"unterminated", {q("unterminated")}},
        {"\"ab\"cd,e", {q("ab"), q("cd"), q("e")}},
        {"a\r\nb", {q("a"), q("b")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommaTextToStrings(q(c.text)), c.list) << c.text;
}

TEST(CommaText, NamesWithBlanksCommasAndQuotesSurviveARoundTrip)
{
    const QStringList names{q("Spot 1"), q("Par,56"), q("\"quoted\""), q("x"), q("Açaí"), q(" lead"), q("trail ")};
    // Names with a leading or trailing blank survive because a blank makes the writer quote them.
    EXPECT_EQ(CommaTextToStrings(StringsToCommaText(names)), names);
}

} // namespace
