#include "datastorage/color/ColorExchange.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <utility>

namespace Nurvo::DataStorage {

namespace {

// Lab a and b: (x + 128) / (65535 / 256), the 16-bit Lab encoding scaled to 0..1.
constexpr float kLabABScale = 255.99609375f;

// Pixels of every sample type hold Lab a and b with full scale at x + 128 = 255 (8-bit x + 128,
// float (x + 128) / 255, the 16-bit and float rules of the conversion objects), while the value
// keeps (x + 128) / 255.99609375. Taken as they are, the two differ by 256/255, about 0.8 in a
// at a = 80, so a and b are rescaled wherever the value meets a pixel.
constexpr double kValueToPixelAB = 255.99609375 / 255.0;

void labValueToPixel(float* v)
{
    v[1] = float(double(v[1]) * kValueToPixelAB);
    v[2] = float(double(v[2]) * kValueToPixelAB);
}

void labPixelToValue(float* v)
{
    v[1] = float(double(v[1]) / kValueToPixelAB);
    v[2] = float(double(v[2]) / kValueToPixelAB);
}

// Queued signals carry colours by value; registering at load time means no caller has to.
[[maybe_unused]] const int s_metaTypeId = qRegisterMetaType<ColorExchange>("Nurvo::DataStorage::ColorExchange");

// Channels a single value can stand for, and the non-colour channels that receive full values.
bool isSpecialChannel(Channel c)
{
    return c >= Alpha && c <= Extra;
}

const char* spaceName(ColorSpace s)
{
    switch (s) {
    case ColorSpaceGray: return "Gray";
    case ColorSpaceRGB: return "RGB";
    case ColorSpaceCMYK: return "CMYK";
    case ColorSpaceLab: return "Lab";
    case ColorSpaceIndexed: return "Indexed";
    default: return "none";
    }
}

// One sample as a unit float; false for a type that is not numeric.
bool readSample(const unsigned char* p, ChannelType type, float& out)
{
    switch (type) {
    case TypeU8: out = u8_to_float(*p); return true;
    case TypeU16: { unsigned short v; std::memcpy(&v, p, sizeof v); out = u16_to_float(v); return true; }
    case TypeF32: std::memcpy(&out, p, sizeof out); return true;
    case TypeF64: { double v; std::memcpy(&v, p, sizeof v); out = double_to_float(v); return true; }
    default: return false;
    }
}

// Integers round to nearest with ties to even and saturate, so 1.2 stays white and -0.1 black.
void writeSample(unsigned char* p, ChannelType type, float v)
{
    switch (type) {
    case TypeU8: *p = float_to_u8(v); break;
    case TypeU16: { const unsigned short s = float_to_u16(v); std::memcpy(p, &s, sizeof s); break; }
    case TypeF32: std::memcpy(p, &v, sizeof v); break;
    case TypeF64: { const double d = float_to_double(v); std::memcpy(p, &d, sizeof d); break; }
    default: break;
    }
}

ChannelSet colourChannelsOf(const PixelFormat& format)
{
    ChannelSet result;
    for (int i = 0; i < format.count; ++i)
        if (isColorChannel(format.channelAt(i)))
            result.addChannel(format.channelAt(i));
    return result;
}

SmartPtr<CMM::cProfile> withDefault(ColorSpace space, const SmartPtr<CMM::cProfile>& profile)
{
    if (profile || space == ColorSpaceNone)
        return profile;
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry ? registry->Get(registry->ProfileName(space)) : SmartPtr<CMM::cProfile>();
}

// Whether writing a colour of `space` in `profile` into `format` in `target` takes a colour
// transform: the format has colour channels, and they belong to another space or the two
// profiles (empty standing for the space's default) differ. When no transform is then
// available, a by-channel copy would be a different colour.
bool transformNeeded(ColorSpace space, const SmartPtr<CMM::cProfile>& profile, const PixelFormat& format,
                     const SmartPtr<CMM::cProfile>& target)
{
    const ChannelSet colour = colourChannelsOf(format);
    if (colour.isEmpty())
        return false;
    const ColorSpace targetSpace = colour.incompleteColorSpace();
    if (targetSpace != space)
        return true;
    if (profile == target)
        return false;
    return withDefault(space, profile) != withDefault(targetSpace, target);
}

SmartPtr<CMM::cProcessing> valueProcessing(const PixelFormat& from, const SmartPtr<CMM::cProfile>& fromProfile,
                                           const PixelFormat& to, const SmartPtr<CMM::cProfile>& toProfile)
{
    // Each colour through the full pipeline: a device link built for one pixel costs far more
    // than it saves.
    return GetProcessingCMM(from, fromProfile, to, toProfile, CMM::icRenderingIntent(-1),
                            CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink));
}

int componentCount(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray: return 1;
    case ColorSpaceRGB: return 3;
    case ColorSpaceCMYK: return 4;
    case ColorSpaceLab: return 3;
    default: return 1;
    }
}

