/*
 * Holds the order of the menus and tool bars as constant tables and hands them out as spans. Menus
 * are rows of MenuEntry, gathered under their titles in kMenuBar, while tool bars are plain lists
 * of command ids. The spans point into arrays that last as long as the program, so callers may
 * keep them.
 */
#include "gui/app/bar_layouts.h"

#include <array>

namespace quorvel::gui {

namespace {

using enum CommandId;
using Kind = MenuEntry::Kind;

constexpr MenuEntry Item(CommandId id)
{
    return MenuEntry{Kind::Command, id, nullptr};
}

// Its kind is Command like an ordinary line, so a reader of the table has to compare the id to
// recognise it.
constexpr MenuEntry kSeparator = Item(Separator);

constexpr std::array kFileMenu{
    Item(FileNew),
    Item(FileOpen),
    Item(OpenImage),
    Item(CameraSettings),
    Item(FileSave),
    Item(FileSaveAs),
    kSeparator,
    Item(FilePrint),
    Item(FilePrintPreview),
    Item(FilePrintSetup),
    kSeparator,
    Item(RecentFile1),
    Item(RecentFile2),
    Item(RecentFile3),
    Item(RecentFile4),
    kSeparator,
    Item(AppExit),
};

constexpr std::array kEditMenu{
    Item(EditUndo),
    Item(EditRedo),
    kSeparator,
    Item(EditCut),
    Item(EditCopy),
    Item(EditPaste),
    Item(SelectAll),
    kSeparator,
    Item(Delete),
};

constexpr std::array kViewMenu{Item(ViewToolBar), Item(ViewStatusBar), Item(Result), Item(VariantsTable),
    Item(FormFactor), kSeparator, Item(ZoomIn), Item(ZoomOut), Item(ZoomToFit), Item(ZoomActualSize)};

// The entries between SubMenu and EndSubMenu belong to the sub-menu; Move is back in the outer
// menu. On those two rows the id Separator is only a filler, so the kind must be tested before the
// id.
constexpr std::array kObjectsMenu{
    MenuEntry{Kind::SubMenu, Separator, "作成"},
    Item(Rectangle),
    Item(PeriodicRectangles),
    Item(Triangle),
    Item(PeriodicTriangles),
    Item(Trapezoid),
    Item(PeriodicTrapezoids),
    MenuEntry{Kind::EndSubMenu, Separator, nullptr},
    Item(Move),
    Item(Deselect),
    kSeparator,
    Item(RegisterAll),
    Item(RecomputeAll),
};

constexpr std::array kAttributeMenu{
    Item(Brightness), Item(Tilt), Item(RightAngleRecess), Item(Concave), Item(Convex), Item(CurvedPart)};

constexpr std::array kHelpMenu{Item(AppAbout), Item(ShowGuide)};

// The `&` marks the access key; titles without it have none.
const std::array kMenuBar{
    MenuLayout{"ﾌｧｲﾙ(&F)", kFileMenu},
    MenuLayout{"編集(&E)", kEditMenu},
    MenuLayout{"表示(&V)", kViewMenu},
    MenuLayout{"オブジェクトを", kObjectsMenu},
    MenuLayout{"オブジェクトに", kAttributeMenu},
    MenuLayout{"ﾍﾙﾌﾟ(&H)", kHelpMenu},
};

constexpr std::array kStandardBar{
    FileNew,
    FileOpen,
    FileSave,
    Separator,
    EditCut,
    EditCopy,
    EditPaste,
    Separator,
    EditUndo,
    EditRedo,
    Separator,
    FilePrint,
    Separator,
    AppAbout,
};

// Every command here is also in one of the menus above, as with the standard bar.
constexpr std::array kDrawingBar{
    Rectangle,
    PeriodicRectangles,
    Triangle,
    PeriodicTriangles,
    Trapezoid,
    PeriodicTrapezoids,
    Separator,
    Move,
    Deselect,
    Separator,
    Brightness,
    Tilt,
    RightAngleRecess,
    Concave,
    Convex,
    CurvedPart,
    Separator,
    RegisterAll,
    Result,
    OpenImage,
    Separator,
    Delete,
    Separator,
    ShowGuide,
};

} // namespace

std::span<const MenuLayout> MenuBarLayout()
{
    return kMenuBar;
}

std::span<const CommandId> StandardToolBarLayout()
{
    return kStandardBar;
}

std::span<const CommandId> DrawingToolBarLayout()
{
    return kDrawingBar;
}

} // namespace quorvel::gui
