#pragma once
// An ordered list of (key, value) texts with a one-line text form:
// key "*" value "|" for each pair. Keys match without regard to letter case,
// except for RenameIndex, which compares exactly.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Finds keys in a list ignoring letter case, giving the same answer as comparing each
// key in turn (QString::compare, case-insensitive): the first matching position. Built
// once for many lookups, it hashes keys of plain ASCII and compares only the others.
// The list must outlive it and stay unchanged while it is used.
class TKeyIndex {
public:
    explicit TKeyIndex(const QStringList& Keys);
    // The first position whose key matches Key ignoring case, or -1.
    qsizetype Find(const QString& Key) const;
    bool Contains(const QString& Key) const { return Find(Key) >= 0; }

private:
    const QStringList& FKeys;
    QHash<QString, qsizetype> FAscii; // lower-cased ASCII key -> its first position
    std::vector<qsizetype> FOther;    // positions of the keys beyond ASCII, ascending
};

class TDoubleStringList {
public:
    void Add(const QString& Index, const QString& Value);
    void RemoveItem(const QString& Index);
    QString GetItem(const QString& Index) const;
    QString GetItem(std::int32_t Index) const;
    void SetItem(std::int32_t Index, const QString& Value);
    void RenameIndex(const QString& pOldIndexName, const QString& pNewIndexName);
    std::int32_t Count() const { return static_cast<std::int32_t>(FIndexList.size()); }
    void Clear();

    // The key of the pair at the 0-based index; empty outside the list.
    QString GetKey(std::int32_t Index) const;
    const QStringList& Keys() const { return FIndexList; }

    QString GetAsText() const;
    void SetAsText(const QString& Text);
    QString AsText() const { return GetAsText(); }

    bool operator==(const TDoubleStringList& o) const
    {
        return FIndexList == o.FIndexList && FValuesList == o.FValuesList;
    }

private:
    qsizetype find(const QString& key) const;

    QStringList FIndexList;
    QStringList FValuesList;
    QString FAsText;
};

// Comma text: the one-line form of a list of texts. An entry holding a blank, a
// control character, a double quote or a comma is quoted with inner quotes doubled.
QString StringsToCommaText(const QStringList& list);
QStringList CommaTextToStrings(const QString& text);
