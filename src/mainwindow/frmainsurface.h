#pragma once
// The edit-DMX surface of the main window as a state stores it: the programs,
// the main output processor, the main pad and the faders and selection of the
// panels that show them.

#include "mainwindow/statecapture.h"

#include <QObject>

#include <functional>

class TEngine;
class TFixtureArea;
class TOutputPanel;
class TPadPanel;
class TProgramsPanel;
class TShow;

class TMainSurface : public QObject, public TStateSurface {
    Q_OBJECT
public:
    TMainSurface(TShow& Show, TEngine& Engine, TFixtureArea& Fixtures, TOutputPanel& Output,
                 TProgramsPanel& ProgramsPanel, TPadPanel& PadPanel);

    // The views a restore refreshes that belong to other areas; no-ops until connected.
    std::function<void()> RefreshLedFramesList;
    std::function<void()> RefreshFixResetMenu;
    // The LED frames' placement into a state and back; nothing until connected.
    std::function<void(TState&)> CaptureLedFrames;
    std::function<void(const TState&)> RestoreLedFrames;

    TPrograms& Programs() override;
    TProcessOutput& Output() override;
    QStringList SelectedDevices() const override;
    void BeginSelection() override;
    void SelectDevice(const QString& Name) override;
    void EndSelection() override;
    std::int32_t FaderPosition(TSurfaceFader Fader) const override;
    std::int32_t SetFaderPosition(TSurfaceFader Fader, std::int32_t Position) override;
    void SavePad(TState& S) const override;
    void LoadPad(const TState& S) override;
    void LoadPadPlay(const TState& S) override;
    void SaveLedFrames(TState& S) override;
    void LoadLedFrames(const TState& S) override;
    void AfterRestore() override;

signals:
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();

private:
    TShow& show_;
    TEngine& engine_;
    TFixtureArea& fixtures_;
    TOutputPanel& output_;
    TProgramsPanel& programs_;
    TPadPanel& padPanel_;
    bool holding_ = false;
};
