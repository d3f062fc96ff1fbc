/*
 * Shows the UI's draw lists through SDL, in a window or on an offscreen surface, and feeds the
 * window's events back to the engine. OpenWindow has to succeed before OnPhase does anything; from
 * then on the Input phase drains SDL's event queue and the Render phase builds, draws and presents
 * a list. The window and offscreen paths share DrawBatches, each with its own renderer and
 * TextureCache, since an SDL texture belongs to the renderer that made it. Screenshots take the
 * offscreen path, are encoded to PNG in memory and then written out atomically.
 */
#include "engine/render/Presenter.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIDrawing.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace engine {

// GPU copies of the textures a draw list uses, keyed by texture id; a copy goes once its texture is gone.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_Renderer(renderer) {}
    // Has to run while the renderer still exists: destroying an SDL renderer destroys its textures
    // too, and the pointers kept here would then dangle.
    ~TextureCache()
    {
        for (auto& [id, entry] : m_Entries)
            SDL_DestroyTexture(entry.texture);
    }
    // A copied cache would destroy the same SDL textures a second time.
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Gives the copy for this renderer, uploading the pixels on the first use of an id only. Null
    // means the batch is drawn untextured, in its vertex colours. A failed creation is not
    // remembered, so the next use tries again.
    SDL_Texture* Get(const std::shared_ptr<const Texture>& texture)
    {
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
            return nullptr;
        auto it = m_Entries.find(texture->Id());
        if (it != m_Entries.end())
            return it->second.texture;
        SDL_Texture* made = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture->Width(), texture->Height());
        if (!made) {
            Log::Error("Texture of {}x{} could not be made: {}", texture->Width(), texture->Height(), SDL_GetError());
            return nullptr;
        }
        // The last argument is the length of a row in bytes: four per texel, rows packed without
        // gaps.
        SDL_UpdateTexture(made, nullptr, texture->Pixels().data(), texture->Width() * 4);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        m_Entries.emplace(texture->Id(), Entry{made, texture});
        return made;
    }

    // Erasing from the map invalidates the erased iterator, so the loop goes on from the one erase
    // returns.
    void DropUnused()
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            if (it->second.source.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = m_Entries.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry {
        SDL_Texture* texture;
        // Weak, so that the cache does not keep a texture alive; its expiry tells DropUnused that
        // the SDL copy can go.
        std::weak_ptr<const Texture> source;
    };
    SDL_Renderer* m_Renderer;
    std::unordered_map<uint64_t, Entry> m_Entries;
};

