/*
 * Compares names case-insensitively, folding only the ASCII letters a to z to A to Z. The UTF-16
 * and UTF-8 overloads share one template comparer, so QString names and raw document bytes order
 * alike on ASCII text.
 */
#include "common/names.h"

#include <algorithm>
#include <type_traits>

namespace {

template <class Char>
constexpr Char asciiUpper(Char c)
{
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

template <class Char>
int compareFolded(const Char* a, std::size_t na, const Char* b, std::size_t nb)
{
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = 0; i < n; ++i) {
        // As unsigned code units, so that bytes above 127 sort after ASCII.
        using Unit = std::make_unsigned_t<Char>;
        const Unit x = static_cast<Unit>(asciiUpper(a[i]));
        const Unit y = static_cast<Unit>(asciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When every compared unit is equal, the shorter name sorts first, so "AB" against "abc" gives
    // -1.
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

} // namespace

QString AsciiUpper(QString Text)
{
    for (QChar& c : Text)
        c = QChar(asciiUpper(c.unicode()));
    return Text;
}

int CompareNames(QStringView A, QStringView B)
{
    return compareFolded(A.utf16(), static_cast<std::size_t>(A.size()), B.utf16(), static_cast<std::size_t>(B.size()));
}

int CompareNames(std::string_view A, std::string_view B)
{
    return compareFolded(A.data(), A.size(), B.data(), B.size());
}
