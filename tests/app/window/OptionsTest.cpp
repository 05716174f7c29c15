// The preferences dialog on the real editor window: what it reads, what OK writes to which
// store, what Default and Cancel leave alone, and what the window takes over after OK.
#include "app/window/OptionsUI.h"
#include "EditorFixture.h"

#include "fileformat/requests/LoadFileDialog.h"
#include "gui/params/NurvoParam.h"
#include "gui/colour/colorButton.h"
#include "gpu/viewport/FastViewport.h"
#include "services/app/AppVars.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
namespace OptionsTestFile {

using Store = std::map<QString, QVariant>;

// Everything both stores hold, for comparisons before and after.
Store everything()
{
    // The prefixes keep the two stores apart: a key of the same name in both gives two entries
    // instead of one overwriting the other, so a value written to the wrong store shows up in the
    // comparison.
    Store all;
    auto app = AppInstance::store();
    for (const QString& key : app->allKeys())
        all[QStringLiteral("app/") + key] = app->value(key);
    // An empty application name makes QSettings open the organisation-wide settings and not those
    // of one application.
    const QSettings shared(QSettings::NativeFormat, QSettings::UserScope, Nurvo::AppVars::companyName(), QString());
    for (const QString& key : shared.allKeys())
        all[QStringLiteral("shared/") + key] = shared.value(key);
    return all;
}

// Empties the organisation-wide store, which the tests clear separately from the application's
// own. They do both before building the Editor, so that it starts on known contents; the sync
// writes the removal out at once.
void clearSharedStore()
{
    QSettings shared(QSettings::NativeFormat, QSettings::UserScope, Nurvo::AppVars::companyName(), QString());
    shared.clear();
    shared.sync();
}

// Opens the preferences through the window's own command and lets `work` act on the dialog
// while it runs; `work` ends it by a click on OK or Cancel.
void withPreferences(PluginUI& w, const std::function<void(OptionsUI&)>& work)
{
    bool seen = false;
    // Queued before showOption(), because that call blocks while the modal dialog runs: the timer
    // fires inside the dialog's own event loop. The captures by reference rely on this, as the
    // callback must have run before this function returns.
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog) {
            // Some other modal box is up instead. Closing it lets the blocked call return, and
            // since `seen` stays false the case fails with a message rather than hanging.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        work(*dialog);
        // Reached with the dialog still open when `work` did not end it, for instance after a
        // failed ASSERT, which leaves just the lambda. Rejecting ends the event loop so that
        // showOption() can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    w.showOption();
    EXPECT_TRUE(seen) << "the preferences dialog did not open";
}

// Has the signature withPreferences() expects of `work`, so it can be passed directly for an OK
// without any change.
void clickOk(OptionsUI& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }

TEST(OptionsTest, OpensWithTheDefaultsOfAnEmptyStoreAndOfferedChoices)
{
    AppInstance::resetStore();
    clearSharedStore();
    Editor editor;
    withPreferences(*editor.window, [](OptionsUI& d) {
        EXPECT_EQ(d.langCombo->currentData().toString(), nurvoApp()->currentLanguage);
        EXPECT_EQ(d.scaleCombo->currentData().toDouble(), 0.0);
        EXPECT_TRUE(d.btnZoomFit->isChecked());
        EXPECT_TRUE(d.btnMarchAnts->isChecked());
        EXPECT_FALSE(d.colorFrame->isEnabled()) << "colour and opacity greyed while marching ants";
        EXPECT_DOUBLE_EQ(d.sliderOpacity->doubleValue(), 0.6);
        EXPECT_EQ(d.strokeColor->GetButtonColor(), QColor(Qt::red));
        EXPECT_TRUE(d.btnHintRight->isChecked());
        EXPECT_EQ(d.sboxRecent->value(), 10);
        EXPECT_FALSE(d.chkSystemDlg->isChecked());
        EXPECT_TRUE(d.chkLockTopPanel->isChecked());
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));

        // setChecked() emits toggled but not clicked, so the frame has to follow the state of the
        // buttons, in both directions, and not a mouse click.
        d.btnFilledRed->setChecked(true);
        EXPECT_TRUE(d.colorFrame->isEnabled());
        d.btnMarchAnts->setChecked(true);
        EXPECT_FALSE(d.colorFrame->isEnabled());

        // The arrows step through 5 to 30 by fives and stop at both ends.
        QSpinBox& recent = *d.sboxRecent;
        recent.setValue(5);
        QList<int> offered{recent.value()};
        // Five steps lead from 5 to 30; the remaining two must repeat 30, which gives eight
        // entries with the starting value.
        for (int i = 0; i < 7; ++i) {
            recent.stepUp();
            offered << recent.value();
        }
        EXPECT_EQ(offered, (QList<int>{5, 10, 15, 20, 25, 30, 30, 30}));
        recent.setValue(5);
        recent.stepDown();
        EXPECT_EQ(recent.value(), 5);

        // Saving a pixmap does not create folders, so the path is made first. The picture is for
        // looking at; its result is not checked.
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        d.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/preferences.png"));
        d.reject();
    });
}

