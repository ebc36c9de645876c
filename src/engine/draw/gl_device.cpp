#include "engine/draw/gl_device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
// After the core names it builds on.
#include <GLES2/gl2ext.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/draw/shown_picture.h"

namespace veltrune {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
// -1 turns the picture over, for a target whose rows are laid from the top down.
uniform float upward;
out vec2 uv;
out vec4 color;
void main() {
    // Nothing is depth-tested or cut off by distance; only what is behind the eye is clipped.
    gl_Position = vec4(position.x, position.y * upward, 0.0, position.w);
    uv = vertexUv;
    color = vertexColor;
})";

constexpr const char* kFragmentShader = R"(
precision highp float;
uniform highp sampler2D picture;
uniform highp sampler2D mask;
uniform vec3 greyWeights;
uniform vec4 maskArea;
in vec2 uv;
in vec4 color;
out vec4 result;
void main() {
    result = texture(picture, uv) * color;
#if CUTOUT
    if (result.a < 0.5 * color.a) discard;
#endif
#if GREY
    result.rgb = vec3(dot(result.rgb, greyWeights));
#endif
#if MASKED
    result *= texture(mask, (gl_FragCoord.xy - maskArea.xy) * maskArea.zw).a;
#endif
})";

/// Copies the kept background's pixel under each of the target's, which lie alike in the two.
constexpr const char* kCopyVertexShader = R"(
layout(location = 0) in vec4 position;
void main() {
    gl_Position = vec4(position.xy, 0.0, 1.0);
})";

constexpr const char* kCopyFragmentShader = R"(
precision highp float;
uniform highp sampler2D kept;
out vec4 result;
void main() {
    result = texelFetch(kept, ivec2(gl_FragCoord.xy), 0);
})";

enum ProgramFeature { kCutout = 1, kGrey = 2, kMasked = 4 };

/// Ten seconds at the game's rate: a page or a screen left for longer is decoded again when it comes back, rather
/// than keeping its pictures all the while.
constexpr int kFramesKeptUnused = 300;
/// Threads that decode the pictures new to a frame, the main one among them, at most.
constexpr std::size_t kMostDecoders = 8;

/// Never destroyed at exit, when the driver may already be gone.
GlDevice* theDevice = nullptr;

void MakeOffscreenContext() {
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    const EGLContext context = eglInitialize(display, nullptr, nullptr)
                                   ? eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes)
                                   : EGL_NO_CONTEXT;
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        throw std::runtime_error(fmt::format("cannot draw without a window (EGL error {:#x})", eglGetError()));
    }
}

void AttachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GLuint LinkProgram(int features) {
    const std::string head = fmt::format("#version 300 es\n#define CUTOUT {}\n#define GREY {}\n#define MASKED {}\n",
                                         features & kCutout, features & kGrey, features & kMasked);
    const GLuint program = glCreateProgram();
    AttachShader(program, GL_VERTEX_SHADER, head + kVertexShader);
    AttachShader(program, GL_FRAGMENT_SHADER, head + kFragmentShader);
    glLinkProgram(program);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        char reason[512] = "";
        glGetProgramInfoLog(program, sizeof reason, nullptr, reason);
        throw std::runtime_error(fmt::format("cannot build a shader: {}", reason));
    }
    return program;
}

void SetWrap(bool wraps) {
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, wraps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

/// Leaves it bound.
GLuint CreateTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    SetWrap(false);
    return name;
}

