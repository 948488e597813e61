/*
 * Checks the rotation arithmetic behind the pins: building turns from Euler angles, multiplying,
 * inverting, rotating vectors and limiting a tilt. Angles go in as degrees, while toAxisAngle
 * gives radians. The first tests compare with values known from geometry at loose tolerances. The
 * precision tests then repeat the formulas in double, rounding to float only at chosen places, and
 * compare so tightly that a changed rounding step fails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/quaternion.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

double turnDegrees(const Quaternion& q) { return toAxisAngle(q).angle * 180.0 / kPi; }

// A zero turn has no axis of its own, so a fixed unit x axis is expected instead of the result of
// dividing by a zero length.
TEST(Quaternion, IdentityHasNoAxisAndNoAngle)
{
    const AxisAngle a = toAxisAngle(identity());
    EXPECT_EQ(a.axisX, 1.0f);
    EXPECT_EQ(a.axisY, 0.0f);
    EXPECT_EQ(a.axisZ, 0.0f);
    EXPECT_EQ(a.angle, 0.0f);
}

TEST(Quaternion, QuarterTurnAboutZTurnsXIntoY)
{
    const Quaternion q = fromEuler(0, 0, 90);
    // A quaternion holds half the angle, so 90 degrees appears as the cosine and sine of 45.
    EXPECT_NEAR(q.w, std::cos(kPi / 4), 1e-7);
    EXPECT_NEAR(q.z, std::sin(kPi / 4), 1e-7);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    const Quaternion v = rotateVector(q, vectorQuaternion(1, 0, 0));
    // Vectors are carried with w 1, not the 0 of a pure quaternion, and rotating keeps it.
    EXPECT_NEAR(v.w, 1, 1e-12);
    EXPECT_NEAR(v.x, 0, 1e-7);
    EXPECT_NEAR(v.y, 1, 1e-7);
    EXPECT_NEAR(v.z, 0, 1e-12);
}

TEST(Quaternion, EulerAnglesComposeAsZAfterYAfterX)
{
    // In a product the right-hand turn acts first, so this applies x, then y, then z.
    const Quaternion composed = multiply(multiply(fromEuler(0, 0, 30), fromEuler(0, 20, 0)), fromEuler(10, 0, 0));
    const Quaternion direct = fromEuler(10, 20, 30);
    EXPECT_NEAR(direct.w, composed.w, 1e-7);
    EXPECT_NEAR(direct.x, composed.x, 1e-7);
    EXPECT_NEAR(direct.y, composed.y, 1e-7);
    EXPECT_NEAR(direct.z, composed.z, 1e-7);
    Quaternion q = fromEuler(10, 0, 0);
    // rotate puts the new turn on the left, so it acts after the existing one and about the fixed
    // axes. The exact comparison means it must do the same arithmetic as the product.
    rotate(q, 0, 0, 30);
    const Quaternion expected = multiply(fromEuler(0, 0, 30), fromEuler(10, 0, 0));
    EXPECT_EQ(q.w, expected.w);
    EXPECT_EQ(q.z, expected.z);
}

// A one-sided product is not a full rotation. With 60 degrees the point 0, 4 moves by only 30, to
// -4 sin 30 = -2 and 4 cos 30 = 3.464; rotateVector would turn it by the whole 60.
TEST(Quaternion, LeftProductWithZTurnPointsAtHalfTheAngle)
{
    const Quaternion p = multiply(fromEuler(0, 0, 60), vectorQuaternion(0, 4, 0));
    EXPECT_NEAR(p.x, -2.0, 1e-6);
    EXPECT_NEAR(p.y, 3.4641016, 1e-6);
}

TEST(Quaternion, InverseOfANearZeroQuaternionIsIdentity)
{
    // Dividing by the squared length, here 1e-26, would blow w up to 1e13, so identity is returned
    // instead.
    const Quaternion q = inverse(Quaternion{1e-13, 0, 0, 0});
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q.x, 0);
    const Quaternion r = fromEuler(10, 0, 70);
    const Quaternion one = multiply(r, inverse(r));
    EXPECT_NEAR(one.w, 1, 1e-12);
    EXPECT_NEAR(one.z, 0, 1e-12);
}

struct TiltCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float turnAboutX;     // degrees
    float reduceBy;       // < 0: clampTilt instead
    double expectDegrees; // resulting turn about x
};

class TiltLimits : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltLimits, KeepTheAxisAndLimitTheTurn)
{
    const TiltCase& c = GetParam();
    Quaternion q = fromEuler(c.turnAboutX, 0, 0);
    if (c.reduceBy < 0) clampTilt(q);
    else reduceTilt(q, c.reduceBy);
    EXPECT_NEAR(turnDegrees(q), c.expectDegrees, 1e-4);
    // At a turn of zero the vector part vanishes and there is no axis left to compare.
    if (c.expectDegrees > 0) {
        EXPECT_GT(q.x, 0) << "axis kept";
        EXPECT_NEAR(q.y, 0, 1e-9);
        EXPECT_NEAR(q.z, 0, 1e-9);
    }
}

// Covers above, below and exactly at the 90 degree limit, then a reduction with tilt to spare and
// one that would pass zero: 3 less 5 stops at 0 and does not lean the other way.
INSTANTIATE_TEST_SUITE_P(Quaternion, TiltLimits,
                         ::testing::Values(TiltCase{"clamp120", 120, -1, 90}, TiltCase{"clamp30", 30, -1, 30},
                                           TiltCase{"clamp90", 90, -1, 90}, TiltCase{"reduce40By5", 40, 5, 35},
                                           TiltCase{"reduce3By5", 3, 5, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Exact comparisons, because the result must be identity itself and not a tiny leftover turn.
TEST(Quaternion, ReducingPastUprightGivesExactIdentity)
{
    Quaternion q = fromEuler(3, 0, 0);
    reduceTilt(q, 5);
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
}

// Precision: only the angles passed in, the single-precision constants and the tilt
// limits' intermediate axis are single; everything else is double. The expected values
// are worked out here in double from the formulas, so a float step anywhere else
// shows as an error near 1e-8 where double rounding gives 1e-16.
TEST(QuaternionPrecision, EulerHalfAnglesAreDoubleProductsOfTheSingleConstant)
{
    // Pi / 360 rounded to float and then widened: the product is double but carries the float's
    // error.
    const double halfDegree = 0.008726646f;
    for (const float degrees : {37.0f, -18.3f, 89.7f, 0.6f}) {
        const Quaternion q = fromEuler(0, 0, degrees);
        const double half = degrees * halfDegree;
        // Rounding can leave the squares' sum just off 1, so the normalising step is repeated here
        // too.
        const double length = std::sqrt(std::cos(half) * std::cos(half) + std::sin(half) * std::sin(half));
        EXPECT_DOUBLE_EQ(q.w, std::cos(half) / length) << degrees;
        EXPECT_DOUBLE_EQ(q.z, std::sin(half) / length) << degrees;
    }
}

// A turn about an oblique axis, whose components are not exact in single precision.
Quaternion obliqueTurn(double degrees)
{
    const double half = degrees * kPi / 360, norm = std::sqrt(0.3 * 0.3 + 0.5 * 0.5 + 0.7 * 0.7);
    const double s = std::sin(half) / norm;
    return {std::cos(half), 0.3 * s, 0.5 * s, 0.7 * s};
}

// The tilt limits' rebuild with a single-precision axis and everything else double.
Quaternion rebuiltWithSingleAxis(const Quaternion& q, double angle)
{
    const float k = static_cast<float>(1.0 / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
    const float ax = static_cast<float>(q.x * k), ay = static_cast<float>(q.y * k), az = static_cast<float>(q.z * k);
    // Rounding the axis to float leaves its length slightly off 1. Dividing by the length measured
    // in double makes the rebuilt quaternion a unit one again.
    const double n = static_cast<double>(ax) * ax + static_cast<double>(ay) * ay + static_cast<double>(az) * az;
    const double f = std::sin(angle / 2) / std::sqrt(n);
    return {std::cos(angle / 2), ax * f, ay * f, az * f};
}

// Compares signs as well: a negated quaternion is the same turn but fails here.
void expectNear(const Quaternion& got, const Quaternion& expected, double tolerance)
{
    EXPECT_NEAR(got.w, expected.w, tolerance);
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

TEST(QuaternionPrecision, TiltLimitsKeepTheAngleAndTheAxisLengthInDouble)
{
    for (const double degrees : {12.5, 30.0, 71.0, 89.0}) {
        SCOPED_TRACE(degrees);
        const Quaternion q = obliqueTurn(degrees);
        Quaternion clamped = q;
        clampTilt(clamped);
        expectNear(clamped, rebuiltWithSingleAxis(q, 2 * std::acos(q.w)), 1e-14);
        EXPECT_NEAR(clamped.w, q.w, 1e-14) << "a turn under 90 degrees keeps its angle";

        Quaternion reduced = q;
        reduceTilt(reduced, 2.5f);
        // Even the smallest case, 12.5 degrees, keeps about 10 after this, so none reaches the
        // cut-off to identity.
        const double lowered = 2 * std::acos(q.w) - 2.5f * static_cast<double>(0.017453292f);
        expectNear(reduced, rebuiltWithSingleAxis(q, lowered), 1e-14);
    }
    Quaternion clamped = obliqueTurn(120);
    clampTilt(clamped);
    // The limit is half pi as a float, about 4e-8 above the double value, a gap this tolerance
    // would reveal.
    expectNear(clamped, rebuiltWithSingleAxis(obliqueTurn(120), 1.5707964f), 1e-14);
}

TEST(Quaternion, WJustAboveOneGivesNoNaN)
{
    // The arc cosine of anything above 1 is NaN, and rounding can push w there. The small x keeps
    // this from being a plain identity.
    const Quaternion q{1.0000000000000004, 1e-5, 0, 0};
    EXPECT_FALSE(std::isnan(toAxisAngle(q).angle));
    Quaternion c = q;
    clampTilt(c);
    EXPECT_FALSE(std::isnan(c.w));
    EXPECT_FALSE(std::isnan(c.x));
}
} // namespace
