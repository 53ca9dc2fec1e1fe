#include "platform/gl/PlatGl.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/window/PlatWindow.h"

namespace plat
{
namespace gl
{

namespace
{

// Entry points, all taken from the context (nothing is linked directly, so
// the same code runs over GLX and EGL).
#define TV_GL_FUNCS(X)                                                                             \
    X(void, Enable, (GLenum))                                                                      \
    X(void, Disable, (GLenum))                                                                     \
    X(void, BlendFunc, (GLenum, GLenum))                                                           \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                            \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, Clear, (GLbitfield))                                                                   \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                             \
    X(void, GenTextures, (GLsizei, GLuint*))                                                       \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                              \
    X(void, BindTexture, (GLenum, GLuint))                                                         \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                \
    X(void, TexImage2D,                                                                            \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))                \
    X(void, TexSubImage2D,                                                                         \
      (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))                \
    X(void, CopyTexImage2D, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint))        \
    X(void, PixelStorei, (GLenum, GLint))                                                          \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                   \
    X(void, ReadBuffer, (GLenum))                                                                  \
    X(void, GetIntegerv, (GLenum, GLint*))                                                         \
    X(const GLubyte*, GetString, (GLenum))                                                         \
    X(GLenum, GetError, (void))                                                                    \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                  \
    X(void, Flush, (void))                                                                         \
    X(void, ActiveTexture, (GLenum))                                                               \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                   \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                          \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                     \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                         \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                    \
    X(GLuint, CreateShader, (GLenum))                                                              \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                   \
    X(void, CompileShader, (GLuint))                                                               \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                 \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                \
    X(void, DeleteShader, (GLuint))                                                                \
    X(GLuint, CreateProgram, (void))                                                               \
    X(void, AttachShader, (GLuint, GLuint))                                                        \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                   \
    X(void, LinkProgram, (GLuint))                                                                 \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                               \
    X(void, DeleteProgram, (GLuint))                                                               \
    X(void, UseProgram, (GLuint))                                                                  \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                          \
    X(void, Uniform1i, (GLint, GLint))                                                             \
    X(void, Uniform1f, (GLint, GLfloat))                                                           \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                                  \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                        \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                               \
    X(void, BindBuffer, (GLenum, GLuint))                                                          \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                 \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))         \
    X(void, EnableVertexAttribArray, (GLuint))

// Fixed-function entry points for foreign drawing; a context without them
// (a core profile) takes no foreign drawing.
#define TV_GL_LEGACY_FUNCS(X)                                                                      \
    X(void, PushAttrib, (GLbitfield))                                                              \
    X(void, PopAttrib, (void))                                                                     \
    X(void, PushClientAttrib, (GLbitfield))                                                        \
    X(void, PopClientAttrib, (void))                                                               \
    X(void, MatrixMode, (GLenum))                                                                  \
    X(void, PushMatrix, (void))                                                                    \
    X(void, PopMatrix, (void))                                                                     \
    X(void, LoadIdentity, (void))                                                                  \
    X(void, Ortho, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))                   \
    X(void, Color4f, (GLfloat, GLfloat, GLfloat, GLfloat))                                         \
    X(void, WindowPos2i, (GLint, GLint))

struct LegacyFuncs
{
#define TV_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args;
    TV_GL_LEGACY_FUNCS(TV_GL_MEMBER)
#undef TV_GL_MEMBER
};

LegacyFuncs lf;

struct Funcs
{
#define TV_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args;
    TV_GL_FUNCS(TV_GL_MEMBER)
#undef TV_GL_MEMBER
};

Funcs f;

// Copies between framebuffers; optional (a context without it draws quads).
typedef void(APIENTRY* BlitFramebufferFunc)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
                                            GLbitfield, GLenum);
BlitFramebufferFunc s_blitFramebuffer = nullptr;

// Every texture and target carries a key of its picture: equal keys, equal
// pictures. A target's key follows what is drawn into it, so a present of
// the picture the window already shows can be left out.
struct TexRec
{
    GLuint name;
    int width, height;
    uint64_t key;
};

// A drawing into a target: its key (what it draws, from what, how) and the
// rectangle it may change. Its result at a pixel depends only on the pixel's
// colour before and on the drawing, so two pictures made from equal ones by
// drawings equal one by one differ only inside the rectangles of the
// drawings that are not.
struct Op
{
    uint64_t key;
    Rect rect;
};

// "This picture is the one with this key and these drawings since." A target
// keeps the newest few such facts, so a present can draw only where the
// window's picture differs.
struct Since
{
    uint64_t key;
    std::vector<Op> ops;
};

const size_t kHistory = 4;
const size_t kMaxOps = 2048;
const size_t kMaxClips = 16;

typedef std::vector<Since> History; // empty: nothing known about the picture

struct TargetRec
{
    GLuint fbo;
    Texture texture;
    int width, height;
    uint64_t key;
    History since; // empty: nothing known, all of it may have changed
};

