#pragma once

namespace Nurvo {

// Empty base that forbids copying: settings adapters hold a pointer to a store they do not own,
// and a copy would silently share it.
class NotCopyable
{
protected:
    NotCopyable() = default;
    ~NotCopyable() = default;

public:
    NotCopyable(const NotCopyable&) = delete;
    NotCopyable& operator=(const NotCopyable&) = delete;
};

} // namespace Nurvo
