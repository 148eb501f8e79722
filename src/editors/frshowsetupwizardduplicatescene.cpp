#include "editors/frshowsetupwizardduplicatescene.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

TfrmShowSetUpWizardDuplicateScene::TfrmShowSetUpWizardDuplicateScene(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpWizardDuplicateScene"));
    lbCopyScenes = NewNamed<QLabel>(this, "lbCopyScenes");
    lbCopyScenes->setTextFormat(Qt::PlainText);
    lst = NewNamed<QListWidget>(this, "lst");
    std::tie(btOK, btCancel) = NewOkCancel(this, "btOK");
    btOK->setEnabled(false);

    auto* buttons = NewButtonRow({}, {btOK, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbCopyScenes);
    main->addWidget(lst, 1);
    main->addLayout(buttons);
    resize(360, 420);

    setWindowTitle(LBtWizardDuplicateScenes);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpWizardDuplicateScene::lstClick);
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
        for (const QString& name : DuplicateSceneCandidates(Show.Devices, Name))
            AddCheckItem(lst, name, true);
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
    return TickedItems(lst);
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
