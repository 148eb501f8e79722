#pragma once
// The channel patch profile editor: adds and removes the show's patch profiles and
// the patches of the profile shown. Every change goes straight into the profiles
// given; there is no cancel.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;
class TPatchListModel;
class TchannelPatchProfile;
class TchannelPatchProfiles;

class TfrmPatches : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPatches(QWidget* parent = nullptr);

    // Shows channel 1's description, fills the selector from Profiles (not owned)
    // with its first entry shown and its patches listed, and shows the editor modally.
    void EditChannelPatchProfiles(TchannelPatchProfiles& Profiles);
    // EditChannelPatchProfiles without showing the window.
    void Load(TchannelPatchProfiles& Profiles);
    // The profile of the selector's entry, or none.
    TchannelPatchProfile* GetSelectedProfile() const;

    QLabel* lbPatchProfile;
    QComboBox* cbProfiles;
    QPushButton* btAddPatchProfile;
    QPushButton* btRemovePatchProfile;
    QTreeView* lstPatch;
    QLabel* lbOriginChannel;
    QSpinBox* edOriginChannel;
    QLabel* lbDestChannel;
    QSpinBox* edDestChannel;
    QLabel* lbChannelDescription;
    QLineEdit* edChannelDescription;
    QPushButton* btAddPatch;
    QPushButton* btRemovePatch;
    QPushButton* btOk;

    void btAddPatchClick();
    void btRemovePatchClick();
    void btAddPatchProfileClick();
    void btRemovePatchProfileClick();

private:
    void RefreshChannelPatchProfilesList();
    void RefreshChannelPatchList();
    void edOriginChannelChange(int Value);

    TchannelPatchProfiles* WProfiles = nullptr;
    TPatchListModel* model_;
};
