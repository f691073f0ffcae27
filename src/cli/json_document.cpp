/*
 * Converts documents to JSON and back. Reading goes from the top down: DocumentFromJson walks the
 * figures, buildings and photograph, and each level hands the next a path such as
 * buildings[0].figures[2], which ends up in the error message. The Read helpers check type and
 * range, and what they refuse leaves through Fail as a JsonInputError. Everything is built in
 * local objects and moved into the document at the end, so a refused description leaves the
 * document untouched. Writing passes through the same levels and uses the same keys.
 */
#include "cli/json_document.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include "core/evaluation/traced_faces.h"
#include "core/model/cp932.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel::cli {

namespace {

// Never returns, so the code after a failed check needs no else: past it, the value's type and
// range can be relied on.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw JsonInputError(where + ": " + what);
}

int64_t ReadInteger(const Json& value, const std::string& where, int64_t low, int64_t high)
{
    // Goes by how the number is written, not by its value: 5 passes, while 5.0 and 1e3 are
    // floating point to the parser and are refused.
    if (!value.is_number_integer())
        Fail(where, "expected a whole number");
    // The parser keeps non-negative integers as unsigned, and a plain cast would turn one above
    // INT64_MAX negative. Clamped first, 18446744073709551615 becomes 9223372036854775807 and is
    // then refused as above `high`, because the callers' limits are far lower.
    const int64_t n = value.is_number_unsigned()
        ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
        : value.get<int64_t>();
    if (n < low || n > high)
        Fail(where, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return n;
}

int32_t ReadInt32(const Json& value, const std::string& where)
{
    return static_cast<int32_t>(ReadInteger(value, where, INT32_MIN, INT32_MAX));
}

uint32_t ReadUInt32(const Json& value, const std::string& where)
{
    return static_cast<uint32_t>(ReadInteger(value, where, 0, UINT32_MAX));
}

float ReadFloat(const Json& value, const std::string& where)
{
    if (!value.is_number())
        Fail(where, "expected a number");
    // Digits beyond a float's precision are rounded away without a message. Only a value too large
    // for a float is refused: 1e39 becomes infinity here.
    const float f = value.get<float>();
    if (!std::isfinite(f))
        Fail(where, "the number does not fit a single-precision float");
    return f;
}

std::string ReadCp932(const Json& value, const std::string& where)
{
    if (!value.is_string())
        Fail(where, "expected a string");
    // The document keeps its texts in code page 932. A character without a place there is refused
    // rather than replaced, so a name is never changed on the way in.
    std::optional<std::string> bytes = cp932::FromUtf8(value.get<std::string>());
    if (!bytes)
        Fail(where, "\"" + value.get<std::string>() + "\" has characters that Shift-JIS (code page 932) cannot hold");
    return *bytes;
}

Rect ReadRect(const Json& value, const std::string& where)
{
    if (!value.is_array() || value.size() != 4)
        Fail(where, "expected [left, top, right, bottom]");
    return Rect{ReadInt32(value[0], where + "[0]"), ReadInt32(value[1], where + "[1]"),
        ReadInt32(value[2], where + "[2]"), ReadInt32(value[3], where + "[3]")};
}

// The result refers into `object`, so the parsed JSON has to outlive its use. The key is looked
// for first because operator[] on a const JSON object must not be given a missing key.
const Json& ExpectArray(const Json& object, const char* key, const std::string& where)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_array())
        Fail(where, std::string("expected an array \"") + key + "\"");
    return object[key];
}

// Without this check a misspelt key would be passed over and a default used in its place, with
// nothing to tell the user.
void RejectUnknownKeys(const Json& object, std::initializer_list<const char*> known, const std::string& where)
{
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        if (!found)
            Fail(where, "unknown key \"" + key + "\"");
    }
}

// The keys of every figure besides its attributes, and those only a periodic group has.
constexpr std::string_view kFigureKeys[] = {"class", "bounds", "typeName"};
constexpr std::string_view kGroupKeys[] = {"count", "elementSize", "spacing"};

// Runs ForEachField over a throw-away FigureAttributes just to see the field names. A field added
// to that list is thereby accepted as a key with no change here.
bool IsAttributeKey(std::string_view key)
{
    bool found = false;
    FigureAttributes none;
    ForEachField(none, [&](const char* name, auto&) { found = found || key == name; });
    return found;
}

// Makes a new figure from its class name, then overwrites it key by key, so a key that is left out
// keeps what CreateFigure gave it. The keys are all checked before the first value is restored.
std::unique_ptr<NSobject> FigureFromJson(const Json& json, const std::string& where)
{
    if (!json.is_object())
        Fail(where, "expected an object");
    if (!json.contains("class") || !json["class"].is_string())
        Fail(where, "expected \"class\": \"NSRect\" or \"NSKyomeiRect\"");
    const std::string cls = json["class"].get<std::string>();
    std::unique_ptr<NSobject> figure = CreateFigure(cls);
    if (!figure)
        Fail(where + ".class", "\"" + cls + "\" is neither \"NSRect\" nor \"NSKyomeiRect\"");
    const bool group = cls == NSKyomeiRect::kTypeName;
    for (const auto& [key, value] : json.items()) {
        const bool figureKey =
            std::find(std::begin(kFigureKeys), std::end(kFigureKeys), key) != std::end(kFigureKeys) ||
            IsAttributeKey(key);
        const bool groupKey = std::find(std::begin(kGroupKeys), std::end(kGroupKeys), key) != std::end(kGroupKeys);
        // The layout keys count, elementSize and spacing are accepted for an NSKyomeiRect alone;
        // on an NSRect they are refused like a misspelling.
        if (!figureKey && !(group && groupKey))
            Fail(where, "unknown key \"" + key + "\"");
    }

    auto has = [&](const char* key) { return json.contains(key); };
    // The cast is not checked at run time. It relies on each class that CreateFigure makes being
    // NSRect or derived from it.
    auto& rect = static_cast<NSRect&>(*figure);
    if (has("bounds"))
        rect.RestoreBounds(ReadRect(json["bounds"], where + ".bounds"));
    // As stored: the curvature command's side effects (the outline colour) are already in lineColor.
    FigureAttributes attributes = figure->GetAttributes();
    // Called once for each attribute, with the reader picked at compile time from the field's own
    // type. Whatever is neither float nor int32_t is read as a uint32_t, so a field of another
    // type needs a branch of its own.
    ForEachField(attributes, [&](const char* key, auto& value) {
        using Field = std::remove_reference_t<decltype(value)>;
        if (!has(key))
            return;
        const std::string at = where + "." + key;
        if constexpr (std::is_same_v<Field, float>)
            value = ReadFloat(json[key], at);
        else if constexpr (std::is_same_v<Field, int32_t>)
            value = ReadInt32(json[key], at);
        else
            value = ReadUInt32(json[key], at);
    });
    figure->RestoreAttributes(attributes);
    if (has("typeName")) {
        const std::string typeName = ReadCp932(json["typeName"], where + ".typeName");
        // Any other type name would make a file that no reader accepts.
        if (typeName != cls)
            Fail(where + ".typeName", "must be \"" + cls + "\", the name of the figure's class");
    }
    if (group) {
        auto& kyomei = static_cast<NSKyomeiRect&>(*figure);
        // RestoreLayout takes the three values together, so those that are left out are filled in
        // from the figure's present layout.
        const int32_t count = has("count") ? ReadInt32(json["count"], where + ".count") : kyomei.GetCount();
        const Rect size =
            has("elementSize") ? ReadRect(json["elementSize"], where + ".elementSize") : kyomei.GetElementSize();
        const float spacing = has("spacing") ? ReadFloat(json["spacing"], where + ".spacing") : kyomei.GetSpacing();
        kyomei.RestoreLayout(count, size, spacing);
    }
    return figure;
}

// Indexed by the value of FocalSource when writing, and searched to get that value back when
// reading, so the order has to follow the enum. "user" at index 3, for example, is read as the
// FocalSource of value 3.
constexpr const char* kFocalSources[] = {"unknown", "exif35mm", "exifFocalPlane", "user"};

double ReadDouble(const Json& value, const std::string& where)
{
    if (!value.is_number())
        Fail(where, "expected a number");
    const double d = value.get<double>();
    if (!std::isfinite(d))
        Fail(where, "expected a finite number");
    return d;
}

