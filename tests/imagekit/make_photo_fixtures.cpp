// Writes the HEIF (HEIC, AVIF) and WebP fixtures of the image kit's tests into tests/data/images/ and the
// seeds of their fuzz corpora into fuzz/imagekit/corpus/. Encoded by libheif (x265, aom) and libwebp
// themselves, so that the turning a HEIF file carries, its Exif item and 10-bit samples are exactly what
// the tests expect. Built and run by make_photo_fixtures.sh; the files it writes are committed, so the
// tests do not depend on the encoders' versions.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <libheif/heif.h>
#include <string>
#include <webp/encode.h>
#include <webp/mux.h>

#include "photo_files.h"
#include "turned_pictures.h"

using namespace quorvel::imagekit::test;

namespace {

std::string g_images;
std::string g_corpus;

void Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

Bytes Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(const heif_error& error, const char* what)
{
    if (error.code != heif_error_Ok) {
        std::fprintf(stderr, "%s: %s\n", what, error.message);
        std::exit(1);
    }
}

// The upright picture with a few pixels see-through: green not at all, yellow half.
Pixels WithAlpha(Pixels picture)
{
    for (std::uint32_t& p : picture.argb) {
        if (p == kB)
            p &= 0x00FFFFFF;
        else if (p == kD)
            p = (p & 0x00FFFFFF) | 0x80000000;
    }
    return picture;
}

struct HeifFile {
    heif_compression_format codec;
    int bits; // 8, 10 or 12
    Pixels picture;
    heif_orientation turn = heif_orientation_normal; // written as the container's own turning
    std::optional<Bytes> exif = std::nullopt;
};

void WriteHeif(const std::string& path, const HeifFile& file)
{
    const bool alpha = std::any_of(
        file.picture.argb.begin(), file.picture.argb.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    Check(heif_context_get_encoder_for_format(context, file.codec, &encoder), "encoder");
    Check(heif_encoder_set_lossy_quality(encoder, 95), "quality");
    // Debian 12's aom stops on an assertion at 4:4:4 and 4:2:0 with 10 bits; 4:2:2 is written at every depth.
    if (file.codec == heif_compression_AV1)
        Check(heif_encoder_set_parameter_string(encoder, "chroma", "422"), "chroma");
    const int width = static_cast<int>(file.picture.width), height = static_cast<int>(file.picture.height);
    heif_image* image = nullptr;
    const heif_chroma chroma = file.bits == 8
        ? (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB)
        : (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE);
    Check(heif_image_create(width, height, heif_colorspace_RGB, chroma, &image), "image");
    Check(heif_image_add_plane(image, heif_channel_interleaved, width, height, file.bits), "plane");
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = file.picture.argb[std::size_t(y) * width + x];
            const std::uint32_t samples[4] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24};
            for (int c = 0; c < channels; ++c) {
                if (file.bits == 8) {
                    plane[std::size_t(y) * stride + x * channels + c] = static_cast<std::uint8_t>(samples[c]);
                } else {
                    // 10 or 12 bits: the 8-bit value times the largest sample / 255, rounded.
                    const std::uint32_t largest = (1u << file.bits) - 1;
                    const std::uint32_t deep = (samples[c] * largest + 127) / 255;
                    std::uint8_t* at = plane + std::size_t(y) * stride + (x * channels + c) * 2;
                    at[0] = static_cast<std::uint8_t>(deep);
                    at[1] = static_cast<std::uint8_t>(deep >> 8);
                }
            }
        }
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = file.turn;
    heif_image_handle* handle = nullptr;
    Check(heif_context_encode_image(context, image, encoder, options, &handle), "encode");
    if (file.exif)
        Check(heif_context_add_exif_metadata(context, handle, file.exif->data(), static_cast<int>(file.exif->size())),
            "exif");
    Check(heif_context_write_to_file(context, path.c_str()), "write");
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
}

Bytes EncodeWebpLossy(const Pixels& picture)
{
    std::vector<std::uint8_t> rgba;
    for (const std::uint32_t p : picture.argb)
        rgba.insert(rgba.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0), Channel(p, 24)});
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), static_cast<int>(picture.width),
        static_cast<int>(picture.height), static_cast<int>(picture.width * 4), 95, &encoded);
    Bytes bytes(encoded, encoded + size);
    WebPFree(encoded);
    return bytes;
}