void SetBlend(Blend blend) {
    glBlendEquationSeparate(blend == Blend::kSub ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD, GL_FUNC_ADD);
    switch (blend) {
        case Blend::kSub: return glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        case Blend::kMul: return glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        default: return glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void SetStencil(StencilUse use, int index) {
    if (use == StencilUse::kNone) return glDisable(GL_STENCIL_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(use == StencilUse::kWrite ? GL_ALWAYS : GL_EQUAL, index, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, use == StencilUse::kWrite ? GL_REPLACE : GL_KEEP);
}

void DrawQuads(int first, int count) {
    glDrawRangeElements(GL_TRIANGLES, first * 4, (first + count) * 4 - 1, count * 6, GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
}

/// A picture alone when it is drawn whole, else with all its smaller sizes.
std::vector<Image> MakeLevels(const Texture& texture, int deepest) {
    // Not a list made of it, which would copy the whole picture.
    std::vector<Image> levels;
    levels.push_back(texture.Pixels());
    while (deepest > 0 && (levels.back().width > 1 || levels.back().height > 1))
        levels.push_back(levels.back().Halved());
    return levels;
}

/// A page of the card book brings a dozen new pictures at once: decoded and reduced one after another they would hold
/// up the frame that first shows them for tens of milliseconds. The main thread waits meanwhile, so nothing changes a
/// source.
std::unordered_map<const Texture*, std::vector<Image>> DecodeTogether(const std::vector<const Texture*>& textures,
                                                                      const std::vector<int>& deepest) {
    std::vector<std::vector<Image>> images(textures.size());
    std::atomic<std::size_t> next = 0;
    Image::PrepareDecoding();
    const auto decode = [&] {
        for (std::size_t index; (index = next++) < textures.size();)
            images[index] = MakeLevels(*textures[index], deepest[index]);
    };
    {
        // The rasteriser's threads wait meanwhile.
        const std::size_t decoders = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostDecoders);
        std::vector<std::jthread> helpers;
        try {
            for (std::size_t helper = 1; helper < std::min(decoders, textures.size()); ++helper)
                helpers.emplace_back(decode);
        } catch (const std::system_error&) {
            // Fewer hands do the same work: this thread takes whatever the others do not.
        }
        decode();
    }
    std::unordered_map<const Texture*, std::vector<Image>> decoded;
    for (std::size_t index = 0; index < textures.size(); ++index)
        decoded.emplace(textures[index], std::move(images[index]));
    return decoded;
}

bool HasFullAlpha(const Image& image) {
    if (image.channels != 4) return false;
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) {
        if (image.pixels[alpha] != 255) return false;
    }
    return true;
}

GLuint AttachBuffer(GLenum attachment, GLenum format, PixelSize size) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

/// An empty rectangle joins as nothing.
PixelRect Join(const PixelRect& a, const PixelRect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, index));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}

/// Leaves it bound. Blue first, as the window's own pixels are laid out.
GLuint AttachWindowLikeTexture(PixelSize size) {
    const GLuint texture = CreateTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, size.width, size.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return texture;
}

/// Has the target drawn into next only once the rasteriser has drawn all it was asked so far. The software rasteriser
/// keeps each batch of drawing it takes in a room of its own, holding every picture that batch drew until it takes
/// another batch into that room, and it begins a room afresh when those it has are still being drawn. Taken one at a
/// time, batches all go to the first room, and each lets go of what the one before held. Otherwise a room taken while
/// the rasteriser was behind keeps the pictures it drew after the device has deleted them, such as those of a screen
/// that was left, for as long as the rasteriser does not fall behind again.
void DrawInto(GLenum target, GLuint framebuffer) {
    glFinish();
    glBindFramebuffer(target, framebuffer);
}

/// For the bound texture: a page of coverage reads as white, its coverage its alpha.
void ReadCoverageAsAlpha() {
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

}  // namespace

WindowCanvas::~WindowCanvas() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_color);
    glDeleteRenderbuffers(1, &_stencil);
}

bool WindowCanvas::Bind(PixelSize size) {
    GlDevice& device = GlDevice::Instance();
    const bool isKept = _framebuffer != 0 && size == _size;
    if (!isKept) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_color);
        glDeleteRenderbuffers(1, &_stencil);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        _isTopDown = device._canLayLikeWindow;
        if (_isTopDown) {
            _color = AttachWindowLikeTexture(size);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glDeleteTextures(1, &_color);
                device._canLayLikeWindow = false;
                _isTopDown = false;
            }
        }
        if (!_isTopDown) {
            _color = CreateTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
        }
        _stencil = AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size);
        _size = size;
    }
    DrawInto(GL_FRAMEBUFFER, _framebuffer);
    device.SetTopDown(_isTopDown ? size.height : 0);
    return isKept;
}

void WindowCanvas::Show() {
    DrawInto(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Laid out as the window is, its rows are copied as they stand rather than turned over by a shader.
    const int bottom = _isTopDown ? _size.height : 0;
    glBlitFramebuffer(0, bottom, _size.width, _size.height - bottom, 0, 0, _size.width, _size.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlDevice::Instance().SetTopDown(0);
}

OffscreenTarget::OffscreenTarget(PixelSize size) {
    GlDevice& device = GlDevice::Instance();
    _previousTopDown = device._topDownHeight;
    device.SetTopDown(0);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previous);
    glGenFramebuffers(1, &_framebuffer);
    DrawInto(GL_FRAMEBUFFER, _framebuffer);
    _color = AttachBuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size);
    _stencil = AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size);
}

OffscreenTarget::~OffscreenTarget() {
    DrawInto(GL_FRAMEBUFFER, _previous);
    GlDevice::Instance().SetTopDown(_previousTopDown);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_stencil);
}

GlDevice& GlDevice::Instance() {
    if (!theDevice) theDevice = new GlDevice;
    return *theDevice;
}

void GlDevice::Release() { delete std::exchange(theDevice, nullptr); }

GlDevice::GlDevice() {
    if (!glGetString(GL_VERSION)) MakeOffscreenContext();
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    _canLayLikeWindow = HasExtension("GL_EXT_texture_format_BGRA8888");
}

