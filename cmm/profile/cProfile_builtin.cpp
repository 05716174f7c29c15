// Profiles built in memory, and the profile queries a transform asks before it picks tags.
#include "cProfile.h"

#include "cmm/colour/ChromaticAdaptation.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/lut/cLUT.h"

#include <QString>

// The resource file is compiled into this static library; referencing its initialiser keeps
// the linker from dropping it, and registering it here works for every program that links us.
static void InitCmmResources()
{
    // The macro declares the initialiser in the scope where it is used, so this function has to
    // stay outside Nurvo::CMM; moved inside, it would refer to a symbol that does not exist and
    // fail to link.
    Q_INIT_RESOURCE(cmm_resources);
}

namespace Nurvo::CMM {

namespace {

// Product setting: the 'cprt' text of the RGB, XYZ and Lab profiles.
const char* const kCopyright = "Copyright Nurvo, www.nurvo.com";

// The trailing space belongs to the name so that the "%1" patterns need none of their own: "D65"
// gives "RGB D65 virtual profile", and a null or unidentified white gives "RGB virtual profile"
// without a double space.
QString WhiteName(const sCIExyY* white)
{
    if (!white)
        return QString();
    const QString name = ShortIdentifyWhitePoint(*white);
    return name.isEmpty() ? name : name + QLatin1Char(' ');
}

sCIExyY D50xyY()
{
    sCIExyY white;
    white.Set(kD50XYZ);
    return white;
}

cProfile::ptr_t AbstractIdentity(const sCIExyY* white, icColorSpaceSignature space, const QString& desc,
                                 const QString& dmdd, bool withPreview)
{
    cProfile::ptr_t p = cProfile::CreateRGB(white, nullptr, nullptr);
    if (!p)
        return p;
    p->deviceClass = Sig::Abstract;
    p->colorSpace = space;
    p->pcs = space;
    p->SetTag(Sig::desc, desc);
    p->SetTag(Sig::dmdd, dmdd);
    // SetTag stores a copy, so one local table can serve all the tags and go out of scope here.
    const cLUT empty(0, 3, 3, false);
    p->SetTag(Sig::A2B0, empty);
    p->SetTag(Sig::B2A0, empty);
    if (withPreview)
        p->SetTag(Sig::pre0, empty);
    return p;
}

} // namespace

icTagSignature cProfile::IntentTag(icRenderingIntent intent, int direction)
{
    // Rows are directions and columns are intents. Intent 3 shares the tag of intent 1, so intent
    // 3 as output gives B2A1.
    static const icTagSignature table[3][4] = {
        {Sig::A2B0, Sig::A2B1, Sig::A2B2, Sig::A2B1},
        {Sig::B2A0, Sig::B2A1, Sig::B2A2, Sig::B2A1},
        {Sig::pre0, Sig::pre1, Sig::pre2, Sig::pre1},
    };
    if (intent < 0 || intent > 3 || direction < 0 || direction > 2)
        return 0;
    return table[direction][intent];
}

bool cProfile::IsIntentSupported(icRenderingIntent intent, eUsedDirection direction) const
{
    if (deviceClass == Sig::Link)
        return intent == renderingIntent;
    if (direction < 0 || direction > 2) {
        qCritical("Unexpected direction (%d)\n", int(direction));
        return false;
    }
    // There is no fallback to another intent's LUT: with A2B0 alone, intent 1 as input looks for
    // A2B1, misses it and depends on the matrix-shaper test.
    const icTagSignature tag = IntentTag(intent, direction);
    if (tag != 0 && HasTag(tag))
        return true;
    return IsMatrixShaper();
}

bool cProfile::IsMatrixShaper() const
{
    // Presence alone decides. A caller still has to check FindTag for null, because a tag held as
    // a raw block also counts as present.
    if (colorSpace == Sig::RGB)
        return HasTag(Sig::rXYZ) && HasTag(Sig::gXYZ) && HasTag(Sig::bXYZ) && HasTag(Sig::rTRC)
            && HasTag(Sig::gTRC) && HasTag(Sig::bTRC);
    if (colorSpace == Sig::GRAY)
        return HasTag(Sig::kTRC);
    return false;
}

cProfile::ptr_t cProfile::CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves)
{
    ptr_t p(new cProfile);
    p->deviceClass = Sig::Monitor;
    p->colorSpace = Sig::RGB;
    p->pcs = Sig::XYZ;
    p->SetTag(Sig::desc, QStringLiteral("RGB %1virtual profile").arg(WhiteName(white)));
    p->SetTag(Sig::dmdd, QStringLiteral("RGB built-in"));
    p->SetTag(Sig::cprt, QString::fromLatin1(kCopyright));
    if (white) {
        // Only the chromaticity of the caller's white is used. With Y forced to 1, x 0.3127 and y
        // 0.3290 give an X of about 0.9505, whatever luminance was passed in.
        sCIExyY w = *white;
        w.Y = 1.0f;
        sCIEXYZ xyz;
        xyz.Set(w);
        p->SetTag(Sig::wtpt, xyz);
        if (primaries) {
            mat33real_t m;
            // Colorants need a white, so primaries passed without one end up in 'chrm' only. A
            // matrix that cannot be built makes the whole call return an empty holder.
            if (!BuildRGB2XYZ_TransferMatrix(m, w, *primaries))
                return ptr_t();
            // The colorants are stored relative to D50, the white of the connection space, while
            // 'wtpt' above keeps the unadapted white.
            AdaptMatrixToD50(m, w);
            sCIEXYZ col[3];
            // Column j of the matrix is the XYZ of primary j, so gXYZ takes m[0][1], m[1][1] and
            // m[2][1].
            for (int j = 0; j < 3; ++j)
                col[j] = sCIEXYZ{m.m[0][j], m.m[1][j], m.m[2][j]};
            p->SetTag(Sig::rXYZ, col[0]);
            p->SetTag(Sig::gXYZ, col[1]);
            p->SetTag(Sig::bXYZ, col[2]);
        }
    }
    if (curves) {
        p->SetTag(Sig::rTRC, curves[0]);
        p->SetTag(Sig::gTRC, curves[1]);
        p->SetTag(Sig::bTRC, curves[2]);
    }
    if (primaries)
        p->SetTag(Sig::chrm, primaries);
    return p;
}

