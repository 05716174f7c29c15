// The layer effect records of the layered document: one record per effect under its kind's tag,
// each beginning with the disabled flag, the combiner and the colour.

#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/ReliefEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"

namespace Nurvo::Document::FileFormat {

namespace {

// Tags by effect type id 0 to 9.
constexpr unsigned kEffectTags[] = {18, 14, 16, 21, 24, 22, 20, 15, 17, 19};

// The cast is unchecked: Kind must fit the effect's type id. BaseEmboss serves the three kinds
// that share the relief parameters.
template <class Kind>
const typename Kind::EffectParams& paramsOf(const shared_ptr<LayerEffect>& effect)
{
    return *static_cast<const typename Kind::EffectParams*>(effect->Params());
}

// A stored position code 1 to 3; the effect keeps its own position for any other code.
void readPosition(BlockFileStruct& r, int& position)
{
    const unsigned char code = r.GetChar();
    // Codes are the position plus one: code 3 gives position 2, while 0 or 4 changes nothing. The
    // byte is consumed in either case.
    if (code >= 1 && code <= 3)
        position = code - 1;
}

} // namespace

// ---- writing -------------------------------------------------------------------------------

namespace {

// Writes the part that opens every effect record, in the order readCommon takes it, and returns
// its size.
quint64 writeCommon(NurvoFileStruct& w, const LayerEffect& effect, const EffectDetail::EffectBlock& block)
{
    quint64 total = quint64(w.PutChar(effect.IsDisabled() ? 1 : 0));
    // The combiner has no presence flag in the record, so an effect without one gets a default
    // combiner written in its place and the fields after it keep their positions.
    if (block.combiner)
        total += w.WriteLayerCombiner(*block.combiner);
    else
        total += w.WriteLayerCombiner(LayerCombiner());
    return total + w.WriteColor(block.color);
}

// Writes the values in list order as 32-bit words, negative ones by their bit pattern. The order
// at each call is therefore the file layout, and the matching reader must list its fields alike.
quint64 writeLongs(NurvoFileStruct& w, std::initializer_list<int> values)
{
    quint64 total = 0;
    for (int v : values)
        total += quint64(w.WriteLong(quint32(v)));
    return total;
}

} // namespace

// Serves effect types 0, 8 and 9, whose records differ in their tag and not in their layout. After
// the common part come the shadow colour, nine 32-bit values and the position code, as readRelief
// expects.
quint64 NurvoFileStruct::WriteEffectEmboss(const shared_ptr<LayerEffect>& effect)
{
    const auto& p = paramsOf<BaseEmboss>(effect);
    quint64 total = writeCommon(*this, *effect, p);
    total += WriteColor(p.ShadowColor);
    total += writeLongs(*this, {p.HighlightOpacity, p.ShadowOpacity, p.Size, p.Smooth, p.Angle, p.Altitude, p.Depth,
                                p.Border, p.Spare});
    // Positions 0 to 2 are stored as 1 to 3, the codes readPosition accepts.
    if (p.Position >= 0 && p.Position <= 2)
        total += quint64(PutChar(static_cast<unsigned char>(p.Position + 1)));
    return total;
}

quint64 NurvoFileStruct::WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect)
{
    const auto& p = paramsOf<ColorStroke>(effect);
    quint64 total = writeCommon(*this, *effect, p);
    total += writeLongs(*this, {p.Size, p.Spare, p.Smooth, p.Border});
    if (p.Position >= 0 && p.Position <= 2)
        total += quint64(PutChar(static_cast<unsigned char>(p.Position + 1)));
    return total;
}

// Lays the records end to end and closes with the table that names them. Null effects and unknown
// types leave neither bytes nor an entry. The result counts the records and the table.
quint64 NurvoFileStruct::WriteLayerEffects(const std::vector<shared_ptr<LayerEffect>>& effects)
{
    NurvoTagEntries entries;
    quint64 total = 0;
    for (const shared_ptr<LayerEffect>& effect : effects) {
        if (!effect)
            continue;
        const int type = effect->EffectType();
        quint64 bytes = 0;
        switch (type) {
        case 0:
        case 8:
        case 9:
            bytes = WriteEffectEmboss(effect);
            break;
        case 1:
            // A colour overlay has nothing beyond the common part.
            bytes = writeCommon(*this, *effect, paramsOf<ColorOverlay>(effect));
            break;
        case 2: {
            const auto& p = paramsOf<DropShadow>(effect);
            bytes = writeCommon(*this, *effect, p) + writeLongs(*this, {p.Distance, p.Angle, p.Spread, p.Size});
            break;
        }
        case 3: {
            const auto& p = paramsOf<InnerShadow>(effect);
            bytes = writeCommon(*this, *effect, p) + writeLongs(*this, {p.Distance, p.Angle, p.Choke, p.Size});
            break;
        }
        case 4: {
            const auto& p = paramsOf<Satin>(effect);
            bytes = writeCommon(*this, *effect, p) + writeLongs(*this, {p.Distance, p.Angle, p.Size});
            bytes += quint64(PutChar(p.Invert ? 1 : 0));
            break;
        }
        case 5: {
            const auto& p = paramsOf<OuterGlow>(effect);
            bytes = writeCommon(*this, *effect, p) + writeLongs(*this, {p.Spread, p.Range, p.Size});
            break;
        }
        case 6: {
            const auto& p = paramsOf<InnerGlow>(effect);
            bytes = writeCommon(*this, *effect, p) + writeLongs(*this, {p.Choke, p.Range, p.Size});
            break;
        }
        case 7:
            bytes = WriteEffectColorStroke(effect);
            break;
        default:
            break;
        }
        total += bytes;
        // Unknown types have written 0 bytes, so this test also keeps the tag array from being
        // indexed outside 0 to 9. Type 3, for example, is entered under tag 21.
        if (bytes > 0)
            entries.push_back({kEffectTags[type], bytes});
    }
    return total + WriteTagsTable(entries);
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// A new effect of the kind with its defaults, the common part read into it.
template <class Kind, class Combiner = LayerCombiner>
Kind* readCommon(BlockFileStruct& r, shared_ptr<LayerEffect>& holder)
{
    auto* effect = new Kind;
    // The holder takes ownership before anything is read, so an exception from a read below still
    // frees the effect. The returned raw pointer is valid only while the holder lives.
    holder = shared_ptr<LayerEffect>(effect);
    effect->SetDisabled(r.GetChar() != 0);
    auto& params = effect->rwParams();
    // The caller's choice of combiner class matters here: strokes pass StrokeCombiner, the other
    // kinds use the plain LayerCombiner.
    params.combiner = r.ReadLayerCombiner(new Combiner);
    params.color = r.ReadColor();
    return effect;
}

// Reads the layout of WriteEffectEmboss for any of the three relief kinds; Kind decides just which
// effect object is created.
template <class Kind>
shared_ptr<LayerEffect> readRelief(BlockFileStruct& r)
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<Kind>(r, holder)->rwParams();
    p.ShadowColor = r.ReadColor();
    // Same field order as the list in WriteEffectEmboss.
    for (int* field : {&p.HighlightOpacity, &p.ShadowOpacity, &p.Size, &p.Smooth, &p.Angle, &p.Altitude, &p.Depth,
                       &p.Border, &p.Spare})
        *field = int(r.ReadLong());
    readPosition(r, p.Position);
    return holder;
}