std::optional<PlacedPhotograph> PlacedPhotographFromJson(
    const Json& json, const std::string& where, const std::filesystem::path& folder)
{
    // An explicit null is accepted and means that there is no photograph.
    if (json.is_null())
        return std::nullopt;
    if (!json.is_object())
        Fail(where, "expected an object");
    RejectUnknownKeys(json, {"path", "width", "height", "box", "focalPx", "focalSource", "pitchDegrees"}, where);
    for (const char* key : {"path", "width", "height", "box"})
        if (!json.contains(key))
            Fail(where, std::string("expected \"") + key + "\"");
    PlacedPhotograph placed;
    if (!json["path"].is_string() || json["path"].get<std::string>().empty())
        Fail(where + ".path", "expected the photograph's file");
    std::filesystem::path path(json["path"].get<std::string>());
    // With the folder /work/docs, "../photos/a.jpg" is joined to /work/docs/../photos/a.jpg and
    // then folded to /work/photos/a.jpg. The folding works on the text alone, so the photograph
    // need not exist. An absolute path, or a relative one when no folder is given, is only folded.
    if (path.is_relative() && !folder.empty())
        path = folder / path;
    placed.path = path.lexically_normal().string();
    constexpr int64_t kLargestSide = 1 << 24;
    placed.width = static_cast<int32_t>(ReadInteger(json["width"], where + ".width", 1, kLargestSide));
    placed.height = static_cast<int32_t>(ReadInteger(json["height"], where + ".height", 1, kLargestSide));
    const Json& box = json["box"];
    if (!box.is_array() || box.size() != 4)
        Fail(where + ".box", "expected [left, top, right, bottom]");
    placed.box = {ReadDouble(box[0], where + ".box[0]"), ReadDouble(box[1], where + ".box[1]"),
        ReadDouble(box[2], where + ".box[2]"), ReadDouble(box[3], where + ".box[3]")};
    if (!IsUsableBox(placed.box, placed.width, placed.height))
        Fail(where + ".box", "expected left below right and top below bottom");
    if (json.contains("focalPx")) {
        const double focal = ReadDouble(json["focalPx"], where + ".focalPx");
        if (!(focal > 0.0))
            Fail(where + ".focalPx", "expected a focal length in pixels above 0");
        placed.camera.focalPx = focal;
    }
    if (json.contains("focalSource")) {
        const Json& source = json["focalSource"];
        // A value that is not a string and a word that is not in the list both leave `known` at
        // the end, so the one check below refuses both.
        const auto* known = source.is_string()
            ? std::find(std::begin(kFocalSources), std::end(kFocalSources), source.get<std::string>())
            : std::end(kFocalSources);
        if (known == std::end(kFocalSources))
            Fail(where + ".focalSource", "expected \"unknown\", \"exif35mm\", \"exifFocalPlane\" or \"user\"");
        placed.camera.source = static_cast<FocalSource>(known - std::begin(kFocalSources));
    } else if (placed.camera.focalPx) {
        // A focal length given without a source counts as one the user gave.
        placed.camera.source = FocalSource::User;
    }
    // Focal length and source have to agree: a focalPx of 3000 with "unknown" is refused, and so
    // is "user" without a focalPx.
    if (placed.camera.focalPx.has_value() != (placed.camera.source != FocalSource::Unknown))
        Fail(where + ".focalSource", "\"unknown\" goes with no \"focalPx\", any other with one");
    if (json.contains("pitchDegrees")) {
        placed.camera.pitchDegrees = ReadDouble(json["pitchDegrees"], where + ".pitchDegrees");
        if (!(placed.camera.pitchDegrees > -90.0 && placed.camera.pitchDegrees < 90.0))
            Fail(where + ".pitchDegrees", "expected degrees above -90 and below 90");
    }
    return placed;
}

std::unique_ptr<NSResultRecode> BuildingFromJson(
    const Json& json, const std::string& where, const std::filesystem::path& folder)
{
    if (!json.is_object())
        Fail(where, "expected an object");
    RejectUnknownKeys(
        json, {"name", "attributeSum", "spectrumMoment", "reflectionValue", "results", "figures", "photograph"}, where);
    auto building = std::make_unique<NSResultRecode>();
    if (json.contains("name"))
        building->SetName(ReadCp932(json["name"], where + ".name"));
    // A number left out of a building is 0, unlike one left out of a figure, which keeps the new
    // figure's value. The same holds for the result lines below.
    auto number = [&](const char* key) { return json.contains(key) ? ReadFloat(json[key], where + "." + key) : 0.0f; };
    building->RestoreStored(number("attributeSum"), number("spectrumMoment"), number("reflectionValue"));
    // ExpectArray refuses a missing key, so it is this test that makes the list optional. A key
    // that is present but holds no array, null included, is still an error.
    if (json.contains("results")) {
        const Json& results = ExpectArray(json, "results", where);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const std::string at = where + ".results[" + std::to_string(i) + "]";
            const Json& line = results[i];
            if (!line.is_object())
                Fail(at, "expected an object");
            RejectUnknownKeys(line, {"wavelength", "normWavelength", "reflection", "share"}, at);
            auto result = std::make_unique<NSResult>();
            auto value = [&](const char* key) {
                return line.contains(key) ? ReadFloat(line[key], at + "." + key) : 0.0f;
            };
            result->m_fWavelength = value("wavelength");
            result->m_fNormWavelength = value("normWavelength");
            result->m_fReflection = value("reflection");
            result->m_fShare = value("share");
            building->MutableResults().push_back(std::move(result));
        }
    }
    if (json.contains("figures")) {
        const Json& figures = ExpectArray(json, "figures", where);
        for (std::size_t i = 0; i < figures.size(); ++i)
            building->MutableFigures().push_back(
                FigureFromJson(figures[i], where + ".figures[" + std::to_string(i) + "]"));
    }
    if (json.contains("photograph"))
        building->SetPlacedPhotograph(PlacedPhotographFromJson(json["photograph"], where + ".photograph", folder));
    return building;
}

} // namespace

