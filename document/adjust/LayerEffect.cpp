#include "document/adjust/LayerEffect.h"

namespace Nurvo::Document {

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& other) : Scriptable(other), m_disabled(other.m_disabled) {}

LayerEffect::~LayerEffect() = default;

} // namespace Nurvo::Document
