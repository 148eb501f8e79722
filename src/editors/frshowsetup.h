#pragma once
// The show setup: the show's fixture list with icons, maker/model, start channel
// and channel count, and the commands that build it (new, edit, remove, duplicate,
// copy properties, change icon, the two wizards, import and export), with the start
// channel of the selected fixture and a DIP-switch picture of it. Every command
// acts on the show at once; there is no cancel.

#include "show/classdevice.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TProcessOutput;
class TShow;
class TTamorinProgram;

// A bank of nine address switches showing Value mod 512: switch 1 (leftmost)
// carries weight 1, switch 9 weight 256.
class TDipSwitch : public QWidget {
    Q_OBJECT
public:
    explicit TDipSwitch(QWidget* parent = nullptr);

    std::uint16_t Value() const { return FValue; }
    // Repaints only when the value changes.
    void SetValue(std::uint16_t Value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint16_t FValue = 1;
};

class TfrmShowSetUp : public QDialog {
    Q_OBJECT
public:
    // Show: the show whose fixtures are listed and edited. Output: the main output
    // processor the fixture editor previews on. SceneLibrary: the scene library the
    // wizards move channels in too (may be none). All stay with the caller.
    TfrmShowSetUp(TShow& Show, TProcessOutput& Output, TTamorinProgram* SceneLibrary = nullptr,
                  QWidget* parent = nullptr);
    ~TfrmShowSetUp() override;

    // What the dialog asks of the main window; each does nothing until connected.
    // The fixture panel rebuilt from the show's fixtures.
    std::function<void()> RefreshDeviceList;
    // A fixture was renamed: the live LED frame of that name follows it.
    std::function<void(const QString& OldName, const QString& NewName)> RenameLedFrame;

    // Shows the dialog modally; returns when it is closed.
    void Setup();
    // Setup's first step: the list built, nothing selected.
    void Load();
    // Rebuilds the rows and their icons from the show's fixtures; no row is
    // selected after, and the buttons keep their state.
    void RefreshList();
    // A fixture name no fixture of the show bears, made from Base.
    QString NewName(const QString& Base) const;

    QTreeWidget* lst;
    // The icons of the rows, by row.
    QList<QImage> imgDevice;
    QLabel* imgSelDevice;
    QLabel* lbChannel;
    QSpinBox* edChannel;
    TDipSwitch* Dip;
    QPushButton* btNewFixture;
    QPushButton* btEditFixture;
    QPushButton* btRemoveFixture;
    QPushButton* btDuplicateFixture;
    QPushButton* btCopyProperties;
    QPushButton* btChangeImage;
    QPushButton* btWizardChangeChannel;
    QPushButton* btWizardDuplicateScenes;
    QPushButton* btImportFixture;
    QPushButton* btExportFixture;
    QPushButton* btOk;

    // False while the dialog itself loads edChannel, so the load is not written back.
    bool WCanChangeUniverseChannelValue = true;

    // The selected row's fixture; nullptr when no row is selected.
    TDevice* SelectedDevice() const;

    void lstClick();
    void edUniverseChange(int Value);
    void btNewFixtureClick();
    void btEditFixtureClick();
    void btRemoveFixtureClick();
    void btDuplicateFixtureClick();
    void btCopyPropertiesClick();
    void btChangeImageClick();
    void btWizardChangeChannelClick();
    void btWizardDuplicateScenesClick();
    void btImportFixtureClick();
    void btExportFixtureClick();

private:
    int selectedRow() const;
    void refreshDeviceList();

    // The decoded icon of an icon text, kept for the icons the list shows.
    struct TRowIcon {
        QImage Image;
        QIcon Icon;
    };
    QHash<QString, TRowIcon> icons_;
    TShow& show_;
    TProcessOutput& output_;
    TTamorinProgram* sceneLibrary_;
    // Removed fixtures live on until the dialog goes, so nothing that still held
    // one while the window's timers ran can reach freed memory.
    std::vector<std::unique_ptr<TDevice>> removed_;
};