namespace {

// Clamps before scaling, so colours outside 0..1 cannot wrap around in the byte. 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// SDL's software renderer finds each pixel's texel with 32-bit products of the triangle's area and the texel
// coordinate: a big textured triangle overflows them and reads outside the texture (a whole 540x960 picture over a
// 1080x1920 screen does, whatever its texture coordinates). Such triangles are cut into four at their edges'
// midpoints until each stays well below the limit; the picture stays the same, as the texture mapping is linear
// over a triangle. Triangles that share corners are cut alike, so a shared edge gets the same points on both sides
// and no seam opens.
constexpr double kMaxAreaTimesTexel = static_cast<double>(1 << 27);
// Bounds the recursion, as each cut makes four times as many triangles. It also ends the loop in
// CutsNeeded for an infinite product, which dividing by 4 never brings down.
constexpr int kMaxCuts = 12;

// Gives the same result for (a, b) and (b, a), which is what lets neighbours that run along a
// shared edge in opposite directions get the same point.
SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b)
{
    // The sum is made in int, so two bytes cannot overflow it, and halves round up: 10 and 13 give
    // 12.
    const auto mean = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return SDL_Vertex{{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
                      {mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
                       mean(a.color.a, b.color.a)},
                      {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// How many four-way cuts the triangle needs on a texture of `width` x `height` texels.
int CutsNeeded(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double width, double height)
{
    // Twice the triangle's area, from the cross product of two edges; the absolute value makes the
    // winding irrelevant.
    const double area2 = std::abs((static_cast<double>(b.position.x) - a.position.x) * (c.position.y - a.position.y) -
                                  (static_cast<double>(b.position.y) - a.position.y) * (c.position.x - a.position.x));
    double texel = 1;
    // Takes the largest texel coordinate of the three corners on either axis, plus one, so the
    // factor is at least 1 even at the texture's origin.
    for (const SDL_Vertex* v : {&a, &b, &c})
        texel = std::max({texel, std::abs(v->tex_coord.x * width) + 1, std::abs(v->tex_coord.y * height) + 1});
    int cuts = 0;
    // Each cut quarters the area, hence the division by 4. Half of a 1080x1920 screen with a whole
    // 540x960 texture has area2 = 2,073,600 and texel = 961, so the product starts at
    // 3,985,459,200. After three divisions it is 62,272,800, below the limit of 134,217,728: three
    // cuts, 64 triangles.
    for (double product = area2 * 2 * texel; product >= kMaxAreaTimesTexel && cuts < kMaxCuts; product /= 4)
        ++cuts;
    return cuts;
}

// Appends the triangle's pieces to `indices` and the new corners to `vertices`; existing corners
// keep their places, so indices already handed out stay valid. With n cuts it makes 4^n triangles
// and 4^n - 1 new corners, e.g. 64 and 63 for three cuts. Neighbours do not share the midpoints
// they add; theirs are equal copies.
void AddCutTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int a, int b, int c, int cuts)
{
    if (cuts == 0) {
        indices.insert(indices.end(), {a, b, c});
        return;
    }
    const auto add = [&vertices](int p, int q) {
        // The midpoint is finished before push_back, which may move the vector's storage and
        // invalidate references into it.
        const SDL_Vertex middle = Midpoint(vertices[static_cast<size_t>(p)], vertices[static_cast<size_t>(q)]);
        vertices.push_back(middle);
        return static_cast<int>(vertices.size()) - 1;
    };
    const int ab = add(a, b), bc = add(b, c), ca = add(c, a);
    // Three corner pieces, then the middle one; all four keep the winding of the original
    // triangle.
    AddCutTriangle(vertices, indices, a, ab, ca, cuts - 1);
    AddCutTriangle(vertices, indices, ab, b, bc, cuts - 1);
    AddCutTriangle(vertices, indices, ca, bc, c, cuts - 1);
    AddCutTriangle(vertices, indices, ab, bc, ca, cuts - 1);
}

// The batch's triangles (`vertices` holds its corners), with the big ones cut; indices out of range are dropped.
// True when a triangle was cut.
bool CutBigTriangles(std::vector<SDL_Vertex>& vertices, const std::vector<int>& source, double width, double height,
                     std::vector<int>& indices)
{
    const int count = static_cast<int>(vertices.size());
    // A union-find forest over the corners: each entry points towards its group's root, and a root
    // points to itself. Triangles linked by common corner indices end up in one group; corners
    // that merely lie at the same position do not link them.
    std::vector<int> piece(vertices.size());
    for (int i = 0; i < count; ++i)
        piece[static_cast<size_t>(i)] = i;
    const auto find = [&piece](int i) {
        // Each step also points the entry at its grandparent, which shortens the path for later
        // lookups.
        while (piece[static_cast<size_t>(i)] != i)
            i = piece[static_cast<size_t>(i)] = piece[static_cast<size_t>(piece[static_cast<size_t>(i)])];
        return i;
    };
    std::vector<std::array<int, 3>> triangles;
    // Takes whole triples only; one or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < source.size(); i += 3) {
        const int a = source[i], b = source[i + 1], c = source[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        triangles.push_back({a, b, c});
        // Joins the roots, not the corners themselves, so everything already grouped with b or c
        // comes along.
        piece[static_cast<size_t>(find(b))] = find(a);
        piece[static_cast<size_t>(find(c))] = find(a);
    }
    // Counted in a second pass, once every union is done: a root may still change while triangles
    // are being joined, and a count stored under it would be lost. Each group takes the highest
    // need among its triangles, so if one needs 3 cuts and its neighbour none, both get 3.
    std::vector<int> cuts(vertices.size(), 0);
    for (const auto& [a, b, c] : triangles) {
        int& most = cuts[static_cast<size_t>(find(a))];
        most = std::max(most, CutsNeeded(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)],
                                         vertices[static_cast<size_t>(c)], width, height));
    }
    indices.clear();
    bool cut = false;
    // The corner vector grows during this loop, but the triangles refer only to original corners,
    // so their lookups in `piece` and `cuts` stay in range.
    for (const auto& [a, b, c] : triangles) {
        const int needed = cuts[static_cast<size_t>(find(a))];
        cut = cut || needed > 0;
        AddCutTriangle(vertices, indices, a, b, c, needed);
    }
    return cut;
}

void DrawBatches(SDL_Renderer* renderer, TextureCache& textures, const DrawList& list)
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Channel(list.clearColor.r), Channel(list.clearColor.g),
                           Channel(list.clearColor.b), 255);
    // A draw that returned early on an error may have left its batch's clip set.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_RendererInfo info{};
    // If the query fails the renderer counts as not software, and triangles go out uncut.
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const DrawBatch& batch : list.batches) {
        if (batch.vertices.empty() || batch.indices.empty())
            continue;
        if (batch.clip) {
            const SDL_Rect clip{static_cast<int>(std::floor(batch.clip->x)), static_cast<int>(std::floor(batch.clip->y)),
                                static_cast<int>(std::ceil(batch.clip->width)),
                                static_cast<int>(std::ceil(batch.clip->height))};
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            // The clip stays in the renderer between batches, so a batch without one has to lift
            // the previous one.
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        // Also drops the extra corners that cutting appended for the previous batch; the buffers
        // are reused across batches to save allocations.
        vertices.resize(batch.vertices.size());
        for (size_t i = 0; i < batch.vertices.size(); ++i) {
            const DrawVertex& v = batch.vertices[i];
            vertices[i] = SDL_Vertex{{v.x, v.y},
                                     {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                                     {v.u, v.v}};
        }
        SDL_Texture* texture = textures.Get(batch.texture);
        const int* drawn = batch.indices.data();
        int count = static_cast<int>(batch.indices.size());
        // SDL's software renderer draws two triangles in a row that look like a rectangle as one picture copy;
        // cut pieces go one by one, so it never pairs them into a wrong rectangle.
        int step = count;
        if (texture && software) {
            // When nothing was cut, `step` keeps the batch's full index count. Dropped triangles
            // can only make `count` smaller than that, so one call still draws everything.
            if (CutBigTriangles(vertices, batch.indices, batch.texture->Width(), batch.texture->Height(), indices))
                step = 3;
            drawn = indices.data();
            count = static_cast<int>(indices.size());
        }
        // With `step` at 3 each pass draws one triangle; otherwise the loop runs once. If all
        // indices were dropped, `count` is 0 and nothing is drawn.
        for (int start = 0; start < count; start += step) {
            if (SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), drawn + start,
                                   std::min(step, count - start)) != 0) {
                Log::Error("Drawing failed: {}", SDL_GetError());
                // The first failure gives up the rest of the list, which also keeps it to one log
                // line per draw.
                return;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Whether the machine has a GPU the accelerated renderer can use: a render node or card of the kernel's DRM.
bool HasGpu()
{
    std::error_code error;
    // With the error code, a missing or unreadable folder gives an empty range instead of an
    // exception, so the answer is then false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            return true;
    }
    return false;
}

// Tries the renderers in order and returns the first that can be made, or null when none can. The
// software renderer comes first only when no GPU was found and no driver was asked for; if it
// fails there, the accelerated one is still tried.
SDL_Renderer* CreateRenderer(SDL_Window* window)
{
    // A renderer asked for by name (SDL_RENDER_DRIVER) is SDL's to pick.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !HasGpu()) {
        // Without a GPU the accelerated renderer would draw through a software GL stack, which costs tens of
        // megabytes and time at start; SDL's own software renderer draws the same lists without loading one.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
            return renderer;
    }
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return renderer;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

Presenter::Presenter() = default;

Presenter::~Presenter()
{
    // The order matters: cached textures go before their renderer, and the renderer before its
    // window.
    m_Textures.reset();
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        // Matches the SDL_InitSubSystem of a successful OpenWindow; a failed one has already given
        // its count back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Each failure undoes what was set up before it and leaves m_Window null, so the call can be made
// again. With a window already open it succeeds without applying the new size or title.
bool Presenter::OpenWindow(int width, int height, const std::string& title)
{
    if (m_Window)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No display for the game window: {}", SDL_GetError());
        return false;
    }
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!m_Window) {
        Log::Error("The game window could not be opened: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_Renderer = CreateRenderer(m_Window);
    if (!m_Renderer) {
        Log::Error("No renderer for the game window: {}", SDL_GetError());
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_Textures = std::make_unique<TextureCache>(m_Renderer);
    // The screen size follows the renderer's output in pixels, which can differ from the size
    // asked for; the requested size stands in if the query fails.
    int w = width, h = height;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    Screen::SetSize(w, h);
    // SDL may switch text input on along with video; PumpEvents starts it when a field wants
    // typing.
    SDL_StopTextInput();
    // Reached only past the last failure exit, so a failed OpenWindow changes neither the opener
    // nor the mixer.
    Application::SetDesktopOpener(true);
    Engine::Get<AudioSystem>().UseMixer();
    return true;
}

void Presenter::OnPhase(FramePhase phase)
{
    // Without a window both phases are skipped, while RenderOffscreen still works, as it makes its
    // own surface and renderer.
    if (!m_Window)
        return;
    if (phase == FramePhase::Input)
        PumpEvents();
    else if (phase == FramePhase::Render)
        Draw();
}

void Presenter::PumpEvents()
{
    Engine* engine = Engine::Current();
    SDL_Event event;
    // Empties the whole queue each frame, so events do not pile up and lag behind.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            engine->Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_PointerDown = true;
                PointerInput::Press({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so one whose press went elsewhere,
            // say outside the window, is not passed on.
            if (event.button.button == SDL_BUTTON_LEFT && m_PointerDown) {
                m_PointerDown = false;
                PointerInput::Release({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Passed on whether or not the button is down.
            PointerInput::Move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_TEXTINPUT:
            TextInput::Type(event.text.text);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                TextInput::Backspace();
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                TextInput::Submit();
            else if (event.key.keysym.sym == SDLK_ESCAPE)
                TextInput::Cancel();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // The event's own numbers are the window size; they only stand in if the renderer
                // cannot tell its output size.
                int w = event.window.data1, h = event.window.data2;
                SDL_GetRendererOutputSize(m_Renderer, &w, &h);
                Screen::SetSize(w, h);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // Minimizing can send both events, focus lost and minimized. The flag lets only
                // the first one pause the engine, and likewise only the first of the two matching
                // events below resume it.
                if (!m_PausedByWindow) {
                    m_PausedByWindow = true;
                    engine->SetApplicationPaused(true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (m_PausedByWindow) {
                    m_PausedByWindow = false;
                    engine->SetApplicationPaused(false);
                }
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
    // The platform's text entry runs only while a field takes typing.
    const bool wantText = TextInput::IsActive();
    // Compared after the queue is drained, so a field opened or closed by this frame's events
    // counts at once, and SDL is called only when the state changes.
    if (wantText != m_TextInputOn) {
        m_TextInputOn = wantText;
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

void Presenter::Draw()
{
    UIDrawing::Build(m_DrawList, Screen::Width(), Screen::Height());
    DrawBatches(m_Renderer, *m_Textures, m_DrawList);
    SDL_RenderPresent(m_Renderer);
    // Comes after the drawing, and m_DrawList still holds this frame's textures through its
    // batches, so no copy just used is dropped.
    m_Textures->DropUnused();
    if (!m_FirstFrameShown) {
        m_FirstFrameShown = true;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_Renderer, &info);
        // The start-up benchmark waits for this line.
        Log::Info("First frame shown ({} renderer)", info.name ? info.name : "unknown");
    }
}

// Builds into a list of its own, leaving m_DrawList, and the textures it keeps alive, as they
// were.
std::shared_ptr<Texture> Presenter::RenderOffscreen()
{
    DrawList list;
    UIDrawing::Build(list, Screen::Width(), Screen::Height());
    return RenderOffscreen(list);
}

// Draws with a software renderer on a surface in memory and returns the pixels as a new texture;
// null when the surface or the renderer could not be made. The caller owns the result, and nothing
// of SDL's outlives the call.
std::shared_ptr<Texture> Presenter::RenderOffscreen(const DrawList& list)
{
    // An empty list still gives a picture of at least 1x1.
    const int width = std::max(1, list.width), height = std::max(1, list.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Offscreen surface of {}x{} could not be made: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("Offscreen renderer could not be made: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The block ends the cache before SDL_DestroyRenderer below, which would otherwise free
        // the textures first.
        TextureCache textures(renderer);
        DrawBatches(renderer, textures, list);
        // SDL queues drawing commands; the flush carries them out, so the surface holds the
        // picture before its pixels are read.
        SDL_RenderFlush(renderer);
    }
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // A surface row may be padded, so rows are found by pitch and copied one by one into a
        // buffer without gaps. A picture 10 wide copies 40 bytes per row, whatever the pitch.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        std::copy(row, row + width * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    SDL_UnlockSurface(surface);
    // The renderer draws onto the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

// Draws the UI anew instead of reading the window back, so it works without a window too.
bool Presenter::SaveScreenshot(const std::string& path)
{
    auto picture = RenderOffscreen();
    return picture && SavePng(*picture, path);
}

namespace {

// A growing memory stream for the PNG encoder, so the picture can be written through the atomic file writer.
struct MemoryStream {
    std::string bytes;
    // May lie beyond the end after a seek; the next write then grows the buffer, and resize fills
    // the gap with zeros.
    size_t position = 0;
};

// EncodePng puts the stream's address there; the stream has to live as long as the ops do.
MemoryStream& StreamOf(SDL_RWops* ops) { return *static_cast<MemoryStream*>(ops->hidden.unknown.data1); }

Sint64 SizeOfStream(SDL_RWops* ops) { return static_cast<Sint64>(StreamOf(ops).bytes.size()); }

// Moves to `offset` from the start, the current position or the end: with 100 bytes, -10 from the
// end gives 90. A target below zero leaves the position alone and returns the -1 of SDL_SetError.
Sint64 SeekStream(SDL_RWops* ops, Sint64 offset, int whence)
{
    MemoryStream& stream = StreamOf(ops);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(stream.position);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(stream.bytes.size());
    const Sint64 target = base + offset;
    if (target < 0)
        return SDL_SetError("seek before the start of the picture");
    stream.position = static_cast<size_t>(target);
    return target;
}

size_t ReadStream(SDL_RWops* ops, void* out, size_t size, size_t count)
{
    MemoryStream& stream = StreamOf(ops);
    // Also guards the subtraction below, which is unsigned and would wrap for a position past the
    // end, and the division by `size`.
    if (size == 0 || stream.position >= stream.bytes.size())
        return 0;
    // Hands out whole items only: with 10 bytes left and items of 4 it copies 2 items and leaves 2
    // bytes unread.
    const size_t whole = std::min(count, (stream.bytes.size() - stream.position) / size);
    std::memcpy(out, stream.bytes.data() + stream.position, whole * size);
    stream.position += whole * size;
    return whole;
}

size_t WriteStream(SDL_RWops* ops, const void* in, size_t size, size_t count)
{
    MemoryStream& stream = StreamOf(ops);
    const size_t length = size * count;
    // Grows only as far as needed, so a write after seeking back overwrites in place: 4 bytes at
    // position 8 of 10 make the buffer 12 long.
    if (stream.bytes.size() < stream.position + length)
        stream.bytes.resize(stream.position + length);
    std::memcpy(stream.bytes.data() + stream.position, in, length);
    stream.position += length;
    return count;
}

int CloseStream(SDL_RWops* ops)
{
    // Frees only the SDL handle; the bytes belong to EncodePng's local stream and are still needed
    // after the close.
    SDL_FreeRW(ops);
    return 0;
}

// The PNG bytes of a surface; nothing when the encoder failed.
std::optional<std::string> EncodePng(SDL_Surface* surface)
{
    MemoryStream stream;
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops)
        return std::nullopt;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = SizeOfStream;
    ops->seek = SeekStream;
    ops->read = ReadStream;
    ops->write = WriteStream;
    ops->close = CloseStream;
    ops->hidden.unknown.data1 = &stream;
    // The 1 hands `ops` over to SDL_image, which closes it through CloseStream, so it must not be
    // freed here again.
    if (IMG_SavePNG_RW(surface, ops, 1) != 0)
        return std::nullopt;
    // A member of a local is not moved implicitly; the std::move saves copying the whole picture.
    return std::move(stream.bytes);
}

} // namespace

bool Presenter::SavePng(const Texture& picture, const std::string& path)
{
    // The picture goes only into a folder that is there, as a file of the system's own would.
    const std::filesystem::path target(path);
    std::error_code folderError;
    // A bare file name has no parent and skips the check. The error code keeps is_directory from
    // throwing, so a folder that cannot be examined counts as absent.
    if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path(), folderError)) {
        Log::Error("Picture could not be written to {}: no such folder", path);
        return false;
    }
    // The surface borrows the picture's pixels without copying them, so the picture has to outlive
    // it. SDL takes a non-const pointer, hence the cast; encoding only reads through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Pixels().data()),
                                                              picture.Width(), picture.Height(), 32,
                                                              picture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Picture surface could not be made: {}", SDL_GetError());
        return false;
    }
    const std::optional<std::string> png = EncodePng(surface);
    // Frees the surface but not the borrowed pixels, and does so before the check so that both
    // outcomes release it.
    SDL_FreeSurface(surface);
    if (!png) {
        Log::Error("Picture could not be written to {}: {}", path, IMG_GetError());
        return false;
    }
    // Through a temporary file of this writer's own, renamed over the target: a reader never finds half a picture
    // and two writers of one path never share a temporary file.
    std::string error;
    if (!WriteFileAtomically(target, *png, error)) {
        Log::Error("Picture could not be written to {}: {}", path, error);
        return false;
    }
    return true;
}

} // namespace engine
