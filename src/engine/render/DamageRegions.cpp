/*
 * Compares the recorded draw calls of two frames and returns the few rectangles that must be
 * redrawn. Between pairs up equal records, gathers the bounds of the rest and merges them, then
 * cuts out areas hidden by unchanged opaque calls and limits the count again. Merge and Combine
 * run the same two steps, Fold and JoinDownTo, and differ only in the test that decides when two
 * rectangles become one. DropOccluded works on the records of a single frame and edits them in
 * place. Nothing is kept between calls.
 */
#include "engine/render/DamageRegions.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace quendle::engine::render {

namespace {

// The bounding box of both. An empty rectangle would still stretch it, so Fold drops those first.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The empty test comes first because an Intersect of distant rectangles can have both sides
// negative, and their product would look like a real area. Widening before the multiplication
// keeps large rectangles from overflowing int.
long long AreaOf(const PixelRect& r) {
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

// The inclusive comparisons make shared edges and corners count: [0, 10) and [10, 20) meet at 10
// and are joined.
bool OverlapOrTouch(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return !a.Intersect(b).IsEmpty();
}

// Covers cut out of one frame's damage: the largest ones, each splitting a rectangle into up
// to four.
constexpr std::size_t MaxCovers = 4;

// Folds `rects` into one another wherever `join` says two must be one, until none must.
template <class Join>
std::vector<PixelRect> Fold(const std::vector<PixelRect>& rects, Join join) {
    std::vector<PixelRect> folded;
    for (const PixelRect& rect : rects) {
        if (rect.IsEmpty()) {
            continue;
        }
        // Between rounds no two rectangles in `folded` satisfy `join`. A new one absorbs each that
        // it reaches, and the scan restarts after every union because the larger rectangle may now
        // reach some that were already passed over. Removal swaps in the last element, so order is
        // not kept.
        PixelRect grown = rect;
        // Joining may make the rectangle reach others: repeat until it reaches none.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < folded.size(); ++i) {
                if (join(folded[i], grown)) {
                    grown = Union(folded[i], grown);
                    folded[i] = folded.back();
                    folded.pop_back();
                    joined = true;
                    break;
                }
            }
        }
        folded.push_back(grown);
    }
    return folded;
}

// Joins the two rectangles of `rects` whose union wastes the least area, then folds in those
// the union reaches by `join`, until at most `maxRects` are left.
template <class Join>
std::vector<PixelRect> JoinDownTo(std::vector<PixelRect> rects, std::size_t maxRects, Join join) {
    // A limit of 0 would let the loop run with one rectangle left and read a second that does not
    // exist.
    maxRects = std::max<std::size_t>(1, maxRects);
    while (rects.size() > maxRects) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long long bestWaste = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // The pixels the union adds that neither rectangle holds. Two 10 x 10 squares at x
                // = 0 and x = 30 have a 40 x 10 union, so the waste is 400 - 100 - 100 = 200.
                const long long waste =
                    AreaOf(Union(rects[a], rects[b])) - AreaOf(rects[a]) - AreaOf(rects[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const PixelRect joined = Union(rects[bestA], rects[bestB]);
        // bestA is below bestB, so it is never the last element and its index stays valid after
        // the pop.
        rects[bestB] = rects.back();
        rects.pop_back();
        rects[bestA] = joined;
        // The union may now reach other rectangles. Fold never raises the count, so each round
        // ends with at least one fewer and the loop terminates.
        rects = Fold(rects, join);
    }
    return rects;
}

}  // namespace

std::vector<PixelRect> DamageRegions::Between(const std::vector<DrawRecord>& before,
                                              const std::vector<DrawRecord>& after,
                                              const PixelRect& area, std::size_t maxRects) {
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) {
        ++start;
    }
    std::size_t endBefore = before.size();
    std::size_t endAfter = after.size();
    // Stopping at `start` keeps a record from being matched from both ends. With A B C before and
    // A X B C after, the start matches A, the end matches C and B, and only X is left as changed.
    while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1]) {
        --endBefore;
        --endAfter;
    }
    // The unmatched calls of each frame, by their place in it.
    struct Changed {
        std::size_t index;
        PixelRect bounds;
    };
    std::vector<Changed> changedBefore;
    std::vector<Changed> changedAfter;
    std::vector<PixelRect> damaged;
    const bool aligned = endBefore - start == endAfter - start;
    for (std::size_t i = start; i < endBefore; ++i) {
        // Testing `aligned` first also guards the index: with middles of different lengths, i
        // could lie past the end of the other frame.
        if (!aligned || !(before[i] == after[i])) {
            changedBefore.push_back({i, before[i].bounds.Intersect(area)});
            damaged.push_back(changedBefore.back().bounds);
        }
    }
    for (std::size_t i = start; i < endAfter; ++i) {
        if (!aligned || !(after[i] == before[i])) {
            changedAfter.push_back({i, after[i].bounds.Intersect(area)});
            damaged.push_back(changedAfter.back().bounds);
        }
    }
    std::vector<PixelRect> damage = Merge(std::move(damaged), maxRects);
    if (damage.empty()) {
        return damage;
    }
    // The matched calls that hide what changed beneath them: at `inBefore` and `inAfter`, they
    // paint `opaque` in both frames, and nothing unmatched after them reaches into it.
    std::vector<PixelRect> covers;
    const auto consider = [&](std::size_t inBefore, std::size_t inAfter) {
        // Equality compares only key and bounds, so taking the opaque part from `after` relies on
        // equal records having equal opaque parts.
        const PixelRect opaque = after[inAfter].opaque.Intersect(area);
        if (opaque.IsEmpty()) {
            return;
        }
        // Only changed calls drawn later can spoil a cover; earlier ones lie beneath it. Each
        // frame is checked with its own index, since a matched call may sit at different places in
        // the two.
        const auto reaches = [&](const std::vector<Changed>& changed, std::size_t from) {
            return std::any_of(changed.begin(), changed.end(), [&](const Changed& c) {
                return c.index > from && Overlap(c.bounds, opaque);
            });
        };
        // Covers that hide no damage are left out so that they do not use up the few places
        // allowed by MaxCovers.
        const bool hides = std::any_of(damage.begin(), damage.end(),
                                       [&](const PixelRect& d) { return Overlap(d, opaque); });
        if (hides && !reaches(changedBefore, inBefore) && !reaches(changedAfter, inAfter)) {
            covers.push_back(opaque);
        }
    };
    for (std::size_t i = 0; i < start; ++i) {
        consider(i, i);
    }
    for (std::size_t i = start; aligned && i < endAfter; ++i) {
        if (before[i] == after[i]) {
            consider(i, i);
        }
    }
    // The common end is matched by distance from the two end marks, as its indices differ when
    // calls were added or removed.
    for (std::size_t k = 0; endAfter + k < after.size(); ++k) {
        consider(endBefore + k, endAfter + k);
    }
    if (covers.empty()) {
        return damage;
    }
    std::sort(covers.begin(), covers.end(),
              [](const PixelRect& a, const PixelRect& b) { return AreaOf(a) > AreaOf(b); });
    covers.resize(std::min(covers.size(), MaxCovers));
    // Merge would not do here: the pieces around a cover touch, and joining them would fill the
    // hole again.
    return Combine(Subtract(damage, covers), maxRects);
}