// QColor refuses components outside 0..1 and turns invalid; drawing clamps instead.
qreal unitClamp(float v)
{
    return v > 0.0f ? (v < 1.0f ? qreal(v) : 1.0) : 0.0; // NaN gives 0
}

} // namespace

ColorExchange::ColorExchange() : space(ColorSpaceRGB), channel(ChannelNone), values{0.0f, 0.0f, 0.0f, 1.0f, 0.0f}
{
}

ColorExchange::ColorExchange(const CMM::sCIELab& lab)
    : space(ColorSpaceLab),
      channel(ChannelNone),
      values{lab.L / 100.0f, (lab.a + 128.0f) / kLabABScale, (lab.b + 128.0f) / kLabABScale, 1.0f, 0.0f}
{
}

ColorExchange::ColorExchange(const QColor& color)
    : space(ColorSpaceRGB),
      channel(ChannelNone),
      values{float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF()), 0.0f}
{
}

ColorExchange::ColorExchange(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profileIn, const void* pixel)
    : space(ColorSpaceNone), channel(ChannelNone), values{0.0f, 1.0f, 0.0f, 0.0f, 0.0f}
{
    const auto* bytes = static_cast<const unsigned char*>(pixel);
    space = format.channels().incompleteColorSpace();
    if (space == ColorSpaceNone) {
        // A single value keeps no profile: it has no colour to be meant in one.
        for (int c = Alpha; c <= Extra; ++c) {
            if (format.positionOf(Channel(c)) >= 0) {
                channel = Channel(c);
                break;
            }
        }
        const int pos = format.positionOf(channel);
        if (bytes && pos >= 0)
            readSample(bytes + format.offsetAt(pos), format.typeAt(pos), values[0]);
        return;
    }

    profile = profileIn;
    // Slots are filled by channel, not by position, from the layout of PF(); missing colour
    // components stay 0 and a missing alpha stays opaque.
    const PixelFormat layout = PF();
    for (int i = 0; i < layout.count; ++i)
        values[i] = layout.channelAt(i) == Alpha ? 1.0f : 0.0f;
    if (!bytes)
        return;
    for (int i = 0; i < layout.count; ++i) {
        const int pos = format.positionOf(layout.channelAt(i));
        if (pos >= 0)
            readSample(bytes + format.offsetAt(pos), format.typeAt(pos), values[i]);
    }
    if (space == ColorSpaceLab)
        labPixelToValue(values);
}

ColorExchange& ColorExchange::operator=(const ColorExchange& other)
{
    ColorExchange(other).swap(*this);
    return *this;
}

ColorExchange& ColorExchange::operator=(const QColor& color)
{
    ColorExchange(color).swap(*this);
    return *this;
}

void ColorExchange::swap(ColorExchange& other)
{
    std::swap(space, other.space);
    std::swap(channel, other.channel);
    profile.swap(other.profile);
    std::swap(values, other.values);
}

PixelFormat ColorExchange::PF() const
{
    if (space == ColorSpaceNone) {
        PixelFormat format;
        format.addChannel(channel, TypeF32);
        return format;
    }
    return PixelFormat(ChannelSet::standardChannels(space, true), TypeF32);
}

bool ColorExchange::ConvertTo(const PixelFormat& format, const SmartPtr<CMM::cProfile>& target, void* pixel) const
{
    if (space == ColorSpaceNone)
        return convertSingleValue(format, target, pixel);

    const PixelFormat source = PF();
    // A copy in pixel terms; it also keeps `values` apart from the output when a value is
    // converted into itself.
    float copy[5];
    std::memcpy(copy, values, sizeof copy);
    if (space == ColorSpaceLab)
        labValueToPixel(copy);
    if (const SmartPtr<CMM::cProcessing> processing = valueProcessing(source, profile, format, target)) {
        processing->Do(copy, pixel, 1);
        return true;
    }

    // No transform: copy by channel. Right when spaces and profiles agree; otherwise the
    // pixel is written so it is defined, but the caller is told it is not this colour.
    auto* bytes = static_cast<unsigned char*>(pixel);
    for (int i = 0; i < format.count; ++i) {
        const Channel c = format.channelAt(i);
        if (c == ChannelNone)
            continue;
        const int slot = source.positionOf(c);
        const float v = slot >= 0 ? copy[slot] : (c >= Alpha ? 1.0f : 0.0f);
        writeSample(bytes + format.offsetAt(i), format.typeAt(i), v);
    }
    if (transformNeeded(space, profile, format, target)) {
        qCritical("ColorExchange::ConvertTo() : cannot convert a %s colour into %s\n", spaceName(space),
                  spaceName(colourChannelsOf(format).incompleteColorSpace()));
        return false;
    }
    return true;
}

