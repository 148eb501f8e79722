#pragma once
// What the signal panel and the toolbar's interface strip compute, apart from
// their widgets: which entry a table drop-down shows after a refill, where the
// three page buttons sit, and where the interface strip's controls go.

#include <QString>
#include <QStringList>

#include <optional>

// A drop-down refilled: "none" first, then the names in list order.
struct TTableChoice {
    QStringList Items;
    int Index = 0;
    // The active table's name is not among the names: it is to be made inactive.
    bool DropActive = false;
};
// ActiveName: the active table's name, or none when no table is active. The first
// name equal to it (ASCII letters folded) is selected; "none" itself is never
// taken for a table.
TTableChoice TableChoice(const QString& NoneText, const QStringList& Names, const std::optional<QString>& ActiveName);

// The page buttons over a panel of Height: tops and heights, in page order.
struct TPageButtonRow {
    int Top = 0;
    int Height = 0;
};
struct TPageButtonRows {
    TPageButtonRow Output, Input, Tables;
};
TPageButtonRows PageButtonRows(int Height);

// The interface strip, placed from the right edge of a panel Width wide: the
// status light (only while interfaces are configured), then the hardware setup,
// stand-alone copy and fixture reset buttons leftwards.
struct TInterfaceStripPlace {
    int StatusLeft = 0;
    int InterfacesLeft = 0;
    int CopySALeft = 0;
    int FixResetLeft = 0;
};
TInterfaceStripPlace InterfaceStripPlace(int Width, bool StatusVisible, int StatusWidth, int InterfacesWidth,
                                         int CopySAWidth, int FixResetWidth);