// Each cover is applied to the pieces the previous ones left. Cutting [4, 6) x [4, 6) from a 10 x
// 10 square gives two 10 x 4 bands and two 4 x 2 sides, 96 pixels in all. Pieces of one rectangle
// never overlap, but overlapping input rectangles stay overlapping.
std::vector<PixelRect> DamageRegions::Subtract(const std::vector<PixelRect>& rects,
                                               const std::vector<PixelRect>& covers) {
    std::vector<PixelRect> pieces;
    for (const PixelRect& rect : rects) {
        if (!rect.IsEmpty()) {
            pieces.push_back(rect);
        }
    }
    for (const PixelRect& cover : covers) {
        std::vector<PixelRect> left;
        for (const PixelRect& r : pieces) {
            const PixelRect cut = r.Intersect(cover);
            if (cut.IsEmpty()) {
                left.push_back(r);
                continue;
            }
            // Above and below the cut across the whole width, beside it within its height.
            for (const PixelRect& piece :
                 {PixelRect{r.x0, r.y0, r.x1, cut.y0}, PixelRect{r.x0, cut.y1, r.x1, r.y1},
                  PixelRect{r.x0, cut.y0, cut.x0, cut.y1},
                  PixelRect{cut.x1, cut.y0, r.x1, cut.y1}}) {
                if (!piece.IsEmpty()) {
                    left.push_back(piece);
                }
            }
        }
        pieces = std::move(left);
    }
    return pieces;
}

std::vector<PixelRect> DamageRegions::Combine(std::vector<PixelRect> rects, std::size_t maxRects) {
    return JoinDownTo(Fold(rects, Overlap), maxRects, Overlap);
}

std::vector<PixelRect> DamageRegions::Merge(std::vector<PixelRect> rects, std::size_t maxRects) {
    return JoinDownTo(Fold(rects, OverlapOrTouch), maxRects, OverlapOrTouch);
}

// Pixels shared by overlapping rectangles are counted once for each, so merge them first for a
// true total.
long long DamageRegions::Area(const std::vector<PixelRect>& rects) {
    long long total = 0;
    for (const PixelRect& r : rects) {
        total += AreaOf(r);
    }
    return total;
}

std::vector<const void*> DamageRegions::DropOccluded(std::vector<DrawRecord>& records) {
    // From the last call back: each is tested against the opaque parts of the calls after it.
    std::vector<PixelRect> later;
    std::vector<bool> dropped(records.size(), false);
    for (std::size_t i = records.size(); i-- > 0;) {
        const DrawRecord& r = records[i];
        for (const PixelRect& o : later) {
            // True when the bounds lie wholly inside one opaque rectangle. A call hidden only by
            // several together is kept.
            if (r.bounds.Intersect(o) == r.bounds) {
                dropped[i] = true;
                break;
            }
        }
        if (!dropped[i] && !r.opaque.IsEmpty()) {
            later.push_back(r.opaque);
        }
    }
    // Owners with a call left are seen; the others were painted over entirely.
    std::unordered_map<const void*, bool> seen;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const void* owner = records[i].owner;
        if (owner != nullptr) {
            // A new owner starts as false and turns true with its first kept call. Calls without
            // an owner are not tracked.
            bool& s = seen[owner];
            s = s || !dropped[i];
        }
        if (!dropped[i]) {
            // `kept` never passes i, so no unread record is overwritten and the drawing order is
            // preserved.
            records[kept++] = records[i];
        }
    }
    records.resize(kept);
    std::vector<const void*> hidden;
    for (const auto& [owner, s] : seen) {
        if (!s) {
            hidden.push_back(owner);
        }
    }
    return hidden;
}

}  // namespace quendle::engine::render
