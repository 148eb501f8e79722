#pragma once
// The fixture library dialog: the library's fixtures by manufacturer with an icon
// preview, how many to import, their name prefix and start channel, and the other
// sources (a fixture file, an Avolites or Regia text). And the show setup's Import
// fixture command, which runs it and the text dialog and imports into the show.

#include "editors/fixturefiles.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TShow;

class TfrmImportFixture : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportFixture(QWidget* parent = nullptr);

    // Scans the library into the tree and shows the dialog modally; true when it
    // closed with OK, the choice then in Qtd, Channel, Prefix, FileType and FileName.
    bool Import();
    // The library scan into the tree (the first half of Import).
    void SearchFolderForFixtures();

    // The choice.
    QStringList L; // the library's files, by the number in each model entry
    std::int32_t Qtd = 1;
    std::int32_t Channel = 1;
    QString Prefix = DEFAULT_IMPORT_PREFIX;
    TFileType FileType = ftKorvane;
    QString FileName;
    QStringList ImageArray; // the icon text of each library file, by its number

    QTreeWidget* tree;
    QLabel* imgFixture;
    QLabel* lbQtd;
    QSpinBox* edQtd;
    QLabel* lbPrefix;
    QLineEdit* edPrefix;
    QLabel* lbStartChannel;
    QSpinBox* edChannel;
    QPushButton* btFile;
    QPushButton* btAvolites;
    QPushButton* btRegia;
    QPushButton* btOk;
    QPushButton* btCancel;

    // The library file number of a model entry; -1 for a manufacturer entry or none.
    static int EntryNumber(const QTreeWidgetItem* Item);

    void btOkClick();
    void btFileClick();
    void btAvolitesClick();
    void btRegiaClick();

private:
    void treeChange();
};

// The show setup's Import fixture: the library dialog, then for a text source the
// text dialog, then the import into the show (PErr on failures). Returns the number
// of fixtures added; the caller rebuilds its list when it is not 0.
std::int32_t ImportFixtureIntoShow(TShow& Show, QWidget* Parent = nullptr);
