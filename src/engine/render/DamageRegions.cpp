#include "engine/render/DamageRegions.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace quendle::engine::render {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

long long AreaOf(const PixelRect& r) {
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

bool OverlapOrTouch(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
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
    while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1]) {
        --endBefore;
        --endAfter;
    }
    std::vector<PixelRect> damaged;
    const bool aligned = endBefore - start == endAfter - start;
    for (std::size_t i = start; i < endBefore; ++i) {
        if (!aligned || !(before[i] == after[i])) {
            damaged.push_back(before[i].bounds.Intersect(area));
        }
    }
    for (std::size_t i = start; i < endAfter; ++i) {
        if (!aligned || !(after[i] == before[i])) {
            damaged.push_back(after[i].bounds.Intersect(area));
        }
    }
    return Merge(std::move(damaged), maxRects);
}

std::vector<PixelRect> DamageRegions::Merge(std::vector<PixelRect> rects, std::size_t maxRects) {
    std::vector<PixelRect> merged;
    for (const PixelRect& rect : rects) {
        if (rect.IsEmpty()) {
            continue;
        }
        PixelRect grown = rect;
        // Joining may make the rectangle reach others: repeat until it touches none.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < merged.size(); ++i) {
                if (OverlapOrTouch(merged[i], grown)) {
                    grown = Union(merged[i], grown);
                    merged[i] = merged.back();
                    merged.pop_back();
                    joined = true;
                    break;
                }
            }
        }
        merged.push_back(grown);
    }
    maxRects = std::max<std::size_t>(1, maxRects);
    while (merged.size() > maxRects) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long long bestWaste = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < merged.size(); ++a) {
            for (std::size_t b = a + 1; b < merged.size(); ++b) {
                const long long waste =
                    AreaOf(Union(merged[a], merged[b])) - AreaOf(merged[a]) - AreaOf(merged[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const PixelRect joined = Union(merged[bestA], merged[bestB]);
        merged[bestB] = merged.back();
        merged.pop_back();
        merged[bestA] = joined;
        // The joined rectangle may now overlap others; fold them in again.
        const std::size_t count = merged.size();
        merged = Merge(std::move(merged), count);
    }
    return merged;
}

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
            bool& s = seen[owner];
            s = s || !dropped[i];
        }
        if (!dropped[i]) {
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
