#pragma once

#include "engine/core/Math.h"

namespace engine {

// Affine 3D transform (rotation/scale in the upper 3x3, translation in the last column).
struct Matrix {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Matrix Identity() { return {}; }
    // Translation, rotation by Euler angles in degrees (applied z, then x, then y) and scale.
    static Matrix TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s);

    Matrix operator*(const Matrix& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Inverse of an invertible affine matrix; identity when singular.
    Matrix Inverse() const;
};

} // namespace engine