// Counterpart of writeLongs: fills the fields in list order, and int() restores negative values.
void readLongs(BlockFileStruct& r, std::initializer_list<int*> fields)
{
    for (int* field : fields)
        *field = int(r.ReadLong());
}

} // namespace

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorOverlay()
{
    shared_ptr<LayerEffect> holder;
    readCommon<ColorOverlay>(*this, holder);
    return holder;
}

// The second value is Spare, between Size and Smooth, as in WriteEffectColorStroke. Leaving it out
// would shift every field after it.
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorStroke()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<ColorStroke, StrokeCombiner>(*this, holder)->rwParams();
    readLongs(*this, {&p.Size, &p.Spare, &p.Smooth, &p.Border});
    readPosition(*this, p.Position);
    return holder;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectDropShadow()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<DropShadow>(*this, holder)->rwParams();
    readLongs(*this, {&p.Distance, &p.Angle, &p.Spread, &p.Size});
    return holder;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerShadow()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<InnerShadow>(*this, holder)->rwParams();
    readLongs(*this, {&p.Distance, &p.Angle, &p.Choke, &p.Size});
    return holder;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectOuterGlow()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<OuterGlow>(*this, holder)->rwParams();
    readLongs(*this, {&p.Spread, &p.Range, &p.Size});
    return holder;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerGlow()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<InnerGlow>(*this, holder)->rwParams();
    readLongs(*this, {&p.Choke, &p.Range, &p.Size});
    return holder;
}

// The invert byte comes after the three 32-bit values, and any nonzero byte counts as true.
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectSatin()
{
    shared_ptr<LayerEffect> holder;
    auto& p = readCommon<Satin>(*this, holder)->rwParams();
    readLongs(*this, {&p.Distance, &p.Angle, &p.Size});
    p.Invert = GetChar() != 0;
    return holder;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectBevel()
{
    return readRelief<Bevel>(*this);
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectEmboss()
{
    return readRelief<Emboss>(*this);
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectScarf()
{
    return readRelief<Scarf>(*this);
}

// Reads the table first and then each record it names, appending to the vector in table order.
void BlockFileStruct::ReadLayerEffects(std::vector<shared_ptr<LayerEffect>>& effects)
{
    const std::vector<NurvoTag> table = ReadTable();
    // Reading the table moved the position. The block has no header, so the offsets in the table
    // count from its very start.
    Seek(0);
    const quint64 dataStart = quint64(Position());
    using Reader = shared_ptr<LayerEffect> (BlockFileStruct::*)();
    for (const NurvoTag& entry : table) {
        Reader reader = nullptr;
        // The tags are the values of kEffectTags. A tag without a case leaves the reader null and
        // its record is passed over.
        switch (entry.tag) {
        case 14: reader = &BlockFileStruct::ReadEffectColorOverlay; break;
        case 15: reader = &BlockFileStruct::ReadEffectColorStroke; break;
        case 16: reader = &BlockFileStruct::ReadEffectDropShadow; break;
        case 17: reader = &BlockFileStruct::ReadEffectBevel; break;
        case 18: reader = &BlockFileStruct::ReadEffectEmboss; break;
        case 19: reader = &BlockFileStruct::ReadEffectScarf; break;
        case 20: reader = &BlockFileStruct::ReadEffectInnerGlow; break;
        case 21: reader = &BlockFileStruct::ReadEffectInnerShadow; break;
        case 22: reader = &BlockFileStruct::ReadEffectOuterGlow; break;
        case 24: reader = &BlockFileStruct::ReadEffectSatin; break;
        default: break;
        }
        // Each record gets a window of its own, placed by the table and not by where the previous
        // reader stopped. A reader that leaves bytes unread therefore does not disturb the next
        // one.
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        if (reader)
            effects.push_back((window.*reader)());
    }
}

} // namespace Nurvo::Document::FileFormat
