#pragma once
// The fixture editor: name, maker and model, channels, type, roles, channel
// descriptions, LED-frame and 3D settings, the named value ranges of the fixture's
// wheels (tried live on the output as they are set) and its macros. Every change
// goes into the fixture at once; only the name waits until the editor closes.

#include "editors/fixtureeditormodel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TProcessOutput;

class TfrmFixtureEditor : public QDialog {
    Q_OBJECT
public:
    // Devices: the show's fixtures, against which the name is checked. Output: the
    // main output processor on which the value-range pages preview their values.
    // Library: the parameter library the value-range pages pick names from.
    // All stay with the caller and must outlive the editor.
    TfrmFixtureEditor(const TDeviceList& Devices, TProcessOutput& Output,
                      TParameterLibraries& Library = ParameterLibrary(), QWidget* parent = nullptr);

    // Loads the fixture and shows the editor modally; the modal result (mrOk only
    // through btOk). Device stays with the caller and is edited in place.
    int Setup(TDevice& Device);
    // Setup without showing: loads the controls, then stores them once.
    void Load(TDevice& Device);
    // Writes the controls back into the fixture, checks the name and shows the pages.
    void PSetValues();
    void RefreshChannelNamesList();
    void Refresh3DColorI();
    void RefreshList(TRangePage Page);
    void RefreshMacrosList();
    void RefreshMacroItemList();

    TDevice* WDevice = nullptr;
    QString WIName;
    bool WCanSetValues = false;
    bool FirstTime = true;

    QTabWidget* pg;
    QPushButton* btOk;

    // Basic page.
    QWidget* tbBasic;
    QLineEdit* edName;
    QLabel* lbNameError;
    QLineEdit* edManufacturer;
    QLineEdit* edModel;
    QSpinBox* edStartChannel;
    QSpinBox* edChannelCount;
    QComboBox* cbFixtureType;
    QCheckBox* ckOnlyFor3d;
    // The role rows, in the order of RoleRows().
    std::array<QCheckBox*, ROLE_ROW_COUNT> ckRole{};
    std::array<QSpinBox*, ROLE_ROW_COUNT> edRole{};
    QCheckBox* ckCMY;
    QCheckBox* ckRGB;
    QSpinBox* edC;
    QSpinBox* edM;
    QSpinBox* edY;
    QSpinBox* edBlackOutChannel;
    QSpinBox* edBlackOutValue;

    // Description page.
    QWidget* tbDescription;
    QTreeWidget* lvChannelDescription;
    QLineEdit* edChannelDescription;
    QPushButton* btAuto;

    // LED frame page.
    QWidget* tbLedFrame;
    QComboBox* cbColorMode;
    QSpinBox* edRowCount;
    QSpinBox* edColCount;
    QSpinBox* edLedStartChannel;
    std::array<QRadioButton*, 4> rbFillMode{};
    QCheckBox* ckLedFrameInvertHorizontal;
    QCheckBox* ckLedFrameInvertVertical;

    // Value-range pages, in the order of RangePages().
    struct TRangePageWidgets {
        QWidget* Page = nullptr;
        QTreeWidget* List = nullptr;
        QSpinBox* Min = nullptr;
        QSpinBox* Max = nullptr;
        QLabel* Picture = nullptr;
        QPushButton* Add = nullptr;
        QPushButton* Remove = nullptr;
    };
    std::array<TRangePageWidgets, RANGE_PAGE_COUNT> RangePage;
    QLabel* pnlColor; // on the Color I page: the selected range's 3D colour

    // Macro page.
    QWidget* tbMacro;
    QListWidget* lstMacros;
    QTreeWidget* lstMacro;
    QSpinBox* edMacroChannel;
    QSpinBox* edMacroValue;
    QPushButton* btAddMacro;
    QPushButton* btRemoveMacro;
    QPushButton* btAddMacroValue;
    QPushButton* btRemoveMacroValue;

    // 3D page: the panels stand one under the other from the top, as the type shows them.
    QWidget* tb3d;
    std::array<QFrame*, PANEL_3D_COUNT> pnl3d{}; // pnl3d1, pnl3d2, pnl3dstrobo, pnl3dlaser
    QSpinBox* ed3dPan;
    QSpinBox* ed3dTilt;
    QCheckBox* ckInvertPan3d;
    QCheckBox* ckInvertTilt3d;
    QLabel* pnl3dcolor2;
    QSpinBox* ed3dStrobeChannel;
    QSpinBox* ed3dStrobeCloseStart;
    QSpinBox* ed3dStrobeCloseEnd;
    QSpinBox* ed3dStrobeStart;
    QSpinBox* ed3dStrobeEnd;
    QSpinBox* ed3dStrobeOpenStart;
    QSpinBox* ed3dStrobeOpenEnd;
    QComboBox* cbLaserType;

    // Handlers.
    void edNameChange();
    void cbFixtureTypeChange();
    void pgChange();
    void lvChannelDescriptionClick();
    void edChannelDescriptionChange();
    void btAutoClick();
    void pnlColorClick();
    void pnl3dcolor2Click();
    void AddParameter(TRangePage Page);
    void RemoveParameter(TRangePage Page);
    void SelectParameter(TRangePage Page);
    void SpinChange(TRangePage Page, bool IsMin);
    void btAddMacroClick();
    void btRemoveMacroClick();
    void lstMacrosClick();
    void btAddMacroValueClick();
    void btRemoveMacroValueClick();
    void lstMacroClick();
    void edMacroValueChange();

    // Runs however the editor closes: stores the controls and, when it is accepted, the name.
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBasicPage();
    QWidget* buildDescriptionPage();
    QWidget* buildLedFramePage();
    QWidget* buildRangePage(TRangePage Page);
    QWidget* buildMacroPage();
    QWidget* buildPage3D();
    void setTexts();
    // The selected row of a page's list, -1 when none.
    int selectedRow(TRangePage Page) const;
    TMacro* selectedMacro() const;
    void paintColor(QLabel* panel, TColor color, bool blackText);

    const TDeviceList& devices_;
    TProcessOutput& output_;
    TParameterLibraries& library_;
};
