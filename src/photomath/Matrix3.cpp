/*
 * Does the small matrix arithmetic behind the resection's turns; the rotation both moves a point
 * in place and hands back its matrix, so that callers can chain several turns.
 */
#include "photomath/Matrix3.h"

#include "photomath/Vector3.h"

#include <cmath>

Point3D MultiplyMatrix3(const Matrix3& m, const Point3D& v)
{
    return vec3::Make(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                      m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

Matrix3 MultiplyMatrix3x3(const Matrix3& x, const Matrix3& y)
{
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j];
    return r;
}

Matrix3 RotatePoint3(double a, double b, double c, Point3D& point)
{
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    // Equals Rz(c) Rx(b) Ry(a), so a acts first and c last; with b = c = 0, x becomes x cos a - z
    // sin a.
    const Matrix3 m = {{{ca * cc - sa * sb * sc, cb * sc, -sa * cc - ca * sb * sc},
                        {-ca * sc - sa * sb * cc, cb * cc, sa * sc - ca * sb * cc},
                        {sa * cb, sb, ca * cb}}};
    point = MultiplyMatrix3(m, point);
    return m;
}
