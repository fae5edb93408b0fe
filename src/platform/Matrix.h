#pragma once

#include "platform/PointF.h"

#include <array>
#include <vector>

class QTransform;

// Order in which a new transform joins an existing one. Prepend: the new
// transform acts first (in the local frame); Append: it acts after the existing
// one (in device space). Prepend is the default, as in the drawing library the
// system was written for.
enum class MatrixOrder
{
    Prepend = 0,
    Append = 1
};

// The 2x3 affine world transform of the graphics layer, applied to row vectors:
// (x, y) -> (m11 x + m21 y + dx, m12 x + m22 y + dy). Elements are single
// precision because stored view geometry and the fit step counts were produced
// with float arithmetic.
class Matrix
{
public:
    Matrix() = default; // identity
    Matrix(float m11, float m12, float m21, float m22, float dx, float dy);

    // m11, m12, m21, m22, dx, dy.
    std::array<float, 6> GetElements() const;
    void SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float M11() const { return m11_; }
    float M12() const { return m12_; }
    float M21() const { return m21_; }
    float M22() const { return m22_; }
    float OffsetX() const { return dx_; }
    float OffsetY() const { return dy_; }

    void Reset();
    bool IsIdentity() const;
    bool IsInvertible() const;

    void Multiply(const Matrix& other, MatrixOrder order = MatrixOrder::Prepend);
    void Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrder::Prepend);
    void Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrder::Prepend);
    // Degrees; a positive angle turns +x towards +y, which is clockwise on a
    // device whose y axis points down.
    void Rotate(float angleDegrees, MatrixOrder order = MatrixOrder::Prepend);
    void RotateAt(float angleDegrees, PointF centre, MatrixOrder order = MatrixOrder::Prepend);
    // Replaces the matrix by its inverse; false (matrix unchanged) when it is singular.
    bool Invert();

    PointF TransformPoint(PointF point) const;
    void TransformPoints(std::vector<PointF>& points) const;
    void TransformPoints(PointF* points, int count) const;
    // Directions: the linear part only, no offset.
    void TransformVectors(std::vector<PointF>& vectors) const;

    // Device pixels per world unit along a direction, averaged over the two axes
    // (square root of the determinant's magnitude).
    double ScaleFactor() const;

    // Only the painting code converts; everything else keeps the float matrix.
    QTransform ToQTransform() const;

    bool operator==(const Matrix&) const = default;

private:
    float m11_ = 1.0f;
    float m12_ = 0.0f;
    float m21_ = 0.0f;
    float m22_ = 1.0f;
    float dx_ = 0.0f;
    float dy_ = 0.0f;
};

// a followed by b (row vectors: p * a * b).
Matrix operator*(const Matrix& a, const Matrix& b);
