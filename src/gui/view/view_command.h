#pragma once

namespace quorvel::gui {

// The program's command numbers that the view serves.
enum class ViewCommand : int {
    Delete = 32771, // "削除": event "DEL"
    Move = 32773, // "移動": installs the move tool
    Rectangle = 32775, // "長方形": installs the rectangle tool
    KyomeiRect = 32776, // "周期的に並ぶ長方形": installs the periodic-rectangles tool
    Deselect = 32783, // "解除": event "ESC"
    OpenImage = 32784, // "画像を開く"
    SelectAll = 32813, // "すべて選択": event "SELECT_ALL"
};

} // namespace quorvel::gui
