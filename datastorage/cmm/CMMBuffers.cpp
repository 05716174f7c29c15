#include "datastorage/cmm/CMMBuffers.h"

#include <QThreadStorage>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace Nurvo::DataStorage {

namespace Private {

// One thread's pair of buffers. A failed growth leaves a buffer with no array and size 0, so
// the next request allocates again rather than handing out the released array.
struct cCMMBuffers
{
    struct Buffer
    {
        std::uint64_t size = 0;
        std::unique_ptr<char[]> data;
        // CMMBufferScope objects of this thread holding the buffer.
        int users = 0;
    };

    static constexpr std::uint64_t InitialSize = 65536;

    // Both arrays or std::bad_alloc; nothing leaks when the second allocation fails.
    cCMMBuffers()
    {
        input.data.reset(new char[InitialSize]);
        input.size = InitialSize;
        output.data.reset(new char[InitialSize]);
        output.size = InitialSize;
    }

    Buffer input;
    Buffer output;
};

} // namespace Private

namespace {

// Owns each thread's record and deletes it when that thread ends.
QThreadStorage<Private::cCMMBuffers*> _CMMBuffers_;

Private::cCMMBuffers& threadRecord()
{
    if (!_CMMBuffers_.hasLocalData()) {
        std::unique_ptr<Private::cCMMBuffers> fresh(new Private::cCMMBuffers);
        _CMMBuffers_.setLocalData(fresh.release());
    }
    return *_CMMBuffers_.localData();
}

char* request(Private::cCMMBuffers::Buffer& buffer, unsigned long size, bool zero, const char* who)
{
    if (!buffer.data || buffer.size < size) {
        if (buffer.users > 0) {
            // Replacing the array would leave an outer user of this thread writing freed memory.
            qCritical("%s(): %lu bytes asked while the %llu-byte buffer is still in use\n", who, size,
                      static_cast<unsigned long long>(buffer.size));
            Q_ASSERT_X(false, who, "scratch buffer grown while in use");
            throw std::bad_alloc();
        }
        buffer.data.reset();
        buffer.size = 0;
        buffer.data.reset(new char[size]);
        buffer.size = size;
    }
    if (zero)
        std::memset(buffer.data.get(), 0, size);
    return buffer.data.get();
}

} // namespace

char* GetCMMInpBuf(unsigned long size, bool zero)
{
    return request(threadRecord().input, size, zero, "GetCMMInpBuf");
}

char* GetCMMOutBuf(unsigned long size, bool zero)
{
    return request(threadRecord().output, size, zero, "GetCMMOutBuf");
}

CMMBufferScope::CMMBufferScope(Buffer which, unsigned long size, bool zero)
{
    Private::cCMMBuffers& record = threadRecord();
    Private::cCMMBuffers::Buffer& buffer = which == Input ? record.input : record.output;
    m_data = request(buffer, size, zero, which == Input ? "GetCMMInpBuf" : "GetCMMOutBuf");
    m_users = &buffer.users;
    ++*m_users;
}

CMMBufferScope::~CMMBufferScope()
{
    --*m_users;
}

} // namespace Nurvo::DataStorage
