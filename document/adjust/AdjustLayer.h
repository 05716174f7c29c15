#pragma once

#include "document/adjust/Adjustment.h"
#include "document/model/Layer.h"

namespace Nurvo::Document {

// A layer without pixels of its own that holds one Adjustment, applied by the compositor to
// everything under it in its group. It has no position: moves leave it where it is.
class AdjustLayer : public Layer
{
    Q_OBJECT

public:
    AdjustLayer();
    // Shares the adjustment until one of the two writes it.
    AdjustLayer(const AdjustLayer& other);
    ~AdjustLayer() override;

    Scriptable* Clone() const override;
    // The adjustment's panel, made with this layer as its context; null without adjustment.
    QWidget* MakePropertyUI(const void* context) const override;
    int LayerType() const override { return LayerTypeAdjust; }
    KindFlagSet KindFlags() const override { return {}; }
    // Only clears the moved bit.
    void Translate(const Detail::PointT<int>& delta, const Detail::SizeT<int>& documentSize, Buffers& buffers,
                   XFormStrategy strategy) override;
    // No pixels: empty, clean bounds.
    void DoOpacityBounds(const Detail::RectT<int>* changed) const override;
    // The base steps; a full validation also resets an adjustment that cannot work in the
    // document's colour space to its defaults.
    void InitValidation(const DocumentData* document, bool quick) const override;
    void Accept(LayerVisitor* visitor) const override;

    const shared_ptr<Adjustment>& GetAdjustment() const { return m_adjustment; }
    // The holder to write through; ExclusiveData() before changing parameters.
    shared_ptr<Adjustment>& rwAdjustment() { return m_adjustment; }
    // Marks nothing dirty: the work space invalidates the layer's area itself.
    void SetAdjustment(const shared_ptr<Adjustment>& adjustment);

private:
    shared_ptr<Adjustment> m_adjustment;
};

} // namespace Nurvo::Document
