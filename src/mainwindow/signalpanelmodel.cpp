/*
 * Pure arithmetic and list building for the signal panel; each function returns a plain struct the
 * widgets apply.
 */
#include "mainwindow/signalpanelmodel.h"

namespace {

bool sameAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    // Only a..z are raised; every other character, accented letters included, must match exactly.
    auto up = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i]))
            return false;
    return true;
}

} // namespace

TTableChoice TableChoice(const QString& NoneText, const QStringList& Names, const std::optional<QString>& ActiveName)
{
    TTableChoice choice;
    choice.Items.reserve(Names.size() + 1);
    choice.Items << NoneText << Names;
    if (!ActiveName)
        return choice;
    for (qsizetype i = 0; i < Names.size(); ++i)
        if (sameAsciiCase(Names[i], *ActiveName)) {
            // Item 0 is NoneText, so the name at i sits at i + 1: Names {"A", "B"} with ActiveName
            // "b" gives Index 2.
            choice.Index = int(i) + 1;
            return choice;
        }
    choice.DropActive = true;
    return choice;
}

TPageButtonRows PageButtonRows(int Height)
{
    // Height 100 gives t = 33: rows at 0 (33 high), 34 (32 high) and 67 (32 high), with a
    // one-pixel gap above each of the lower two.
    const int t = Height / 3;
    TPageButtonRows r;
    r.Output = {0, t};
    r.Input = {t + 1, t - 1};
    r.Tables = {2 * t + 1, t - 1};
    return r;
}

TInterfaceStripPlace InterfaceStripPlace(int Width, bool StatusVisible, int StatusWidth, int InterfacesWidth,
                                         int CopySAWidth, int FixResetWidth)
{
    TInterfaceStripPlace p;
    int x = Width;
    if (StatusVisible) {
        x = x - StatusWidth - 4;
        p.StatusLeft = x;
    }
    // Without the status light the interfaces button sits flush with the right edge and StatusLeft
    // stays 0.
    p.InterfacesLeft = x - InterfacesWidth - (StatusVisible ? 4 : 0);
    p.CopySALeft = p.InterfacesLeft - CopySAWidth - 1;
    p.FixResetLeft = p.CopySALeft - FixResetWidth - 1;
    return p;
}
