#pragma once

#include <QVariant>

#include <exception>

class NurvoApplication;
class QString;
class QStyle;

namespace Nurvo {
namespace Style {

// The running NurvoApplication, or null under any other application object (or none).
NurvoApplication* nurvoApplication();
// QApplication::style(), or null without a widget application.
QStyle* installedStyle();
// A value of the application's settings store; `fallback` when it is absent or there is no
// NurvoApplication.
QVariant applicationSetting(const QString& key, const QVariant& fallback = QVariant());
// The scale in force for a requested one: 0 (and any value that is not a positive finite
// number) means automatic; the result never exceeds the screen limit.
double resolveScale(double requested);

// A new style of a class whose constructor throws when it cannot be built for `name`, or null.
template <class Built>
Built* buildOrNull(const QString& name)
{
    try {
        return new Built(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Style
} // namespace Nurvo
