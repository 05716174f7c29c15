#pragma once

#include "fileformat/jpeg/JpegFileStruct.h"

#include <condition_variable>
#include <mutex>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

// The reduced image of a multi-scan file, made on a second thread from the coefficients the
// full decode lends once its scans are in: a sequential copy of them in memory, decoded at the
// reduced scale, gives the bytes the file gives there. A second decode of the file would hold
// a second set of coefficients of the whole image, larger than the plane of most photos.
//
// lend and waitForReturn come from the full decode's thread, close from its caller once that
// decode has ended; run is the second thread's work, and `made` is read after it is joined.
class ReducedFromCoefficients : public CoefficientLoan
{
public:
    // `reduced` receives the image at 1 / n (1, 2, 4 or 8), turned by `orientation`.
    ReducedFromCoefficients(DataStorage::PixelPlane& reduced, unsigned int n, unsigned int orientation);

    void lend(const jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients) override;
    void waitForReturn() override;
    // The full decode has ended; it lent nothing if it had not yet.
    void close();
    // Any failure leaves `made` false and the reduced plane empty, for the caller to decode the
    // reduced image from the file as it would without the loan.
    void run();

    bool made = false;

private:
    enum class State { Waiting, Lent, Returned, Closed };

    DataStorage::PixelPlane& reduced_;
    const unsigned int n_;
    const unsigned int orientation_;
    std::mutex lock_;
    std::condition_variable changed_;
    State state_ = State::Waiting;
    const jpeg_decompress_struct* source_ = nullptr;
    jvirt_barray_ptr* coefficients_ = nullptr;
};

} // namespace Nurvo::Document::FileFormat
