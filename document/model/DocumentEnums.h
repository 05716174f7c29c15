#pragma once

namespace Nurvo::Document {

// Where a new item goes relative to a reference item of an ordered list. Without a reference
// (id 0) or with an id that is not in the list the item goes to index 0.
enum eInsertMode : int {
    InsertAtReference = 1, // at the reference's index: the reference and all after it move up
    InsertAfterReference = 2,
};

// What a thumbnail shows.
enum eThumbnailType : int {
    ThumbnailLayer = 0, // with id 0: the composite
    ThumbnailMask = 1,
    ThumbnailSelection = 2,
};

} // namespace Nurvo::Document
