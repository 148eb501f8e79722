// The copy-properties dialog and the two show-setup wizards driven through their
// widgets, as the show setup opens them on a fixture.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "editors/frshowsetupcopyproperties.h"
#include "editors/frshowsetupwizardchangechannel.h"
#include "editors/frshowsetupwizardduplicatescene.h"
#include "show/showfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Each test builds a show by hand and answers every modal dialog through a callback queued on the
// test reporter, which runs while the form is open and returns the dialog's result.
class WizardDialogs : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // Loads the language strings before any form is built, so window titles and labels can be
        // compared with the L constants and the translated texts below.
        PConfigLanguage();
        // Installed before any form opens, so the dialogs shown by CopyProperties, ChangeChannel
        // and DuplicateScene reach the queued callbacks instead of blocking.
        reporter = &InstallTestReporter();
    }
    TDevice& add(const char* name, const char* model, int start, int count)
    {
        // The show owns each fixture through a unique_ptr, so the returned reference stays valid
        // when later calls to add grow the vector.
        auto d = std::make_unique<TDevice>();
        d->DeviceName = q(name);
        d->Manufacturer = q("Acme");
        d->Model = q(model);
        d->StartChannel = start;
        d->ChannelCount = count;
        show.Devices.push_back(std::move(d));
        return *show.Devices.back();
    }
    // One program of two scenes with values on the first fixture's channels.
    TTamorinScene& sceneWithValues(int first, int n)
    {
        // The first scene stays empty and only the second gets values, so a program with two
        // scenes is there for the wizards to walk.
        TTamorinProgram* p = show.Programs.Add(q("P"));
        p->AddScene(std::make_unique<TTamorinScene>());
        TTamorinScene* s = p->AddScene(std::make_unique<TTamorinScene>());
        // Values run from 10 upward, e.g. first 3000 and n 16 put 10 to 25 on channels 3000 to
        // 3015; the checks at channels 101 and 116 rely on these numbers.
        for (int i = 0; i < n; ++i)
            s->Channel.Edit()[first + i] = static_cast<std::uint8_t>(10 + i);
        return *s;
    }
    // Returns item texts in list order; when states is given it must hold lst->count() entries,
    // and the callers pass arrays of two to match the two expected items.
    static QStringList items(const QListWidget* lst, Qt::CheckState* states = nullptr)
    {
        QStringList out;
        for (int i = 0; i < lst->count(); ++i) {
            out << lst->item(i)->text();
            if (states)
                states[i] = lst->item(i)->checkState();
        }
        return out;
    }
    // Ticks or unticks an item from the keyboard, as the operator would.
    static void toggle(QListWidget* lst, int row)
    {
        // Current row and focus are set first so the Space key lands on that item and toggles its
        // check box.
        lst->setCurrentRow(row);
        lst->setFocus();
        QTest::keyClick(lst, Qt::Key_Space);
    }

    TShow show;
    TTestReporter* reporter = nullptr;
};

TEST_F(WizardDialogs, CopyPropertiesDialog)
{
    TDevice& a = add("A", "Spot", 1, 16);
    // A gets one gobo parameter so the copy can be seen on B afterwards.
    a.GoboI.AddParameterValue(q("Dots"), 0, 9, 0);
    TDevice& b = add("B", "Spot", 17, 8);
    TDevice& c = add("C", "Wash", 40, 6);
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmShowSetUpCopyProperties&>(d);
        EXPECT_EQ(form.windowTitle(), LCopyProperties);
        EXPECT_EQ(form.lbCopyProperties->text(), q("Copy properties of A to:"));
        Qt::CheckState states[2];
        EXPECT_EQ(items(form.lst, states), (QStringList{q("B"), q("C")}));
        // B has A's model and starts ticked; C is another model and starts unticked.
        EXPECT_EQ(states[0], Qt::Checked);
        EXPECT_EQ(states[1], Qt::Unchecked);
        EXPECT_TRUE(form.btOK->isEnabled());
        toggle(form.lst, 0);
        // With B unticked no target is left, so OK is disabled.
        EXPECT_FALSE(form.btOK->isEnabled()); // nothing checked
        toggle(form.lst, 0);
        EXPECT_TRUE(form.btOK->isEnabled());
        QTest::mouseClick(form.btOK, Qt::LeftButton);
        return d.result();
    });
    TfrmShowSetUpCopyProperties form;
    form.CopyProperties(show, q("A"));
    // B takes A's channel count and gobo parameter but keeps its own start channel; C was unticked
    // and keeps its count.
    EXPECT_EQ(b.ChannelCount, 16);
    EXPECT_EQ(b.StartChannel, 17);
    EXPECT_EQ(b.GoboI.ParametersValues.size(), 1u);
    EXPECT_EQ(c.ChannelCount, 6);
    EXPECT_TRUE(show.Modified);

    // No such fixture: nothing is shown.
    TfrmShowSetUpCopyProperties none;
    // No callback is queued for this call, and the reporter still has only the one dialog from the
    // first call.
    none.CopyProperties(show, q("Nobody"));
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
}