TEST(OptionsTest, DefaultThenCancelWritesNothingAndLeavesTheLanguageAlone)
{
    // Each value differs from what an empty store gives (25 against 10 recent files, left against
    // right hints, and so on), so Default has something visible to change on every one of them.
    AppInstance::resetStore({{QStringLiteral("InitZoom"), true},
                             {QStringLiteral("InitAnts"), false},
                             {QStringLiteral("FillColor"), QStringLiteral("#00ff00")},
                             {QStringLiteral("recentCount"), 25},
                             {QStringLiteral("showHints"), QStringLiteral("left")}});
    clearSharedStore();
    Editor editor;
    // Taken once the editor is up, so that anything its start writes is in both snapshots and
    // cannot be mistaken for a write by the dialog.
    const Store before = everything();
    withPreferences(*editor.window, [](OptionsUI& d) {
        EXPECT_TRUE(d.btnZoom100->isChecked());
        EXPECT_TRUE(d.btnFilledRed->isChecked());
        EXPECT_TRUE(d.btnHintLeft->isChecked());
        EXPECT_EQ(d.sboxRecent->value(), 25);
        // Index 1 where a second language is offered, else 0, so the index stays valid. Default
        // must keep this choice, unlike the system-dialog box ticked below, which it has to clear.
        const int language = d.langCombo->count() > 1 ? 1 : 0;
        d.langCombo->setCurrentIndex(language);
        d.chkSystemDlg->setChecked(true);
        QTest::mouseClick(d.btnReset, Qt::LeftButton);
        EXPECT_EQ(d.langCombo->currentIndex(), language);
        EXPECT_TRUE(d.btnZoomFit->isChecked());
        EXPECT_TRUE(d.btnMarchAnts->isChecked());
        EXPECT_FALSE(d.colorFrame->isEnabled());
        EXPECT_TRUE(d.btnHintRight->isChecked());
        EXPECT_EQ(d.sboxRecent->value(), 10);
        EXPECT_FALSE(d.chkSystemDlg->isChecked());
        EXPECT_EQ(d.scaleCombo->currentIndex(), 0);
        EXPECT_EQ(d.themeCombo->currentData().toString(), QStringLiteral("MidStyle"));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(everything(), before);
}

// Sets the controls inside the dialog, then reads the raw keys back through a store object
// obtained after OK, so the stored form is checked and not the dialog's own reading of it.
TEST(OptionsTest, OkWritesEachKeyToItsStoreInTheStoredForm)
{
    AppInstance::resetStore();
    clearSharedStore();
    Editor editor;
    withPreferences(*editor.window, [](OptionsUI& d) {
        d.btnZoom100->setChecked(true);
        d.btnFilledRed->setChecked(true);
        // The slider counts in percent while the store holds a fraction: 60 here is read back as
        // 0.6. That is also the default shown by the dialog, but a key that was not written would
        // read as 0.0.
        d.sliderOpacity->setIntValue(60);
        EXPECT_EQ(d.sliderOpacity->spinBox()->minimum(), 20);
        EXPECT_EQ(d.sliderOpacity->spinBox()->maximum(), 100);
        d.strokeColor->SetButtonColor(QColor(0xAB, 0xCD, 0xEF));
        d.btnHintHide->setChecked(true);
        d.sboxRecent->setValue(15);
        d.chkSystemDlg->setChecked(true);
        d.chkLockTopPanel->setChecked(false);
        EXPECT_FALSE(Nurvo::Document::FileFormat::useSystemFileDialog()) << "nothing is written before OK";
        clickOk(d);
    });
    auto app = AppInstance::store();
    app->setFallbacksEnabled(false); // else the organisation-wide keys show through
    EXPECT_EQ(app->value(QStringLiteral("InitZoom")).toBool(), true);
    EXPECT_EQ(app->value(QStringLiteral("InitAnts")).toBool(), false);
    EXPECT_DOUBLE_EQ(app->value(QStringLiteral("FillOpacity")).toDouble(), 0.6);
    EXPECT_EQ(app->value(QStringLiteral("FillColor")).toString(), QStringLiteral("#abcdef"));
    EXPECT_EQ(app->value(QStringLiteral("showHints")).toString(), QStringLiteral("hide"));
    EXPECT_EQ(app->value(QStringLiteral("recentCount")).toInt(), 15);
    EXPECT_EQ(app->value(QStringLiteral("Topbar/LockPanel")).toBool(), false);
    EXPECT_FALSE(app->contains(QStringLiteral("SystemFileDialog"))) << "the file-dialog choice is shared";
    // The next file dialog reads the organisation-wide store.
    EXPECT_TRUE(Nurvo::Document::FileFormat::useSystemFileDialog());
    // The system-dialog choice would otherwise stay in the organisation-wide store for whatever
    // reads it next.
    clearSharedStore();
}

// After OK the window takes over the hint place, the selection display and the panel lock.
TEST(OptionsTest, WindowFollowsTheAcceptedChoices)
{
    AppInstance::resetStore();
    clearSharedStore();
    Editor editor;
    PluginUI& w = *editor.window;
    // `choose` acts on the open dialog; `check` looks at the window after the dialog has closed.
    struct Case
    {
        const char* what;
        std::function<void(OptionsUI&)> choose;
        std::function<void()> check;
    };
    // All cases share one editor and run in this order, each starting from what the previous one
    // left: the ants return after a fill colour was set, and the panel is locked again after being
    // unlocked.
    const Case cases[] = {
        {"hints hidden", [](OptionsUI& d) { d.btnHintHide->setChecked(true); },
         [&] {
             EXPECT_EQ(w.hintsPlace, 2);
             EXPECT_FALSE(w.PLtextInfo->isVisible());
             EXPECT_FALSE(w.PLtextInfo_2->isVisible());
             EXPECT_FALSE(w.line_12->isVisible());
         }},
        {"hints under the image", [](OptionsUI& d) { d.btnHintLeft->setChecked(true); },
         [&] {
             EXPECT_EQ(w.hintsPlace, 1);
             EXPECT_FALSE(w.PLtextInfo->isVisible());
             EXPECT_TRUE(w.PLtextInfo_2->isVisible());
             EXPECT_TRUE(w.line_12->isVisible());
         }},
        {"fill colour with its opacity",
         [](OptionsUI& d) {
             d.btnFilledRed->setChecked(true);
             d.strokeColor->SetButtonColor(QColor(0, 0, 255));
             d.sliderOpacity->setIntValue(40);
         },
         [&] {
             EXPECT_EQ(w.workSpace.DefAntsDrawMode(), int(Nurvo::DataView::InvertedMask));
             const QColor mask = w.mainView->MasterViewport()->MaskColor();
             // rgb() reports full alpha on both sides, so this compares the colour alone. The
             // opacity follows separately: 40 percent must arrive as about 0.4, with a tolerance
             // for the rounding of stored alpha.
             EXPECT_EQ(mask.rgb(), QColor(0, 0, 255).rgb());
             EXPECT_NEAR(mask.alphaF(), 0.4, 0.01);
         }},
        {"marching ants again", [](OptionsUI& d) { d.btnMarchAnts->setChecked(true); },
         [&] { EXPECT_EQ(w.workSpace.DefAntsDrawMode(), int(Nurvo::DataView::Ants)); }},
        {"panel unlocked", [](OptionsUI& d) { d.chkLockTopPanel->setChecked(false); },
         [&] { EXPECT_TRUE(w.btnTopbarMini->isVisibleTo(&w) || w.btnTopbarMaxi->isVisibleTo(&w)); }},
        {"panel locked", [](OptionsUI& d) { d.chkLockTopPanel->setChecked(true); },
         [&] {
             EXPECT_FALSE(w.btnTopbarMini->isVisibleTo(&w));
             EXPECT_FALSE(w.btnTopbarMaxi->isVisibleTo(&w));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withPreferences(w, [&](OptionsUI& d) {
            c.choose(d);
            clickOk(d);
        });
        c.check();
    }
}

// The style is applied again only when theme or scale changed; the first OK on an empty store
// changes the stored theme from absent to a name and re-dresses the window once, which also
// fixes the tool panel's height.
TEST(OptionsTest, StyleIsReappliedOnlyWhenThemeOrScaleChanged)
{
    AppInstance::resetStore();
    clearSharedStore();
    Editor editor;
    PluginUI& w = *editor.window;
    // A probe for the re-dressing: it starts with a minimum height of 10 and an unlimited maximum,
    // so the two become equal only when the window fixes the height.
    auto* panel = new QWidget;
    panel->setMinimumHeight(10);
    w.boxToolParams->setContent(panel, true);
    // Kept for comparing addresses only. Installing another application style can delete this one,
    // so it must not be dereferenced later.
    const QStyle* installed = QApplication::style();

    withPreferences(w, clickOk);
    EXPECT_EQ(QApplication::style(), installed) << "no style change, no new style";
    EXPECT_EQ(panel->minimumHeight(), panel->maximumHeight()) << "the first OK re-dresses the window";

    // Loosens the height again; left fixed by the first OK, the probe could not show whether the
    // second one re-dresses the window.
    panel->setMinimumHeight(10);
    panel->setMaximumHeight(QWIDGETSIZE_MAX);
    // Taken after the first OK, which fills in keys that the empty store lacked.
    const Store before = everything();
    withPreferences(w, clickOk);
    EXPECT_EQ(everything(), before) << "OK without a change writes the same values";
    EXPECT_EQ(QApplication::style(), installed);
    EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX) << "no second re-dressing without a change";

    withPreferences(w, [](OptionsUI& d) {
        // Picks an index that is certain to differ from the current one: 1 when the first theme is
        // active, else 0. With a single theme the ASSERT leaves the lambda before the index is
        // used, and withPreferences() closes the dialog.
        const int other = d.themeCombo->currentIndex() == 0 ? 1 : 0;
        ASSERT_GT(d.themeCombo->count(), 1);
        d.themeCombo->setCurrentIndex(other);
        clickOk(d);
    });
    EXPECT_NE(QApplication::style(), installed) << "a new theme is applied inside OK";
    EXPECT_EQ(panel->minimumHeight(), panel->maximumHeight());
}

TEST(OptionsTest, LanguageChosenThereRetranslatesTheWindowAtOnce)
{
    AppInstance::resetStore();
    clearSharedStore();
    Editor editor;
    PluginUI& w = *editor.window;
    // The spy has to exist before OK is clicked, and the tooltip below has to be read by then too,
    // as the switch happens while the dialog is being accepted.
    QSignalSpy switched(nurvoApp(), SIGNAL(languageChanged(const QString&)));
    const QString englishTip = w.btnRun->toolTip();
    withPreferences(w, [](OptionsUI& d) {
        // findData() gives -1 when German is not offered; the ASSERT then stops before that would
        // clear the combo's selection.
        const int german = d.langCombo->findData(QStringLiteral("de"));
        ASSERT_GE(german, 0);
        d.langCombo->setCurrentIndex(german);
        clickOk(d);
    });
    // Exactly one signal: a single OK must not switch the language twice.
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(nurvoApp()->currentLanguage, QStringLiteral("de"));
    EXPECT_EQ(AppInstance::store()->value(QStringLiteral("LangNo")).toString(), QStringLiteral("de"));
    EXPECT_NE(w.btnRun->toolTip(), englishTip) << "the window speaks German now";
}

}  // namespace OptionsTestFile
} // namespace
