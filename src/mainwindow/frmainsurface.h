#pragma once
// The edit-DMX surface of the main window as a state stores it: the programs,
// the main output processor, the main pad and the faders and selection of the
// panels that show them.

#include "mainwindow/statecapture.h"

#include <QObject>

#include <functional>

class TEngine;
class TFixReset;
class TFixtureArea;
class TLedPage;
class TOutputPanel;
class TPadPanel;
class TProgramsPanel;
class TShow;

class TMainSurface : public QObject, public TStateSurface {
    Q_OBJECT
public:
    // Led: the LED frames' placement a state keeps; FixReset: its menu follows a restore.
    TMainSurface(TShow& Show, TEngine& Engine, TFixtureArea& Fixtures, TOutputPanel& Output,
                 TProgramsPanel& ProgramsPanel, TPadPanel& PadPanel, TLedPage& Led, TFixReset& FixReset);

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
    TLedPage& led_;
    TFixReset& fixReset_;
    bool holding_ = false;
};