bool s_bReady = false;
std::string s_sError;
std::string s_sRenderer;
int s_nMaxSize = 0;
int s_nSizeLimit = 0;
GLuint s_program = 0;
GLuint s_vbo = 0;
GLint s_uPosXform = -1, s_uTexScale = -1, s_uColor = -1, s_uUseTex = -1, s_uTex = -1;
uint32_t s_nNextId = 1;
std::map<uint32_t, TexRec> s_textures;
std::map<uint32_t, TargetRec> s_targets;
bool s_bLegacy = false;
bool s_bForeignOpen = false;
Target s_foreignTarget = 0;
Target s_scratch = 0;
uint64_t s_nKeys = 0;
// What the window shows: the target and its key when presented, the drawable
// and the window's redraw count then; valid false after anything else.
struct Shown
{
    bool valid;
    Target target;
    uint64_t key;
    int dw, dh;
    unsigned redraws;
} s_shown = {false, 0, 0, 0, 0, 0};
// A scaled picture is drawn into a window-sized target kept between presents
// (the window's back buffer is not), its rows top first, which is then copied
// to the window whole. While valid it holds the last present: the picture
// (whose history is `shown`) at this place and scale.
struct PresentBuffer
{
    Target target;
    bool valid;
    int px, py, pw, ph, tw, th;
    unsigned redraws;
    History shown;
} s_pres = {};
Rect s_presented = {0, 0, 0, 0};
// While a switch of the window's mode runs (HoldPicture): the copy of the
// picture the window showed, presented in place of any other.
Target s_held = 0;
bool s_bCapture = false;
std::vector<uint8_t> s_capture;
int s_nCaptureW = 0, s_nCaptureH = 0;

const char* kVertexShader = "#version 120\n"
                            "attribute vec2 aPos;\n"
                            "attribute vec2 aTex;\n"
                            "uniform vec4 uPosXform;\n"
                            "uniform vec2 uTexScale;\n"
                            "varying vec2 vTex;\n"
                            "void main() {\n"
                            "  vTex = aTex * uTexScale;\n"
                            "  gl_Position = vec4(aPos * uPosXform.xy + uPosXform.zw, 0.0, 1.0);\n"
                            "}\n";

const char* kFragmentShader = "#version 120\n"
                              "uniform sampler2D uTex;\n"
                              "uniform vec4 uColor;\n"
                              "uniform float uUseTex;\n"
                              "varying vec2 vTex;\n"
                              "void main() {\n"
                              "  vec4 t = texture2D(uTex, vTex);\n"
                              "  gl_FragColor = mix(vec4(1.0), t, uUseTex) * uColor;\n"
                              "}\n";

bool LoadFuncs()
{
#define TV_GL_LOAD(ret, name, args)                                                                \
    f.name = (ret(APIENTRY*) args)GetGLProcAddress("gl" #name);                                    \
    if (!f.name)                                                                                   \
    {                                                                                              \
        s_sError = "missing OpenGL entry point gl" #name;                                          \
        return false;                                                                              \
    }
    TV_GL_FUNCS(TV_GL_LOAD)
#undef TV_GL_LOAD
    s_blitFramebuffer = (BlitFramebufferFunc)GetGLProcAddress("glBlitFramebuffer");
    return true;
}

// The fixed-function calls, when the context is not a core profile.
bool LoadLegacyFuncs()
{
#define TV_GL_LOAD(ret, name, args)                                                                \
    lf.name = (ret(APIENTRY*) args)GetGLProcAddress("gl" #name);                                   \
    if (!lf.name)                                                                                  \
        return false;
    TV_GL_LEGACY_FUNCS(TV_GL_LOAD)
#undef TV_GL_LOAD
    while (f.GetError() != GL_NO_ERROR)
    {
    }
    GLint profile = 0;
    f.GetIntegerv(GL_CONTEXT_PROFILE_MASK,
                  &profile); // an error before 3.2: no profiles, all calls there
    f.GetError();
    return (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0;
}

GLuint Compile(GLenum kind, const char* text)
{
    GLuint sh = f.CreateShader(kind);
    f.ShaderSource(sh, 1, &text, nullptr);
    f.CompileShader(sh);
    GLint ok = 0;
    f.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[512] = {0};
        f.GetShaderInfoLog(sh, sizeof(log) - 1, nullptr, log);
        s_sError = std::string("shader: ") + log;
        f.DeleteShader(sh);
        return 0;
    }
    return sh;
}

bool BuildProgram()
{
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!fs)
    {
        f.DeleteShader(vs);
        return false;
    }
    s_program = f.CreateProgram();
    f.AttachShader(s_program, vs);
    f.AttachShader(s_program, fs);
    f.BindAttribLocation(s_program, 0, "aPos");
    f.BindAttribLocation(s_program, 1, "aTex");
    f.LinkProgram(s_program);
    f.DeleteShader(vs);
    f.DeleteShader(fs);
    GLint ok = 0;
    f.GetProgramiv(s_program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[512] = {0};
        f.GetProgramInfoLog(s_program, sizeof(log) - 1, nullptr, log);
        s_sError = std::string("program: ") + log;
        f.DeleteProgram(s_program);
        s_program = 0;
        return false;
    }
    s_uPosXform = f.GetUniformLocation(s_program, "uPosXform");
    s_uTexScale = f.GetUniformLocation(s_program, "uTexScale");
    s_uColor = f.GetUniformLocation(s_program, "uColor");
    s_uUseTex = f.GetUniformLocation(s_program, "uUseTex");
    s_uTex = f.GetUniformLocation(s_program, "uTex");
    return true;
}

TexRec* FindTexture(Texture tex)
{
    auto it = s_textures.find(tex);
    return it == s_textures.end() ? nullptr : &it->second;
}

TargetRec* FindTarget(Target t)
{
    auto it = s_targets.find(t);
    return it == s_targets.end() ? nullptr : &it->second;
}

uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// A key no picture had before.
uint64_t NewKey()
{
    return Mix(0x6E65776B6579ull, ++s_nKeys);
}

// Small pictures are keyed by their bytes (text boxes sent every frame),
// larger ones get a new key.
uint64_t PixelsKey(int width, int height, const void* pixels)
{
    const size_t n = (size_t)width * height * 4;
    if (!pixels || n > ((size_t)1 << 20))
        return NewKey();
    uint64_t h = Mix((uint64_t)width, (uint64_t)height);
    const uint8_t* p = (const uint8_t*)pixels;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return Mix(h, n);
}

uint64_t RectKey(const Rect& r)
{
    return ((uint64_t)(uint16_t)r.left << 48) | ((uint64_t)(uint16_t)r.top << 32) |
           ((uint64_t)(uint16_t)r.right << 16) | (uint64_t)(uint16_t)r.bottom;
}

uint64_t FloatKey(float a, float b)
{
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return ((uint64_t)x << 32) | y;
}

const TargetRec* TargetOfTexture(Texture tex)
{
    for (const auto& t : s_targets)
        if (t.second.texture == tex)
            return &t.second;
    return nullptr;
}

// The key of what a texture holds: a target's texture has its target's.
uint64_t SourceKey(Texture tex)
{
    if (const TargetRec* t = TargetOfTexture(tex))
        return t->key;
    TexRec* r = FindTexture(tex);
    return r ? r->key : NewKey();
}

bool IsEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

Rect Union(const Rect& a, const Rect& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The history of a picture just replaced whole by the one with this key,
// followed by that one's own history.
History Replaced(uint64_t key, const History* older)
{
    History h(1, Since{key, {}});
    for (size_t i = 0; older && i < older->size() && h.size() < kHistory; ++i)
        h.push_back((*older)[i]);
    return h;
}

// A drawing into a target, added to every fact of its history (one with too
// many drawings is forgotten).
void AddOp(TargetRec& t, uint64_t op, const Rect& r)
{
    t.key = Mix(t.key, op);
    const Rect in{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, t.width),
                  std::min(r.bottom, t.height)};
    for (Since& s : t.since)
        s.ops.push_back(Op{op, in});
    while (!t.since.empty() && t.since.back().ops.size() > kMaxOps)
        t.since.pop_back();
}

void SetTexParams()
{
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void SetBlend(Blend blend)
{
    switch (blend)
    {
    case kBlendNone: f.Disable(GL_BLEND); return;
    case kBlendAlpha: f.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case kBlendAdd: f.BlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case kBlendAlphaZero: f.BlendFunc(GL_SRC_ALPHA, GL_ZERO); break;
    case kBlendPremultiplied: f.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
    f.Enable(GL_BLEND);
}

// Binds a target for drawing: viewport and a transform from picture pixels
// (top row 0) to the target's rows (row 0 first in memory).
void BindTargetForDrawing(const TargetRec& t)
{
    f.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    f.Viewport(0, 0, t.width, t.height);
    f.UseProgram(s_program);
    f.Uniform4f(s_uPosXform, 2.0f / t.width, 2.0f / t.height, -1.0f, -1.0f);
}

void DrawQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    const float v[16] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1};
    f.BindBuffer(GL_ARRAY_BUFFER, s_vbo);
    f.BufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
    f.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (const void*)0);
    f.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          (const void*)(2 * sizeof(float)));
    f.EnableVertexAttribArray(0);
    f.EnableVertexAttribArray(1);
    f.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