GlDevice::~GlDevice() {
    for (const auto& [texture, upload] : _uploads) glDeleteTextures(1, &upload.name);
    for (const Program& program : _programs) glDeleteProgram(program.name);
    glDeleteProgram(_copyProgram);
    glDeleteTextures(1, &_trailTexture);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

Image GlDevice::DrawToImage(const DrawList& list) {
    const OffscreenTarget target(list.Target());
    Draw(list);
    return Read(list.Target());
}

void GlDevice::Finish() { glFinish(); }

bool GlDevice::IsOpen() { return theDevice != nullptr; }

void GlDevice::Prepare(const DrawList& list, std::size_t most) {
    if (theDevice && most > 0) theDevice->UploadTextures(list, most);
}

void GlDevice::Prepare(const TexturePtr& texture) {
    if (!theDevice || !texture) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::unordered_map<const Texture*, std::vector<Image>> none;
    // Got ready whole, as no list says yet how large it is drawn.
    theDevice->_shallowest.erase(texture.get());
    theDevice->UploadTexture(texture, none);
}

/// Comes before any state is set up, since a captured texture makes its pixels by drawing on this very device.
void GlDevice::UploadTextures(const DrawList& list, std::size_t most) {
    const bool isAll = most == std::numeric_limits<std::size_t>::max();
    if (isAll) {
        ++_frame;
        DropUnusedTextures();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<const Texture*> fresh;
    // The smallest and the largest size at which the list draws each picture.
    std::unordered_map<const Texture*, int> deepest;
    _shallowest.clear();
    const auto measure = [&](const Texture* texture, int level) {
        if (!texture) return;
        int& least = deepest[texture];
        least = std::max(least, level);
        const auto [most, isNew] = _shallowest.try_emplace(texture, level);
        if (!isNew) most->second = std::min(most->second, level);
    };
    for (const DrawList::Batch& batch : list.Batches()) {
        measure(batch.texture.get(), batch.level);
        measure(batch.pipeline.mask.get(), 0);
    }
    const auto note = [&](const Texture* texture) {
        if (!texture || fresh.size() >= most || texture->IsMadeOnDevice() ||
            std::ranges::find(fresh, texture) != fresh.end())
            return;
        if (NeedsUpload(*texture)) fresh.push_back(texture);
    };
    for (const DrawList::Batch& batch : list.Batches()) {
        note(batch.texture.get());
        note(batch.pipeline.mask.get());
    }
    std::unordered_map<const Texture*, std::vector<Image>> decoded;
    if (fresh.size() > 1 || (!isAll && !fresh.empty())) {
        std::vector<int> levels;
        for (const Texture* texture : fresh) levels.push_back(deepest[texture]);
        decoded = DecodeTogether(fresh, levels);
    }
    if (!isAll) {
        for (const DrawList::Batch& batch : list.Batches()) {
            for (const TexturePtr& texture : {batch.texture, batch.pipeline.mask}) {
                if (texture && decoded.contains(texture.get())) UploadTexture(texture, decoded);
            }
        }
        return;
    }
    for (const DrawList::Batch& batch : list.Batches()) {
        UploadTexture(batch.texture, decoded);
        if (batch.pipeline.mask) UploadTexture(batch.pipeline.mask, decoded);
    }
}

int GlDevice::BaseFor(const Texture& texture) const {
    if (texture.IsMadeOnDevice()) return 0;
    const auto found = _shallowest.find(&texture);
    return found == _shallowest.end() ? 0 : found->second;
}

bool GlDevice::NeedsUpload(const Texture& texture) const {
    const auto found = _uploads.find(&texture);
    return found == _uploads.end() || found->second.revision != texture.Revision() ||
           found->second.base > BaseFor(texture);
}

void GlDevice::UploadTexture(const TexturePtr& texture,
                             std::unordered_map<const Texture*, std::vector<Image>>& decoded) {
    if (const auto found = _uploads.find(texture.get()); found != _uploads.end()) {
        found->second.lastUsed = _frame;
        if (!NeedsUpload(*texture)) return;
        Delete(found->second.name);
        _uploads.erase(found);
    }

    // A picture drawn only smaller than its whole keeps only the sizes drawn from: a card of the book or a button cut
    // from a large atlas holds a quarter of the pixels, or less, of its picture at full size.
    const int base = BaseFor(*texture);
    const auto early = decoded.find(texture.get());
    // A picture new alone to its frame and drawn whole there too leaves its smaller sizes to the device, which makes
    // them on all its threads.
    std::vector<Image> levels = early != decoded.end() ? std::move(early->second) : MakeLevels(*texture, base);
    levels.erase(levels.begin(), levels.begin() + std::min<std::ptrdiff_t>(base, std::ssize(levels) - 1));
    const Image& image = levels.front();
    ++_turnover.taken;
    _uploads[texture.get()] = {.owner = texture,
                               .name = CreateTexture(),
                               .revision = texture->Revision(),
                               .base = base,
                               .size = {image.width, image.height},
                               .levels = static_cast<int>(levels.size()),
                               .channels = image.channels,
                               .isOpaque = HasFullAlpha(image),
                               .lastUsed = _frame};
    const bool isCoverage = image.channels == 1;
    const GLenum format = isCoverage ? GL_RED : GL_RGBA;
    if (levels.size() == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, isCoverage ? GL_R8 : GL_RGBA8, image.width, image.height, 0, format,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        // Room for every size at once: given one by one, the rasteriser would move the picture at each.
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()), isCoverage ? GL_R8 : GL_RGBA8, image.width,
                       image.height);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const Image& size = levels[level];
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, size.width, size.height, format,
                            GL_UNSIGNED_BYTE, size.pixels.data());
        }
    }
    if (isCoverage) ReadCoverageAsAlpha();
}