bool ColorExchange::convertSingleValue(const PixelFormat& format, const SmartPtr<CMM::cProfile>& target,
                                       void* pixel) const
{
    auto* bytes = static_cast<unsigned char*>(pixel);
    const ChannelSet colour = colourChannelsOf(format);
    if (!colour.isEmpty() && colour.colorSpace() != ColorSpaceGray) {
        // Any other colour layout: the value converts like a gray level of the default Gray profile.
        PixelFormat gray;
        gray.addChannel(Gray, TypeF32);
        if (const SmartPtr<CMM::cProcessing> processing = valueProcessing(gray, profile, format, target)) {
            const float v = values[0];
            processing->Do(&v, pixel, 1);
            return true;
        }
        qCritical("ColorExchange::ConvertTo() : cannot convert a single value into %s\n",
                  spaceName(colour.incompleteColorSpace()));
        return false;
    }

    // Gray or no colour channel: the value goes to Gray or to the non-colour channels, and the
    // non-colour channels of a gray pixel are opaque. User channels are never written.
    const bool toGray = !colour.isEmpty();
    for (int i = 0; i < format.count; ++i) {
        const Channel c = format.channelAt(i);
        if (c == Gray)
            writeSample(bytes + format.offsetAt(i), format.typeAt(i), values[0]);
        else if (isSpecialChannel(c))
            writeSample(bytes + format.offsetAt(i), format.typeAt(i), toGray ? 1.0f : values[0]);
    }
    return true;
}

bool ColorExchange::ConvertTo(ColorExchange& target) const
{
    if (space == ColorSpaceNone && target.space == ColorSpaceNone) {
        target.values[0] = values[0];
        return true;
    }
    const PixelFormat targetFormat = target.PF();
    if (space == target.space && channel == target.channel &&
        !transformNeeded(space, profile, targetFormat, target.profile)) {
        // Same space, same profile: the components as they are, bit for bit.
        std::memcpy(target.values, values, sizeof values);
        return true;
    }
    float result[5];
    std::memcpy(result, target.values, sizeof result);
    if (target.space == ColorSpaceLab)
        labValueToPixel(result);
    const bool ok = ConvertTo(targetFormat, target.profile, result);
    if (target.space == ColorSpaceLab)
        labPixelToValue(result);
    std::memcpy(target.values, result, sizeof result);
    return ok;
}

QColor ColorExchange::GetQColor(const SmartPtr<CMM::cProfile>& displayProfile) const
{
    QColor color;
    if (space == ColorSpaceGray && !profile && !displayProfile) {
        color.setRgbF(unitClamp(values[0]), unitClamp(values[0]), unitClamp(values[0]), unitClamp(values[1]));
    } else if (space == ColorSpaceNone) {
        color.setRgbF(unitClamp(values[0]), unitClamp(values[0]), unitClamp(values[0]), 1.0);
    } else {
        const PixelFormat rgba(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32);
        float out[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!ConvertTo(rgba, displayProfile, out))
            return QColor(); // logged by ConvertTo; an invalid colour rather than a wrong one
        color.setRgbF(unitClamp(out[0]), unitClamp(out[1]), unitClamp(out[2]), unitClamp(out[3]));
    }
    return color;
}

bool ColorExchange::IsEqual(const ColorExchange& other, bool ignoreAlpha) const
{
    if (space != other.space || channel != other.channel || space > ColorSpaceLab)
        return false;
    int k = componentCount(space);
    if (space != ColorSpaceNone && !ignoreAlpha)
        ++k;
    for (int i = 0; i < k; ++i)
        if (!(values[i] == other.values[i]))
            return false;
    if (profile == other.profile)
        return true;
    if (profile && other.profile)
        return false;
    return withDefault(space, SmartPtr<CMM::cProfile>()) == (profile ? profile : other.profile);
}

} // namespace Nurvo::DataStorage
