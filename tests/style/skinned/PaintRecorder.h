#pragma once

// A paint device that keeps what is painted on it instead of pixels: each text run with its
// font, pen and position, each rectangle, line, pixmap and image with the painter's pen, brush,
// clip and transform of the moment. Style tests use it where a pixel probe cannot tell which
// font or which rectangle a piece of text was drawn with.
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>
#include <QTransform>
#include <QVector>

#include <memory>
#include <type_traits>

namespace Nurvo::Test {

struct PaintOp
{
    enum Kind { Text, Rect, Line, Pixmap, Image } kind;
    QString text;   // Text
    QFont font;     // Text
    QPointF at;     // Text: start of the baseline; Pixmap, Image: top-left corner
    QRectF rect;    // Rect; Pixmap, Image: target
    QLineF line;    // Line
    QPen pen;
    QBrush brush;
    bool clipped = false;
    QRegion clip;
    QTransform transform;
};

inline QVector<PaintOp> opsOfKind(const QVector<PaintOp>& ops, PaintOp::Kind kind)
{
    QVector<PaintOp> found;
    for (const PaintOp& op : ops) {
        if (op.kind == kind)
            found.append(op);
    }
    return found;
}

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size = QSize(400, 200))
        : engine_(std::make_unique<Engine>(this))
        , size_(size)
    {
    }
    ~PaintRecorder() override = default;

    QPaintEngine* paintEngine() const override { return engine_.get(); }
    const QVector<PaintOp>& ops() const { return ops_; }
    void clear() { ops_.clear(); }

    QVector<PaintOp> ofKind(PaintOp::Kind kind) const { return opsOfKind(ops_, kind); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder* owner)
            : QPaintEngine(AllFeatures)
            , owner_(owner)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }

        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            PaintOp op = current(PaintOp::Text);
            op.text = item.text();
            op.font = item.font();
            op.at = p;
            owner_->ops_.append(op);
        }
        void drawRects(const QRect* rects, int count) override { keep(PaintOp::Rect, rects, count); }
        void drawRects(const QRectF* rects, int count) override { keep(PaintOp::Rect, rects, count); }
        void drawLines(const QLine* lines, int count) override { keep(PaintOp::Line, lines, count); }
        void drawLines(const QLineF* lines, int count) override { keep(PaintOp::Line, lines, count); }
        void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override
        {
            PaintOp op = current(PaintOp::Pixmap);
            op.rect = target;
            op.at = target.topLeft();
            owner_->ops_.append(op);
        }
        void drawImage(const QRectF& target, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
        {
            PaintOp op = current(PaintOp::Image);
            op.rect = target;
            op.at = target.topLeft();
            owner_->ops_.append(op);
        }

    private:
        template <class Shape>
        void keep(PaintOp::Kind kind, const Shape* shapes, int count)
        {
            for (int i = 0; i < count; ++i) {
                PaintOp op = current(kind);
                if constexpr (std::is_same_v<Shape, QRect> || std::is_same_v<Shape, QRectF>)
                    op.rect = shapes[i];
                else
                    op.line = QLineF(shapes[i]);
                owner_->ops_.append(op);
            }
        }

        PaintOp current(PaintOp::Kind kind) const
        {
            PaintOp op{kind, {}, {}, {}, {}, {}, {}, {}, false, {}, {}};
            QPainter* p = painter();
            op.pen = p->pen();
            op.brush = p->brush();
            op.font = p->font();
            op.clipped = p->hasClipping();
            if (op.clipped)
                op.clip = p->clipRegion();
            op.transform = p->transform();
            return op;
        }
        PaintRecorder* owner_;
    };

    std::unique_ptr<Engine> engine_;
    QSize size_;
    QVector<PaintOp> ops_;
};

} // namespace Nurvo::Test