TEST_F(WizardDialogs, ChangeChannelWizard)
{
    // A 16-channel fixture at 3000 covers channels 3000 to 3015.
    add("Spot", "Spot", 3000, 16);
    TTamorinScene& scene = sceneWithValues(3000, 16);
    TTamorinProgram library;
    TTamorinScene* look = library.AddScene(std::make_unique<TTamorinScene>());
    look->LibName = q("Look");
    // A library scene with a value on the fixture's first channel, checked later at the new place.
    look->Channel.Edit()[3000] = 99;
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmShowSetupWizardChangeChannel&>(d);
        EXPECT_EQ(form.windowTitle(), LBtWizardChangeChannel);
        EXPECT_EQ(form.lbStartChannel->text().remove(QLatin1Char('&')), q("Current channel"));
        EXPECT_EQ(form.edDeviceName->text(), q("Spot"));
        EXPECT_TRUE(form.edDeviceName->isReadOnly());
        EXPECT_EQ(form.edStartChannel->value(), 3000);
        EXPECT_EQ(form.edChannel->value(), 3000);
        // 4081 plus the 15 further channels reaches 4096, so a 16-channel fixture cannot be moved
        // past the last channel.
        EXPECT_EQ(form.edChannel->maximum(), 4081);
        // OK stays disabled while the new channel equals the current start.
        EXPECT_FALSE(form.btOK->isEnabled());
        form.edChannel->selectAll();
        QTest::keyClicks(form.edChannel, q("9999"));
        // 9999 is above the maximum, so the spin box refuses the fourth digit and keeps 999.
        EXPECT_EQ(form.edChannel->value(), 999); // no fourth digit fits below 4081
        form.edChannel->selectAll();
        QTest::keyClicks(form.edChannel, q("101"));
        EXPECT_TRUE(form.btOK->isEnabled());
        QTest::mouseClick(form.btOK, Qt::LeftButton);
        return d.result();
    });
    TfrmShowSetupWizardChangeChannel form;
    form.ChangeChannel(show, &library, q("Spot"));
    // Moving from 3000 to 101 shifts the scene values, so 10 to 25 now sit on 101 to 116 and the
    // old channels read 0.
    EXPECT_EQ(show.Devices[0]->StartChannel, 101);
    EXPECT_EQ(scene.Channel[101], 10);
    EXPECT_EQ(scene.Channel[116], 25);
    EXPECT_EQ(scene.Channel[3000], 0);
    // The library scene moves with the fixture as well.
    EXPECT_EQ(look->Channel[101], 99);
    EXPECT_EQ(reporter->Messages(),
              QStringList{q("Change channel wizard: changed 2 scenes, 0 groups and 0 states.")});

    // Cancel changes nothing and says nothing.
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmShowSetupWizardChangeChannel&>(d);
        form.edChannel->setValue(1);
        QTest::mouseClick(form.btCancel, Qt::LeftButton);
        return d.result();
    });
    TfrmShowSetupWizardChangeChannel again;
    again.ChangeChannel(show, &library, q("Spot"));
    EXPECT_EQ(show.Devices[0]->StartChannel, 101);
    // Cancel adds no message, so the count stays at the one from the accepted run.
    EXPECT_EQ(reporter->Messages().size(), 1);
}

TEST_F(WizardDialogs, DuplicateScenesWizard)
{
    // A and C are different models, so A has no other fixture of its model yet.
    add("A", "Spot", 1, 4);
    add("C", "Wash", 20, 4);
    TTamorinScene& scene = sceneWithValues(1, 4);

    // No other fixture of the model: an empty list, OK disabled, Cancel says nothing.
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmShowSetUpWizardDuplicateScene&>(d);
        EXPECT_EQ(form.lst->count(), 0);
        EXPECT_FALSE(form.btOK->isEnabled());
        QTest::mouseClick(form.btCancel, Qt::LeftButton);
        return d.result();
    });
    {
        TfrmShowSetUpWizardDuplicateScene form;
        form.DuplicateScene(show, nullptr, q("A"));
    }
    EXPECT_TRUE(reporter->Messages().isEmpty());
    EXPECT_FALSE(show.Modified);

    // B and D share A's model; both are listed and ticked by default, and C is not listed.
    add("B", "Spot", 11, 4);
    add("D", "Spot", 31, 4);
    reporter->QueueDialog([](QDialog& d) {
        auto& form = static_cast<TfrmShowSetUpWizardDuplicateScene&>(d);
        EXPECT_EQ(form.windowTitle(), LBtWizardDuplicateScenes);
        EXPECT_EQ(form.lbCopyScenes->text(), q("Duplicate scenes of A to:"));
        Qt::CheckState states[2];
        EXPECT_EQ(items(form.lst, states), (QStringList{q("B"), q("D")}));
        EXPECT_EQ(states[0], Qt::Checked);
        EXPECT_EQ(states[1], Qt::Checked);
        EXPECT_TRUE(form.btOK->isEnabled());
        QTest::mouseClick(form.btOK, Qt::LeftButton);
        return d.result();
    });
    TfrmShowSetUpWizardDuplicateScene form;
    form.DuplicateScene(show, nullptr, q("A"));
    // A's values 10 to 13 on channels 1 to 4 reach B at 11 to 14 and D at 31 to 34, while C's 20
    // to 23 stay 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scene.Channel[11 + i], 10 + i);
        EXPECT_EQ(scene.Channel[31 + i], 10 + i);
        EXPECT_EQ(scene.Channel[20 + i], 0);
    }
    EXPECT_EQ(reporter->Messages(),
              QStringList{q("Duplicate channel wizard: changed 2 fixtures, 2 scenes, 0 groups and 0 states.")});
    EXPECT_TRUE(show.Modified);
}

} // namespace
