#pragma once

// The pixel-store classes that the covering engine's headers name without including them.
namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage
