/*
 * Turns the coefficients of a decode in progress into an in-memory JPEG, then decodes that copy at
 * a reduced scale. A mutex and condition variable guard a state that goes from Waiting to Lent to
 * Returned, or from Waiting to Closed when nothing was lent.
 */
#include "fileformat/jpeg/ReducedFromCoefficients.h"

#include "datastorage/plane/PixelPlane.h"

#include <QBuffer>
#include <QByteArray>

namespace Nurvo::Document::FileFormat {

using DataStorage::PixelPlane;

ReducedFromCoefficients::ReducedFromCoefficients(PixelPlane& reduced, unsigned int n, unsigned int orientation)
    : reduced_(reduced), n_(n), orientation_(orientation)
{
}

void ReducedFromCoefficients::lend(const jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients)
{
    const std::lock_guard<std::mutex> hold(lock_);
    source_ = &source;
    coefficients_ = coefficients;
    state_ = State::Lent;
    changed_.notify_all();
}

// Wakes for good on Returned alone, so it needs an earlier lend and a thread in run.
void ReducedFromCoefficients::waitForReturn()
{
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return state_ == State::Returned; });
}

void ReducedFromCoefficients::close()
{
    const std::lock_guard<std::mutex> hold(lock_);
    // A loan already made keeps its state, so run still completes the return.
    if (state_ == State::Waiting)
        state_ = State::Closed;
    changed_.notify_all();
}

void ReducedFromCoefficients::run()
{
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return state_ != State::Waiting; });
    if (state_ == State::Closed)
        return;
    hold.unlock();
    // The copy is the only use of the lent coefficients; the full decode frees them after it.
    QByteArray sequential;
    bool copied = false;
    try {
        QBuffer out(&sequential);
        out.open(QIODevice::WriteOnly);
        JpegFileStruct writer(&out);
        writer.WriteCoefficients(*source_, coefficients_);
        copied = true;
    } catch (...) {
        // The caller decodes the file again.
    }
    // Set after a failed copy too, or the lender would wait forever. The reduced decode below
    // needs only the copy, so the lender need not wait for it.
    hold.lock();
    state_ = State::Returned;
    changed_.notify_all();
    hold.unlock();
    if (copied) {
        try {
            QBuffer in(&sequential);
            in.open(QIODevice::ReadOnly);
            JpegFileStruct copy(&in, true);
            copy.ReadHeader(true, false);
            copy.ReadScaledImage(reduced_, n_, false, orientation_, nullptr);
            made = !copy.dataDamaged;
        } catch (...) {
            // As above.
        }
    }
    // A failed or damaged decode may have left pixels in the plane.
    if (!made)
        reduced_ = PixelPlane();
}

} // namespace Nurvo::Document::FileFormat
