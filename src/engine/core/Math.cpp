#include "engine/core/Math.h"

namespace engine {

namespace {

// pi / 2 in two parts: the first has so few bits that its products with the quarter-turn counts of the
// angles below stay exact (or very nearly), the second carries on from there.
constexpr double HalfPiHigh = 1.57079632673412561417;
constexpr double HalfPiLow = 6.07710050650619224932e-11;
constexpr double TwoOverPi = 0.636619772367581343076;
constexpr double TwoPi = 6.28318530717958647692;
// Up to here the reduction below is as good as the float needs; larger angles are first brought under a
// turn by an exact remainder: far from exact then, but on the circle and the same everywhere.
constexpr double LargeAngle = 2097152;
// Below this (a little under pi / 4) the reduction gives quarter 0 and leaves the angle exactly as it is, so
// the series takes the angle straight away. Pose integration asks for the sine and cosine of every body's
// small turn each step.
constexpr float NoQuarterTurn = 0.78f;

// The angle as its quarter turn (the count of quarter turns, modulo 4) and what is left, within about pi / 4
// of zero.
struct Reduced {
    int quarter;
    double rest;
};

Reduced Reduce(float radians) {
    double a = radians;
    if (std::abs(a) > LargeAngle) {
        a = std::fmod(a, TwoPi);
    }
    const double k = std::floor(a * TwoOverPi + 0.5);
    return {static_cast<int>(std::fmod(k, 4.0)), (a - k * HalfPiHigh) - k * HalfPiLow};
}

// Taylor series to the terms that still matter in double precision for |r| <= pi / 4: the first term left
// out is below 1e-13, far under half a float's last bit.
double SinSeries(double r) {
    const double z = r * r;
    return r + r * z *
                   (-1.0 / 6 + z * (1.0 / 120 +
                                    z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                                                                z * (1.0 / 6227020800.0))))));
}

double CosSeries(double r) {
    const double z = r * r;
    return 1 + z * (-1.0 / 2 +
                    z * (1.0 / 24 +
                         z * (-1.0 / 720 +
                              z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                                      z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0)))))));
}

// sin(r + quarter * pi / 2), the quarter turn taken modulo 4 (-1 is 3).
double SinOfQuarter(int quarter, double r) {
    switch (quarter & 3) {
    case 0:
        return SinSeries(r);
    case 1:
        return CosSeries(r);
    case 2:
        return -SinSeries(r);
    default:
        return -CosSeries(r);
    }
}

struct HalfTurn {
    float sin;
    float cos;
};

HalfTurn HalfTurnOf(float degrees) {
    float half = degrees * Deg2Rad * 0.5f;
    return {Sin(half), Cos(half)};
}

} // namespace

float Sin(float radians) {
    if (std::abs(radians) < NoQuarterTurn) {
        return static_cast<float>(SinSeries(radians));
    }
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    const Reduced r = Reduce(radians);
    return static_cast<float>(SinOfQuarter(r.quarter, r.rest));
}

float Cos(float radians) {
    if (std::abs(radians) < NoQuarterTurn) {
        return static_cast<float>(CosSeries(radians));
    }
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    const Reduced r = Reduce(radians);
    return static_cast<float>(SinOfQuarter(r.quarter + 1, r.rest));
}

Quat Quat::Euler(Vec3 d) {
    // q = qy * qx * qz: rotate about z first, then x, then y. A zero angle is the identity, which leaves the
    // product as it is, so it is skipped: every cube of a picture turns about y alone.
    Quat q;
    if (d.y != 0) {
        HalfTurn t = HalfTurnOf(d.y);
        q = {0, t.sin, 0, t.cos};
    }
    if (d.x != 0) {
        HalfTurn t = HalfTurnOf(d.x);
        q = q * Quat{t.sin, 0, 0, t.cos};
    }
    if (d.z != 0) {
        HalfTurn t = HalfTurnOf(d.z);
        q = q * Quat{0, 0, t.sin, t.cos};
    }
    return q;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * Deg2Rad * 0.5f;
    float s = Sin(half);
    return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler() for the y-x-z order.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    if (sinX >= 1.0f) {
        ex = Pi / 2;
    } else if (sinX <= -1.0f) {
        ex = -Pi / 2;
    } else {
        ex = std::asin(sinX);
    }
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ex * Rad2Deg), wrap(ey * Rad2Deg), wrap(ez * Rad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy + wz)) * s.x;
    r.m[0][2] = (2 * (xz - wy)) * s.x;
    r.m[0][3] = 0;
    r.m[1][0] = (2 * (xy - wz)) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz + wx)) * s.y;
    r.m[1][3] = 0;
    r.m[2][0] = (2 * (xz + wy)) * s.z;
    r.m[2][1] = (2 * (yz - wx)) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = (farZ + nearZ) / (nearZ - farZ);
    r.m[2][3] = -1;
    r.m[3][2] = 2 * farZ * nearZ / (nearZ - farZ);
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    Vec3 s = Vec3::Cross(f, up).Normalized();
    Vec3 u = Vec3::Cross(s, f);
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][0] = s.y;
    r.m[2][0] = s.z;
    r.m[0][1] = u.x;
    r.m[1][1] = u.y;
    r.m[2][1] = u.z;
    r.m[0][2] = -f.x;
    r.m[1][2] = -f.y;
    r.m[2][2] = -f.z;
    r.m[3][0] = -Vec3::Dot(s, eye);
    r.m[3][1] = -Vec3::Dot(u, eye);
    r.m[3][2] = Vec3::Dot(f, eye);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[k][row] * o.m[c][k];
            }
            r.m[c][row] = sum;
        }
    }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 v = MultiplyPoint4(p);
    return v.w != 0 ? Vec3{v.x / v.w, v.y / v.w, v.z / v.w} : Vec3{v.x, v.y, v.z};
}

Vec4 Mat4::MultiplyPoint4(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2],
            m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // General inverse by cofactors; the matrices here are small in number, clarity wins.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    if (det == 0) {
        return r;
    }
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) {
        out[i] = inv[i] / det;
    }
    return r;
}

} // namespace engine