bool SizeOk(int w, int h)
{
    int max = MaxTextureSize();
    return w > 0 && h > 0 && w <= max && h <= max;
}

void DeleteAll()
{
    for (auto& t : s_targets)
        f.DeleteFramebuffers(1, &t.second.fbo);
    for (auto& t : s_textures)
        f.DeleteTextures(1, &t.second.name);
    s_targets.clear();
    s_textures.clear();
}

} // namespace

bool Init()
{
    Term();
    s_sError.clear();
    if (!IsGameWindowOpen() || !MakeGameContextCurrent())
    {
        s_sError = "no OpenGL context";
        return false;
    }
    if (!LoadFuncs())
        return false;
    const GLubyte* renderer = f.GetString(GL_RENDERER);
    s_sRenderer = renderer ? (const char*)renderer : "";
    if (!BuildProgram())
        return false;
    f.GenBuffers(1, &s_vbo);
    GLint maxTex = 0, dims[2] = {0, 0};
    f.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    f.GetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    s_nMaxSize = std::min<int>(maxTex, std::min(dims[0], dims[1]));
    if (s_nMaxSize <= 0)
        s_nMaxSize = maxTex;
    // State every call relies on; blending is set by each call itself.
    f.Disable(GL_DEPTH_TEST);
    f.Disable(GL_CULL_FACE);
    f.Disable(GL_SCISSOR_TEST);
    f.Disable(GL_DITHER); // copies and fills stay exact on any driver
    f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f.PixelStorei(GL_PACK_ALIGNMENT, 1);
    f.ActiveTexture(GL_TEXTURE0);
    f.UseProgram(s_program);
    f.Uniform1i(s_uTex, 0);
    s_bLegacy = LoadLegacyFuncs();
    s_bReady = true;
    return true;
}

void Term()
{
    if (s_bReady && MakeGameContextCurrent())
    {
        DeleteAll();
        f.DeleteBuffers(1, &s_vbo);
        f.DeleteProgram(s_program);
    }
    s_targets.clear();
    s_textures.clear();
    s_vbo = 0;
    s_program = 0;
    s_bReady = false;
    s_bLegacy = false;
    s_bForeignOpen = false;
    s_foreignTarget = 0;
    s_scratch = 0;
    s_shown.valid = false;
    s_pres = PresentBuffer{};
    s_held = 0;
}

