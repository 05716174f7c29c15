#include "datastorage/color/ColorExchangeSettings.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "services/settings/ISettings.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace Nurvo::DataStorage {

namespace {

// beginGroup only moves the store's cursor; every way out of a call moves it back.
class GroupScope
{
public:
    GroupScope(ISettings& settings, const char* key) : m_settings(settings)
    {
        m_settings.beginGroup(QString::fromLatin1(key));
    }
    ~GroupScope() { m_settings.endGroup(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    ISettings& m_settings;
};

// The component keys of a colour space, in the order of ColorExchange::values; the alpha
// follows them.
struct SpaceKeys
{
    const char* names[4];
    int count;
};

const SpaceKeys* keysOf(int space)
{
    static const SpaceKeys gray{{"L"}, 1};
    static const SpaceKeys rgb{{"R", "G", "B"}, 3};
    static const SpaceKeys cmyk{{"C", "M", "Y", "K"}, 4};
    static const SpaceKeys lab{{"L", "a", "b"}, 3};
    switch (space) {
    case ColorSpaceGray: return &gray;
    case ColorSpaceRGB: return &rgb;
    case ColorSpaceCMYK: return &cmyk;
    case ColorSpaceLab: return &lab;
    default: return nullptr;
    }
}

// Stores written as text (INI) give strings back; anything that does not read as a number
// counts as missing.
double readDouble(const ISettings& settings, const char* key, double fallback)
{
    bool ok = false;
    const double v = settings.value(QString::fromLatin1(key), fallback).toDouble(&ok);
    return ok ? v : fallback;
}

int readInt(const ISettings& settings, const char* key, int fallback)
{
    bool ok = false;
    const int v = settings.value(QString::fromLatin1(key), fallback).toInt(&ok);
    return ok ? v : fallback;
}

bool hasEmptyName(const char* key)
{
    return key == nullptr || *key == '\0';
}

} // namespace

bool SaveColorExchange(ISettings& settings, const char* key, const ColorExchange& color)
{
    // An empty group would make the remove below clear every key of the caller's current group.
    if (hasEmptyName(key)) {
        qCritical("SaveColorExchange() : empty settings group, colour not saved\n");
        return false;
    }

    ColorExchange written = color;
    bool ok = true;
    if (keysOf(color.space) && color.profile) {
        cManagerCMM_Profile* registry = ManagerCMM_Profile();
        const bool isDefault = registry && registry->Get(registry->ProfileName(color.space)) == color.profile;
        if (!isDefault) {
            PixelFormat labFormat(ChannelSet::standardChannels(ColorSpaceLab, true), TypeF32);
            ColorExchange lab(labFormat, SmartPtr<CMM::cProfile>(), nullptr);
            if (color.ConvertTo(lab)) {
                written = lab;
            } else {
                // Lab from a failed conversion would be black; the components in the space's
                // default profile are the nearer colour.
                qCritical("SaveColorExchange() : colour of \"%s\" saved without its profile\n", key);
                written.profile.reset();
                ok = false;
            }
        }
    }

    GroupScope group(settings, key);
    settings.remove(QString());
    settings.setValue(QStringLiteral("colorSpace"), int(written.space));
    const SpaceKeys* keys = keysOf(written.space);
    if (!keys) {
        settings.setValue(QStringLiteral("Extra"), int(written.channel));
        settings.setValue(QStringLiteral("L"), double(written.values[0]));
        return ok;
    }
    for (int i = 0; i < keys->count; ++i)
        settings.setValue(QString::fromLatin1(keys->names[i]), double(written.values[i]));
    const float alpha = written.values[keys->count];
    if (!(alpha == 1.0f))
        settings.setValue(QStringLiteral("T"), double(alpha));
    return ok;
}

ColorExchange LoadColorExchange(const ISettings& constSettings, const char* key, const ColorExchange& fallback)
{
    if (hasEmptyName(key))
        return fallback;
    // Reading moves only the group cursor, which GroupScope puts back.
    ISettings& settings = const_cast<ISettings&>(constSettings);
    GroupScope group(settings, key);

    const int space = readInt(settings, "colorSpace", 0);
    if (space == ColorSpaceNone) {
        const int channel = readInt(settings, "Extra", 0);
        if (channel < Alpha || channel > Extra)
            return fallback;
        PixelFormat format;
        format.addChannel(Channel(channel), TypeF32);
        ColorExchange single(format, SmartPtr<CMM::cProfile>(), nullptr);
        single.values[0] = float(readDouble(settings, "L", 0.0));
        return single;
    }

    const SpaceKeys* keys = keysOf(space);
    if (!keys)
        return fallback;
    // The stored numbers are the value's own slots (Lab a and b included), not pixel samples,
    // so they go into `values` as they are.
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace(space), true), TypeF32);
    ColorExchange color(format, SmartPtr<CMM::cProfile>(), nullptr);
    for (int i = 0; i < keys->count; ++i)
        color.values[i] = float(readDouble(settings, keys->names[i], 0.0));
    color.values[keys->count] = float(readDouble(settings, "T", 1.0));
    return color;
}

} // namespace Nurvo::DataStorage