void GlDevice::AddSmallerSizes(Upload& upload) {
    const PixelSize whole = upload.size;
    const auto side = [](int length, int level) { return std::max(1, length >> level); };
    int levels = 1;
    while (side(whole.width, levels - 1) > 1 || side(whole.height, levels - 1) > 1) ++levels;
    GLint read = 0;
    GLint drawn = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const GLboolean isScissored = glIsEnabled(GL_SCISSOR_TEST);
    const bool isCoverage = upload.channels == 1;
    const GLuint sizes = CreateTexture();
    glTexStorage2D(GL_TEXTURE_2D, levels, isCoverage ? GL_R8 : GL_RGBA8, whole.width, whole.height);
    if (isCoverage) ReadCoverageAsAlpha();
    std::array<GLuint, 2> framebuffers{};
    glGenFramebuffers(2, framebuffers.data());
    DrawInto(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glDisable(GL_SCISSOR_TEST);
    // The whole is copied as it is, and each smaller size made from the one before, filtered as the device's own
    // making of them does; but one at a time, so that each is drawn before the next (see DrawInto).
    for (int level = 0; level < levels; ++level) {
        const GLuint from = level == 0 ? upload.name : sizes;
        const int source = std::max(level - 1, 0);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, source);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sizes, level);
        glBlitFramebuffer(0, 0, side(whole.width, source), side(whole.height, source), 0, 0, side(whole.width, level),
                          side(whole.height, level), GL_COLOR_BUFFER_BIT, level == 0 ? GL_NEAREST : GL_LINEAR);
        glFinish();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    if (isScissored) glEnable(GL_SCISSOR_TEST);
    glDeleteFramebuffers(2, framebuffers.data());
    glDeleteTextures(1, &upload.name);
    upload.name = sizes;
    upload.levels = levels;
    upload.level = 0;
    upload.wraps = false;
}

void GlDevice::Delete(GLuint texture) {
    glDeleteTextures(1, &texture);
    _isBindingStale = true;
}

void GlDevice::DropStaleBindings(const PixelRect& viewport) {
    if (!std::exchange(_isBindingStale, false)) return;
    UseProgram({}, viewport);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    DrawQuads(_screenQuad, 1);
}

void GlDevice::KeepShown(const DrawList& list) {
    ++_frame;
    for (const DrawList::Batch& batch : list.Batches()) {
        for (const TexturePtr& texture : {batch.texture, batch.pipeline.mask}) {
            if (const auto found = texture ? _uploads.find(texture.get()) : _uploads.end(); found != _uploads.end())
                found->second.lastUsed = _frame;
        }
    }
    DropUnusedTextures();
}

std::vector<std::pair<std::string, std::size_t>> GlDevice::Held() const {
    std::vector<std::pair<std::string, std::size_t>> held;
    for (const auto& [texture, upload] : _uploads) {
        const TexturePtr owner = upload.owner.lock();
        if (!owner) {
            held.emplace_back("", 0);
            continue;
        }
        const auto bytes = static_cast<std::size_t>(std::max(1, owner->Width() >> upload.base)) *
                           std::max(1, owner->Height() >> upload.base) * upload.channels;
        // Smaller sizes add a third.
        held.emplace_back(owner->Name(), upload.levels > 1 ? bytes * 4 / 3 : bytes);
    }
    return held;
}

void GlDevice::DropUnusedTextures() {
    _turnover.letGo += std::erase_if(_uploads, [this](const auto& entry) {
        const Upload& upload = entry.second;
        const bool isUnused = upload.owner.expired() || _frame - upload.lastUsed > kFramesKeptUnused;
        if (isUnused) Delete(upload.name);
        return isUnused;
    });
}

