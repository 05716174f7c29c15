#pragma once

// The skinned style with its primitives and item text watched: every drawPrimitive and
// drawItemText that reaches the style (directly or through proxy()) is kept with its
// rectangle, state and the painter's font, so a test sees what a control element asked for
// without depending on how the primitive itself paints. Primitives are passed on to the real
// style only when `paintPrimitives` is set.
#include "style/skinned/NurvoStyle.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <QVector>

namespace Nurvo::Test {

struct PrimitiveCall
{
    QStyle::PrimitiveElement element;
    QRect rect;
    QStyle::State state;
    int optionType;
    bool clipped;
    QRegion clip;
    QPalette palette;
};

struct ItemTextCall
{
    QRect rect;
    int alignment;
    QPalette::ColorRole role;
    QString text;
    QFont font;
    QColor pen;
    QColor roleColour;
};

class RecordingStyle : public Nurvo::Style::NurvoStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override
    {
        primitives.append({element, option ? option->rect : QRect(), option ? option->state : State_None,
                           option ? option->type : -1, painter->hasClipping(),
                           painter->hasClipping() ? painter->clipRegion() : QRegion(),
                           option ? option->palette : QPalette()});
        if (paintPrimitives)
            NurvoStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override
    {
        itemTexts.append({rect, alignment, role, text, painter->font(), painter->pen().color(),
                          role == QPalette::NoRole ? QColor() : palette.color(role)});
        NurvoStyle::drawItemText(painter, rect, alignment, palette, enabled, text, role);
    }

    QVector<PrimitiveCall> calls(PrimitiveElement element) const
    {
        QVector<PrimitiveCall> found;
        for (const PrimitiveCall& call : primitives) {
            if (call.element == element)
                found.append(call);
        }
        return found;
    }

    void clear()
    {
        primitives.clear();
        itemTexts.clear();
    }

    bool paintPrimitives = false;
    mutable QVector<PrimitiveCall> primitives;
    mutable QVector<ItemTextCall> itemTexts;
};

} // namespace Nurvo::Test
