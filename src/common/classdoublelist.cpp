/*
 * Keeps ordered key/value text pairs whose keys match without regard to letter case, along with
 * their "key*value|" text form, a lookup index for case-blind key searches, and the quoted
 * comma-text form of a list of texts. TDoubleStringList holds keys and values in two parallel
 * lists, and every change keeps the two lists the same length. TKeyIndex is built once over a
 * fixed key list, and its Find gives the same first match as a linear case-insensitive scan.
 * StringsToCommaText and CommaTextToStrings are inverse conversions.
 */
#include "common/classdoublelist.h"

#include <algorithm>

namespace {

bool isAscii(const QString& Text)
{
    // Every code unit must be below 0x80; an empty text counts as ASCII.
    return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Within ASCII, ignoring case folds A-Z onto a-z and nothing else.
QString asciiLower(const QString& Text)
{
    QString lower = Text;
    for (QChar& c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

} // namespace

TKeyIndex::TKeyIndex(const QStringList& Keys) : FKeys(Keys)
{
    FAscii.reserve(Keys.size());
    // From the end, so that each ASCII key's first position is the one kept.
    for (qsizetype i = Keys.size() - 1; i >= 0; --i) {
        // Keys with any non-ASCII character are kept only as positions, to be compared one by one
        // in Find.
        if (isAscii(Keys[i]))
            FAscii[asciiLower(Keys[i])] = i;
        else
            FOther.push_back(i);
    }
    // The loop collected these positions in descending order; reversing them gives the ascending
    // order that Find's early stop relies on.
    std::reverse(FOther.begin(), FOther.end());
}

qsizetype TKeyIndex::Find(const QString& Key) const
{
    // A key beyond ASCII may match an ASCII one (the Kelvin sign folds to k): it is
    // compared with every key, as before.
    if (!isAscii(Key)) {
        for (qsizetype i = 0; i < FKeys.size(); ++i)
            if (FKeys[i].compare(Key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // ascii is the first position of an ASCII key that matches once lower-cased, or -1.
    const qsizetype ascii = FAscii.value(asciiLower(Key), -1);
    // A non-ASCII key placed before the ASCII match may still compare equal, so it wins. For
    // example, with FOther [0, 5] and an ASCII match at 3, only position 0 is compared before 3 is
    // returned.
    for (const qsizetype i : FOther) {
        if (ascii >= 0 && i > ascii)
            break;
        if (FKeys[i].compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return ascii;
}

qsizetype TDoubleStringList::find(const QString& key) const
{
    // A linear case-insensitive scan returns the first match.
    for (qsizetype i = 0; i < FIndexList.size(); ++i)
        if (FIndexList[i].compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDoubleStringList::Add(const QString& Index, const QString& Value)
{
    // A pair whose key matches is removed first, so the pair moves to the end with the new key
    // spelling. For example, a*1|b*2| followed by Add("A", "3") gives b*2|A*3|.
    RemoveItem(Index);
    FIndexList.append(Index);
    FValuesList.append(Value);
}

void TDoubleStringList::RemoveItem(const QString& Index)
{
    const qsizetype i = find(Index);
    if (i >= 0) {
        FIndexList.removeAt(i);
        FValuesList.removeAt(i);
    }
}

QString TDoubleStringList::GetItem(const QString& Index) const
{
    const qsizetype i = find(Index);
    return i >= 0 ? FValuesList[i] : QString();
}

QString TDoubleStringList::GetItem(std::int32_t Index) const
{
    // Outside 0..Count()-1 the result is an empty text, not an error.
    return Index >= 0 && Index < Count() ? FValuesList[Index] : QString();
}

QString TDoubleStringList::GetKey(std::int32_t Index) const
{
    return Index >= 0 && Index < Count() ? FIndexList[Index] : QString();
}

void TDoubleStringList::SetItem(std::int32_t Index, const QString& Value)
{
    if (Index >= 0 && Index < Count())
        FValuesList[Index] = Value;
}

void TDoubleStringList::RenameIndex(const QString& pOldIndexName, const QString& pNewIndexName)
{
    // Only the first exact match is renamed.
    const qsizetype i = FIndexList.indexOf(pOldIndexName);
    if (i >= 0)
        FIndexList[i] = pNewIndexName;
}

void TDoubleStringList::Clear()
{
    FIndexList.clear();
    FValuesList.clear();
}

QString TDoubleStringList::GetAsText() const
{
    QString text;
    // For example, pairs (a,1) and (b,2) give "a*1|b*2|", and an empty list gives an empty text.
    for (qsizetype i = 0; i < FIndexList.size(); ++i)
        text += FIndexList[i] + QLatin1Char('*') + FValuesList[i] + QLatin1Char('|');
    return text;
}

void TDoubleStringList::SetAsText(const QString& Text)
{
    FAsText = Text;
    Clear();
    // Piece by piece: each piece runs to the next "|" (or the end of the text, so
    // an unterminated last pair still counts); its key is the text before its first "*".
    qsizetype pos = 0;
    const qsizetype n = Text.size();
    // For example, "a*1|b|c*x*y" gives (a,1), ("",b) and (c,"x*y"). Because each pair goes through
    // Add, "a*1|A*2|" leaves only (A,2).
    while (pos < n) {
        qsizetype bar = Text.indexOf(QLatin1Char('|'), pos);
        if (bar < 0)
            bar = n;
        const QStringView piece = QStringView(Text).mid(pos, bar - pos);
        const qsizetype star = piece.indexOf(QLatin1Char('*'));
        if (star < 0)
            Add(QString(), piece.toString());
        else
            Add(piece.left(star).toString(), piece.mid(star + 1).toString());
        // When the text ends in "|", pos reaches n here, so no empty pair follows.
        pos = bar + 1;
    }
}

namespace {

// Any character with a code of 32 or less (a blank or a control character), a double quote or a
// comma forces quotes.
bool needsQuotes(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    return false;
}

bool isSpaceOrControl(QChar c) { return c.unicode() <= 32; }

} // namespace

QString StringsToCommaText(const QStringList& list)
{
    QString text;
    // For example, ["a b", "c"] gives "\"a b\",c". An empty entry stays unquoted, so ["", "x"]
    // gives ",x".
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        const QString& entry = list[i];
        if (needsQuotes(entry)) {
            QString quoted = entry;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            text += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            text += entry;
        }
    }
    return text;
}

QStringList CommaTextToStrings(const QString& text)
{
    QStringList list;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Leading blanks and control characters are skipped.
    while (i < n && isSpaceOrControl(text[i]))
        ++i;
    while (i < n) {
        QString entry;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                // A doubled quote adds one quote and a single quote closes the entry; an unclosed
                // quote runs to the end of the text.
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        entry += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            // An unquoted entry stops at a comma or a blank, so "a b" reads as two entries, "a"
            // and "b".
            while (i < n && text[i] != QLatin1Char(',') && !isSpaceOrControl(text[i]))
                entry += text[i++];
        }
        list.append(entry);
        while (i < n && isSpaceOrControl(text[i]))
            ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            // For example, "a," reads as ["a", ""], which matches what StringsToCommaText writes
            // for ["a", ""].
            if (i + 1 == n)
                list.append(QString()); // a comma at the very end gives an empty entry
            ++i;
            while (i < n && isSpaceOrControl(text[i]))
                ++i;
        }
    }
    return list;
}
