#pragma once

// A walk over items (destination tiles, usually) that only the calling thread opens and closes,
// one after the other in walk order, while any of several threads computes them. Tiles of a
// DataChannel are pinned, made private, written back and scanned through its cursors, whose
// writers on one channel must not run on two threads at once; the pixel work between opening and
// closing touches only the pinned tiles' bytes and may run anywhere.
namespace Nurvo::DataStorage {

class BaseProgressData;

class OrderedTileWalk
{
public:
    // The work of one walk. Each opened item lives in a ring slot until it is closed; the walk
    // never hands a slot to open again before close has finished with it.
    class Items
    {
    public:
        virtual ~Items() = default;

        // Calling thread, items in order: prepares item `item` in `slot`. False when opening has
        // finished the item: nothing is then computed or closed, and the slot is reused.
        virtual bool open(long item, int slot) = 0;
        // Any thread, once per opened item. An exception ends the walk like a cancel and is
        // rethrown at its end; it should come before anything is written.
        virtual void compute(int slot) = 0;
        // Calling thread, in walk order, once the item's compute has returned; in the order
        // computes finish instead when closesInAnyOrder() holds.
        virtual void close(int slot) = 0;
        // True when items are independent of each other's closing (separate destination tiles,
        // say): the walk then never waits for one slow compute while later items are done,
        // which on a busy machine, where any thread may be put aside for a while, keeps the
        // other threads at work.
        virtual bool closesInAnyOrder() const { return false; }
    };

    // Ring slots a walk on `threads` threads uses: slots 0 .. slotsFor(threads) - 1.
    static int slotsFor(int threads);

    // Runs items 0 .. count - 1 on up to `threads` threads, the caller's among them (1: all on
    // the caller's). With progress, the estimate becomes count and every finished item adds one
    // step; a cancel stops the opening of items, and the items already open are still computed
    // and closed, so each item is either whole or untouched. False when cancelled. An exception
    // from open or close stops the walk as well; the items left open then are not closed (nor
    // all computed), and Items must release them when it goes.
    static bool run(Items& items, long count, int threads, BaseProgressData* progress);
};

} // namespace Nurvo::DataStorage
