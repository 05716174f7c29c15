#pragma once

#include <QString>

namespace Nurvo {

// Texts of the application menu entries. Computed at each call, so a call after a language
// switch returns the new language's text.
class MacMenuStrings
{
public:
    static QString File();
    static QString Open();
    static QString Save();
    static QString Print();
    static QString Run();
    static QString Help_menu();
    static QString Help_item();
    static QString Site();
    static QString About();
    static QString Preferences();
    static QString Cancel();
    static QString Quit();
    static QString OpenRecent();
    static QString ProductWebPage();
};

} // namespace Nurvo