/// After the list's quads come two that cover the target, for the trail.
void GlDevice::UploadVertices(const DrawList& list) {
    using Vertex = DrawList::Vertex;
    constexpr DrawList::PackedColor kWhite = {255, 255, 255, 255};
    // Then the same with its picture turned over, for a target laid from the top down.
    static const Vertex kScreenQuad[] = {{{-1, -1, 0, 1}, {0, 0}, kWhite}, {{1, -1, 0, 1}, {1, 0}, kWhite},
                                         {{1, 1, 0, 1}, {1, 1}, kWhite},   {{-1, 1, 0, 1}, {0, 1}, kWhite},
                                         {{-1, -1, 0, 1}, {0, 1}, kWhite}, {{1, -1, 0, 1}, {1, 1}, kWhite},
                                         {{1, 1, 0, 1}, {1, 0}, kWhite},   {{-1, 1, 0, 1}, {0, 0}, kWhite}};
    const GLsizeiptr size = list.Vertices().size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, size + sizeof kScreenQuad, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, size, list.Vertices().data());
    glBufferSubData(GL_ARRAY_BUFFER, size, sizeof kScreenQuad, kScreenQuad);

    const auto describe = [](GLuint index, GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    describe(0, 4, GL_FLOAT, offsetof(Vertex, position));
    describe(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    describe(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    _screenQuad = static_cast<int>(list.Vertices().size() / 4);
    const int quads = _screenQuad + 2;
    if (quads <= _indexedQuads) return;
    _indexedQuads = static_cast<int>(std::bit_ceil<unsigned>(quads));
    std::vector<GLuint> indices;
    for (int quad = 0; quad < _indexedQuads; ++quad) {
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(quad * 4 + corner);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
}

Underlay::~Underlay() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_color);
}

void Underlay::Follow(const DrawList& list, std::size_t unchanged, int x, int y) {
    const bool usesStencil =
        std::ranges::any_of(list.Batches(), [](const auto& batch) { return batch.pipeline.stencil != 0; });
    // What a batch below writes to the stencil is not kept, and a trail takes in the frame before.
    const bool canKeep = !usesStencil && !list.GetTrail();
    const PixelRect view{x, y, list.Target().width, list.Target().height};
    if (_batchCount > 0 && (!canKeep || view != _view || unchanged < _batchCount)) Drop();
    _leastUnchanged = _steadyFrames == 0 ? unchanged : std::min(_leastUnchanged, unchanged);
    if (++_steadyFrames < kSteadyFrames) return;
    _steadyFrames = 0;
    // Also deeper once what changed for a while has gone.
    if (canKeep && _leastUnchanged >= kFewestBatches && _leastUnchanged > _batchCount) {
        GlDevice::Instance().Keep(*this, list, _leastUnchanged, x, y);
    }
}

void Underlay::Drop() {
    _batchCount = 0;
    _steadyFrames = 0;
}

void DeepUnderlay::Follow(const DrawList& list, const DeepChanges& changes, std::span<const PixelRect> areas,
                          std::size_t shallow, int x, int y) {
    const bool usesStencil =
        std::ranges::any_of(list.Batches(), [](const auto& batch) { return batch.pipeline.stencil != 0; });
    const bool canKeep = !usesStencil && !list.GetTrail();
    const PixelRect view{x, y, list.Target().width, list.Target().height};
    if (_kept._batchCount > 0) {
        if (!canKeep || view != _kept._view || changes.depth == 0) return Drop();
        _kept._batchCount = changes.depth;
        for (const PixelRect& below : changes.below) Spoil(below);
        // Kept for as long as some area takes it, and none that would is kept from it.
        bool isTaken = false;
        bool isMissed = false;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (!changes.isAbove[i]) continue;
            (Holds(areas[i]) ? isTaken : isMissed) = true;
        }
        _unusedFrames = isTaken && !isMissed ? 0 : _unusedFrames + 1;
        if (_unusedFrames >= Underlay::kSteadyFrames) Drop();
        return;
    }
    _leastHeaviest = _steadyFrames == 0 ? changes.heaviest : std::min(_leastHeaviest, changes.heaviest);
    if (++_steadyFrames < Underlay::kSteadyFrames) return;
    _steadyFrames = 0;
    // Only where it would hold more than the shallow one, and has done so for a while.
    if (canKeep && _leastHeaviest >= Underlay::kFewestBatches && _leastHeaviest > shallow) {
        GlDevice::Instance().Keep(_kept, list, std::min(_leastHeaviest, changes.heaviest), x, y);
        _spoilt.clear();
        _unusedFrames = 0;
    }
}