bool IsReady()
{
    return s_bReady && IsGameWindowOpen();
}

const char* GetError()
{
    return s_sError.c_str();
}

const char* GetRenderer()
{
    return s_sRenderer.c_str();
}

int MaxTextureSize()
{
    if (!s_bReady)
        return 0;
    if (s_nSizeLimit > 0 && s_nSizeLimit < s_nMaxSize)
        return s_nSizeLimit;
    return s_nMaxSize;
}

void SetMaxTextureSizeLimit(int limit)
{
    s_nSizeLimit = limit > 0 ? limit : 0;
}

namespace
{

// Targets take the byte order of the window's buffers, so presenting one at
// its own size is a plain copy. Only an unsized format lets the driver keep
// the order of the data.
Texture MakeTexture(int width, int height, const void* pixels, GLenum order)
{
    if (!IsReady() || !SizeOk(width, height))
        return 0;
    TexRec rec = {0, width, height, PixelsKey(width, height, pixels)};
    f.GetError();
    f.GenTextures(1, &rec.name);
    f.BindTexture(GL_TEXTURE_2D, rec.name);
    SetTexParams();
    f.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint format = order == GL_BGRA ? GL_RGBA : GL_RGBA8;
    f.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, order, GL_UNSIGNED_BYTE, pixels);
    if (f.GetError() != GL_NO_ERROR)
    {
        f.DeleteTextures(1, &rec.name);
        return 0;
    }
    Texture id = s_nNextId++;
    s_textures[id] = rec;
    return id;
}

} // namespace

Texture CreateTexture(int width, int height, const void* pixels)
{
    return MakeTexture(width, height, pixels, GL_RGBA);
}

bool UploadTexture(Texture tex, const void* pixels)
{
    TexRec* t = IsReady() ? FindTexture(tex) : nullptr;
    if (!t || !pixels)
        return false;
    f.BindTexture(GL_TEXTURE_2D, t->name);
    f.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    f.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    t->key = PixelsKey(t->width, t->height, pixels);
    return true;
}

void DeleteTexture(Texture tex)
{
    TexRec* t = IsReady() ? FindTexture(tex) : nullptr;
    if (!t)
        return;
    // A target's own texture goes with its target.
    for (auto& tg : s_targets)
        if (tg.second.texture == tex)
            return;
    f.DeleteTextures(1, &t->name);
    s_textures.erase(tex);
}

bool GetTextureSize(Texture tex, int* width, int* height)
{
    TexRec* t = IsReady() ? FindTexture(tex) : nullptr;
    if (!t)
        return false;
    if (width)
        *width = t->width;
    if (height)
        *height = t->height;
    return true;
}

Target CreateTarget(int width, int height)
{
    Texture tex = MakeTexture(width, height, nullptr, GL_BGRA);
    if (!tex)
        return 0;
    TargetRec rec = {0, tex, width, height, NewKey(), History{}};
    f.GenFramebuffers(1, &rec.fbo);
    f.BindFramebuffer(GL_FRAMEBUFFER, rec.fbo);
    f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           s_textures[tex].name, 0);
    if (f.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.DeleteFramebuffers(1, &rec.fbo);
        DeleteTexture(tex);
        return 0;
    }
    f.Viewport(0, 0, width, height);
    f.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    f.Clear(GL_COLOR_BUFFER_BIT);
    Target id = s_nNextId++;
    s_targets[id] = rec;
    return id;
}

void DeleteTarget(Target target)
{
    TargetRec* t = IsReady() ? FindTarget(target) : nullptr;
    if (!t)
        return;
    Texture tex = t->texture;
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.DeleteFramebuffers(1, &t->fbo);
    s_targets.erase(target);
    DeleteTexture(tex);
}

Texture GetTargetTexture(Target target)
{
    TargetRec* t = IsReady() ? FindTarget(target) : nullptr;
    return t ? t->texture : 0;
}

bool GetTargetSize(Target target, int* width, int* height)
{
    TargetRec* t = IsReady() ? FindTarget(target) : nullptr;
    if (!t)
        return false;
    if (width)
        *width = t->width;
    if (height)
        *height = t->height;
    return true;
}

namespace
{

bool Inside(const Rect& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

// An opaque copy from another target at the same size is a byte copy, done by
// the driver without shading: the same picture the quad would draw.
bool CopyTargetRect(const TargetRec& dest, Texture src, const Rect& dr, const Rect& sr, float alpha,
                    Blend blend)
{
    if (!s_blitFramebuffer || blend != kBlendNone || alpha < 1.0f || src == dest.texture ||
        dr.right - dr.left != sr.right - sr.left || dr.bottom - dr.top != sr.bottom - sr.top ||
        !Inside(dr, dest.width, dest.height))
        return false;
    const TargetRec* from = TargetOfTexture(src);
    if (!from || !Inside(sr, from->width, from->height))
        return false;
    f.BindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
    f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.fbo);
    s_blitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f.BindFramebuffer(GL_FRAMEBUFFER, dest.fbo);
    return true;
}

} // namespace

