#pragma once

#include "fileformat/core/FormatTypes.h"
#include "services/AppInstance.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace Nurvo::Test {

// The application object of one case, with its settings store emptied, and the style bundle
// that holds the warning picture.
class PanelApp
{
public:
    PanelApp();
    // Puts "FileOptions/<part>/<name>" into the store, for the next record to read.
    void store(const char* part, const char* name, const QVariant& value);
    QVariant stored(const char* part, const char* name) const;

private:
    AppInstance app;
};

// Flag words from the plain bits the cases list.
inline Document::FileFormat::BaseCapsFlags capsOf(int bits)
{
    return Document::FileFormat::BaseCapsFlags(QFlag(bits));
}

inline Document::FileFormat::LostFeaturesFlags lostOf(int bits)
{
    return Document::FileFormat::LostFeaturesFlags(QFlag(bits));
}

template <class T>
T* part(const QWidget* panel, const char* name)
{
    return panel ? panel->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Shows the panel on the screen and waits for it, so that clicks and keys reach it as a user's.
bool showPanel(QWidget* panel);
// A left click on the button's indicator.
void click(QAbstractButton* button);
// Whether the button carries an icon (the warning picture is the only one a panel sets).
bool hasIcon(const QAbstractButton* button);
// A picture of the panel among the test results, when the build names a folder for them.
void keepPicture(QWidget* panel, const QString& name);

} // namespace Nurvo::Test
