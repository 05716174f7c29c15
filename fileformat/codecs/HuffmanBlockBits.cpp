#include "fileformat/codecs/HuffmanBlockBits_p.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat::Detail {

namespace {

// Large enough that the window is refilled rarely, small enough to stay in the cache.
constexpr std::size_t kWindowBytes = 256 * 1024;

} // namespace

bool ByteWindow::ensure(BaseReadWrite* stream, qint64 position, std::size_t need)
{
    if (position < base_ || position > base_ + qint64(size_)) {
        base_ = position;
        size_ = 0;
        ended_ = false;
    }
    const std::size_t have = std::size_t(base_ + qint64(size_) - position);
    if (have >= need)
        return true;
    if (ended_)
        return false;
    // Keep the bytes from `position` on and read behind them.
    if (have > 0)
        std::memmove(bytes_.data(), bytes_.data() + (position - base_), have);
    base_ = position;
    size_ = have;
    bytes_.resize(std::max({bytes_.size(), kWindowBytes, 2 * need}));
    while (size_ < need) {
        if (!stream->Seek(quint64(base_) + size_)) {
            ended_ = true;
            break;
        }
        const qint64 got = stream->ReadBuffer(bytes_.data() + size_, qint64(bytes_.size() - size_));
        if (got <= 0) {
            ended_ = true;
            break;
        }
        size_ += std::size_t(got);
    }
    return size_ >= need;
}

} // namespace Nurvo::Document::FileFormat::Detail