cProfile::ptr_t cProfile::CreateXYZ()
{
    const sCIExyY white = D50xyY();
    return AbstractIdentity(&white, Sig::XYZ, QStringLiteral("XYZ identity"), QStringLiteral("XYZ built-in"), true);
}

cProfile::ptr_t cProfile::CreateLab(const sCIExyY* white)
{
    return AbstractIdentity(white, Sig::Lab, QStringLiteral("Lab %1identity").arg(WhiteName(white)),
                            QStringLiteral("Lab built-in"), false);
}

cProfile::ptr_t cProfile::CreateGray(const sCIExyY* white, const cGammaTable* curve)
{
    ptr_t p(new cProfile);
    p->deviceClass = Sig::Monitor;
    p->colorSpace = Sig::GRAY;
    p->pcs = Sig::XYZ;
    p->SetTag(Sig::desc, QStringLiteral("Gray %1virtual profile").arg(WhiteName(white)));
    p->SetTag(Sig::dmdd, QStringLiteral("Gray built-in"));
    if (white) {
        sCIExyY w = *white;
        w.Y = 1.0f;
        sCIEXYZ xyz;
        xyz.Set(w);
        p->SetTag(Sig::wtpt, xyz);
    }
    // Without a curve the profile has no 'kTRC', and IsMatrixShaper answers false for it.
    if (curve)
        p->SetTag(Sig::kTRC, *curve);
    return p;
}

cProfile::ptr_t cProfile::Create_sRGB()
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    sCIExyYTriple primaries;
    primaries.red = sCIExyY{0.64f, 0.33f, 1.0f};
    primaries.green = sCIExyY{0.30f, 0.60f, 1.0f};
    primaries.blue = sCIExyY{0.15f, 0.06f, 1.0f};
    // IEC 61966-2.1: g 2.4, a 1/1.055, b 0.055/1.055, c 1/12.92, d 0.04045.
    const float params[5] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f};
    cGammaTable curves[3];
    // The two segments meet at d: 0.04045 * 0.0773994 and (0.9478673 * 0.04045 + 0.0521327) ^ 2.4
    // both give about 0.00313. Rounding a parameter further would open a step there.
    curves[0].Build(1024, 4, params);
    curves[1] = curves[0];
    curves[2] = curves[0];
    ptr_t p = CreateRGB(&white, &primaries, curves);
    if (!p)
        return p;
    // Replaces the generic texts CreateRGB has just stored.
    p->SetTag(Sig::desc, QStringLiteral("sRGB IEC61966-2.1"));
    p->SetTag(Sig::dmdd, QStringLiteral("sRGB built-in"));
    return p;
}

cProfile::ptr_t cProfile::Create_CMYK()
{
    // The static makes the registration run once, even with several threads calling, and before
    // Load opens the ":/" path.
    static const bool registered = (InitCmmResources(), true);
    Q_UNUSED(registered);
    ptr_t p(new cProfile);
    if (!p->Load(QStringLiteral(":/profile/cmyk.icc")))
        return ptr_t();
    // Texts that come with the resource win; these only fill gaps.
    if (!p->HasTag(Sig::desc))
        p->SetTag(Sig::desc, QStringLiteral("CMYK virtual profile"));
    if (!p->HasTag(Sig::dmdd))
        p->SetTag(Sig::dmdd, QStringLiteral("CMYK built-in"));
    return p;
}

} // namespace Nurvo::CMM
