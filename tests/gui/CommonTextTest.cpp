/*
 * Checks what setCommonText puts on a tool button for a given CommonButton: its text, tool tip and
 * status tip. The wording follows the language last chosen through the application's
 * switchLanguage, so the first two tests switch first and set the texts afterwards. The first and
 * last tests read the result through a helper that starts from a button with leftover texts, while
 * the language test keeps the same two buttons through all its switches.
 */
#include "gui/CommonText.h"

#include "services/app/NurvoApplication.h"

#include <QToolButton>

#include <gtest/gtest.h>

using namespace Nurvo::GUI;

namespace {

// qobject_cast gives null both when there is no application object and when it is of another
// class, which is why the first test asserts on the result before calling switchLanguage through
// it.
NurvoApplication* app()
{
    return qobject_cast<NurvoApplication*>(QCoreApplication::instance());
}

// With an empty body the result is the frame and title alone, which then serves as a prefix to
// compare with when the body is not spelled out. The parts are joined as they are, so spaces
// around a title or body count in the comparison.
QString hint(const QString& title, const QString& body)
{
    return QStringLiteral("<FONT COLOR=\"#18115A\"><b>") + title + QStringLiteral("</b></FONT><br><br>") + body;
}

struct Texts
{
    QString text, toolTip, statusTip;
};

Texts apply(CommonButton id)
{
    // All three fields start with stale values. An empty field afterwards proves that
    // setCommonText cleared it, which a fresh button could not show.
    QToolButton button;
    button.setText(QStringLiteral("old text"));
    button.setToolTip(QStringLiteral("old tip"));
    button.setStatusTip(QStringLiteral("old status"));
    setCommonText(&button, id);
    return {button.text(), button.toolTip(), button.statusTip()};
}

} // namespace

TEST(CommonTextTest, EnglishCatalogueGivesTooltipsAndRichHints)
{
    ASSERT_NE(app(), nullptr);
    app()->switchLanguage(QStringLiteral("en"));
    struct Case
    {
        CommonButton id;
        const char* toolTip;
        const char* title;
        const char* body;
    };
    // Spacing is part of the expectation: " Print " has a space on both sides, "Preferences " only
    // one behind. A null body selects the looser check in the loop below.
    const Case cases[] = {
        {btnLoadImage, "Open Image", "Open Image",
            "The button opens an image for processing.  Right mouse click on this button displays the list of recent "
            "files.<br>You can also drag the  image into the workspace of the program."},
        {btnSaveImage, "Save Image As", " Save Image As ",
            " The button opens the <b>Save As</b> dialog to save the processed image."},
        {btnPrint, "Print", " Print ", "The button opens the <b>Print</b> dialog."},
        {btnHelp, "Help", "Help",
            "The Help files are copied to your computer during the installation of the program.<br> Press this  "
            "button to open the help files of the program.  The hot key is <b>F1</b>."},
        {btnInfo, "About the Program", "About the Program", nullptr},
        {btnApply, "Apply", "Apply", "The button applies the result to the image and closes the plugin."},
        {btnOptions, "Preferences", "Preferences ",
            " The button  opens the <b>Preferences</b> dialog box for changing the program's options. "},
        {btnRun, "Run", "Run ",
            " The button starts image processing with the current settings. <br> When you change other parameters, "
            "you have to press the button  to have the image processed once again with the new settings."},
        {btnUndo, "Undo", "Undo",
            "Use the button to cancel the last operation. It is possible to cancel several operations in a row."},
        {btnRedo, "Redo", "Redo",
            "Use the button to return the last cancelled operation. It is possible to return several operations in a "
            "row. "},
        {btnBatch, "Batch Processing", "Batch Processing",
            "The button  opens the <b>Batch Processing</b> dialog to automatically process a series of images."},
        {btnShare, "Share", "Share", "The button lets posting pictures from the program to the social networks."},
    };
    for (const Case& c : cases) {
        const Texts t = apply(c.id);
        EXPECT_EQ(t.text, QString()) << c.id;
        EXPECT_EQ(t.toolTip, QLatin1String(c.toolTip)) << c.id;
        if (c.body) {
            EXPECT_EQ(t.statusTip, hint(QLatin1String(c.title), QLatin1String(c.body))) << c.id;
        } else {
            // The program-information body is the catalogue's own; the frame is the same.
            EXPECT_TRUE(t.statusTip.startsWith(hint(QLatin1String(c.title), QString()))) << c.id;
            // The bare frame would already pass the prefix check, so more than 20 further
            // characters are required to show that a body follows it.
            EXPECT_GT(t.statusTip.size(), hint(QLatin1String(c.title), QString()).size() + 20) << c.id;
        }
    }
    // This button has a tool tip but no status tip, so the old status must be emptied and not
    // merely left alone.
    const Texts home = apply(btnHomePage);
    EXPECT_EQ(home.toolTip, QStringLiteral("Go To Palvorine Home Page"));
    EXPECT_EQ(home.statusTip, QString());
    EXPECT_EQ(home.text, QString());
}

