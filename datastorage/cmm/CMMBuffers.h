#pragma once

// Per-thread scratch memory for colour-managed conversion of tile runs: an input and an output
// buffer per thread, 64 KiB each when a thread first asks, grown to exactly the size asked for
// and never shrunk. The two never overlap, so a conversion reads one and writes the other.
//
// A pointer stays valid until a later request for the same buffer in the same thread asks for
// more bytes than it holds (the array is then replaced, the old contents dropped) or the thread
// ends. Code that keeps a buffer across calls that may ask for it again holds a CMMBufferScope:
// while one lives, a request that would replace that buffer is refused instead of freeing it.
namespace Nurvo::DataStorage {

// The calling thread's input buffer, at least size bytes; with zero the first size bytes are 0.
// std::bad_alloc when memory runs out, and when growing would free a buffer a CMMBufferScope
// of this thread still holds (a broken caller: also a critical log line, and an assertion in
// debug builds).
char* GetCMMInpBuf(unsigned long size, bool zero);
// The same for the output buffer.
char* GetCMMOutBuf(unsigned long size, bool zero);

// Requests one of the calling thread's buffers and marks it in use until the scope ends. Scopes
// nest: an inner request that fits shares the array; one that would replace it fails as above.
// Lives on the stack of the thread that made it.
class CMMBufferScope
{
public:
    enum Buffer { Input, Output };

    CMMBufferScope(Buffer buffer, unsigned long size, bool zero);
    ~CMMBufferScope();
    CMMBufferScope(const CMMBufferScope&) = delete;
    CMMBufferScope& operator=(const CMMBufferScope&) = delete;

    char* data() const { return m_data; }

private:
    int* m_users;
    char* m_data;
};

} // namespace Nurvo::DataStorage