void DeepUnderlay::Spoil(const PixelRect& rect) {
    PixelRect joined = rect;
    // Those it reaches are taken into it, and when there are too many the two closest are joined.
    for (bool isGrowing = true; isGrowing;) {
        isGrowing = false;
        for (auto spoilt = _spoilt.begin(); spoilt != _spoilt.end();) {
            if (!Overlap(*spoilt, joined)) {
                ++spoilt;
                continue;
            }
            joined = Join(joined, *spoilt);
            spoilt = _spoilt.erase(spoilt);
            isGrowing = true;
        }
    }
    _spoilt.push_back(joined);
    if (_spoilt.size() <= kMostSpoilt) return;
    std::size_t first = 0;
    std::size_t second = 1;
    long cheapest = std::numeric_limits<long>::max();
    const auto area = [](const PixelRect& r) { return static_cast<long>(r.width) * r.height; };
    for (std::size_t i = 0; i < _spoilt.size(); ++i) {
        for (std::size_t j = i + 1; j < _spoilt.size(); ++j) {
            const long added = area(Join(_spoilt[i], _spoilt[j])) - area(_spoilt[i]) - area(_spoilt[j]);
            if (added < cheapest) first = i, second = j, cheapest = added;
        }
    }
    _spoilt[first] = Join(_spoilt[first], _spoilt[second]);
    _spoilt.erase(_spoilt.begin() + static_cast<std::ptrdiff_t>(second));
}

void DeepUnderlay::Drop() {
    _kept.Drop();
    _spoilt.clear();
    _steadyFrames = 0;
    _unusedFrames = 0;
}

bool DeepUnderlay::Holds(const PixelRect& area) const {
    return _kept._batchCount > 0 &&
           std::ranges::none_of(_spoilt, [&](const PixelRect& spoilt) { return Overlap(spoilt, area); });
}

void GlDevice::Keep(Underlay& underlay, const DrawList& list, std::size_t batchCount, int x, int y) {
    GLint shown = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &shown);
    const PixelRect view{x, y, list.Target().width, list.Target().height};
    if (underlay._framebuffer == 0 || underlay._view != view || underlay._topDownHeight != _topDownHeight) {
        glDeleteFramebuffers(1, &underlay._framebuffer);
        Delete(underlay._color);
        glGenFramebuffers(1, &underlay._framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, underlay._framebuffer);
        // Its rows lie as the target's do. Red first all the same: drawn blue first, the rasteriser blends some of
        // its pixels a shade apart from the same batches drawn on the target.
        const PixelSize size{x + view.width, _topDownHeight > 0 ? _topDownHeight : y + view.height};
        underlay._color = CreateTexture();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, underlay._color, 0);
        underlay._view = view;
        underlay._topDownHeight = _topDownHeight;
    }
    DrawInto(GL_FRAMEBUFFER, underlay._framebuffer);
    UploadTextures(list);
    UploadVertices(list);
    DropStaleBindings(view);
    _area.reset();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    _batchEnd = batchCount;
    DrawBatches(list, view);
    _batchEnd.reset();
    underlay._batchCount = batchCount;
    DrawInto(GL_FRAMEBUFFER, static_cast<GLuint>(shown));
}

