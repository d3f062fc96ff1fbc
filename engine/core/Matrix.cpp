/*
 * Builds, combines, applies and inverts affine transforms stored as three rows of four. The
 * missing fourth row is taken to be 0 0 0 1, which is why the loops run over three rows and treat
 * the last column apart. Vectors are columns, so in a product the right-hand matrix acts first.
 */
#include "engine/core/Matrix.h"

#include <cmath>
#include <numbers>

namespace engine {

Matrix Matrix::TRS(Vector3 t, Vector3 e, Vector3 s)
{
    const float d = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(e.x * d), sx = std::sin(e.x * d);
    const float cy = std::cos(e.y * d), sy = std::sin(e.y * d);
    const float cz = std::cos(e.z * d), sz = std::sin(e.z * d);
    // R = Ry * Rx * Rz
    const float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    Matrix out;
    const float sc[3] = {s.x, s.y, s.z};
    // Scaling the columns of the rotation means scale applies before rotation, along the object's
    // own axes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = r[i][j] * sc[j];
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

Matrix Matrix::operator*(const Matrix& o) const
{
    Matrix out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The implied 1 at the foot of the right-hand matrix's last column brings in this
            // matrix's own translation, for that column only.
            float v = j == 3 ? m[i][3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                v += m[i][k] * o.m[k][j];
            out.m[i][j] = v;
        }
    }
    return out;
}

Vector3 Matrix::MultiplyPoint(Vector3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix::MultiplyVector(Vector3 v) const
{
    // Leaves out the last column: directions and offsets do not move with the translation.
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix Matrix::Inverse() const
{
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant grows with the cube of a uniform scale, so a scale of 0.00001 gives about
    // 1e-15 and already counts as singular.
    if (std::fabs(det) < 1e-12f)
        return Identity();
    const float inv = 1.0f / det;
    Matrix out;
    out.m[0][0] = (e * i - f * h) * inv;
    out.m[0][1] = (c * h - b * i) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = (f * g - d * i) * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = (c * d - a * f) * inv;
    out.m[2][0] = (d * h - e * g) * inv;
    out.m[2][1] = (b * g - a * h) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t = Translation();
    // The inverse must undo the translation after the linear part is inverted. With scale 2 and
    // translation 4, x = 3 maps to 10; the inverse has scale 0.5 and translation -2, and 10 maps
    // back to 3.
    for (int r = 0; r < 3; ++r)
        out.m[r][3] = -(out.m[r][0] * t.x + out.m[r][1] * t.y + out.m[r][2] * t.z);
    return out;
}

} // namespace engine
