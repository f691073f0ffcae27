#pragma once

#include <cstddef>
#include <vector>

#include "core/evaluation/sky_silhouette.h"
#include "core/model/figure_list.h"
#include "core/model/placed_photograph.h"

namespace quorvel {

// More faces inside the photograph than any traced facade has: only a damaged file, or a row of
// elements a pixel apart, has them, and uniting them could take minutes.
inline constexpr std::size_t kMostSilhouetteFaces = 1000000;

struct TracedFaces {
    // In figure order, a row's elements in theirs; only faces that cover part of the photograph.
    std::vector<PixelRect> faces;
    // More than kMostSilhouetteFaces: `faces` is then left incomplete and must not be measured.
    bool tooMany = false;
};

// Whether drawing space maps onto a photograph of `imageWidth` x `imageHeight` pixels through
// `box`: finite edges, right of left and below top, with a finite scale.
bool IsUsableBox(const PhotographBox& box, double imageWidth, double imageHeight);

// The faces `figures` cover, in photograph pixels: a rectangle its stored bounds, a row each of
// its elements, from left to right and top to bottom edge. Other figures cover nothing. `box`
// must be usable.
TracedFaces FacesInPhotograph(
    const FigureList& figures, const PhotographBox& box, double imageWidth, double imageHeight);
// The same into `traced`, whose faces are replaced; their buffer is reused, so a caller that
// measures again and again allocates it once.
void FacesInPhotograph(
    const FigureList& figures, const PhotographBox& box, double imageWidth, double imageHeight, TracedFaces& traced);

} // namespace quorvel
