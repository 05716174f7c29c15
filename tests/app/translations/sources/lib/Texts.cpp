#include "lib/Texts.h"

#include <QCoreApplication>

QString LibText(const char* text) { return QCoreApplication::translate("LibTexts", text); }

namespace {
const char* const kNames[] = {QT_TRANSLATE_NOOP("Names", "First")};

// Tries the disambiguated text first.
QString TwoStep(const char* text)
{
    const QString with = QCoreApplication::translate("TwoStep", text, "tool");
    return with != QLatin1String(text) ? with : QCoreApplication::translate("TwoStep", text);
}
} // namespace

namespace Demo::Inner {

Panel::Panel()
{
    setWindowTitle(tr("Panel title"));
    auto tr = [](const char* text) { return QCoreApplication::translate("PanelForm", text); };
    // A brace in a string or a comment } does not end the block.
    setObjectName(QStringLiteral("}"));
    setToolTip(tr("Lambda text"));
    setStatusTip(LibText("Function text"));
    setWhatsThis(TwoStep("Two-step text"));
    setAccessibleName(QCoreApplication::translate("Names", "Second", "plural"));
}

QString Panel::later() const
{
    return tr("Class text again");
}

} // namespace Demo::Inner
