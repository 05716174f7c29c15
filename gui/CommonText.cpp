/*
 * Sets the tooltip and status tip of the standard buttons from a table of untranslated literals.
 * QT_TRANSLATE_NOOP only marks them for Qt's translation tools; the lookup happens in each
 * setCommonText call, so calling it again after a language change refreshes the button.
 */
#include "gui/CommonText.h"

#include "services/app/AppVars.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace Nurvo {
namespace GUI {

namespace {

// A row's position must equal its button's enum value. A button added after btnShare needs a row
// at the end and a higher upper bound in setCommonText.
struct Entry
{
    // The source text itself, which translate returns when it finds no translation.
    const char* tooltip;
    // A key, not a sentence: without a translation the status tip would read "HINT_Print". Null
    // means no status tip.
    const char* statusKey;
};

// Indexed by CommonButton; the home page's tooltip lives in the menu's context.
const Entry entries[] = {
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Load image from file"), QT_TRANSLATE_NOOP("CommonText", "HINT_LoadImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Save result image into file"), QT_TRANSLATE_NOOP("CommonText", "HINT_SaveImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Print result image on printer"), QT_TRANSLATE_NOOP("CommonText", "HINT_Print")},
    {QT_TRANSLATE_NOOP("CommonText", "Help"), QT_TRANSLATE_NOOP("CommonText", "HINT_Help")},
    {QT_TRANSLATE_NOOP("CommonText", "About the program"), QT_TRANSLATE_NOOP("CommonText", "HINT_Info")},
    {QT_TRANSLATE_NOOP("CommonText", "Apply the result to the image"), QT_TRANSLATE_NOOP("CommonText", "HINT_Apply")},
    {QT_TRANSLATE_NOOP("CommonText", "Preferences"), QT_TRANSLATE_NOOP("CommonText", "BTN_OPTION_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Run"), QT_TRANSLATE_NOOP("CommonText", "HINT_Run")},
    {QT_TRANSLATE_NOOP("CommonText", "Undo"), QT_TRANSLATE_NOOP("CommonText", "BTN_UNDO_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Redo"), QT_TRANSLATE_NOOP("CommonText", "BTN_REDO_HINT")},
    {QT_TRANSLATE_NOOP("MacMenu", "%1 home page..."), nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Batch processing"), QT_TRANSLATE_NOOP("CommonText", "BTN_BATCH_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Share"), QT_TRANSLATE_NOOP("CommonText", "BTN_SHARE_HINT")},
};

} // namespace

void setCommonText(QAbstractButton* button, CommonButton id)
{
    QString tooltip;
    QString statusTip;
    // Tested first because btnHomePage also lies within the range below, where its text would be
    // looked up in the wrong context. Its %1 becomes the application's name, and its status tip
    // stays empty.
    if (id == btnHomePage) {
        tooltip = QCoreApplication::translate("MacMenu", entries[id].tooltip).arg(AppVars::applicationName());
    } else if (id > btnNone && id <= btnShare) {
        // The range check keeps unknown values from indexing past the table.
        tooltip = QCoreApplication::translate("CommonText", entries[id].tooltip);
        statusTip = QCoreApplication::translate("CommonText", entries[id].statusKey);
    }
    if (!button)
        return;
    button->setText(QString());
    button->setToolTip(tooltip);
    button->setStatusTip(statusTip);
}

} // namespace GUI
} // namespace Nurvo
