/*
 * Browses the fixture library, lists models under their manufacturers with an icon preview, and
 * records what the operator chose: a library file, another fixture file, or a text source. The
 * tree holds only display texts and each model's file number, which indexes L for the file name
 * and ImageArray for the icon. Import scans first and then shows the dialog; the fields write
 * straight into Qtd, Channel and Prefix as they change. ImportFixtureIntoShow reads that choice
 * and, for a text source, runs the text dialog before importing into the show.
 */
#include "editors/frimportfixture.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/frimporttextfile.h"
#include "show/dmxcolors.h"
#include "show/showfile.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmImportFixture::TfrmImportFixture(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportFixture"));
    tree = NewNamed<QTreeWidget>(this, "tree");
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    imgFixture = NewNamed<QLabel>(this, "imgFixture");
    imgFixture->setFixedSize(ICON_SIZE + 2, ICON_SIZE + 2);
    imgFixture->setAlignment(Qt::AlignCenter);
    lbQtd = NewNamed<QLabel>(this, "lbQtd");
    edQtd = NewNamed<QSpinBox>(this, "edQtd");
    edQtd->setRange(1, MAX_IMPORT_COUNT);
    edQtd->setValue(1);
    lbPrefix = NewNamed<QLabel>(this, "lbPrefix");
    edPrefix = NewNamed<QLineEdit>(this, "edPrefix");
    edPrefix->setText(DEFAULT_IMPORT_PREFIX);
    lbStartChannel = NewNamed<QLabel>(this, "lbStartChannel");
    edChannel = NewNamed<QSpinBox>(this, "edChannel");
    edChannel->setRange(1, MAX_IMPORT_START_CHANNEL);
    edChannel->setValue(1);
    btFile = NewDialogButton(this, "btFile");
    btAvolites = NewDialogButton(this, "btAvolites");
    btRegia = NewDialogButton(this, "btRegia");
    btOk = NewDialogButton(this, "btOk");
    btOk->setDefault(true);
    // OK stays disabled until treeChange finds a model entry selected.
    btOk->setEnabled(false);
    btCancel = NewDialogButton(this, "btCancel");

    auto* fields = new QGridLayout;
    fields->addWidget(lbQtd, 0, 0);
    fields->addWidget(edQtd, 0, 1);
    fields->addWidget(lbPrefix, 1, 0);
    fields->addWidget(edPrefix, 1, 1);
    fields->addWidget(lbStartChannel, 2, 0);
    fields->addWidget(edChannel, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(imgFixture);
    side->addLayout(fields);
    side->addStretch();
    side->addWidget(btFile);
    side->addWidget(btAvolites);
    side->addWidget(btRegia);
    auto* top = new QHBoxLayout;
    top->addWidget(tree, 1);
    top->addLayout(side);
    auto* buttons = NewButtonRow({}, {btOk, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    setMinimumSize(574, 384);

    setWindowTitle(LImportFixture);
    btOk->setText(LOk);
    btCancel->setText(LCancel);
    lbQtd->setText(LQtd);
    btFile->setText(LImportFromFile);
    btAvolites->setText(LImportAvolites);
    btRegia->setText(LImportRegia);
    lbPrefix->setText(LPrefix);
    lbStartChannel->setText(LStartChannel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { treeChange(); });
    // A click is listened to as well as a current-item change, so clicking the item already
    // current still refreshes the preview and OK.
    connect(tree, &QTreeWidget::itemClicked, this, [this] { treeChange(); });
    connect(edQtd, &QSpinBox::valueChanged, this, [this](int v) { Qtd = v; });
    connect(edChannel, &QSpinBox::valueChanged, this, [this](int v) { Channel = v; });
    connect(edPrefix, &QLineEdit::textChanged, this, [this](const QString& t) { Prefix = t; });
    connect(btOk, &QPushButton::clicked, this, &TfrmImportFixture::btOkClick);
    connect(btFile, &QPushButton::clicked, this, &TfrmImportFixture::btFileClick);
    connect(btAvolites, &QPushButton::clicked, this, &TfrmImportFixture::btAvolitesClick);
    connect(btRegia, &QPushButton::clicked, this, &TfrmImportFixture::btRegiaClick);
    // Cancel closes with mrCancel, so Import returns false.
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TfrmImportFixture::EntryNumber(const QTreeWidgetItem* Item)
{
    // Manufacturer items are top-level and have no parent; only the model items below them carry a
    // number in Qt::UserRole.
    if (!Item || !Item->parent())
        return -1;
    return Item->data(0, Qt::UserRole).toInt();
}

void TfrmImportFixture::SearchFolderForFixtures()
{
    // Must be matched by the restoreOverrideCursor at the end, as override cursors stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TFixtureLibrary library = ::SearchFolderForFixtures(FixtureLibraryFolder());
    L = library.Files;
    ImageArray = library.ImageArray;
    // Clearing removes the current item, so the treeChange call below disables OK and blanks the
    // preview until a model is picked again.
    tree->clear();
    for (const TLibraryGroup& group : library.Groups) {
        // Texts from files are shown as they are: a tree item never reads markup.
        auto* maker = new QTreeWidgetItem(tree, QStringList{group.Manufacturer});
        for (const TLibraryEntry& entry : group.Entries) {
            auto* model = new QTreeWidgetItem(maker, QStringList{entry.Text()});
            model->setData(0, Qt::UserRole, entry.Number);
        }
    }
    tree->expandAll();
    treeChange();
    QApplication::restoreOverrideCursor();
}

bool TfrmImportFixture::Import()
{
    SearchFolderForFixtures();
    return ExecModal(*this) == mrOk;
}

void TfrmImportFixture::treeChange()
{
    imgFixture->clear();
    // Reset first, so a manufacturer or no selection leaves OK disabled and the preview blank.
    btOk->setEnabled(false);
    const int n = EntryNumber(tree->currentItem());
    if (n < 0)
        return;
    btOk->setEnabled(true);
    // A number beyond ImageArray still enables OK; only the preview stays empty.
    if (n < ImageArray.size())
        imgFixture->setPixmap(QPixmap::fromImage(TamorinImageToImage(ImageArray.at(n))));
}

void TfrmImportFixture::btOkClick()
{
    // A prefix that Clear reduces to nothing is put back to the default, so imported names always
    // get a prefix.
    if (Clear(edPrefix->text()).isEmpty())
        edPrefix->setText(DEFAULT_IMPORT_PREFIX);
    Prefix = edPrefix->text();
    FileType = ftKorvane;
    const int n = EntryNumber(tree->currentItem());
    // With no model selected or a number past L the dialog stays open; Prefix and FileType are
    // already updated.
    if (n < 0 || n >= L.size())
        return;
    FileName = L.at(n);
    done(mrOk);
}

void TfrmImportFixture::btFileClick()
{
    TFileQuestion question;
    question.Caption = LImportFromFile;
    question.InitialDir = FixtureLibraryFolder();
    question.Filter = FIXTURE_FILE_FILTER + LAllFiles;
    question.MustExist = true;
    const QString chosen = AskOpenFileName(question);
    if (chosen.isEmpty())
        return;
    // Qtd, Channel and Prefix keep whatever the fields hold, as for a library choice.
    FileName = chosen;
    FileType = ftKorvane;
    done(mrOk);
}

void TfrmImportFixture::btAvolitesClick()
{
    // No file is named here; the text dialog that ImportFixtureIntoShow shows next supplies the
    // fixture text.
    FileType = ftAvolites;
    done(mrOk);
}

void TfrmImportFixture::btRegiaClick()
{
    FileType = ftRegia;
    done(mrOk);
}

std::int32_t ImportFixtureIntoShow(TShow& Show, QWidget* Parent)
{
    TfrmImportFixture library(Parent);
    // Cancelling the library dialog adds nothing and reports 0.
    if (!library.Import())
        return 0;
    TImportSettings settings;
    settings.Qtd = library.Qtd;
    settings.Channel = library.Channel;
    settings.Prefix = library.Prefix;
    if (library.FileType == ftKorvane)
        return ImportFixtureFile(Show, library.FileName, settings);

    TfrmImportTextFile text(Parent);
    text.FileType = library.FileType;
    // Sets the caption and filter for the chosen type before the window opens; showEvent runs it
    // again on showing.
    text.Activate();
    if (ExecModal(text) != mrOk)
        return 0;
    return ImportFixtureText(Show, library.FileType, text.Text(), settings);
}
