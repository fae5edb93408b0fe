/*
 * Keeps an affine transform in six floats and applies it to points as row vectors, so in a product
 * the left factor acts first. Translate, Scale, Rotate and RotateAt build a matrix of their own
 * and hand it to Multiply, where the order decides the side it goes on. Determinants are worked
 * out in double.
 */
#include "platform/Matrix.h"

#include <QTransform>

#include <cmath>

namespace
{
const double kPi = 3.14159265358979323846;
}

Matrix::Matrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : m11_(m11), m12_(m12), m21_(m21), m22_(m22), dx_(dx), dy_(dy)
{
}

std::array<float, 6> Matrix::GetElements() const { return {m11_, m12_, m21_, m22_, dx_, dy_}; }

void Matrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy)
{
    *this = Matrix(m11, m12, m21, m22, dx, dy);
}

void Matrix::Reset() { *this = Matrix(); }

bool Matrix::IsIdentity() const { return *this == Matrix(); }

bool Matrix::IsInvertible() const
{
    const double det = double(m11_) * m22_ - double(m12_) * m21_;
    // A NaN determinant passes the comparison with zero, so the finite test is needed as well.
    return det != 0.0 && std::isfinite(det);
}

// Scaling by 2 times a shift of (5, 0) takes (1, 0) to (7, 0); with the factors swapped it goes to
// (12, 0).
Matrix operator*(const Matrix& a, const Matrix& b)
{
    return Matrix(a.M11() * b.M11() + a.M12() * b.M21(), a.M11() * b.M12() + a.M12() * b.M22(),
                  a.M21() * b.M11() + a.M22() * b.M21(), a.M21() * b.M12() + a.M22() * b.M22(),
                  a.OffsetX() * b.M11() + a.OffsetY() * b.M21() + b.OffsetX(),
                  a.OffsetX() * b.M12() + a.OffsetY() * b.M22() + b.OffsetY());
}

void Matrix::Multiply(const Matrix& other, MatrixOrder order)
{
    *this = order == MatrixOrder::Prepend ? other * *this : *this * other;
}

void Matrix::Translate(float offsetX, float offsetY, MatrixOrder order)
{
    Multiply(Matrix(1.0f, 0.0f, 0.0f, 1.0f, offsetX, offsetY), order);
}

void Matrix::Scale(float scaleX, float scaleY, MatrixOrder order)
{
    Multiply(Matrix(scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f), order);
}

void Matrix::Rotate(float angleDegrees, MatrixOrder order)
{
    const double radians = double(angleDegrees) * kPi / 180.0;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    // A positive angle turns +x towards +y: 90 degrees takes (1, 0) to (0, 1).
    Multiply(Matrix(c, s, -s, c, 0.0f, 0.0f), order);
}

void Matrix::RotateAt(float angleDegrees, PointF centre, MatrixOrder order)
{
    Matrix turn;
    // Appending makes the steps act in the order written, so the centre goes to the origin, stays
    // there during the turn and comes back.
    turn.Translate(-centre.x, -centre.y, MatrixOrder::Append);
    turn.Rotate(angleDegrees, MatrixOrder::Append);
    turn.Translate(centre.x, centre.y, MatrixOrder::Append);
    Multiply(turn, order);
}

bool Matrix::Invert()
{
    const double det = double(m11_) * m22_ - double(m12_) * m21_;
    // A failed inversion leaves the matrix as it was.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double i11 = m22_ / det;
    const double i12 = -m12_ / det;
    const double i21 = -m21_ / det;
    const double i22 = m11_ / det;
    // The offset is chosen to undo the old one: scale 2 with offset (6, 0) has determinant 4 and
    // gives -3, so x = 6 returns to 0.
    const double idx = (double(m21_) * dy_ - double(m22_) * dx_) / det;
    const double idy = (double(m12_) * dx_ - double(m11_) * dy_) / det;
    *this = Matrix(float(i11), float(i12), float(i21), float(i22), float(idx), float(idy));
    return true;
}

PointF Matrix::TransformPoint(PointF p) const
{
    return PointF(m11_ * p.x + m21_ * p.y + dx_, m12_ * p.x + m22_ * p.y + dy_);
}

void Matrix::TransformPoints(PointF* points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] = TransformPoint(points[i]);
}

void Matrix::TransformPoints(std::vector<PointF>& points) const { TransformPoints(points.data(), int(points.size())); }

void Matrix::TransformVectors(std::vector<PointF>& vectors) const
{
    // Vectors have no position, so the offset is left out.
    for (PointF& v : vectors)
        v = PointF(m11_ * v.x + m21_ * v.y, m12_ * v.x + m22_ * v.y);
}

// The square root of the area scale: 2 by 8 gives 4, a mirrored matrix gives the same as its
// unmirrored twin, and a singular one gives 0.
double Matrix::ScaleFactor() const { return std::sqrt(std::fabs(double(m11_) * m22_ - double(m12_) * m21_)); }

QTransform Matrix::ToQTransform() const { return QTransform(m11_, m12_, m21_, m22_, dx_, dy_); }
