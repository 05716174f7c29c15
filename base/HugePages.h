#pragma once

// Large buffers mapped afresh fault every 4 KiB page on its first touch, which can cost more
// than the work that fills them. Advised before that touch, the kernel backs them with 2 MiB
// pages where it has them. The advice changes no byte.

#include <cstddef>

namespace Nurvo {

constexpr std::size_t HugePageSize = std::size_t(2) << 20;

// Asks for huge pages over the whole 2 MiB pages inside [data, data + bytes); does nothing
// for a range too small to hold one or where the system has no such advice.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace Nurvo
