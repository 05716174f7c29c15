// Vector paths, shapes-layer parameters and transform parameters come from layered files. The
// input is read as raw little-endian values, in this order (missing bytes read as 0):
//   fill mode, pen mode (u8), pen style, cap, join, pen width (i32), dash count (u8) and dashes
//   (f32), fill opacity, gradient type (i32), reverse, dither, align (u8), gradient angle,
//   scale, offsets (f64); shapes angle (f32), scales and shears (f64); a matrix of nine f64;
//   text box (2 i32), angle (f32), scales and shears (f64), dpi (2 f64); path count (u8), each
//   with a mode (i32), an element count (u8) and elements of x, y (f64) and a kind (i32).
// Bounds, combination, decomposition, CombineXForm, and small renders of a shapes and a text
// layer run on what was read; nothing may read past a list, hang or allocate beyond the input.
//   build-fuzz/fuzz/document/shapes/ShapesFuzz -max_total_time=60 fuzz/document/shapes/corpus
#include "datastorage/plane/PixelPlane.h"
#include "document/model/tBufferMgr.h"
#include "document/model/tUnmatrix3x3.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QTextDocument>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Nurvo;
using Document::Shape_Elements;
using Document::ShapesLayer;
using Document::TextLayer;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    template <class T>
    T get()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T) && m_pos < m_size; ++i)
            bytes[i] = m_data[m_pos++];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    bool atEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Renders only what stays small, and whatever the layer refuses anyway: the limits themselves
// are under test, not the machine's memory.
bool smallEnough(const Document::sDocXForm& form, double side)
{
    const RectT<double> box =
        form.ContentsToImage(RectT<double>(0, 0, form.contents.width(), form.contents.height()));
    const double v[4] = {box.x0, box.y0, box.x1, box.y1};
    for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) > side)
            return false;
    return true;
}

QGuiApplication* application()
{
    static int argc = 1;
    static char name[] = "ShapesFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

} // namespace

// Fontconfig keeps the configuration Qt's font database loads once for the process; it is not
// memory of ours and would otherwise be reported at every exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    Reader in(data, size);
    Document::Layer::Buffers buffers;

    ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
    holder->plane = DataStorage::PixelPlane(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true), DataStorage::TypeU8,
        SizeT<int>(0, 0), {});
    ShapesLayer::sDataHolder::sParamsFill& p = holder->params;
    p.fillMode = in.get<uint8_t>() % 3;
    p.penMode = in.get<uint8_t>() % 2;
    p.penStyle = in.get<int32_t>();
    p.capStyle = in.get<int32_t>();
    p.joinStyle = in.get<int32_t>();
    p.penWidth = in.get<int32_t>();
    const int dashes = in.get<uint8_t>();
    for (int i = 0; i < dashes; ++i)
        p.dashPattern.push_back(in.get<float>());
    p.overlay.opacity = in.get<int32_t>();
    p.overlay.type = in.get<int32_t>();
    p.overlay.reverse = in.get<uint8_t>() & 1;
    p.overlay.dither = in.get<uint8_t>() & 1;
    p.alignWithLayer = in.get<uint8_t>() & 1;
    p.overlay.angle = in.get<double>();
    p.overlay.scale = in.get<double>();
    p.overlay.offsetX = in.get<double>();
    p.overlay.offsetY = in.get<double>();

    Document::Shapes* shapes = holder->shapes.exclusiveData();
    shapes->angle = in.get<float>();
    shapes->scaleX = in.get<double>();
    shapes->scaleY = in.get<double>();
    shapes->shearX = in.get<double>();
    shapes->shearY = in.get<double>();

    tAffineTransform<double> m;
    double* cells[9] = {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m23, &m.m31, &m.m32, &m.m33};
    for (double* c : cells)
        *c = in.get<double>();

    TextLayer::DataHolderPtr text(new TextLayer::sDataHolder);
    text->plane = holder->plane;
    text->boxSize.width = in.get<int32_t>();
    text->boxSize.height = in.get<int32_t>();
    text->angle = in.get<float>();
    text->scale.x = in.get<double>();
    text->scale.y = in.get<double>();
    text->shear.x = in.get<double>();
    text->shear.y = in.get<double>();
    const double dpiX = in.get<double>();
    const double dpiY = in.get<double>();

    const int paths = in.get<uint8_t>() % 8;
    for (int i = 0; i < paths && !in.atEnd(); ++i) {
        Document::Shapes::PathHolder path(new Shape_Elements);
        path->SetCreateMode(Shape_Elements::eCreateMode(in.get<int32_t>()));
        const int count = in.get<uint8_t>();
        for (int e = 0; e < count; ++e) {
            const double x = in.get<double>();
            const double y = in.get<double>();
            path->elements.push_back(Shape_Elements::Element{x, y, in.get<int32_t>()});
        }
        path->SetDirtyBoundsBox(true);
        (void)path->BoundsBox();
        (void)path->isClosed();
        shapes->shapes.push_back(path);
    }

    (void)shapes->BoundsBox(buffers);
    (void)shapes->GetQPath(buffers).boundingRect();
    Document::tUnmatrix3x3<double> parts;
    (void)parts.Do(m);

    Document::sDocXForm form;
    form.angle = float(parts.angle);
    form.scaleX = parts.scaleX;
    form.scaleY = parts.scaleY;
    form.shearX = parts.shearX;
    form.shearY = parts.shearY;
    form.ContentsResize(PointT<int>(0, 0), SizeT<int>(64, 64));
    Document::Shapes combined(*shapes);
    combined.CombineXForm(form, *shapes, buffers);

    const Document::sDocXForm place = shapes->GetXForm(buffers, PointT<int>(0, 0), holder->ExtraBounds());
    if (!holder->IsDrawable() || smallEnough(place, 256) || !smallEnough(place, 30000)) {
        Detail::tRegion<int> changed;
        holder->UpdateRasterPlane({}, SizeT<int>(64, 64), PointT<int>(3, 5), buffers, &changed);
    }

    text->SetDPI(PointT<double>(dpiX, dpiY));
    text->text->setPlainText(QStringLiteral("Ab"));
    if (smallEnough(text->GetXForm(PointT<int>(0, 0)), 256) ||
        !smallEnough(text->GetXForm(PointT<int>(0, 0)), TextLayer::sDataHolder::kMaxPlaneSide)) {
        QAbstractTextDocumentLayout::PaintContext context;
        text->UpdateRasterPlane({}, {}, context, nullptr);
    }
    return 0;
}
