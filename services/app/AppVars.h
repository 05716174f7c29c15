#pragma once

#include <QString>

namespace Nurvo {

// The application's constants. They also name every settings store and head the log file,
// so they must never depend on the language or on run-time state (productUrl() excepted: it
// follows the interface language).
class AppVars
{
public:
    static QString applicationName();
    static QString companyName();
    static QString applicationVersion();
    static QString applicationBuildRev();
    static int applicationId();
    // The product page on the maker's site in the current interface language, "?ref=btn" added.
    static QString productUrl();
    // The maker's web domain given to Qt as the organisation domain (a build setting).
    static QString organisationDomain();
    // "NURVO Palvorine v.6.0": the title of the window without a document and of its boxes.
    static QString titleWithVersion();

    // The program's own skinned styles are in use: skin resources resolve through the
    // installed style.
    static constexpr bool usingNurvoStyle = true;
};

} // namespace Nurvo
