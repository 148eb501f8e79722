#include "editors/frshowsetupwizardduplicatescene.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmShowSetUpWizardDuplicateScene::TfrmShowSetUpWizardDuplicateScene(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpWizardDuplicateScene"));
    lbCopyScenes = new QLabel(this);
    lbCopyScenes->setObjectName(QStringLiteral("lbCopyScenes"));
    lbCopyScenes->setTextFormat(Qt::PlainText);
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    btOK = new QPushButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setEnabled(false);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbCopyScenes);
    main->addWidget(lst, 1);
    main->addLayout(buttons);
    resize(360, 420);

    setWindowTitle(LBtWizardDuplicateScenes);
    btOK->setText(LOk);
    btCancel->setText(LCancel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpWizardDuplicateScene::lstClick);
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TfrmShowSetUpWizardDuplicateScene::Load(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name)
{
    show_ = &Show;
    library_ = SceneLibrary;
    source_ = Name;
    {
        const QSignalBlocker block(lst);
        lst->clear();
        if (!GetDevice(Show.Devices, Name))
            return false;
        lbCopyScenes->setText(QString(LCopyScenesTo).replace(QLatin1Char('%'), Name));
        for (const QString& name : DuplicateSceneCandidates(Show.Devices, Name)) {
            auto* item = new QListWidgetItem(name, lst);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    lstClick();
    return true;
}

void TfrmShowSetUpWizardDuplicateScene::DuplicateScene(TShow& Show, TTamorinProgram* SceneLibrary,
                                                       const QString& Name)
{
    if (!Load(Show, SceneLibrary, Name))
        return;
    if (ExecModal(*this) == mrOk)
        Apply();
}

QStringList TfrmShowSetUpWizardDuplicateScene::CheckedNames() const
{
    QStringList names;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->checkState() == Qt::Checked)
            names << lst->item(i)->text();
    return names;
}

void TfrmShowSetUpWizardDuplicateScene::Apply()
{
    const TDevice* source = show_ ? GetDevice(show_->Devices, source_) : nullptr;
    if (!source)
        return;
    const TWizardCounts counts = WizardDuplicateScenes(*show_, library_, *source, CheckedNames());
    PMsg(WizardDuplicateScenesMessage(counts));
}

void TfrmShowSetUpWizardDuplicateScene::lstClick() { btOK->setEnabled(!CheckedNames().isEmpty()); }