void GlDevice::Draw(const DrawList& list, int x, int y, std::span<const PixelRect> areas, const Underlay* underlay,
                    const Underlay* deep, const std::vector<bool>& isDeep) {
    UploadTextures(list);
    UploadVertices(list);
    const PixelRect viewport{x, y, list.Target().width, list.Target().height};
    DropStaleBindings(viewport);
    const bool usesStencil =
        std::ranges::any_of(list.Batches(), [](const auto& batch) { return batch.pipeline.stencil != 0; });
    const GLbitfield cleared = GL_COLOR_BUFFER_BIT | (usesStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    glClearColor(0, 0, 0, 1);
    // A trail takes in the whole of the frame before.
    if (areas.empty() || list.GetTrail()) {
        _area.reset();
        glDisable(GL_SCISSOR_TEST);
        glClear(cleared);
        return DrawBatches(list, viewport);
    }
    // A batch is drawn only into the areas that it reaches.
    _batchPixels.clear();
    for (const DrawList::Batch& batch : list.Batches()) {
        std::optional<PixelRect> reach = PixelRect{};
        for (int quad = batch.firstQuad; reach && quad < batch.firstQuad + batch.quadCount; ++quad) {
            const std::optional<PixelRect> pixels = PixelsOfQuad(&list.Vertices()[quad * 4], list.Target());
            reach = pixels ? Join(*reach, *pixels) : pixels;
        }
        _batchPixels.push_back(reach.value_or(PixelRect{0, 0, viewport.width, viewport.height}));
    }
    const auto keptIn = [&](const Underlay* kept) {
        return kept && kept->_view == viewport && kept->_topDownHeight == _topDownHeight ? kept->_batchCount : 0;
    };
    const std::size_t shallow = keptIn(underlay);
    const std::size_t deeper = keptIn(deep);
    for (std::size_t index = 0; index < areas.size(); ++index) {
        const PixelRect& area = areas[index];
        _area = area;
        const bool isDeeper = index < isDeep.size() && isDeep[index] && deeper > shallow;
        const Underlay* const source = isDeeper ? deep : underlay;
        const std::size_t kept = isDeeper ? deeper : shallow;
        if (kept > 0) {
            // The same pixels as clearing and drawing those batches there. Drawn as a quad with the batches after it,
            // where a copy would have the rasteriser finish all that was asked before it, area after area.
            CopyKept(*source, viewport);
            DrawBatches(list, viewport, kept);
            continue;
        }
        glEnable(GL_SCISSOR_TEST);
        Scissor({0, 0, viewport.width, viewport.height}, viewport);
        glClearColor(0, 0, 0, 1);
        glClear(cleared);
        DrawBatches(list, viewport);
    }
    _area.reset();
}

void GlDevice::CopyKept(const Underlay& underlay, const PixelRect& viewport) {
    if (_copyProgram == 0) {
        _copyProgram = glCreateProgram();
        AttachShader(_copyProgram, GL_VERTEX_SHADER, std::string("#version 300 es\n") + kCopyVertexShader);
        AttachShader(_copyProgram, GL_FRAGMENT_SHADER, std::string("#version 300 es\n") + kCopyFragmentShader);
        glLinkProgram(_copyProgram);
        glUseProgram(_copyProgram);
        glUniform1i(glGetUniformLocation(_copyProgram, "kept"), 0);
    }
    const PixelRect rows = InRows(viewport);
    glViewport(rows.x, rows.y, rows.width, rows.height);
    glEnable(GL_SCISSOR_TEST);
    Scissor({0, 0, viewport.width, viewport.height}, viewport);
    glDisable(GL_STENCIL_TEST);
    SetBlending(false);
    glUseProgram(_copyProgram);
    glBindTexture(GL_TEXTURE_2D, underlay._color);
    DrawQuads(_screenQuad, 1);
}

Image GlDevice::Read(PixelSize size) {
    Image image = Image::Blank(size.width, size.height);
    // Rows laid from the top down come as an image wants them.
    if (const int height = theDevice ? theDevice->_topDownHeight : 0; height > 0) {
        glReadPixels(0, height - size.height, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        return image;
    }
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (int y = 0; y < size.height / 2; ++y)
        std::swap_ranges(image.At(0, y), image.At(0, y + 1), image.At(0, size.height - 1 - y));
    return image;
}

void GlDevice::DrawBatches(const DrawList& list, const PixelRect& viewport, std::size_t first) {
    const std::vector<DrawList::Batch>& batches = list.Batches();
    const PixelRect rows = InRows(viewport);
    glViewport(rows.x, rows.y, rows.width, rows.height);
    glEnable(GL_SCISSOR_TEST);
    if (const Color& background = list.Background(); first == 0 && background != Color::Black()) {
        Scissor({0, 0, viewport.width, viewport.height}, viewport);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    _isBlending = true;

    const auto drawBatches = [&](std::size_t first, std::size_t end) {
        const DrawList::Pipeline* applied = nullptr;
        for (std::size_t i = first; i < end; ++i) {
            const DrawList::Batch& batch = batches[i];
            if (_area && !Overlap(_batchPixels[i], *_area)) continue;
            if (!applied || batch.pipeline != *applied) Apply(batch.pipeline, viewport);
            applied = &batch.pipeline;
            SetBlending(!IsOpaque(list, batch));
            Bind(*batch.texture, batch.level, batch.pipeline.wraps);
            DrawQuads(batch.firstQuad, batch.quadCount);
        }
    };
    const std::optional<DrawList::Trail>& trail = list.GetTrail();
    if (!trail) return drawBatches(first, std::min(batches.size(), _batchEnd.value_or(batches.size())));
    drawBatches(0, trail->batchCount);
    BlendTrail(*trail, viewport, static_cast<int>(list.Vertices().size() / 4));
    drawBatches(trail->batchCount, batches.size());
}

void GlDevice::Scissor(const PixelRect& rect, const PixelRect& viewport) const {
    const PixelRect cut = _area ? Intersect(rect, *_area) : rect;
    const PixelRect rows =
        InRows({viewport.x + cut.x, viewport.y + cut.y, std::max(0, cut.width), std::max(0, cut.height)});
    glScissor(rows.x, rows.y, rows.width, rows.height);
}

void GlDevice::SetTopDown(int height) {
    if (_canLayLikeWindow) _topDownHeight = height;
}

PixelRect GlDevice::InRows(const PixelRect& rect) const {
    if (_topDownHeight == 0) return rect;
    return {rect.x, _topDownHeight - rect.y - rect.height, rect.width, rect.height};
}

bool GlDevice::IsOpaque(const DrawList& list, const DrawList::Batch& batch) const {
    const DrawList::Pipeline& pipeline = batch.pipeline;
    if (pipeline.blend != Blend::kMix || pipeline.mask || !_uploads.at(batch.texture.get()).isOpaque) return false;
    const auto first = list.Vertices().begin() + static_cast<std::ptrdiff_t>(batch.firstQuad) * 4;
    return std::all_of(first, first + static_cast<std::ptrdiff_t>(batch.quadCount) * 4,
                       [](const DrawList::Vertex& vertex) { return vertex.color[3] == 255; });
}

void GlDevice::SetBlending(bool isBlending) {
    if (std::exchange(_isBlending, isBlending) == isBlending) return;
    if (isBlending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void GlDevice::Bind(const Texture& texture, int drawnLevel, bool wraps) {
    Upload& upload = _uploads.at(&texture);
    glBindTexture(GL_TEXTURE_2D, upload.name);
    int level = std::max(drawnLevel - upload.base, 0);
    // Smaller sizes not made beside the decoding: the device makes them from the whole.
    if (level >= upload.levels && upload.levels == 1 && (upload.size.width > 1 || upload.size.height > 1))
        AddSmallerSizes(upload);
    level = std::min(level, upload.levels - 1);
    if (std::exchange(upload.level, level) != level) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    if (std::exchange(upload.wraps, wraps) != wraps) SetWrap(wraps);
}

void GlDevice::Apply(const DrawList::Pipeline& pipeline, const PixelRect& viewport) {
    Scissor(pipeline.scissor, viewport);
    SetBlend(pipeline.blend);
    SetStencil(pipeline.stencilUse, pipeline.stencil);
    UseProgram(pipeline, viewport);
}

void GlDevice::UseProgram(const DrawList::Pipeline& pipeline, const PixelRect& viewport) {
    const int features = (pipeline.stencilUse == StencilUse::kWrite ? kCutout : 0) | (pipeline.isGrey ? kGrey : 0) |
                         (pipeline.mask ? kMasked : 0);
    Program& program = _programs[features];
    if (program.name == 0) {
        const GLuint name = LinkProgram(features);
        program = {name, glGetUniformLocation(name, "greyWeights"), glGetUniformLocation(name, "maskArea"),
                   glGetUniformLocation(name, "upward")};
        glUseProgram(name);
        glUniform1i(glGetUniformLocation(name, "mask"), 1);
    }
    glUseProgram(program.name);
    if (const bool isTopDown = _topDownHeight > 0; std::exchange(program.isTopDown, isTopDown) != isTopDown) {
        glUniform1f(program.upward, isTopDown ? -1.0f : 1.0f);
    }
    if (pipeline.isGrey) glUniform3fv(program.greyWeights, 1, &pipeline.greyWeights.x);
    if (!pipeline.mask) return;

    // The mask's first row is its top.
    const PixelRect& area = pipeline.maskArea;
    const PixelRect rows = InRows({viewport.x + area.x, viewport.y + area.y, area.width, area.height});
    if (_topDownHeight > 0) {
        glUniform4f(program.maskArea, rows.x, rows.y, 1.0f / area.width, 1.0f / area.height);
    } else {
        glUniform4f(program.maskArea, rows.x, rows.y + area.height, 1.0f / area.width, -1.0f / area.height);
    }
    glActiveTexture(GL_TEXTURE1);
    Bind(*pipeline.mask, 0, false);
    glActiveTexture(GL_TEXTURE0);
}

/// Lays the last frame over what is drawn so far and keeps the result for the next.
void GlDevice::BlendTrail(const DrawList::Trail& trail, const PixelRect& viewport, int screenQuad) {
    if (_trailTexture == 0) _trailTexture = CreateTexture();
    glBindTexture(GL_TEXTURE_2D, _trailTexture);
    const PixelSize size{viewport.width, viewport.height};
    if (std::exchange(_trailSize, size) != size) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.width, size.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    } else if (trail.strength > 0) {
        Apply({.scissor = {0, 0, size.width, size.height}}, viewport);
        SetBlending(true);
        glBlendColor(0, 0, 0, trail.strength);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        DrawQuads(screenQuad + (_topDownHeight > 0 ? 1 : 0), 1);
    }
    const PixelRect rows = InRows(viewport);
    // The rasteriser copies it as a drawing of its own (see DrawInto).
    glFinish();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rows.x, rows.y, size.width, size.height);
    glFinish();
}

}  // namespace veltrune