TEST(CommonTextTest, LanguageSwitchReplacesTheTexts)
{
    struct Case
    {
        const char* language;
        const char* loadTip;
        const char* loadStatus;
        const char* homeTip;
    };
    // French comes from the product's own catalogue (checked below for translated, not
    // source, texts); German from this test's small catalogue.
    const Case cases[] = {
        {"fr", nullptr, nullptr, nullptr},
        {"de", "Bild aus Datei laden", "<b>Bild öffnen</b>", "Palvorine-Homepage..."},
        {"en", "Open Image", nullptr, "Go To Palvorine Home Page"},
    };
    // Both buttons outlive the loop's passes, so from the second language on each call has to
    // overwrite the texts of the one before.
    QToolButton load, home;
    for (const Case& c : cases) {
        app()->switchLanguage(QLatin1String(c.language));
        setCommonText(&load, btnLoadImage);
        setCommonText(&home, btnHomePage);
        // A null tip marks the language whose exact wording is not fixed here. Its tips must be
        // non-empty and differ from both the source strings and the English ones.
        if (!c.loadTip) {
            for (const QString& shown : {load.toolTip(), home.toolTip()}) {
                EXPECT_FALSE(shown.isEmpty()) << c.language;
                for (const char* untranslated : {"Load image from file", "Open Image", "Palvorine home page...",
                                                 "Go To Palvorine Home Page"})
                    EXPECT_NE(shown, QLatin1String(untranslated)) << c.language;
            }
            EXPECT_TRUE(load.statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\">"))) << c.language;
            continue;
        }
        EXPECT_EQ(load.toolTip(), QString::fromUtf8(c.loadTip)) << c.language;
        if (c.loadStatus) {
            // The German text contains an umlaut, two bytes in UTF-8, which QLatin1String would
            // turn into two wrong characters.
            EXPECT_EQ(load.statusTip(), QString::fromUtf8(c.loadStatus)) << c.language;
        } else {
            EXPECT_TRUE(load.statusTip().startsWith(QStringLiteral("<FONT COLOR=\"#18115A\">"))) << c.language;
        }
        EXPECT_EQ(home.toolTip(), QString::fromUtf8(c.homeTip)) << c.language;
    }
}

TEST(CommonTextTest, NoneNullAndUnknownValues)
{
    // The ids are plain integers so that values outside the enumeration, such as -1, can be cast
    // and passed too.
    for (int id : {int(btnNone), 14, 100, -1}) {
        const Texts t = apply(CommonButton(id));
        EXPECT_EQ(t.text, QString()) << id;
        EXPECT_EQ(t.toolTip, QString()) << id;
        EXPECT_EQ(t.statusTip, QString()) << id;
    }
    setCommonText(nullptr, btnLoadImage); // accepted, nothing happens
    // Both arguments are unusable at once here, so the call has to return quietly whichever of
    // them it looks at first.
    setCommonText(nullptr, CommonButton(99));
}