bool DrawTexture(Target dest, const Rect& dr, Texture src, const Rect& sr, float alpha, Blend blend)
{
    TargetRec* t = IsReady() ? FindTarget(dest) : nullptr;
    TexRec* tex = t ? FindTexture(src) : nullptr;
    if (!t || !tex)
        return false;
    if (dr.right <= dr.left || dr.bottom <= dr.top || sr.right <= sr.left || sr.bottom <= sr.top)
        return true;
    const TargetRec& target = *t;
    TexRec source = *tex;
    const uint64_t srcKey = SourceKey(src);
    int sw = 0, sh = 0;
    GetTextureSize(src, &sw, &sh);
    if (src != target.texture && blend == kBlendNone && alpha >= 1.0f && sw == target.width &&
        sh == target.height && dr.left == 0 && dr.top == 0 && dr.right == sw && dr.bottom == sh &&
        sr.left == 0 && sr.top == 0 && sr.right == sw && sr.bottom == sh)
    {
        // The whole picture replaced by the source's.
        t->key = srcKey;
        const TargetRec* from = TargetOfTexture(src);
        t->since = Replaced(srcKey, from ? &from->since : nullptr);
    }
    else
    {
        AddOp(*t, Mix(Mix(RectKey(dr), Mix(RectKey(sr), srcKey)), FloatKey(alpha, (float)blend)),
              dr);
    }
    if (CopyTargetRect(target, src, dr, sr, alpha, blend))
        return true;
    GLuint copy = 0;
    BindTargetForDrawing(target);
    if (src == target.texture)
    {
        // Reading the picture being drawn into: sample a copy of it.
        f.GenTextures(1, &copy);
        f.BindTexture(GL_TEXTURE_2D, copy);
        SetTexParams();
        f.CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, target.width, target.height, 0);
        source.name = copy;
    }
    f.BindTexture(GL_TEXTURE_2D, source.name);
    f.Uniform2f(s_uTexScale, 1.0f / source.width, 1.0f / source.height);
    f.Uniform4f(s_uColor, 1.0f, 1.0f, 1.0f, alpha);
    f.Uniform1f(s_uUseTex, 1.0f);
    SetBlend(blend);
    // A pixel centre that falls exactly on a texel edge (a shrink by 2, say)
    // takes the texel right of or below the edge, whatever the rounding of
    // the interpolation: the coordinates are moved by a quarter of their
    // step, well short of any centre that is not on an edge.
    float ex = 0.25f / (float)(dr.right - dr.left), ey = 0.25f / (float)(dr.bottom - dr.top);
    DrawQuad((float)dr.left, (float)dr.top, (float)dr.right, (float)dr.bottom, (float)sr.left + ex,
             (float)sr.top + ey, (float)sr.right + ex, (float)sr.bottom + ey);
    if (copy)
        f.DeleteTextures(1, &copy);
    return true;
}

bool Fill(Target dest, const Rect& r, float red, float green, float blue, float a, Blend blend)
{
    TargetRec* t = IsReady() ? FindTarget(dest) : nullptr;
    if (!t)
        return false;
    if (r.right <= r.left || r.bottom <= r.top)
        return true;
    AddOp(*t, Mix(Mix(RectKey(r), FloatKey(red, green)), Mix(FloatKey(blue, a), blend)), r);
    BindTargetForDrawing(*t);
    // No texture: the one left bound may be this target's own.
    f.BindTexture(GL_TEXTURE_2D, 0);
    f.Uniform4f(s_uColor, red, green, blue, a);
    f.Uniform1f(s_uUseTex, 0.0f);
    f.Uniform2f(s_uTexScale, 0.0f, 0.0f);
    SetBlend(blend);
    DrawQuad((float)r.left, (float)r.top, (float)r.right, (float)r.bottom, 0, 0, 0, 0);
    return true;
}

bool BindTarget(Target target)
{
    TargetRec* t = IsReady() ? FindTarget(target) : nullptr;
    if (!t)
        return false;
    t->key = NewKey(); // other code may draw into it
    t->since.clear();
    f.BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    f.Viewport(0, 0, t->width, t->height);
    f.UseProgram(0);
    return true;
}

namespace
{

Target IdOf(const TargetRec& rec)
{
    for (const auto& t : s_targets)
        if (t.second.fbo == rec.fbo)
            return t.first;
    return 0;
}

// The whole of one target drawn into another of the same size, turned over.
void CopyTurnedOver(const TargetRec& dest, const TargetRec& src)
{
    TexRec* tex = FindTexture(src.texture);
    if (!tex)
        return;
    if (TargetRec* d = FindTarget(IdOf(dest)))
    {
        d->key = NewKey();
        d->since.clear();
    }
    BindTargetForDrawing(dest);
    f.BindTexture(GL_TEXTURE_2D, tex->name);
    f.Uniform2f(s_uTexScale, 1.0f / src.width, 1.0f / src.height);
    f.Uniform4f(s_uColor, 1.0f, 1.0f, 1.0f, 1.0f);
    f.Uniform1f(s_uUseTex, 1.0f);
    SetBlend(kBlendNone);
    DrawQuad(0, 0, (float)dest.width, (float)dest.height, 0, (float)src.height, (float)src.width,
             0);
}

} // namespace

bool HasForeignDrawing()
{
    return IsReady() && s_bLegacy;
}

