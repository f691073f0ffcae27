#pragma once

#include <memory>
#include <vector>

#include "core/model/ns_object.h"

namespace quorvel {

class ArchiveReader;
class ArchiveWriter;

// An owning, ordered list of figures (NSRect or NSKyomeiRect): creation, drawing and file order.
using FigureList = std::vector<std::unique_ptr<NSobject>>;

// A count, then each figure with its class tag.
void WriteFigureList(ArchiveWriter& ar, const FigureList& figures);
// Accepts only NSRect and NSKyomeiRect objects whose stored type name is their class's own.
void ReadFigureList(ArchiveReader& ar, FigureList& figures);

// A new, empty figure of the class a type name names ("NSRect" or "NSKyomeiRect"); null otherwise.
std::unique_ptr<NSobject> CreateFigure(std::string_view typeName);

} // namespace quorvel
