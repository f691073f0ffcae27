#pragma once

namespace quorvel::gui {

// Every command of the program under its historical number. The numbers are kept because other
// parts of the program (the view, the guide) and older documentation speak of commands by them.
enum class CommandId : int {
    Separator = 0, // not a command: marks a separator in menu and tool-bar layouts

    // The program's own commands.
    Delete = 32771,
    Move = 32773,
    Rectangle = 32775,
    PeriodicRectangles = 32776,
    Brightness = 32777,
    Tilt = 32778,
    RightAngleRecess = 32779,
    Result = 32780,
    Deselect = 32783,
    OpenImage = 32784,
    Concave = 32786,
    Convex = 32787,
    RegisterAll = 32802,
    ShowGuide = 32804,
    Triangle = 32807,
    PeriodicTriangles = 32808,
    Trapezoid = 32809,
    PeriodicTrapezoids = 32810,
    SelectAll = 32813,
    CurvedPart = 32814,

    // Commands added since, numbered apart from the original ones so that they never meet.
    RecomputeAll = 32830,
    ZoomIn = 32840,
    ZoomOut = 32841,
    ZoomToFit = 32842,
    ZoomActualSize = 32843,
    VariantsTable = 32860,
    FormFactor = 32861,
    CameraSettings = 32862,

    // The standard commands of a document program.
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    RecentFile1 = 57616,
    RecentFile2 = 57617,
    RecentFile3 = 57618,
    RecentFile4 = 57619,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    EditRedo = 57644,
    AppAbout = 57664,
    AppExit = 57665,
    NextPane = 57680,
    PrevPane = 57681,
    ViewToolBar = 59392,
    ViewStatusBar = 59393,
};

constexpr int ToInt(CommandId id)
{
    return static_cast<int>(id);
}

// How many files the recent-file list keeps: one numbered command each, RecentFile1 onwards.
inline constexpr int kRecentFileCount = 4;
static_assert(ToInt(CommandId::RecentFile4) - ToInt(CommandId::RecentFile1) + 1 == kRecentFileCount);

// The command that opens recent file `index` (0 = the most recent).
constexpr CommandId RecentFileCommand(int index)
{
    return static_cast<CommandId>(ToInt(CommandId::RecentFile1) + index);
}

// The index of the recent file `id` opens; -1 when it opens none.
constexpr int RecentFileIndex(CommandId id)
{
    const int index = ToInt(id) - ToInt(CommandId::RecentFile1);
    return index >= 0 && index < kRecentFileCount ? index : -1;
}

} // namespace quorvel::gui
