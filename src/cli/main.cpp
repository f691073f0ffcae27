// quorvel-cli: batch evaluation and inspection of Quorvel documents.
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/form_factor_command.h"
#include "cli/image_info_command.h"
#include "quorvel_version.h"
#ifdef QUORVEL_CLI_PAINTS
#include "cli/painting_commands.h"
#endif

// Declares each subcommand with its options, then parses once. CLI11 fills the bound variables and
// runs the chosen subcommand's callback inside app.parse, so `status` holds the command's result
// when parse returns. Options and callbacks refer to the local variables, which therefore have to
// be declared in main itself and not in an inner block. Subcommands share variables such as
// `file`, `output` and `price`; this works because one run carries out one subcommand.
int main(int argc, char** argv)
{
    using namespace quorvel::cli;
    CLI::App app{"Quorvel documents (.kbr) from the command line: inspect, build, register, evaluate, recompute, "
                 "compare, tabulate;\nand photographs as the program decodes them."};
    // Exactly one subcommand has to be named. Without one, parse throws, and the run ends with
    // kExitUsage.
    app.require_subcommand(1);
    app.set_version_flag("--version", "quorvel-cli " QUORVEL_VERSION, "Print the version and exit");
    int status = kExitOk;

    std::string file;
    auto* dump = app.add_subcommand("dump", "Print a document as JSON");
    dump->add_option("FILE", file, "document (.kbr)")->required();
    dump->callback([&] { status = RunDump(file, std::cout, std::cerr); });

    std::string jsonIn;
    std::string kbrOut;
    auto* fromJson = app.add_subcommand("from-json", "Write a document from the JSON that dump prints");
    fromJson->add_option("IN", jsonIn, "JSON description")->required();
    fromJson->add_option("OUT", kbrOut, "document to write (.kbr)")->required();
    fromJson->callback([&] { status = RunFromJson(jsonIn, kbrOut, std::cout, std::cerr); });

    std::vector<std::string> files;
    auto* evaluate =
        app.add_subcommand("evaluate", "Register each document's figures in one run and print the buildings");
    // Bound to a vector, so FILE takes one or more names and keeps them in the order typed.
    evaluate->add_option("FILE", files, "documents (.kbr), in registration order")->required();
    evaluate->callback([&] { status = RunEvaluate(files, std::cout, std::cerr); });

    // An optional tells an option that was not given from one that was: without --name,
    // RunRegister receives nullopt and not an empty name.
    std::optional<std::string> name;
    std::optional<std::string> output;
    auto* reg = app.add_subcommand("register", "Register a document's figures as a building and save it");
    reg->add_option("FILE", file, "document (.kbr)")->required();
    reg->add_option("--name", name, "registration name (default 建造物N)");
    reg->add_option("--output", output, "where to write (default FILE itself)");
    reg->callback([&] { status = RunRegister(file, name, output, std::cout, std::cerr); });

    bool inPlace = false;
    auto* recompute = app.add_subcommand("recompute",
        "Evaluate every registered building again from its figures, in one run, so that all of them can be compared");
    recompute->add_option("FILE", file, "document (.kbr)")->required();
    recompute->add_option("--output", output, "the document to write (.kbr); never FILE itself");
    recompute->add_flag("--in-place", inPlace, "replace FILE instead");
    // The parser neither demands --output or --in-place nor forbids giving both, so both values
    // are handed to RunRecompute as they are.
    recompute->callback([&] { status = RunRecompute(file, output, inPlace, std::cout, std::cerr); });

    // Bound to ints, so "--left x" already fails in the parser. A position such as 0 or 99 gets
    // through, because the parser knows nothing of the document's list.
    int left = 0;
    int right = 0;
    // Kept as the text that was typed; nothing here converts it to a number.
    std::optional<std::string> price;
    auto* compare = app.add_subcommand("compare", "Print the comparison of two registered buildings");
    compare->add_option("FILE", file, "document (.kbr)")->required();
    compare->add_option("--left", left, "position of building A in the registered list (from 1)")->required();
    compare->add_option("--right", right, "position of building B in the registered list (from 1)")->required();
    compare->add_option("--price", price, "land price as typed in the price box");
    compare->callback([&] { status = RunCompare(file, left, right, price, std::cout, std::cerr); });

    int base = 0;
    // Stays "text" when --format is not given. The parser accepts any word, so it is RunTable that
    // receives a format it may not know.
    std::string format = "text";
    auto* table = app.add_subcommand("table", "Print every registered building against a base building");
    table->add_option("FILE", file, "document (.kbr)")->required();
    table->add_option("--base", base, "position of the base building in the registered list (from 1)")->required();
    table->add_option("--price", price, "land price as typed in the price box");
    table->add_option("--format", format, "text (default), csv (UTF-8 with BOM) or json");
    table->callback([&] { status = RunTable(file, base, price, format, std::cout, std::cerr); });

    // The options write straight into the fields of `sky`, so a field whose option is not given
    // keeps the default from FormFactorOptions, and the callback passes one object on.
    FormFactorOptions sky;
    auto* formFactor = app.add_subcommand("form-factor",
        "Print the 形態率 and solid angle of the traced figures as seen from where the photograph was taken");
    formFactor->add_option("FILE", sky.path, "document (.kbr)")->required();
    formFactor->add_option("--building", sky.building,
        "position of a registered building (from 1): its figures instead of the traced ones");
    formFactor->add_option("--image-size", sky.imageSize, "the photograph's WIDTHxHEIGHT in pixels");
    formFactor->add_option("--box", sky.box, "where the photograph lies in the drawing: LEFT,TOP,RIGHT,BOTTOM");
    formFactor->add_option("--focal-px", sky.focalPx, "the lens's focal length in photograph pixels");
    formFactor->add_option("--focal-35mm", sky.focal35mm, "the lens's 35 mm equivalent focal length in millimetres");
    formFactor->add_option("--hfov", sky.horizontalView, "the photograph's horizontal angle of view in degrees");
    formFactor->add_option("--pitch", sky.pitch, "degrees the camera looks up (negative: down; default 0, level)");
    formFactor->add_option("--format", sky.format, "text (default) or json");
#ifdef QUORVEL_CLI_PAINTS
    // Declared only in a build that can paint. In any other build --diagram is an unknown option
    // and ends with kExitUsage.
    formFactor->add_option("--diagram", sky.diagram, "also write the 形態率図 as a picture (.png or .svg)");
    formFactor->add_option(
        "--diagram-size", sky.diagramSize, "the diagram's WIDTHxHEIGHT in pixels (default: the window's first size)");
#endif
    formFactor->callback([&] { status = RunFormFactor(sky, std::cout, std::cerr); });

#ifdef QUORVEL_CLI_PAINTS
    // From here to the end of the block, the subcommands exist only when QUORVEL_CLI_PAINTS is
    // defined, as does the include of their header. They bind `file`, `left`, `right`, `price` and
    // `base` again, with the same meaning as in compare and table.
    std::string pdf;
    auto* report = app.add_subcommand("report", "Write the comparison of two registered buildings as a PDF");
    report->add_option("FILE", file, "document (.kbr)")->required();
    report->add_option("--left", left, "position of building A in the registered list (from 1)")->required();
    report->add_option("--right", right, "position of building B in the registered list (from 1)")->required();
    report->add_option("--price", price, "land price as typed in the price box");
    report->add_option("--output", pdf, "the report to write (.pdf)")->required();
    report->callback([&] { status = RunReport(file, left, right, price, pdf, std::cout, std::cerr); });

    // The option is required, so this 0 is replaced before RunGraph runs; a 0 that arrives there
    // was typed.
    int building = 0;
    std::string picture;
    std::optional<std::string> size;
    auto* graph = app.add_subcommand("graph", "Write a registered building's spectrum graph as a PNG or SVG picture");
    graph->add_option("FILE", file, "document (.kbr)")->required();
    graph->add_option("--building", building, "position of the building in the registered list (from 1)")->required();
    graph->add_option("--output", picture, "the picture to write (.png or .svg)")->required();
    graph->add_option("--size", size, "WIDTHxHEIGHT in pixels (default: the graph window's size)");
    graph->callback([&] { status = RunGraph(file, building, picture, size, std::cout, std::cerr); });

    std::string chartPicture;
    auto* chart = app.add_subcommand(
        "chart", "Write the efficiency of every registered building against a base as a PNG or SVG bar chart");
    chart->add_option("FILE", file, "document (.kbr)")->required();
    chart->add_option("--base", base, "position of the base building in the registered list (from 1)")->required();
    chart->add_option("--output", chartPicture, "the picture to write (.png or .svg)")->required();
    chart->callback([&] { status = RunChart(file, base, chartPicture, std::cout, std::cerr); });
#endif

    std::string photo;
    // Left empty without --png, which RunImageInfo takes to mean that no PNG is wanted.
    std::string png;
    bool imageJson = false;
    auto* imageInfo = app.add_subcommand(
        "image-info", "Decode a photograph as the program does and print its format and upright size");
    imageInfo
        ->add_option(
            "PHOTO", photo, "photograph (bmp, jpg/jpeg/jpe, png, tif/tiff, tga, pcx, wmf, heic/heif/hif/avif, webp)")
        ->required();
    imageInfo->add_option("--png", png, "also write the decoded pixels to this PNG file");
    imageInfo->add_flag("--json", imageJson, "print the size, the orientation and the camera's lens as JSON");
    imageInfo->callback([&] {
        status =
            RunImageInfo(photo, png, imageJson ? ImageInfoFormat::Json : ImageInfoFormat::Text, std::cout, std::cerr);
    });

    // No command has run up to this point: parse both reads the arguments and carries out the
    // command.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Requests for help or the version arrive here as exceptions too; app.exit prints their
        // text and returns 0, which stays a success. For a real mistake it prints the message and
        // returns one of the library's own codes, and all of these are turned into kExitUsage.
        const int code = app.exit(error);
        return code == 0 ? kExitOk : kExitUsage;
    }
    return status;
}
