#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/DrawRecord.h"
#include "engine/render/PixelRect.h"

namespace quendle::engine::render {

/// The parts of the output that differ between two frames, found from their drawing records.
///
/// A pixel's colour is decided by the ordered calls whose bounds hold it. The records of both
/// frames are matched in order (the common start, the common end, and position by position
/// between them when both middles are equally long); the bounds of every call left unmatched,
/// in either frame, are damaged. Outside them each pixel is drawn by the same calls in the same
/// order as before, so it is unchanged. The damage is then merged into a few rectangles: those
/// that overlap or touch become one, and while there are more than `maxRects` the two whose
/// union wastes the least area are joined.
///
/// A matched call that paints a rectangle opaquely, with no unmatched call after it (in
/// either frame) reaching into that rectangle, hides whatever changed beneath it: each pixel
/// there is decided by that call and the same calls after it in both frames. The largest few
/// such covers are cut out of the damage (a turning picture behind a still card redraws
/// around the card, not under it), which leaves it in a few more rectangles, still at most
/// `maxRects` and none overlapping.
class DamageRegions {
public:
    /// The damaged rectangles between `before` and `after`, within `area`.
    static std::vector<PixelRect> Between(const std::vector<DrawRecord>& before,
                                          const std::vector<DrawRecord>& after,
                                          const PixelRect& area, std::size_t maxRects = 6);
    /// `rects` merged as described above (empty ones dropped).
    static std::vector<PixelRect> Merge(std::vector<PixelRect> rects, std::size_t maxRects);
    /// `rects` less every part of `covers`, as rectangles that do not overlap.
    static std::vector<PixelRect> Subtract(const std::vector<PixelRect>& rects,
                                           const std::vector<PixelRect>& covers);
    /// `rects` as at most `maxRects` rectangles holding them all: those that overlap become
    /// one, then while there are too many the two whose union wastes the least area are joined.
    /// Unlike Merge, rectangles that only touch stay apart (the pieces Subtract leaves around a
    /// cover all touch one another).
    static std::vector<PixelRect> Combine(std::vector<PixelRect> rects, std::size_t maxRects);
    /// The pixels `rects` hold together (they do not overlap after Merge or Combine).
    static long long Area(const std::vector<PixelRect>& rects);
    /// Removes from `records` every call whose bounds lie inside what a later call paints
    /// opaquely: whatever it draws is painted over, so it changes no pixel of the frame and its
    /// changes damage nothing. Returns the owners all of whose calls were removed.
    static std::vector<const void*> DropOccluded(std::vector<DrawRecord>& records);
};

}  // namespace quendle::engine::render