bool BeginForeignDrawing(Target target)
{
    if (!HasForeignDrawing() || s_bForeignOpen || !FindTarget(target) || target == s_scratch)
        return false;
    int w = 0, h = 0;
    GetTargetSize(target, &w, &h);
    TargetRec* scratch = FindTarget(s_scratch);
    if (!scratch || scratch->width != w || scratch->height != h)
    {
        DeleteTarget(s_scratch);
        s_scratch = CreateTarget(w, h);
        scratch = FindTarget(s_scratch);
        if (!scratch)
            return false;
    }
    const TargetRec& dest = *FindTarget(target);
    CopyTurnedOver(*scratch, dest);

    // Fixed-function state, all of it saved first.
    f.UseProgram(0);
    lf.PushAttrib(GL_ALL_ATTRIB_BITS);
    lf.PushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    f.BindTexture(GL_TEXTURE_2D, 0);
    f.Disable(GL_TEXTURE_2D);
    f.Disable(GL_BLEND);
    f.Disable(GL_DEPTH_TEST);
    f.Disable(GL_SCISSOR_TEST);
    f.Viewport(0, 0, w, h);
    lf.MatrixMode(GL_PROJECTION);
    lf.PushMatrix();
    lf.LoadIdentity();
    // The scratch holds the picture turned over: y down from the picture's
    // top row is y down from the window's top here.
    lf.Ortho(0.0, (double)w, (double)h, 0.0, -1.0, 1.0);
    lf.MatrixMode(GL_MODELVIEW);
    lf.PushMatrix();
    lf.LoadIdentity();
    lf.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    s_foreignTarget = target;
    s_bForeignOpen = true;
    return true;
}

void SetForeignColor(float r, float g, float b, float a)
{
    if (s_bForeignOpen && IsReady())
        lf.Color4f(r, g, b, a);
}

void SetForeignRasterPos(int x, int y)
{
    TargetRec* scratch = s_bForeignOpen && IsReady() ? FindTarget(s_scratch) : nullptr;
    if (!scratch)
        return;
    // In window rows (from the bottom) of the turned-over scratch; a window
    // position is never clipped away, so text may start off the edges.
    lf.WindowPos2i(x, scratch->height - y);
}

void EndForeignDrawing()
{
    if (!s_bForeignOpen)
        return;
    s_bForeignOpen = false;
    if (!IsReady())
        return;
    lf.MatrixMode(GL_MODELVIEW);
    lf.PopMatrix();
    lf.MatrixMode(GL_PROJECTION);
    lf.PopMatrix();
    lf.PopClientAttrib();
    lf.PopAttrib();
    TargetRec* scratch = FindTarget(s_scratch);
    TargetRec* dest = FindTarget(s_foreignTarget);
    if (scratch && dest && scratch->width == dest->width && scratch->height == dest->height)
        CopyTurnedOver(*dest, *scratch);
    f.BindTexture(GL_TEXTURE_2D, 0);
    s_foreignTarget = 0;
}

bool IsForeignDrawingOpen()
{
    return s_bForeignOpen;
}

