/*
 * Pins down the conventions of the matrix by sending points through it: the element order, which
 * side a new operation is multiplied on, the sense of rotation and what Invert does.
 */
#include "platform/Matrix.h"

#include <gtest/gtest.h>

namespace
{
void ExpectPoint(PointF actual, float x, float y)
{
    // Rotations go through sines and cosines in float, so results are compared within a tolerance.
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}
} // namespace

TEST(MatrixTest, RowVectorsWithOffsetLast)
{
    const Matrix m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    // x is 1*1 + 1*3 + 5 = 9 and y is 1*2 + 1*4 + 6 = 12.
    ExpectPoint(m.TransformPoint(PointF(1.0f, 1.0f)), 1 + 3 + 5, 2 + 4 + 6);
}

TEST(MatrixTest, PrependActsFirstAppendActsAfter)
{
    Matrix prepended;
    prepended.Translate(10.0f, 0.0f);
    prepended.Scale(2.0f, 2.0f); // prepend is the default: scale, then translate
    ExpectPoint(prepended.TransformPoint(PointF(1.0f, 0.0f)), 12.0f, 0.0f);

    Matrix appended;
    appended.Translate(10.0f, 0.0f);
    appended.Scale(2.0f, 2.0f, MatrixOrder::Append); // translate, then scale
    // (1 + 10) * 2 = 22, against 1 * 2 + 10 = 12 for the prepended scale.
    ExpectPoint(appended.TransformPoint(PointF(1.0f, 0.0f)), 22.0f, 0.0f);

    Matrix multiplied;
    multiplied.Translate(10.0f, 0.0f);
    multiplied.Multiply(Matrix(2, 0, 0, 2, 0, 0), MatrixOrder::Append);
    EXPECT_EQ(multiplied, appended);
}

TEST(MatrixTest, PositiveRotationTurnsXTowardsY)
{
    // y points down on the device, so this is a clockwise turn on the screen.
    Matrix m;
    m.Rotate(90.0f);
    ExpectPoint(m.TransformPoint(PointF(1.0f, 0.0f)), 0.0f, 1.0f);
    ExpectPoint(m.TransformPoint(PointF(0.0f, 1.0f)), -1.0f, 0.0f);

    Matrix about;
    about.RotateAt(90.0f, PointF(5.0f, 5.0f));
    ExpectPoint(about.TransformPoint(PointF(5.0f, 5.0f)), 5.0f, 5.0f);
    // The point one unit right of the centre ends one unit below it.
    ExpectPoint(about.TransformPoint(PointF(6.0f, 5.0f)), 5.0f, 6.0f);
}

TEST(MatrixTest, InvertRoundTripsAndRefusesSingular)
{
    Matrix m;
    m.Translate(3.0f, -7.0f);
    m.Rotate(30.0f);
    m.Scale(2.5f, 0.5f);
    Matrix inverse = m;
    ASSERT_TRUE(inverse.Invert());
    const PointF p(12.5f, -4.0f);
    ExpectPoint(inverse.TransformPoint(m.TransformPoint(p)), p.x, p.y);

    // The determinant is 1*4 - 2*2 = 0. A refused Invert must leave the six elements as they were.
    Matrix singular(1.0f, 2.0f, 2.0f, 4.0f, 1.0f, 1.0f);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, Matrix(1.0f, 2.0f, 2.0f, 4.0f, 1.0f, 1.0f));
}