Json PlacedPhotographToJson(const PlacedPhotograph& placed)
{
    Json json;
    json["path"] = placed.path;
    json["width"] = placed.width;
    json["height"] = placed.height;
    // The order has to match the indexes that PlacedPhotographFromJson reads: left, top, right,
    // bottom.
    json["box"] = Json::array({placed.box.left, placed.box.top, placed.box.right, placed.box.bottom});
    // Left out when there is no value, not written as null, which ReadDouble would refuse when the
    // JSON is read back.
    if (placed.camera.focalPx)
        json["focalPx"] = *placed.camera.focalPx;
    json["focalSource"] = kFocalSources[static_cast<std::size_t>(placed.camera.source)];
    json["pitchDegrees"] = placed.camera.pitchDegrees;
    return json;
}

// Without figures the key is left out altogether, not written as an empty list. Such a building,
// read back, has its stored values but no figures.
Json BuildingToJson(const NSResultRecode& building, bool withFigures)
{
    Json json;
    // JSON text has to be UTF-8, and nlohmann's dump throws on other bytes by default, so the name
    // goes out converted.
    json["name"] = building.GetNameUtf8();
    json["attributeSum"] = FloatToJson(building.GetAttributeSum());
    json["spectrumMoment"] = FloatToJson(building.GetSpectrumMoment());
    json["reflectionValue"] = FloatToJson(building.GetReflectionValue());
    Json results = Json::array();
    for (const auto& line : building.GetResults()) {
        Json entry;
        entry["wavelength"] = FloatToJson(line->m_fWavelength);
        entry["normWavelength"] = FloatToJson(line->m_fNormWavelength);
        entry["reflection"] = FloatToJson(line->m_fReflection);
        entry["share"] = FloatToJson(line->m_fShare);
        results.push_back(std::move(entry));
    }
    json["results"] = std::move(results);
    if (withFigures) {
        Json figures = Json::array();
        for (const auto& figure : building.GetFigures())
            figures.push_back(FigureToJson(*figure));
        json["figures"] = std::move(figures);
    }
    if (const auto& placed = building.GetPlacedPhotograph())
        json["photograph"] = PlacedPhotographToJson(*placed);
    return json;
}

Json DocumentToJson(const CKuoberuDoc& doc)
{
    Json figures = Json::array();
    for (const auto& figure : doc.GetFigures())
        figures.push_back(FigureToJson(*figure));
    Json buildings = Json::array();
    for (const auto& building : doc.GetRegistered())
        buildings.push_back(BuildingToJson(*building, true));
    // Both lists are written even when empty, as []; only the photograph's key depends on there
    // being one.
    Json json;
    json["figures"] = std::move(figures);
    json["buildings"] = std::move(buildings);
    if (const auto& placed = doc.GetPlacedPhotograph())
        json["photograph"] = PlacedPhotographToJson(*placed);
    return json;
}

void DocumentFromJson(const Json& json, CKuoberuDoc& doc, const std::filesystem::path& folder)
{
    if (!json.is_object())
        Fail("document", "expected an object with \"figures\" and \"buildings\"");
    RejectUnknownKeys(json, {"figures", "buildings", "photograph"}, "document");
    // Neither list is required: {} passes, and the document is then what OnNewDocument leaves. The
    // lists own what they hold, so the figures and buildings already read are freed when a later
    // entry is refused.
    FigureList figures;
    if (json.contains("figures")) {
        const Json& list = ExpectArray(json, "figures", "document");
        for (std::size_t i = 0; i < list.size(); ++i)
            figures.push_back(FigureFromJson(list[i], "figures[" + std::to_string(i) + "]"));
    }
    std::vector<std::unique_ptr<NSResultRecode>> buildings;
    if (json.contains("buildings")) {
        const Json& list = ExpectArray(json, "buildings", "document");
        for (std::size_t i = 0; i < list.size(); ++i)
            buildings.push_back(BuildingFromJson(list[i], "buildings[" + std::to_string(i) + "]", folder));
    }
    const std::optional<PlacedPhotograph> placed =
        json.contains("photograph") ? PlacedPhotographFromJson(json["photograph"], "photograph", folder) : std::nullopt;
    // All of the input has been accepted by now. Reading has to stay above this line, since from
    // here on the old content of `doc` is given up and ownership of the new objects moves into it.
    doc.OnNewDocument();
    for (auto& figure : figures)
        doc.AddFigure(std::move(figure));
    for (auto& building : buildings)
        doc.AddRegistered(std::move(building));
    doc.RestorePlacedPhotograph(placed, nullptr);
}

} // namespace quorvel::cli
