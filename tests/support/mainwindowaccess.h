#pragma once
// The main window's and its panels' private parts as tests and benchmarks reach
// them: the program's own code goes through the panels' methods and signals.

#include "mainwindow/fixtureselection.h"
#include "mainwindow/frmain.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

// The main window and its panels keep their parts private; tests read and drive
// them through this.
struct TMainWindowTestAccess {
    static TfrmMainParts& Parts(TfrmMain& Window) { return Window; }
    template <class Panel>
    static typename Panel::TWidgets& Widgets(Panel& P)
    {
        return P;
    }
    // The fixtures a panel reads as selected, in place of the fixture area's.
    template <class Panel>
    static void SetSelection(Panel& P, const TFixtureSelection& Selection)
    {
        P.selection_ = &Selection;
    }
    template <class Panel>
    static const TFixtureSelection& Selection(const Panel& P)
    {
        return *P.selection_;
    }
};

// A selection a test sets by hand (Names), or another one (Of) whose look-ups
// the test watches.
class TTestSelection : public TFixtureSelection {
public:
    QStringList Names;
    const TFixtureSelection* Of = nullptr;
    std::function<TDevice*(const QString&)> OnGetDevice;
    std::function<std::vector<TDevice*>(const QStringList&)> OnGetDevices;

    QStringList SelectedDevicesList() const override { return Of ? Of->SelectedDevicesList() : Names; }
    int SelectedDevicesCount() const override
    {
        return Of ? Of->SelectedDevicesCount() : static_cast<int>(Names.size());
    }
    QString SelectedDeviceName(int Index) const override
    {
        return Of ? Of->SelectedDeviceName(Index) : Names.value(Index);
    }
    TDevice* GetDevice(const QString& Name) const override
    {
        if (OnGetDevice)
            return OnGetDevice(Name);
        return Of ? Of->GetDevice(Name) : nullptr;
    }
    std::vector<TDevice*> GetDevices(const QStringList& Names) const override
    {
        if (OnGetDevices)
            return OnGetDevices(Names);
        if (Of)
            return Of->GetDevices(Names);
        std::vector<TDevice*> found;
        for (const QString& name : Names)
            if (TDevice* d = GetDevice(name))
                found.push_back(d);
        return found;
    }
};

inline TfrmMainParts& Parts(TfrmMain& Window) { return TMainWindowTestAccess::Parts(Window); }
// A panel's widgets.
template <class Panel>
auto& Ui(Panel* P)
{
    return TMainWindowTestAccess::Widgets(*P);
}
template <class Panel>
    requires std::is_base_of_v<QWidget, Panel>
auto& Ui(Panel& P)
{
    return TMainWindowTestAccess::Widgets(P);
}
template <class Panel>
auto& Ui(const std::unique_ptr<Panel>& P)
{
    return TMainWindowTestAccess::Widgets(*P);
}

