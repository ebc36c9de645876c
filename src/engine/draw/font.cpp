#include "engine/draw/font.h"

#include <fcntl.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace veltrune {
namespace {

/// In the order of `FontFace`.
constexpr std::array kFileNames = {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc"};
constexpr const char* kFolder = "/usr/share/fonts/opentype/noto/";
/// The Japanese face comes first in each collection.
constexpr int kJapaneseFace = 0;

/// A count of 0 asks only whether the offset lies in the file.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset > stream->size ? 1 : 0;
    const ssize_t read = pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
    return read < 0 ? 0 : static_cast<unsigned long>(read);
}

void CloseFile(FT_Stream stream) { close(static_cast<int>(stream->descriptor.value)); }

}  // namespace

/// The file is read as glyphs need it rather than mapped: a mapped collection of 20 to 27 MB keeps every page that a
/// glyph has once touched, several MiB after a few screens of text, as the process's own memory.
struct Font::Handles {
    FT_Library library = nullptr;
    FT_StreamRec file{};
    FT_Face face = nullptr;
    int pixelSize = 0;

    ~Handles() { FT_Done_FreeType(library); }

    /// The system's error when the file cannot be opened; 0 when it is open, or is no font.
    int Open(const std::string& path) {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status{};
        if (descriptor < 0 || fstat(descriptor, &status) != 0) {
            const int error = errno;
            if (descriptor >= 0) close(descriptor);
            return error;
        }
        file.descriptor.value = descriptor;
        file.size = static_cast<unsigned long>(status.st_size);
        file.read = ReadAt;
        file.close = CloseFile;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &file;
        // The face closes the file when it is done, even when it cannot be opened.
        return FT_Open_Face(library, &args, kJapaneseFace, &face) == 0 ? 0 : EINVAL;
    }
};

Font& Font::Of(FontFace face) {
    static std::array<std::unique_ptr<Font>, kFileNames.size()> fonts;
    const auto index = static_cast<std::size_t>(face);
    if (!fonts[index]) fonts[index] = std::make_unique<Font>(kFileNames[index]);
    return *fonts[index];
}

Font::Font(const char* fileName) : _handles(std::make_unique<Handles>()) {
    const std::string path = std::string(kFolder) + fileName;
    if (FT_Init_FreeType(&_handles->library)) throw std::bad_alloc();
    const int error = _handles->Open(path);
    // A font that is there but cannot be opened now is not to be installed again.
    if (error == EMFILE || error == ENFILE || error == ENOMEM) {
        throw std::system_error(error, std::generic_category(), "cannot open the font " + path);
    }
    if (error != 0) throw std::runtime_error("cannot open the font " + path + " (it comes with fonts-noto-cjk)");
}

Font::~Font() = default;

float Font::Advance(char32_t character) {
    const auto [entry, isNew] = _advances.try_emplace(character);
    if (isNew) {
        const FT_Face face = _handles->face;
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE, &advance);
        entry->second = static_cast<float>(advance) / face->units_per_EM;
    }
    return entry->second;
}

GlyphImage Font::Rasterize(char32_t character, int pixelSize) {
    const FT_Face face = _handles->face;
    if (std::exchange(_handles->pixelSize, pixelSize) != pixelSize) FT_Set_Pixel_Sizes(face, 0, pixelSize);
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return {};

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return {};
    Image coverage = Image::Blank(bitmap.width, bitmap.rows, 1);
    for (int y = 0; y < coverage.height; ++y) {
        std::copy_n(bitmap.buffer + y * bitmap.pitch, coverage.width, coverage.At(0, y));
    }
    return {std::move(coverage), face->glyph->bitmap_left, face->glyph->bitmap_top};
}

}  // namespace veltrune
