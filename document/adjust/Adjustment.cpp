#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

Adjustment::Adjustment() = default;

Adjustment::Adjustment(const Adjustment& other) = default;

Adjustment::~Adjustment() = default;

} // namespace Nurvo::Document
