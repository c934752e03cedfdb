/*
 * Draws the engine's frame with fixed-function OpenGL in an SDL window. `draw` first collects what
 * shows, then fits the engine's screen into the window, draws the scene, the held things and the
 * insets with a depth buffer, and last the flat display in the engine's screen pixels. Impl owns
 * the SDL handles and the buffers and text textures kept from frame to frame. The picture stays in
 * the back buffer until `present`, so `savePng` belongs between the two. `toScreen` relies on the
 * view placed by the latest `draw`.
 */
#include "viewer/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/gui.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "viewer/display_batch.h"
#include "viewer/display_layout.h"
#include "viewer/rich_text.h"
#include "viewer/scene_batch.h"
#include "viewer/shown_parts.h"

namespace viewer {

namespace {

// Tried in this order; the first that exists is used.
constexpr const char* kChineseFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};
// Glyphs are rendered at this size and scaled to each text's.
constexpr int kFontPixels = 32;
// A text smaller than this many design pixels is drawn at it, to stay readable.
constexpr float kLeastTextSize = 20;
// Unused text pictures are dropped after this many frames.
constexpr int kTextKeptFrames = 120;

// Both the clear colour and the colour of the fog, so what fades out meets the background without
// an edge.
constexpr eng::Color kSkyColour{0.55f, 0.68f, 0.82f, 1};
// Far things fade into the sky: from a quarter of the way to where the fog
// is whole, at most this far (metres), or the camera's far clip if nearer.
constexpr float kFogWhole = 260;
constexpr eng::Color kNoCameraColour{0.12f, 0.14f, 0.18f, 1};
// Opaque: software OpenGL blends a see-through fill at a cost per pixel.
constexpr eng::Color kButtonFill{0.14f, 0.17f, 0.22f, 1};
// For a button that cannot be pressed: the same fill, mostly see-through.
constexpr eng::Color kButtonIdle{0.14f, 0.17f, 0.22f, 0.45f};
constexpr eng::Color kOutline{0.85f, 0.88f, 0.92f, 1};
constexpr eng::Color kBarBack{0, 0, 0, 0.55f};
constexpr eng::Color kBarFill{0.35f, 0.85f, 0.35f, 0.95f};
constexpr float kOutlineWidth = 2;
// A bar in the world (a health bar above a head), design pixels, and its fill.
constexpr eng::Vec2 kWorldBar{160, 14};
constexpr eng::Color kWorldBarFill{0.9f, 0.15f, 0.1f, 0.95f};
// A sprite's picture is not loaded; a placeholder shows its place in a darker
// shade of its tint, with an icon drawn for what its name says it is.
constexpr float kPlaceholderShade = 0.45f;
// The icons, as boxes in a unit square (centre x, y from -0.5 to 0.5, then width, height).
struct IconBox {
    float x, y, w, h;
};
constexpr IconBox kGunIcon[] = {
    {0, 0.08f, 0.8f, 0.16f}, {-0.22f, -0.12f, 0.12f, 0.3f}, {0.05f, -0.08f, 0.1f, 0.22f}, {0.4f, 0.12f, 0.12f, 0.06f}};
constexpr IconBox kLockIcon[] = {
    {0, -0.12f, 0.5f, 0.36f}, {-0.17f, 0.17f, 0.07f, 0.26f}, {0.17f, 0.17f, 0.07f, 0.26f}, {0, 0.3f, 0.41f, 0.07f}};
// Four bars of falling height, from 0.5 to 0.14, which together look like a stepped triangle
// pointing right.
constexpr IconBox kPlayIcon[] = {
    {-0.15f, 0, 0.1f, 0.5f}, {-0.05f, 0, 0.1f, 0.38f}, {0.05f, 0, 0.1f, 0.26f}, {0.15f, 0, 0.1f, 0.14f}};
constexpr IconBox kCrossIcon[] = {{0, 0, 0.6f, 0.12f}, {0, 0, 0.12f, 0.6f}};
struct Icon {
    // Found anywhere in the sprite's name, with case counting; the first entry of `kIcons` that
    // matches is taken.
    std::string_view word;
    std::span<const IconBox> boxes;
};
constexpr Icon kIcons[] = {{"Gun", kGunIcon},   {"Lock", kLockIcon},    {"Video", kPlayIcon},
                           {"Hit", kCrossIcon}, {"Health", kCrossIcon}, {"Jump", kPlayIcon}};
// The base colour of the sprites whose look is their colour.
struct SpriteTint {
    // Compared with the whole name, unlike an icon's word. A sprite listed here is drawn as a
    // plain fill and never as a placeholder.
    std::string_view name;
    eng::Color color;
};
constexpr SpriteTint kSpriteTints[] = {{"FadeBlack", {0, 0, 0, 1}}, {"DamageOverlay", {0.7f, 0, 0, 1}}};

eng::Color times(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Column-major for OpenGL, from our row-major matrix.
void load(const eng::Mat4& m) {
    float gl[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) gl[c * 4 + r] = m.m[r][c];
    glLoadMatrixf(gl);
}

// World to OpenGL's eye space: the camera's inverse pose, with z turned to
// look down -z as OpenGL does (our frame is left-handed, +z forward).
eng::Mat4 viewOf(const eng::Camera& camera) {
    const eng::Transform& t = camera.transform();
    // Only the z entry is set, so this needs a new Mat4 to be the identity; the projection below
    // leaves entries to that too.
    eng::Mat4 flip;
    flip.m[2][2] = -1;
    // The scale is given as one, so a scaled camera object does not stretch the view.
    return flip * eng::Mat4::translationRotationScale(t.position(), t.rotation(), eng::Vec3::one()).inverseAffine();
}

// The field of view is the vertical one, in degrees: at 60 degrees the y entry is 1 / tan 30 =
// 1.732, and at an aspect of 16:9 the x entry is 0.974.
eng::Mat4 projectionOf(const eng::Camera& camera, float aspect) {
    // The far plane is at least twice the near one, so `f - n` below cannot reach zero for a
    // positive near clip.
    const float n = camera.nearClip, f = std::max(camera.farClip, camera.nearClip * 2);
    const float top = n * std::tan(camera.fieldOfView * eng::kDeg2Rad / 2);
    const float right = top * aspect;
    eng::Mat4 p;
    p.m[0][0] = n / right;
    p.m[1][1] = n / top;
    p.m[2][2] = -(f + n) / (f - n);
    p.m[2][3] = -2 * f * n / (f - n);
    // Makes the clip w the distance ahead of the camera, since eye space looks down -z.
    // `drawWorldBars` uses it to tell what is behind.
    p.m[3][2] = -1;
    p.m[3][3] = 0;
    return p;
}

void drawVertices(const std::vector<Vertex>& v, GLenum mode) {
    // The pointers below take the address of the first vertex, which an empty vector does not
    // have.
    if (v.empty()) return;
    // OpenGL reads straight from the vector during the draw call, stepping over a whole Vertex
    // each time. The caller must have enabled the vertex and colour arrays.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &v[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v[0].r);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
}

}  // namespace

std::filesystem::path findChineseFont() {
    // The form with an error code does not throw, so a path that cannot be looked at is skipped
    // like one that is missing. With none found the path is empty, which the constructor reports.
    for (const char* path : kChineseFonts)
        if (std::error_code ec; std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

// Filled step by step by Window's constructor. Each handle starts null and each flag false, so the
// destructor can undo a start that failed halfway.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    TTF_Font* font = nullptr;
    // Which libraries have started, so that only those are shut down.
    bool sdl = false, ttf = false, image = false;
    ShownParts shown;
    SceneBatch batch;
    DisplayBatch display;
    // The draw counts of the inset cameras last frame, to see which the game
    // drew since, and this frame's, which take their place.
    std::vector<std::pair<const eng::Camera*, std::int64_t>> insetDraws, insetDrawsNow;
    std::vector<const eng::Camera*> shownInsets;
    // Where the engine's screen shows in the window, window pixels from the bottom left.
    int viewX = 0, viewY = 0, viewW = 1, viewH = 1;
    // Whether the picture leaves bars in the window; `clipToView` then turns the scissor on.
    bool letterboxed = false;

    struct Text {
        GLuint texture = 0;
        int width = 0, height = 0;
        std::int64_t usedFrame = 0;
    };
    // Keyed by the plain text alone: the glyphs are drawn white and get their colour and size when
    // used, so one texture serves a text in all its looks.
    std::unordered_map<std::string, Text> texts;
    std::int64_t frame = 0;

    // The order is the reverse of creation: textures need the context, the context its window, and
    // both need SDL. It runs too when Window's constructor throws, because `impl_` is complete by
    // then.
    ~Impl() {
        for (auto& [_, t] : texts) glDeleteTextures(1, &t.texture);
        if (font) TTF_CloseFont(font);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (image) IMG_Quit();
        if (ttf) TTF_Quit();
        if (sdl) SDL_Quit();
    }

    // Returns the text's texture, made on first use, or null when it cannot be rendered. The
    // pointer holds until `dropUnusedTexts` erases the entry; adding others does not move it.
    const Text* text(const std::string& shown) {
        auto it = texts.find(shown);
        if (it == texts.end()) {
            // A wrap width of 0 breaks lines only where the text has a newline.
            SDL_Surface* rendered =
                TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
            if (!rendered) return nullptr;
            // On a little-endian machine this format lies in memory as red, green, blue, alpha,
            // which is what GL_RGBA with unsigned bytes reads.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(rendered);
            if (!rgba) return nullptr;
            Text t;
            t.width = rgba->w;
            t.height = rgba->h;
            glGenTextures(1, &t.texture);
            glBindTexture(GL_TEXTURE_2D, t.texture);
            // The default filter expects mipmaps; as none are made, the texture would count as
            // incomplete without this.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // SDL may pad its rows; OpenGL is told the true row length in pixels, and the setting
            // is put back afterwards since it holds for later uploads too.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            SDL_FreeSurface(rgba);
            it = texts.emplace(shown, t).first;
        }
        // Marks the text as used, which keeps it from `dropUnusedTexts`.
        it->second.usedFrame = frame;
        return &it->second;
    }

    void dropUnusedTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            // A text last used in frame 80 is still kept in frame 200 and dropped in frame 201.
            if (frame - it->second.usedFrame <= kTextKeptFrames) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.texture);
            it = texts.erase(it);
        }
    }

    // `height` in screen pixels of one line, `scale` screen pixels per
    // design pixel; centred on `at`. Rich-text tags give the whole text its
    // colour and size (viewer/rich_text.h).
    void drawText(const std::string& marked, eng::Vec2 at, float height, eng::Color c, float scale = 1) {
        if (marked.empty() || c.a <= 0) return;
        // Only a text with a '<' can hold tags, so others skip the parsing.
        if (marked.find('<') != std::string::npos) {
            RichText rich = readRichText(marked);
            // The tag's colour replaces the widget's, but the widget's alpha still counts, so a
            // fading text fades with its tags.
            if (rich.colour) c = {rich.colour->r, rich.colour->g, rich.colour->b, rich.colour->a * c.a};
            // A tag's size is in design pixels and needs the scale; the `height` passed in already
            // has it.
            if (rich.size) height = std::max(*rich.size, kLeastTextSize) * scale;
            return drawPlainText(rich.plain, at, height, c);
        }
        drawPlainText(marked, at, height, c);
    }

    void drawPlainText(const std::string& shown, eng::Vec2 at, float height, eng::Color c) {
        if (shown.empty()) return;
        const Text* t = text(shown);
        if (!t) return;
        // The factor comes from the height of one line, so a text of two lines comes out twice as
        // tall instead of being squeezed into one.
        const float k = height / static_cast<float>(TTF_FontLineSkip(font));
        display.text({at, {static_cast<float>(t->width) * k, static_cast<float>(t->height) * k}}, c, t->texture);
    }

    void placeView(eng::Engine& engine) {
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const eng::Screen& screen = engine.screen();
        const float aspect = static_cast<float>(screen.width) / static_cast<float>(std::max(1, screen.height));
        // The largest picture of the screen's shape that fits: for a 1280x720 screen in 1600x1200
        // pixels, the width is min(1600, 2133) = 1600, the height 900, and `viewY` 150.
        viewW = std::min(w, static_cast<int>(std::lround(static_cast<float>(h) * aspect)));
        viewH = std::min(h, static_cast<int>(std::lround(static_cast<float>(viewW) / aspect)));
        viewX = (w - viewW) / 2;
        viewY = (h - viewH) / 2;
        // The bars beside a picture of another shape; the picture clears its own part.
        if (viewW < w || viewH < h) {
            glViewport(0, 0, w, h);
            // Clearing obeys the scissor box, not the viewport; one left on from the frame before
            // would keep the bars from being cleared.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        letterboxed = viewW < w || viewH < h;
        glViewport(viewX, viewY, viewW, viewH);
        clipToView();
    }

    // Software OpenGL clips every triangle to a scissor box it is given, so
    // there is one only where the picture does not fill the window.
    void clipToView() {
        // The box is set even when the test stays off, so it is right whenever the test is turned
        // on.
        glScissor(viewX, viewY, viewW, viewH);
        if (letterboxed) glEnable(GL_SCISSOR_TEST);
        else glDisable(GL_SCISSOR_TEST);
    }

    void drawScene(eng::Engine& engine) {
        const eng::Camera* camera = shown.camera;
        const eng::Color back = camera ? kSkyColour : kNoCameraColour;
        glClearColor(back.r, back.g, back.b, 1);
        // Where the picture is letterboxed, the scissor set by `placeView` keeps this off the
        // bars.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera) drawView(*camera, camera->aspect());
        // The gun in hand, over the scene whatever stands nearer than it.
        if (shown.held && !shown.heldRenderers.empty()) {
            // Without the scene's depths nothing in it can hide the held things, while these still
            // hide one another correctly.
            glClear(GL_DEPTH_BUFFER_BIT);
            drawView(*shown.held, shown.held->aspect(), Layer::Held);
        }
        // Drawn last, as an inset clears its own rectangle of whatever the main view put there.
        drawInsets(engine);
    }

    // The cameras that draw into a corner, over the main view, lowest depth first.
    void drawInsets(eng::Engine& engine) {
        shownInsets.clear();
        insetDrawsNow.clear();
        for (const eng::Camera* c : shown.insets) {
            const auto seen =
                std::find_if(insetDraws.begin(), insetDraws.end(), [c](const auto& d) { return d.first == c; });
            // A camera not listed last frame does not count as drawn, as there is no earlier count
            // to compare; a stopped one can show from its second frame in the list.
            const bool drawnNow = seen != insetDraws.end() && seen->second != c->drawCount();
            if (c->isRunning() || drawnNow) shownInsets.push_back(c);
            // Recorded for shown and hidden cameras alike, so the next frame can compare them all.
            insetDrawsNow.emplace_back(c, c->drawCount());
        }
        std::swap(insetDraws, insetDrawsNow);
        if (shownInsets.empty()) return;
        // Lowest depth first, equal ones as found; an insertion sort takes no buffer.
        const auto deeper = [](const eng::Camera* a, const eng::Camera* b) { return a->depth < b->depth; };
        // Everything before `it` is already sorted. upper_bound finds the place after any equal
        // depth, and the rotation moves the camera there, which keeps equal ones in their order.
        for (auto it = shownInsets.begin(); it != shownInsets.end(); ++it)
            std::rotate(std::upper_bound(shownInsets.begin(), it, *it, deeper), it, it + 1);
        const eng::Screen& screen = engine.screen();
        // From the engine's screen pixels to the window's: with a view 640 wide for a screen of
        // 1280, an inset at x 100 starts 50 pixels into the view.
        const float kx = static_cast<float>(viewW) / static_cast<float>(std::max(1, screen.width));
        const float ky = static_cast<float>(viewH) / static_cast<float>(std::max(1, screen.height));
        for (const eng::Camera* c : shownInsets) {
            const eng::Rect r = c->viewport();
            // An empty rectangle has nothing to show and would make the aspect below a division by
            // zero.
            if (r.width <= 0 || r.height <= 0) continue;
            const GLint x = viewX + static_cast<GLint>(std::lround(r.x * kx));
            const GLint y = viewY + static_cast<GLint>(std::lround(r.y * ky));
            const GLsizei w = static_cast<GLsizei>(std::lround(r.width * kx));
            const GLsizei h = static_cast<GLsizei>(std::lround(r.height * ky));
            glViewport(x, y, w, h);
            glScissor(x, y, w, h);
            // Needed here even when the picture fills the window: the clear below would otherwise
            // wipe the main view.
            glEnable(GL_SCISSOR_TEST);
            glClearColor(kSkyColour.r, kSkyColour.g, kSkyColour.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The aspect is that of the rectangle drawn into, so the map is not stretched.
            drawView(*c, r.width / r.height, Layer::Map);
        }
        // The display is drawn after this and needs the full view again.
        glViewport(viewX, viewY, viewW, viewH);
        clipToView();
    }

    // The scene from the viewing camera, the gun in hand over it, or a map in a corner.
    enum class Layer { Scene, Held, Map };
    void drawView(const eng::Camera& camera, float aspect, Layer layer = Layer::Scene) {
        // Only the main view has fog; 0 is passed for the held things and maps. A camera with a
        // far clip of 100 gets its full fog at 100, not 260.
        const float fog = layer == Layer::Scene ? std::min(kFogWhole, camera.farClip) : 0.f;
        // All views share one batch, so it has to be drawn before another view is gathered into
        // it.
        gatherScene(shown, {&camera, aspect, layer == Layer::Held, layer == Layer::Map, kSkyColour, fog}, batch);
        glMatrixMode(GL_PROJECTION);
        load(projectionOf(camera, aspect));
        glMatrixMode(GL_MODELVIEW);
        load(viewOf(camera));
        glEnable(GL_DEPTH_TEST);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // Software OpenGL pays for blending every pixel: only see-through things blend.
        glDisable(GL_BLEND);
        // The far faces of opaque closed shapes were left out when gathered.
        drawVertices(batch.closed, GL_TRIANGLES);
        drawVertices(batch.closedQuads, GL_QUADS);
        drawVertices(batch.open, GL_TRIANGLES);
        drawVertices(batch.lines, GL_LINES);
        drawVertices(batch.points, GL_POINTS);
        glEnable(GL_BLEND);
        // See-through things are still hidden by nearer opaque ones, but write no depth
        // themselves, so one does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
        drawVertices(batch.seeThrough, GL_TRIANGLES);
        // Must be on again before the next clear, which leaves the depth buffer as it is while the
        // mask is off.
        glDepthMask(GL_TRUE);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // The display is flat and relies on drawing order, not depth.
        glDisable(GL_DEPTH_TEST);
    }

    void drawIcon(const std::string& name, const Box& b, eng::Color c) {
        const auto icon = std::find_if(std::begin(kIcons), std::end(kIcons),
                                       [&](const Icon& i) { return name.find(i.word) != std::string::npos; });
        if (icon == std::end(kIcons)) return;
        // The unit square is scaled by the shorter side, so an icon keeps its shape: in a box of
        // 200x100 the gun's body is 80x16.
        const float side = std::min(b.size.x, b.size.y);
        // The icon is lighter than the tint while the placeholder behind it is darker: a channel
        // of 0.5 becomes 0.8 here against 0.225 there.
        for (const IconBox& box : icon->boxes)
            display.fill({{b.centre.x + box.x * side, b.centre.y + box.y * side}, {box.w * side, box.h * side}},
                         {std::min(1.f, c.r * 1.2f + 0.2f), std::min(1.f, c.g * 1.2f + 0.2f),
                          std::min(1.f, c.b * 1.2f + 0.2f), c.a});
    }

    // Draws whichever running components the object has, in a fixed order: the image first and the
    // text last, so a label lies over its own background.
    void drawWidget(const Placed& p) {
        const eng::SceneObject& o = *p.object;
        // The least size applies in design pixels, before scaling, so small texts grow by the same
        // rule at any screen size.
        const float textHeight = [&] {
            const auto* t = o.getComponent<eng::UiText>();
            return std::max(static_cast<float>(t ? t->fontSize : 0), kLeastTextSize) * p.scale;
        }();
        const auto* image = o.getComponent<eng::UiImage>();
        if (image && image->isRunning()) {
            eng::Color c = image->color;
            bool placeholder = false;
            if (image->sprite) {
                const auto tint = std::find_if(std::begin(kSpriteTints), std::end(kSpriteTints),
                                               [&](const SpriteTint& s) { return s.name == image->sprite->name; });
                if (tint != std::end(kSpriteTints)) c = times(c, tint->color);
                else placeholder = !p.overlay;
            } else {
                placeholder = !p.overlay;
            }
            Box b = p.box;
            const float fillAmount = eng::clamp01(image->fillAmount);
            // The part shown starts at the left edge: a box 100 wide centred at 50 and filled to
            // 0.25 becomes 25 wide, centred at 12.5.
            b.centre.x -= b.size.x * (1 - fillAmount) / 2;
            b.size.x *= fillAmount;
            if (placeholder) {
                // Opaque, so a panel covers what is under it; the icon its picture's name calls for.
                display.fill(b, {c.r * kPlaceholderShade, c.g * kPlaceholderShade, c.b * kPlaceholderShade, c.a});
                display.outline(b, {c.r, c.g, c.b, c.a * 0.6f}, kOutlineWidth);
                if (image->sprite) drawIcon(image->sprite->name, b, c);
            } else {
                display.fill(b, c);
            }
        }
        const auto* button = o.getComponent<eng::UiButton>();
        // With an image on the same object the image is the button's look, so the plain box is
        // left to buttons without one.
        if (button && button->isRunning() && !image) {
            display.fill(p.box, button->interactable ? kButtonFill : kButtonIdle);
            display.outline(p.box, kOutline, kOutlineWidth);
        }
        if (const auto* bar = o.getComponent<eng::ProgressBar>(); bar && bar->isRunning()) {
            // At most 12 design pixels high, centred in its box, however tall that is.
            Box back{p.box.centre, {p.box.size.x, std::min(p.box.size.y, 12 * p.scale)}};
            display.fill(back, kBarBack);
            Box filled = back;
            filled.size.x *= bar->value();
            // Shifted by half of what is missing, so the bar grows from the left: 200 wide at a
            // value of 0.25, it is 50 wide and moves 75 to the left.
            filled.centre.x -= (back.size.x - filled.size.x) / 2;
            display.fill(filled, kBarFill);
        }
        if (const auto* slider = o.getComponent<eng::UiSlider>(); slider && slider->isRunning()) {
            const float span = slider->maxValue - slider->minValue;
            // A slider whose range is empty shows its handle at the left end instead of dividing
            // by zero.
            const float at = span > 0 ? (slider->value() - slider->minValue) / span : 0;
            // Three times the width of its box, so the track reaches one box width past either
            // side.
            Box track{p.box.centre, {p.box.size.x * 3, 6 * p.scale}};
            display.fill(track, kBarBack);
            // `at` runs from 0 at the left end of the track over 0.5 in its middle to 1 at the
            // right end.
            display.fill({{track.centre.x + (at - 0.5f) * track.size.x, track.centre.y}, {16 * p.scale, 28 * p.scale}},
                         kOutline);
        }
        if (const auto* bar = o.getComponent<eng::TintedRect>(); bar && bar->isRunning())
            display.fill({p.box.centre, bar->size * p.scale}, bar->color);
        if (const auto* t = o.getComponent<eng::UiText>(); t && t->isRunning())
            drawText(t->text, p.box.centre, textHeight, t->color, p.scale);
    }

    // A bar in the world, over the scene where the viewing camera sees its
    // place, as long at any distance.
    void drawWorldBars(eng::Engine& engine) {
        const eng::Camera* camera = shown.camera;
        if (!camera || shown.worldBars.empty()) return;
        const eng::Screen& screen = engine.screen();
        // The same two matrices as the main view, so a bar lands on the pixel where its object is
        // drawn.
        const eng::Mat4 toClip = projectionOf(*camera, camera->aspect()) * viewOf(*camera);
        // The bar is measured for a screen 720 high: on one of 1080 the scale is 1.5 and the bar
        // 240x21.
        const float scale = static_cast<float>(screen.height) / 720.f;
        for (const eng::ProgressBar* bar : shown.worldBars) {
            const eng::Vec3 p = bar->transform().position();
            // Only x, y and w are worked out: the bar is not tested against depth, so it also
            // shows when something stands in front of its object.
            const float x = toClip.m[0][0] * p.x + toClip.m[0][1] * p.y + toClip.m[0][2] * p.z + toClip.m[0][3];
            const float y = toClip.m[1][0] * p.x + toClip.m[1][1] * p.y + toClip.m[1][2] * p.z + toClip.m[1][3];
            const float w = toClip.m[3][0] * p.x + toClip.m[3][1] * p.y + toClip.m[3][2] * p.z + toClip.m[3][3];
            // `w` is the distance ahead of the camera. Points behind would come out mirrored, and
            // a zero would break the divisions below.
            if (w <= camera->nearClip) continue;  // behind the camera
            // From -1..1 to screen pixels counted from the bottom left: an `x / w` of 0.5 on a
            // screen 1280 wide gives 960.
            const eng::Vec2 at{(x / w + 1) / 2 * static_cast<float>(screen.width),
                               (y / w + 1) / 2 * static_cast<float>(screen.height)};
            const Box back{at, eng::Vec2{kWorldBar.x, kWorldBar.y} * scale};
            display.fill(back, kBarBack);
            Box filled = back;
            filled.size.x *= bar->value();
            filled.centre.x -= (back.size.x - filled.size.x) / 2;
            display.fill(filled, kWorldBarFill);
        }
    }

    // The immediate-mode GUI's items count from the top left.
    void drawGui(eng::Engine& engine) {
        // Used to turn the y axis over: an item 30 high at y 10 on a screen of 720 is centred at
        // 720 - 10 - 15 = 695.
        const float height = static_cast<float>(engine.screen().height);
        for (const eng::Gui::Item& item : engine.gui().items()) {
            const Box b{{item.rect.x + item.rect.width / 2, height - item.rect.y - item.rect.height / 2},
                        {item.rect.width, item.rect.height}};
            switch (item.kind) {
                case eng::Gui::Item::Kind::Box:
                    display.fill(b, times(kButtonFill, item.color));
                    drawText(item.text, b.centre, kLeastTextSize, item.color);
                    break;
                case eng::Gui::Item::Kind::Label: drawText(item.text, b.centre, kLeastTextSize, item.color); break;
                // The picture itself is not drawn, only a frame around its place.
                case eng::Gui::Item::Kind::Texture: display.outline(b, item.color, kOutlineWidth); break;
            }
        }
    }

    void drawDisplay(eng::Engine& engine) {
        const eng::Screen& screen = engine.screen();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel of the engine's screen, from the bottom left, whatever size the
        // view has in the window; OpenGL does the scaling.
        glOrtho(0, screen.width, 0, screen.height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        display.clear();
        // The order here is the order of painting: bars in the world lie under the canvases, and
        // the immediate-mode GUI over both. None of it reaches OpenGL until `drawBatch`.
        drawWorldBars(engine);
        layOut(engine, shown.canvases, [&](const Placed& p) { drawWidget(p); });
        drawGui(engine);
        drawBatch();
    }

    void drawBatch() {
        const std::vector<DisplayVertex>& v = display.vertices();
        if (v.empty()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(DisplayVertex), &v[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(DisplayVertex), &v[0].u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(DisplayVertex), &v[0].r);
        // Followed strictly in order, since later shapes cover earlier ones and no depth is
        // tested.
        for (const DisplayBatch::Draw& d : display.draws()) {
            if (d.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            if (d.texture == DisplayBatch::kNoTexture) {
                // Otherwise a plain fill would be multiplied by the texture of the text drawn
                // before it.
                glDisable(GL_TEXTURE_2D);
            } else {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, d.texture);
            }
            // The batch counts in quads, OpenGL in vertices: a draw of 2 quads from quad 3 covers
            // vertices 12 to 19.
            glDrawArrays(GL_QUADS, static_cast<GLint>(d.first * 4), static_cast<GLsizei>(d.count * 4));
        }
        // Texturing must be off for the next frame's scene, which has no texture coordinates.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

// Each step that succeeds is recorded in Impl at once, so when a later one throws ViewerError,
// Impl's destructor releases what was started.
Window::Window(const WindowSettings& settings) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    constexpr const char* kHeadless = "; to play without a window, run `shooter play` with the same options";
    // Without a display named, SDL would try the console's devices, which can hang.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value && *value;
    };
    const bool named = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (!named) throw ViewerError(std::string("no display to open a window on (DISPLAY is not set)") + kHeadless);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw ViewerError(std::string("no display to open a window on (") + SDL_GetError() + ")" + kHeadless);
    w.sdl = true;
    // A font given in the settings is used as it is, with no fall-back: if it cannot be opened,
    // the constructor throws.
    const std::filesystem::path font = settings.font.empty() ? findChineseFont() : settings.font;
    if (font.empty())
        throw ViewerError(
            "no font with Chinese glyphs is installed (looked for wqy-microhei, wqy-zenhei, Noto Sans "
            "CJK, Droid Sans Fallback); install fonts-wqy-microhei or give one with --font FILE");
    if (TTF_Init() != 0) throw ViewerError(std::string("the font library cannot start: ") + TTF_GetError());
    w.ttf = true;
    w.font = TTF_OpenFont(font.c_str(), kFontPixels);
    if (!w.font) throw ViewerError("cannot open the font '" + font.string() + "': " + TTF_GetError());
    // IMG_Init returns the formats that are ready, so the PNG bit is tested and not the whole
    // value.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw ViewerError(std::string("the picture library cannot start: ") + IMG_GetError());
    w.image = true;

    // These attributes must be set before the window is made, as its pixel format is chosen from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) throw ViewerError(std::string("cannot open a window: ") + SDL_GetError());
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) throw ViewerError(std::string("cannot make an OpenGL context: ") + SDL_GetError());
    // Swapping does not wait for the screen's refresh, so the pace of the frames is up to the
    // caller.
    SDL_GL_SetSwapInterval(0);
    // Every face, quad and line is one colour: flat shading spares software
    // OpenGL interpolating it across each pixel.
    glShadeModel(GL_FLAT);
    // Blending by source alpha is the resting state: what turns it off for opaque drawing turns it
    // on again.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(6);
    glLineWidth(2);
}

// Defined here, where Impl is complete, as the unique_ptr needs its full type to delete it.
Window::~Window() = default;

void Window::draw(eng::Engine& engine) {
    Impl& w = *impl_;
    // Counted before drawing, so the texts used below carry this frame's number.
    ++w.frame;
    findShown(engine, w.shown);
    w.placeView(engine);
    w.drawScene(engine);
    w.drawDisplay(engine);
    // Last, when the texts of this frame have been marked and no pointer to an entry is in use.
    w.dropUnusedTexts();
}

// After a swap the back buffer's contents are undefined.
void Window::present() { SDL_GL_SwapWindow(impl_->window); }

void Window::savePng(const std::filesystem::path& path) const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Reads the picture drawn but not yet presented, the bars beside it included.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL counts rows from the bottom, pictures from the top.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Swaps rows from the outside in; with an odd height the middle row stays where it is.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
    // The surface only borrows `pixels`, so the vector must live until the file is written;
    // freeing the surface leaves it alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
    if (!surface) throw ViewerError(std::string("cannot hold the picture: ") + SDL_GetError());
    const int written = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (written != 0) throw ViewerError("cannot write the picture '" + path.string() + "': " + IMG_GetError());
}

// For a view of 1600x900 with 150 pixels below it and a 1280x720 screen, the middle of the window
// at (800, 600) becomes (640, 360). A point on the bars falls outside the screen's range and is
// not clamped.
eng::Vec2 Window::toScreen(eng::Engine& engine, int x, int y) const {
    const Impl& w = *impl_;
    int windowW = 1, windowH = 1, drawW = 1, drawH = 1;
    SDL_GetWindowSize(w.window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(w.window, &drawW, &drawH);
    // Window points to drawable pixels (they differ on dense screens), then from the bottom.
    const float px = static_cast<float>(x) * static_cast<float>(drawW) / static_cast<float>(std::max(1, windowW));
    const float py = static_cast<float>(drawH) -
                     static_cast<float>(y) * static_cast<float>(drawH) / static_cast<float>(std::max(1, windowH));
    const eng::Screen& screen = engine.screen();
    // The view is the one `draw` placed last; before the first draw it is still 1x1 at the corner.
    return {(px - static_cast<float>(w.viewX)) * static_cast<float>(screen.width) / static_cast<float>(w.viewW),
            (py - static_cast<float>(w.viewY)) * static_cast<float>(screen.height) / static_cast<float>(w.viewH)};
}

// Empties SDL's queue. A quit event is not passed on but makes the result false; events after it
// in the queue still reach `each`.
bool Window::poll(const std::function<void(const SDL_Event&)>& each) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        else each(event);
    }
    return open;
}

// In SDL's relative mode the cursor is hidden and motion keeps being reported even where the
// pointer would have hit the window's edge.
void Window::grabPointer(bool grab) { SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE); }

// Asks SDL instead of remembering the last request, so a grab that SDL refused reads as false.
bool Window::pointerGrabbed() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

}  // namespace viewer
