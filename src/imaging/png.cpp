/*
 * Connects byte spans and files to the codec declared in png_codec.h. decodePng checks the
 * eight-byte PNG signature before calling decodeInto. readPngFile reads a whole file into memory
 * and decodes it. encodePng turns an empty image or a codec failure into an empty vector.
 * writePngFile writes the encoded bytes to a sibling .tmp file and then renames it over the
 * target.
 */
#include "imaging/png.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "imaging/png_codec.h"

namespace corvane::imaging {

using platform::Image;

std::optional<Image> decodePng(std::span<const unsigned char> data) {
    // decodeInto expects the signature to be checked already, so a span shorter than eight bytes,
    // or one with other leading bytes, is rejected here without calling the codec.
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < kSignature.size() ||
        std::memcmp(data.data(), kSignature.data(), kSignature.size()) != 0)
        return std::nullopt;
    Image image;
    if (!decodeInto(data, image))
        return std::nullopt;
    return image;
}

std::optional<Image> readPngFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses make this a vector construction rather than a function declaration. A
    // read that stops early just leaves fewer bytes for the decoder.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes);
}

std::vector<unsigned char> encodePng(const Image& image) {
    std::vector<unsigned char> out;
    // An empty vector is the only failure signal, so any partial output left by a failed encode is
    // cleared.
    if (image.empty() || !encodeInto(image, out))
        out.clear();
    return out;
}

bool writePngFile(const std::filesystem::path& path, const Image& image) {
    std::vector<unsigned char> bytes = encodePng(image);
    if (bytes.empty())
        return false;
    // Bytes go first to path plus ".tmp" and are renamed into place, so a failed write or encode
    // does not touch an existing file at path.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream, flushing every byte, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // Removing the temporary reuses ec, so a failure of the removal itself is ignored.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace corvane::imaging
