#pragma once
/// How the window's process takes memory from the C library's heap and gives it back.

namespace pq {

/// Makes every block of 128 KiB or more a mapping of its own, given back to the system when it is
/// freed, for the length of the process. Call once, before the window opens.
///
/// The window's pixels (textures, drawings being rasterised and inflated on several threads,
/// decoded pictures) are large blocks of ever-changing sizes. By default the C library raises the
/// size from which it maps a block on its own to the largest such block freed so far, so after the
/// first screens those pixels come from the heap, where what they leave free is kept for later and
/// splits into pieces that fit the next sizes less and less: the process then grows game after
/// game before it settles, by about a tenth. A fixed size keeps every pixel block out of the heap.
void keepLargeBlocksApart();

/// Gives the pages the heap holds free (small blocks freed on the loop and the art workers) back
/// to the system. About a quarter of a millisecond: for a moment when much has just changed, such
/// as a new screen, not for every frame.
void giveFreePagesBack();

}  // namespace pq
