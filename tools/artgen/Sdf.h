#pragma once

#include <vector>

// Signed distances in pixels (negative inside) of the shapes the painters combine. Coordinates are
// pixel-space with y down; a pixel is sampled at its centre.
namespace artgen::sdf {

struct Vec2 {
    float X = 0.f;
    float Y = 0.f;
};

float Circle(float px, float py, float cx, float cy, float r);
// Box of half extents hw, hh around (cx, cy) with corners rounded by r.
float RoundBox(float px, float py, float cx, float cy, float hw, float hh, float r);
// Capsule: the segment a-b thickened by r.
float Segment(float px, float py, Vec2 a, Vec2 b, float r);
// Closed polygon, any winding.
float Polygon(float px, float py, const std::vector<Vec2>& points);

// Points of a star with n tips, the first tip straight up when rotation is 0.
std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int tips, float rotation = 0.f);
// Points of a regular polygon, first corner straight up when rotation is 0.
std::vector<Vec2> RegularPolygon(float cx, float cy, float r, int corners, float rotation = 0.f);

} // namespace artgen::sdf