bool ReadPixels(Target src, const Rect& r, void* out, int pitch)
{
    TargetRec* t = IsReady() ? FindTarget(src) : nullptr;
    if (!t || !out)
        return false;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (r.left < 0 || r.top < 0 || r.right > t->width || r.bottom > t->height || w < 0 || h < 0 ||
        pitch < w * 4)
        return false;
    if (w == 0 || h == 0)
        return true;
    f.BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    if (pitch % 4 == 0)
    {
        f.PixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
        f.ReadPixels(r.left, r.top, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
        f.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    else
    {
        std::vector<uint8_t> rows((size_t)w * h * 4);
        f.ReadPixels(r.left, r.top, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < h; ++y)
            std::memcpy((uint8_t*)out + (size_t)y * pitch, &rows[(size_t)y * w * 4], (size_t)w * 4);
    }
    return true;
}

bool ReadTexture(Texture tex, void* out)
{
    TexRec* t = IsReady() ? FindTexture(tex) : nullptr;
    if (!t || !out)
        return false;
    GLuint fbo = 0;
    f.GenFramebuffers(1, &fbo);
    f.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
    bool ok = f.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok)
    {
        f.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        f.ReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.DeleteFramebuffers(1, &fbo);
    return ok;
}

namespace
{

// Blackens the window's strips outside the picture (rows counted from the
// window's bottom); the picture's own rectangle is drawn over whole.
void ClearAround(int dw, int dh, int px, int py, int pw, int ph)
{
    const int bottom = dh - py - ph;
    const struct
    {
        int x, y, w, h;
    } strips[] = {{0, bottom + ph, dw, dh - bottom - ph},
                  {0, 0, dw, bottom},
                  {0, bottom, px, ph},
                  {px + pw, bottom, dw - px - pw, ph}};
    f.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    f.Enable(GL_SCISSOR_TEST);
    for (const auto& r : strips)
    {
        if (r.w <= 0 || r.h <= 0)
            continue;
        f.Scissor(r.x, r.y, r.w, r.h);
        f.Clear(GL_COLOR_BUFFER_BIT);
    }
    f.Disable(GL_SCISSOR_TEST);
}

// Draws a target scaled into a rectangle of the bound framebuffer (x, y its
// first row), its top row first or, for the window, last (up). With clips
// (framebuffer rectangles) the same quad is drawn once per clip, its
// fragments outside it left out.
void DrawPicture(const TargetRec& t, const TexRec& tex, int x, int y, int pw, int ph, bool topFirst,
                 const std::vector<Rect>* clips = nullptr)
{
    f.Viewport(x, y, pw, ph);
    f.UseProgram(s_program);
    if (topFirst)
        f.Uniform4f(s_uPosXform, 2.0f / t.width, 2.0f / t.height, -1.0f, -1.0f);
    else
        f.Uniform4f(s_uPosXform, 2.0f / t.width, -2.0f / t.height, -1.0f, 1.0f);
    f.BindTexture(GL_TEXTURE_2D, tex.name);
    const GLint filter = (pw == t.width && ph == t.height) ? GL_NEAREST : GL_LINEAR;
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    f.Uniform2f(s_uTexScale, 1.0f / t.width, 1.0f / t.height);
    f.Uniform4f(s_uColor, 1.0f, 1.0f, 1.0f, 1.0f);
    f.Uniform1f(s_uUseTex, 1.0f);
    SetBlend(kBlendNone);
    if (!clips)
        DrawQuad(0, 0, (float)t.width, (float)t.height, 0, 0, (float)t.width, (float)t.height);
    else if (!clips->empty())
    {
        f.Enable(GL_SCISSOR_TEST);
        bool first = true;
        for (const Rect& c : *clips)
        {
            f.Scissor(c.left, c.top, c.right - c.left, c.bottom - c.top);
            if (first)
                DrawQuad(0, 0, (float)t.width, (float)t.height, 0, 0, (float)t.width,
                         (float)t.height);
            else
                f.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
            first = false;
        }
        f.Disable(GL_SCISSOR_TEST);
    }
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The present buffer at the drawable's size, made when missing, bound;
// null when it cannot be had (then the window is drawn directly).
const TargetRec* BindPresentBuffer(int dw, int dh)
{
    if (!s_blitFramebuffer)
        return nullptr;
    const TargetRec* buf = FindTarget(s_pres.target);
    if (!buf || buf->width != dw || buf->height != dh)
    {
        DeleteTarget(s_pres.target);
        s_pres = PresentBuffer{};
        s_pres.target = CreateTarget(dw, dh);
        buf = FindTarget(s_pres.target);
        if (!buf)
            return nullptr;
    }
    f.BindFramebuffer(GL_FRAMEBUFFER, buf->fbo);
    return buf;
}

// The rectangles (in picture pixels) outside which two pictures made from
// the same one are equal. Drawings are paired in order, equal keys with equal
// keys, a few skipped where one picture has drawings the other lacks; at a
// pixel outside the rectangles of the drawings left unpaired both pictures
// had the same drawings in the same order.
std::vector<Rect> Differing(const std::vector<Op>& a, const std::vector<Op>& b)
{
    const size_t kLook = 16;
    std::vector<Rect> out;
    auto inside = [](const Rect& r, const Rect& o)
    { return o.left <= r.left && o.top <= r.top && o.right >= r.right && o.bottom >= r.bottom; };
    auto add = [&out, &inside](const Rect& r)
    {
        if (IsEmpty(r) ||
            std::any_of(out.begin(), out.end(), [&](const Rect& o) { return inside(r, o); }))
            return;
        out.erase(
            std::remove_if(out.begin(), out.end(), [&](const Rect& o) { return inside(o, r); }),
            out.end());
        out.push_back(r);
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (a[i].key == b[j].key)
        {
            ++i, ++j;
            continue;
        }
        // The nearest pairing a few drawings on, in either picture.
        size_t skipA = kLook + 1, skipB = kLook + 1;
        for (size_t k = 1; k <= kLook && skipA > kLook && i + k < a.size(); ++k)
            if (a[i + k].key == b[j].key)
                skipA = k;
        for (size_t k = 1; k <= kLook && skipB > kLook && j + k < b.size(); ++k)
            if (b[j + k].key == a[i].key)
                skipB = k;
        if (skipA <= kLook && skipA <= skipB)
            for (; skipA > 0; --skipA)
                add(a[i++].rect);
        else if (skipB <= kLook)
            for (; skipB > 0; --skipB)
                add(b[j++].rect);
        else
        {
            add(a[i++].rect);
            add(b[j++].rect);
        }
    }
    for (; i < a.size(); ++i)
        add(a[i].rect);
    for (; j < b.size(); ++j)
        add(b[j].rect);
    return out;
}

long long Area(const std::vector<Rect>& rects)
{
    long long n = 0;
    for (const Rect& r : rects)
        n += (long long)(r.right - r.left) * (r.bottom - r.top);
    return n;
}

// Where a picture may differ from the one in the present buffer: the
// smallest answer over the earlier pictures both are known to come from.
// False when they share none.
bool ChangedSincePresented(const History& now, std::vector<Rect>* changed)
{
    bool found = false;
    long long best = 0;
    for (const Since& x : now)
        for (const Since& y : s_pres.shown)
        {
            if (x.key != y.key)
                continue;
            std::vector<Rect> rects = Differing(x.ops, y.ops);
            const long long area = Area(rects);
            if (!found || area < best)
            {
                changed->swap(rects);
                best = area;
                found = true;
            }
        }
    return found;
}

// The window pixels (rows top first) whose colour may take a texel of the
// picture's rectangle r: a pixel takes the texels within half a texel of its
// centre's place in the picture, and one texel more each side leaves room for
// rounding.
Rect WindowRectOf(const Rect& r, int tw, int th, int px, int py, int pw, int ph)
{
    auto lo = [](int v, int n, int d) { return v <= 0 ? 0 : (int)((long long)v * n / d); };
    auto hi = [](int v, int n, int d)
    { return v >= d ? n : (int)(((long long)v * n + d - 1) / d); };
    return Rect{px + lo(r.left - 1, pw, tw), py + lo(r.top - 1, ph, th),
                px + hi(r.right + 1, pw, tw), py + hi(r.bottom + 1, ph, th)};
}

// A scaled picture drawn into the present buffer, only where it differs from
// the one there when that is known, then copied to the window whole.
bool PresentScaled(const TargetRec& t, const TexRec& tex, int dw, int dh, int px, int py, int pw,
                   int ph, unsigned redraws)
{
    const TargetRec* buf = BindPresentBuffer(dw, dh);
    if (!buf)
        return false;
    const bool same = s_pres.valid && s_pres.px == px && s_pres.py == py && s_pres.pw == pw &&
                      s_pres.ph == ph && s_pres.tw == t.width && s_pres.th == t.height &&
                      s_pres.redraws == redraws;
    History now = Replaced(t.key, &t.since);
    std::vector<Rect> changed;
    f.Viewport(0, 0, dw, dh);
    if (same && ChangedSincePresented(now, &changed))
    {
        // Only where the pictures differ; many small parts as one, each
        // draw costing a pass over the quad.
        s_presented = Rect{0, 0, 0, 0};
        for (Rect& r : changed)
        {
            r = WindowRectOf(r, t.width, t.height, px, py, pw, ph);
            s_presented = Union(s_presented, r);
        }
        if (changed.size() > kMaxClips)
            changed.assign(1, s_presented);
        DrawPicture(t, tex, px, py, pw, ph, true, &changed);
    }
    else
    {
        ClearAround(dw, dh, px, dh - py - ph, pw, ph);
        DrawPicture(t, tex, px, py, pw, ph, true);
    }
    s_pres.valid = true;
    s_pres.px = px;
    s_pres.py = py;
    s_pres.pw = pw;
    s_pres.ph = ph;
    s_pres.tw = t.width;
    s_pres.th = t.height;
    s_pres.redraws = redraws;
    s_pres.shown.swap(now);
    f.BindFramebuffer(GL_READ_FRAMEBUFFER, buf->fbo);
    f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Turned over (the window's rows count from its bottom), which the
    // driver does as a plain copy.
    s_blitFramebuffer(0, 0, dw, dh, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace

bool Present(Target target)
{
    if (s_held && FindTarget(s_held))
        target = s_held;
    TargetRec* t = IsReady() ? FindTarget(target) : nullptr;
    TexRec* tex = t ? FindTexture(t->texture) : nullptr;
    if (!t || !tex)
        return false;
    int dw = 0, dh = 0, px = 0, py = 0, pw = 0, ph = 0;
    GetDrawableSize(&dw, &dh);
    GetPictureRect(&px, &py, &pw, &ph);
    if (dw <= 0 || dh <= 0 || pw <= 0 || ph <= 0)
        return false;
    // The window shows this picture already and nothing asked it drawn again.
    const unsigned redraws = GetWindowRedrawCount();
    if (s_shown.valid && s_shown.target == target && s_shown.key == t->key && s_shown.dw == dw &&
        s_shown.dh == dh && s_shown.redraws == redraws)
        return true;
    const bool scaled = pw != t->width || ph != t->height;
    s_presented = Rect{0, 0, dw, dh};
    if (!scaled || !PresentScaled(*t, *tex, dw, dh, px, py, pw, ph, redraws))
    {
        s_pres.valid = false;
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.Viewport(0, 0, dw, dh);
        ClearAround(dw, dh, px, py, pw, ph);
        if (s_blitFramebuffer && !scaled)
        {
            // At its own size a copy, turned over: the window's rows count
            // from its bottom.
            f.BindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
            s_blitFramebuffer(0, 0, pw, ph, px, dh - py, px + pw, dh - py - ph, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        else
            DrawPicture(*t, *tex, px, dh - py - ph, pw, ph, false);
    }
    if (s_bCapture)
    {
        std::vector<uint8_t> rows((size_t)dw * dh * 4);
        f.ReadBuffer(GL_BACK);
        f.ReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        s_capture.resize(rows.size());
        for (int y = 0; y < dh; ++y)
            std::memcpy(&s_capture[(size_t)y * dw * 4], &rows[(size_t)(dh - 1 - y) * dw * 4],
                        (size_t)dw * 4);
        s_nCaptureW = dw;
        s_nCaptureH = dh;
    }
    SwapGameWindow();
    s_shown = Shown{true, target, t->key, dw, dh, redraws};
    return true;
}

bool HoldPicture()
{
    ReleasePicture();
    const TargetRec* t = IsReady() ? FindTarget(s_shown.target) : nullptr;
    if (!t)
        return false;
    const int w = t->width, h = t->height;
    const Texture src = t->texture;
    const Target copy = CreateTarget(w, h);
    if (!copy || !DrawTexture(copy, Rect{0, 0, w, h}, src, Rect{0, 0, w, h}, 1.0f, kBlendNone))
    {
        DeleteTarget(copy);
        return false;
    }
    s_held = copy;
    return true;
}

bool PresentHeldPicture()
{
    return s_held && Present(s_held);
}

void ReleasePicture()
{
    const Target held = s_held;
    s_held = 0;
    DeleteTarget(held);
}

Rect GetPresentedRect()
{
    return s_presented;
}

void SetPresentCapture(bool on)
{
    // The next present draws, so there is a picture to keep.
    if (on && !s_bCapture)
        s_shown.valid = false;
    s_bCapture = on;
    if (!on)
    {
        s_capture.clear();
        s_nCaptureW = s_nCaptureH = 0;
    }
}

bool GetPresentCapture(const uint8_t** pixels, int* width, int* height)
{
    if (s_capture.empty())
        return false;
    if (pixels)
        *pixels = s_capture.data();
    if (width)
        *width = s_nCaptureW;
    if (height)
        *height = s_nCaptureH;
    return true;
}

} // namespace gl
} // namespace plat