// Two lossless frames on one canvas: the first is `first`, the second all black.
Bytes EncodeWebpAnimation(const Pixels& first)
{
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    const int width = static_cast<int>(first.width), height = static_cast<int>(first.height);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (int frame = 0; frame < 2; ++frame) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        WebPPictureAlloc(&picture);
        for (int i = 0; i < width * height; ++i)
            picture.argb[i] = frame == 0 ? first.argb[i] : 0xFF000000;
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        timestamp += 500;
        WebPPictureFree(&picture);
    }
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    Bytes bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

void Fixture(const std::string& name, const Bytes& bytes, const char* corpus = nullptr)
{
    Write(g_images + "/" + name, bytes);
    if (corpus != nullptr)
        Write(g_corpus + "/" + corpus + "/" + name, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_photo_fixtures IMAGES_DIR CORPUS_DIR\n");
        return 2;
    }
    g_images = argv[1];
    g_corpus = argv[2];
    heif_init(nullptr);

    // The upright picture in blocks of 16 pixels (32 x 48), which lossy codecs keep in the middle.
    const Pixels upright = Enlarged(kUprightPicture, 16);
    const Pixels storedTurned = Enlarged(kStoredPictures[6], 16);
    // A phone's record of the turned picture: the stored (landscape) size, a 4.25 mm lens, 26 mm in 35 mm
    // terms.
    ExifTags phone;
    phone.orientation = 6;
    phone.make = "Quorvel";
    phone.model = "Test Phone";
    phone.focalLength = {425, 100};
    phone.focalLength35mm = 26;
    phone.pixelX = 48;
    phone.pixelY = 32;

    const struct {
        const char* name;
        HeifFile file;
        const char* corpus;
    } heifs[] = {
        {"heif_heic_8bit.heic", {heif_compression_HEVC, 8, upright}, "heif"},
        {"heif_heic_10bit.heic", {heif_compression_HEVC, 10, upright}, nullptr},
        {"heif_avif_8bit.avif", {heif_compression_AV1, 8, upright}, "heif"},
        {"heif_avif_10bit.avif", {heif_compression_AV1, 10, upright}, nullptr},
        {"heif_heic_12bit.heic", {heif_compression_HEVC, 12, upright}, nullptr},
        {"heif_avif_12bit.avif", {heif_compression_AV1, 12, upright}, nullptr},
        {"heif_avif_alpha.avif", {heif_compression_AV1, 8, WithAlpha(upright)}, "heif"},
        // Stored landscape, turned by the container a quarter clockwise; the Exif item says 6 as well.
        {"heif_heic_turned.heic",
            {heif_compression_HEVC, 8, storedTurned, heif_orientation_rotate_90_cw, ExifBlock(phone)}, "heif_exif"},
        // Stored landscape with an Exif orientation of 6 but no turning of the container's own.
        {"heif_heic_exif_only.heic",
            {heif_compression_HEVC, 8, storedTurned, heif_orientation_normal, ExifBlock(phone)}, nullptr},
    };
    for (const auto& heif : heifs) {
        const std::string path = g_images + "/" + heif.name;
        WriteHeif(path, heif.file);
        if (heif.corpus != nullptr)
            Write(g_corpus + "/" + heif.corpus + "/" + heif.name, Read(path));
    }

    const Pixels color{5, 3,
        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF808080,
            0xFFFF8000, 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}};
    const Pixels alpha{3, 1, {0xFF0000FF, 0x80FF0000, 0x000A141E}};
    Fixture("webp_lossy.webp", EncodeWebpLossy(upright), "webp");
    Fixture("webp_lossy_alpha.webp", EncodeWebpLossy(WithAlpha(upright)), "webp");
    Fixture("webp_lossless.webp", EncodeWebpLossless(color), "webp");
    Fixture("webp_lossless_alpha.webp", EncodeWebpLossless(alpha), "webp");
    Fixture("webp_animated.webp", EncodeWebpAnimation(color), "webp");

    // Seeds of the EXIF targets: the phone's record in each container.
    const Bytes block = ExifBlock(phone);
    Write(g_corpus + "/jpeg_exif/jpeg_phone.jpg", WithJpegExif(EncodeJpeg(kStoredPictures[6], 90), block));
    Write(g_corpus + "/png_exif/png_phone.png", EncodePng(kStoredPictures[6], block));
    Write(g_corpus + "/webp_exif/webp_phone.webp", EncodeWebpLossless(kStoredPictures[6], block));
    heif_deinit();
    return 0;
}
