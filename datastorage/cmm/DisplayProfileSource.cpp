/*
 * Looks up the display profile in two independent places: as a path in the settings store, and as
 * raw bytes on the X11 root window. The window lookup finds the default screen, resolves the
 * property's name to an atom and fetches the value, each over one connection of its own. A step
 * that fails ends the lookup with an empty array.
 */
#include "datastorage/cmm/DisplayProfileSource.h"

#include <QSettings>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Nurvo::DataStorage {

const char* const DisplayProfileKey = "DisplayProfile";

QString displayProfilePath()
{
    // The application's own store (services' NurvoApplication opens the same INI file); read
    // directly because the pixel store sits below the application object.
    const QSettings settings(QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
    return settings.value(QLatin1String(DisplayProfileKey)).toString();
}

namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

struct ReplyFree
{
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

QByteArray x11RootWindowIccProfile()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QByteArray();
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, so its error state has to be tested as well.
    // Declared before the replies, the connection is closed after they are freed.
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()))
        return QByteArray();
    xcb_connection_t* const c = connection.get();

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return QByteArray();
    const xcb_window_t root = it.data->root;

    static const char name[] = "_ICC_PROFILE";
    // The 1 asks for an existing atom only, so a name the server does not know gives XCB_ATOM_NONE
    // instead of being created.
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, ReplyFree> atom(xcb_intern_atom_reply(c, atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return QByteArray();

    // Lengths are in 32-bit units; a larger property leaves bytes_after > 0 and is refused.
    const std::uint32_t units = MaxDisplayProfileBytes / 4;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, units);
    const std::unique_ptr<xcb_get_property_reply_t, ReplyFree> reply(xcb_get_property_reply(c, cookie, nullptr));
    // A missing property is reported with format 0, so the format test covers it too.
    if (!reply || reply->format != 8 || reply->bytes_after != 0)
        return QByteArray();
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0 || unsigned(length) > MaxDisplayProfileBytes)
        return QByteArray();
    // Copies the bytes, which belong to the reply and are freed with it on return.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

} // namespace Nurvo::DataStorage
