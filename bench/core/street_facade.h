#pragma once

// A traced street of 10,000 rectangles: fifty facades side by side, each a wall and a podium with
// eighteen rows of eleven windows, some standing in front of their neighbours, over a photograph
// pitched up a little. The 形態率 benchmarks measure it and paint it.

#include <cstdint>
#include <memory>

#include "core/evaluation/form_factor.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel::bench {

inline constexpr int kFacades = 50;
inline constexpr int kFloors = 18;
inline constexpr int kWindowsPerFloor = 11;

// The photograph is drawn at half its size: drawing [0, 3000] x [0, 2000] is 6000 x 4000 pixels.
inline const PhotographBox kStreetBox{0, 0, 3000, 2000};
inline const PinholeCamera kStreetCamera{6000, 4000, 3000, 8};

inline std::unique_ptr<NSobject> StreetFace(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto face = std::make_unique<NSRect>();
    face->SetBounds(left, top, right, bottom);
    return face;
}

inline const FigureList& Street()
{
    static const FigureList figures = [] {
        FigureList list;
        for (int k = 0; k < kFacades; ++k) {
            // 80 wide at a pitch of 58: each wall overlaps the next; heights vary.
            const int32_t left = 40 + 58 * k;
            const int32_t right = left + 80;
            const int32_t top = 250 + (k * 137) % 600;
            const int32_t bottom = 1500;
            list.push_back(StreetFace(left, top, right, bottom));
            list.push_back(StreetFace(left - 4, bottom - 120, right + 4, bottom + 40));
            // Windows 5 wide and 12 high, 1.5 apart: 5 x 11 + 1.5 x 10 = 70 of the wall's 80.
            const int32_t storey = (bottom - 160 - top) / kFloors;
            for (int floor = 0; floor < kFloors; ++floor) {
                auto row = std::make_unique<NSKyomeiRect>();
                row->SetCount(kWindowsPerFloor);
                const int32_t y = top + 20 + floor * storey;
                row->SetBoundsRect({left + 5, y, left + 10, y + 12});
                row->RestoreLayout(kWindowsPerFloor, {0, 0, 5, 12}, 1.5f);
                list.push_back(std::move(row));
            }
        }
        return list;
    }();
    return figures;
}

} // namespace quorvel::bench
