/*
 * Flattens the graphics of the canvases into vertex and index batches in y-down screen
 * coordinates. Each item passes a chain of early exits (transparent, empty clip, empty mesh,
 * outside the clip) before its vertices join the last batch or start a new one. Items are taken in
 * the order CanvasRenderList gives and are not sorted here, so that order is the drawing order.
 */
#include "engine/ui/UIDrawing.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderList.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

void UIDrawing::Build(DrawList& out, int screenWidth, int screenHeight)
{
    // Batches of the previous frame are reused, so a steady frame allocates nothing.
    size_t used = 0;
    out.width = screenWidth;
    out.height = screenHeight;
    // Brings the canvases up to date before their items and meshes are read below.
    Canvas::ForceUpdateCanvases();
    const float height = static_cast<float>(screenHeight);

    for (const CanvasRenderEntry& entry : CanvasRenderList::Collect()) {
        for (const CanvasRenderItem& item : entry.items) {
            Graphic* graphic = item.graphic;
            const Color tint = graphic->TintColor();
            const float alpha = item.alpha * tint.a;
            if (alpha <= 0)
                continue;
            std::optional<Rect> clip;
            // The top edge becomes the new y: on a screen 1080 high, a clip at y 100 with height
            // 200 ends at 300, so its flipped y is 780.
            if (item.clip) {
                // World clip rects are y up; the draw list's are y down.
                clip = Rect{item.clip->x, height - item.clip->YMax(), item.clip->width, item.clip->height};
                if (clip->width <= 0 || clip->height <= 0)
                    continue;
            }
            const UIMesh& mesh = graphic->GetMesh();
            if (mesh.vertices.empty() || mesh.indices.empty())
                continue;
            std::shared_ptr<const Texture> texture = graphic->MainTexture();

            // Screen positions, and a cull against the clip rect.
            thread_local std::vector<DrawVertex> vertices;
            vertices.clear();
            vertices.reserve(mesh.vertices.size());
            float minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (size_t i = 0; i < mesh.vertices.size(); ++i) {
                const UIVertex& v = mesh.vertices[i];
                const Vector3 w = item.localToWorld.MultiplyPoint(v.position);
                DrawVertex d;
                d.x = w.x;
                d.y = height - w.y;
                d.u = v.uv.x;
                d.v = v.uv.y;
                d.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha};
                minX = i == 0 ? d.x : std::min(minX, d.x);
                maxX = i == 0 ? d.x : std::max(maxX, d.x);
                minY = i == 0 ? d.y : std::min(minY, d.y);
                maxY = i == 0 ? d.y : std::max(maxY, d.y);
                vertices.push_back(d);
            }
            if (clip && (maxX < clip->XMin() || minX > clip->XMax() || maxY < clip->YMin() || minY > clip->YMax()))
                continue;

            // Joins only the batch just before: going further back for the same texture would draw
            // this graphic under those in between.
            if (used == 0 || out.batches[used - 1].texture != texture || !SameClip(out.batches[used - 1].clip, clip)) {
                if (used == out.batches.size())
                    out.batches.emplace_back();
                DrawBatch& fresh = out.batches[used++];
                fresh.texture = texture;
                fresh.clip = clip;
                fresh.vertices.clear();
                fresh.indices.clear();
            }
            DrawBatch& batch = out.batches[used - 1];
            // Mesh indices start at 0 for each graphic, so they shift by the vertices already in
            // the batch: with 4 there, triangle 0, 1, 2 becomes 4, 5, 6.
            const int base = static_cast<int>(batch.vertices.size());
            batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
            const int count = static_cast<int>(vertices.size());
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
                // A triangle with an index outside this mesh is skipped, as it would point at
                // another graphic's vertices or past the end.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
                    continue;
                batch.indices.insert(batch.indices.end(), {base + a, base + b, base + c});
            }
        }
    }
    // Cuts off batches left over from a longer previous frame.
    out.batches.resize(used);
}

} // namespace engine
