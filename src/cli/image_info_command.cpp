#include "cli/image_info_command.h"

#include "imagekit/image.h"
#include "imagekit/png_writer.h"

namespace quorvel::cli {

int RunImageInfo(const std::string& photoPath, const std::string& pngOutPath, std::ostream& out, std::ostream& err)
{
    imagekit::Image image;
    if (!image.LoadByExtension(photoPath)) {
        err << "image-info: " << photoPath << ": " << image.ErrorText() << '\n';
        return 1;
    }
    out << imagekit::FormatName(image.Format()) << ' ' << image.Width() << 'x' << image.Height() << '\n';
    if (!pngOutPath.empty()) {
        const std::string problem =
            imagekit::WritePng(pngOutPath, image.Pixels(), image.Width(), image.Height(), image.StrideBytes());
        if (!problem.empty()) {
            err << "image-info: " << problem << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace quorvel::cli
